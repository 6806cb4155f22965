// Directory of the screens that exist at the moment: each screen stores itself here when it is first
// created, and other code reaches it through these fields (null until that screen was first shown).
#pragma once

class UIHome;
class UITabCard;

namespace Morrowfen {
class PopupDetailCharacter;
class PopupConfirmBuy;
class PopupClaimReward;
class UIEnterBattle;
class UIGameplay;
class UITutorial;
}  // namespace Morrowfen

namespace TalvexFramework {

class GameMgr;

class UIMgr {
public:
    explicit UIMgr(GameMgr* gameMgr) : gameMgr(gameMgr) {}
    GameMgr* gameMgr;

    UIHome* uiHome = nullptr;
    UITabCard* uiTabCard = nullptr;
    Morrowfen::PopupDetailCharacter* popupDetailCharacter = nullptr;
    Morrowfen::PopupConfirmBuy* popupConfirmBuy = nullptr;
    Morrowfen::PopupClaimReward* popupClaimReward = nullptr;
    Morrowfen::UIEnterBattle* uiEnterBattle = nullptr;
    Morrowfen::UIGameplay* uiGameplay = nullptr;
    Morrowfen::UITutorial* uiTutorial = nullptr;
};

}  // namespace TalvexFramework
