// Helpers on layout boxes and pointer hits used by screens: change some components of an anchored
// position or size (NaN keeps a component), and switch pointer hits off or on for every active
// graphic under an element (a dragged card lets the pointer reach the slots beneath it).
#pragma once
#include <limits>

namespace engine {

class Node;
class RectTransform;

inline constexpr float kKeep = std::numeric_limits<float>::quiet_NaN();

void ChangeAnchorPos(RectTransform* rt, float x, float y, float z = kKeep);
void ChangeSizeDelta(RectTransform* rt, float width, float height);
void DisableRaycastTargetAllChilds(Node* origin);
void EnableRaycastTargetAllChilds(Node* origin);

}  // namespace engine
