// One tower status block of the battle HUD ("towerPlayerStatus", "towerOpponentStatus"): avatar and
// name come from the template; only the health fill changes, and it slides to each new value.
#pragma once
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine
namespace TalvexFramework {
class UIBinder;
}

namespace Morrowfen {

class ModelUIPlayer {
public:
    ModelUIPlayer(const TalvexFramework::UIBinder& screen, engine::Node* block);

    engine::Image* imgAvatar = nullptr;      // "img_avatar"
    engine::Text* txtName = nullptr;         // "txt_name"
    engine::Image* imgFillHealth = nullptr;  // "imgFillHealth"

    // Slides the bar to `percent`, kept within 0..1 (a tower's share goes below 0 on the killing hit).
    void SetHealth(float percent);
    // Jumps there (a new battle).
    void ResetHealth(float percent);
    // The value the bar is at or sliding to.
    float targetHealth() const { return target_; }

private:
    engine::Tween slide_;
    float target_ = 1.f;
};

}  // namespace Morrowfen
