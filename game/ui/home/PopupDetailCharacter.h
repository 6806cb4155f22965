// The character detail: the card's model, stats, stars and skills, and its upgrade.
#pragma once

#include "core/Enums.h"
#include "ui/framework/BaseUI.h"

namespace Morrowfen {


class PopupDetailCharacter : public TalvexFramework::BaseUI {
public:
    ENGINE_COMPONENT(PopupDetailCharacter)

    // Fills the popup (the caller shows it first). `level` -1 is the player's own card at its stored
    // level; a level of 0 or more is a read-only view of that level (an opponent's card).
    void LoadUICharacter(CharacterID id, int level);
    // Refills the level-dependent part; -1 is the player's stored level.
    void ReloadDataUI(int level);
    // Raises the player's card one level, when it is owned, below the top, with the spare cards and
    // the gold it needs.
    void UpgradeCard();
    // Point the tutorial at the upgrade button / at the close button.
    void ShowTutUpgradeCard();
    void ShowTutClosePopup();
};

}  // namespace Morrowfen
