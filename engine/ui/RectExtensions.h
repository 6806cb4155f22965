// Helpers on layout boxes and pointer hits used by screens: make an element in code, change some
// components of an anchored position or size (NaN keeps a component), and switch pointer hits off or on for every active
// graphic under an element (a dragged card lets the pointer reach the slots beneath it).
#pragma once
#include <limits>
#include <string>

#include <glm/vec2.hpp>

namespace engine {

class Node;
class RectTransform;

inline constexpr float kKeep = std::numeric_limits<float>::quiet_NaN();

// A new element of the UI layer under `parent`: a box of `size` anchored at one point of the
// parent (`anchor`, both corners alike) and placed `pos` from it. For screens built in code.
Node* CreateUiNode(const std::string& name, Node* parent, glm::vec2 pos, glm::vec2 size,
                   glm::vec2 anchor = {0.5f, 0.5f}, glm::vec2 pivot = {0.5f, 0.5f});

void ChangeAnchorPos(RectTransform* rt, float x, float y, float z = kKeep);
void ChangeSizeDelta(RectTransform* rt, float width, float height);
void DisableRaycastTargetAllChilds(Node* origin);
void EnableRaycastTargetAllChilds(Node* origin);

}  // namespace engine
