// One card box of the battle HUD: the parts of a child of "containCards", bound by name, and the
// box's battle state (its cooldown sweep and its click action, both replaced every battle).
#pragma once
#include "engine/core/Subscription.h"
#include "engine/tween/Tween.h"

namespace engine {
class Animator;
class Button;
class Image;
class Node;
class Text;
}  // namespace engine
namespace TalvexFramework {
class UIBinder;
}

namespace Morrowfen {

class ModelCardGameplay {
public:
    // Binds the parts under `box`; a missing part fails the screen's creation.
    ModelCardGameplay(const TalvexFramework::UIBinder& bind, engine::Node* box);

    engine::Node* trContain = nullptr;
    engine::Button* btCard = nullptr;
    engine::Image* imgFrame = nullptr;
    engine::Image* imgMask = nullptr;         // "img_back_overlay"
    engine::Image* imgCharacter = nullptr;    // "img_character"
    engine::Image* imgRarity = nullptr;       // "img_rarity": the rarity's badge, a shape per rarity
    engine::Text* txtEnergy = nullptr;        // "txt_energy"
    engine::Text* txtLevel = nullptr;         // "txt_level"
    engine::Image* imgOverlayFixed = nullptr; // "imgOverlayFixed": the dim cover while it cannot be played
    engine::Image* imgOverlayFill = nullptr;  // "imgFillCard": the cooldown sweep
    engine::Animator* animator = nullptr;     // the box's "hightLight" state
    bool isCooldowing = false;
    int energyCost = 0;      // of the character shown (game data never changes during a run)
    float cooldown = 0.f;    // seconds

    engine::Tween sweep;           // the running cooldown, killed without its end action on a new battle
    engine::Subscription onClick;  // the box's click action of this battle
};

}  // namespace Morrowfen
