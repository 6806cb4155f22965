// One skill icon of the character detail (template "UI/skillCharacter"): the skill's picture on the
// root, the lock cover "panelunlock" with its label "txt_levelunlock", and the press relay that
// shows the skill's panel while the icon is held.
#pragma once
#include <functional>
#include <optional>

#include "core/Enums.h"
#include "engine/render/Sprite.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace TalvexFramework {
class UIBinder;
struct SpriteRef;
}

namespace Morrowfen {

class SkillUIEventTrigger;

struct SkillCharacterUI {
    engine::Node* root = nullptr;
    engine::Image* imgIcon = nullptr;
    engine::Node* panelUnlock = nullptr;
    engine::Text* txtLevelUnlock = nullptr;
    SkillUIEventTrigger* trigger = nullptr;
    std::optional<SkillType> shownType;  // the skill shown last, so an unlock can be told from a change of card

    // Binds the icon rooted at `icon`; a missing part fails the owner's show, naming it.
    static SkillCharacterUI Bind(const TalvexFramework::UIBinder& bind, engine::Node* icon);

    // Shows skill `type`, unlocked from the 0-based level `unlockLevel`, for a card at `level`:
    // greyed with "Level {U+1}" over it while the level is below. Pressing runs `down`, releasing `up`.
    void Show(SkillType type, int unlockLevel, int level, std::function<void()> down, std::function<void()> up);
    bool locked() const;

    // The picture a data table names (a sprite, or a sprite of a sheet).
    static engine::SpriteRef Picture(const TalvexFramework::SpriteRef& ref);
};

}  // namespace Morrowfen
