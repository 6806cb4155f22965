#include "ui/ScreenPreview.h"

#include <cstdlib>
#include <string>

#include "battle/GamePlayMgr.h"
#include "core/SceneMgr.h"
#include "core/StaticVariable.h"
#include "assets/SpriteMgr.h"
#include "data/GameDataMgr.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "persistence/PrefsMgr.h"
#include "ui/battle/UIEnterBattle.h"
#include "ui/battle/AutoplayHud.h"
#include "ui/battle/UIGameplay.h"
#include "ui/framework/PopupMgr.h"
#include "ui/framework/UIAccess.h"
#include "ui/framework/UIMgr.h"
#include "ui/shop/PopupClaimReward.h"

namespace TalvexFramework {

void SeedSampleProfile() {
    PrefsMgr::SetIsFirstPlay(false);
    PrefsMgr::SetIsRunTutorial(false);
    PrefsMgr::SetLevelCampain(12);
    PrefsMgr::SetGold(12345);
    PrefsMgr::SetGem(678);
    PrefsMgr::SetExpPlayer(340);
    struct Card {
        CharacterID id;
        int cards, level;
    };
    // Owned cards of every rarity, one ready to upgrade, one at its cap; SunGod stays locked.
    const Card owned[] = {{CharacterID::BoxingChicken, 12, 2}, {CharacterID::CaveMan2, 30, 1}, {CharacterID::BigFoot, 4, 0},
                          {CharacterID::CaveMan1, 24, 3},       {CharacterID::PixieDragon, 2, 0}, {CharacterID::Wukong, 1, 0},
                          {CharacterID::FireDragon, 3, 1},     {CharacterID::MarshalPig, 6, 4}};
    for (const Card& c : owned) {
        PrefsMgr::SetCardCharacter(c.id, c.cards);
        PrefsMgr::SetLevelCharacter(c.id, c.level);
    }
    const CharacterID teams[3][6] = {
        {CharacterID::BoxingChicken, CharacterID::CaveMan2, CharacterID::BigFoot, CharacterID::CaveMan1,
         CharacterID::PixieDragon, CharacterID::SunGod},
        {CharacterID::Wukong, CharacterID::FireDragon, CharacterID::MarshalPig, CharacterID::None, CharacterID::None,
         CharacterID::None},
        {CharacterID::CaveMan1, CharacterID::None, CharacterID::None, CharacterID::None, CharacterID::None, CharacterID::None}};
    for (int t = 0; t < 3; ++t)
        for (int s = 0; s < 6; ++s) PrefsMgr::SetTeam(t, s, teams[t][s]);
    PrefsMgr::SetTeamUsing(0);
}

CanvasType PreviewLayer(UIName name) {
    switch (name) {
        case UIName::UIShop:
        case UIName::UIArena:
        case UIName::UITabCard:
        case UIName::UISetting: return CanvasType::CanvasMainHome;
        case UIName::UIGameplay: return CanvasType::CanvasGameplay;
        case UIName::PopupVictory:
        case UIName::PopupFailed:
        case UIName::PopupPause: return CanvasType::CanvasPopupGameplay;
        case UIName::UITutorial: return CanvasType::CanvasPopupGeneral;
        default: return CanvasType::CanvasPopupHome;
    }
}

namespace {

// A campaign battle of the chosen level under the HUD (and under the battle popups).
void EnterSampleBattle(int level) {
    StaticVariable::currentLevelCampain = level;
    StaticVariable::battleMode = BattleType::Campain;
    if (!ui::Gameplay()) ui::Scenes().LoadSceneHome();  // makes the scene's home and battle objects
    ui::Gameplay()->teamOpponent = ui::Data().GetTeamLevelCampain(level);
    ui::Scenes().LoadGameplay();
}

// The campaign level the team screen opens on: MORROWFEN_PREVIEW_LEVEL (0-based) when set, so a
// hand-made level can be looked at too; else level 13, a generated one.
int PreviewCampainLevel() {
    const char* env = std::getenv("MORROWFEN_PREVIEW_LEVEL");
    if (!env || !*env) return 12;
    char* end = nullptr;
    const long level = std::strtol(env, &end, 10);
    if (*end != '\0' || level < 0 || level > 100000) {
        engine::LogWarning(std::string("MORROWFEN_PREVIEW_LEVEL=") + env + " is not a level index; level 13 is shown");
        return 12;
    }
    return static_cast<int>(level);
}

// The reward reveal with a sample hand-out: MORROWFEN_PREVIEW_CLAIM = single (a gold pack of 500),
// cards3 (default), cards7 or chest; MORROWFEN_PREVIEW_OPEN=1 turns every card over.
bool PreviewClaimReward() {
    auto* popup = ui::Popups().Show<Morrowfen::PopupClaimReward>(UIName::PopupClaimReward, CanvasType::CanvasPopupHome);
    if (!popup) return false;
    const char* env = std::getenv("MORROWFEN_PREVIEW_CLAIM");
    const std::string kind = env && *env ? env : "cards3";
    using R = std::pair<RewardKey, int>;
    if (kind == "single") {
        DataPackShop pack = ui::Data().GetDataPack("packGold1");
        pack.rewardGold = 500;
        popup->SetRewardUI(pack, ui::Sprites().GetSprite(SpriteName::PackGold2));
    } else if (kind == "chest") {
        popup->SetRewardUI(ui::Data().GetDataPack("packChest2"), nullptr);
    } else if (kind == "cards7") {
        popup->ShowFixedReward({R{RewardKey::Of(CharacterID::SunGod), 10}, R{RewardKey::Of(CharacterID::FireDragon), 15},
                                R{RewardKey::Of(CurrencyType::Gold), 20000}, R{RewardKey::Of(CurrencyType::Gem), 500},
                                R{RewardKey::Of(CharacterID::BigFoot), 6}, R{RewardKey::Of(CurrencyType::Exp), 120},
                                R{RewardKey::Of(CharacterID::Wukong), 3}});
    } else {
        popup->ShowFixedReward({R{RewardKey::Of(CharacterID::PoisonDragon), 20}, R{RewardKey::Of(CurrencyType::Gold), 5000},
                                R{RewardKey::Of(CurrencyType::Gem), 100}});
    }
    if (const char* open = std::getenv("MORROWFEN_PREVIEW_OPEN"); open && std::string(open) == "1") {
        ui::DelayRealTime(1.5f, popup->IfShown([popup] { popup->OpenAll(); }));
    }
    return true;
}

}  // namespace

bool PreviewScreen(UIName name) {
    const CanvasType layer = PreviewLayer(name);
    // The HUD of a returning player: the tutorial would hide the speed button and freeze the pause.
    if (name == UIName::UIGameplay) StaticVariable::currentTutStep = TutorialStep::None;
    if (layer == CanvasType::CanvasGameplay || layer == CanvasType::CanvasPopupGameplay) EnterSampleBattle(12);
    if (name == UIName::UIGameplay) {
        // The bot plays the player's cards, so the preview shows dimmed and cooling cards too.
        if (auto* hud = ui::Registry().uiGameplay; hud && hud->isShown()) hud->node()->AddComponent<Morrowfen::AutoplayHud>();
        return ui::Popups().CheckPopupActive(UIName::UIGameplay);
    }
    if (name == UIName::UIEnterBattle) return Morrowfen::UIEnterBattle::ShowForCampainLevel(PreviewCampainLevel()) != nullptr;
    if (name == UIName::PopupClaimReward) return PreviewClaimReward();
    engine::Node* root = ui::Popups().ShowPopup(name, layer);
    return root != nullptr;
}

}  // namespace TalvexFramework
