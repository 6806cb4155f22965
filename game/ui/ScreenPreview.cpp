#include "ui/ScreenPreview.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "assets/SpriteMgr.h"
#include "battle/GamePlayMgr.h"
#include "core/SceneMgr.h"
#include "core/StaticVariable.h"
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
#include "ui/home/map/CampainMapController.h"
#include "ui/shop/ShopPreview.h"
#include "ui/shop/PopupClaimReward.h"
#include "ui/home/PopupDetailCharacter.h"
#include "ui/home/UITabCard.h"
#include "ui/home/UIHome.h"
#include "services/IAPConfig.h"
#include "services/LocalStoreOverlay.h"
#include "ui/tutorial/TutorialPreview.h"
#include "ui/tutorial/TutorialSteps.h"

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
    // A returning player has no tutorial: one that the fresh profile's first start began goes.
    Morrowfen::TutorialSteps::EndTutorial();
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

// A small whole number from the environment, or `fallback` when unset or not one in 0..max.
int PreviewEnvIndex(const char* var, int max, int fallback) {
    const char* env = std::getenv(var);
    if (!env || !*env) return fallback;
    char* end = nullptr;
    const long v = std::strtol(env, &end, 10);
    if (*end != '\0' || v < 0 || v > max) {
        engine::LogWarning(std::string(var) + "=" + env + " is out of range 0.." + std::to_string(max) + "; ignored");
        return fallback;
    }
    return static_cast<int>(v);
}

// The level the map preview centres on: MORROWFEN_PREVIEW_MAP_LEVEL, a 0-based level index or
// "last"; the next level to play when unset.
int PreviewMapLevel(int next, int count) {
    const char* env = std::getenv("MORROWFEN_PREVIEW_MAP_LEVEL");
    if (env && std::string(env) == "last") return count - 1;
    return PreviewEnvIndex("MORROWFEN_PREVIEW_MAP_LEVEL", count - 1, next);
}

// The cards tab, inside the home frame when it is up (selected through its tab button), else on its
// own: MORROWFEN_PREVIEW_TEAM (0-2) picks the team shown, MORROWFEN_PREVIEW_DRAG (slot 0-5) holds the
// first free owned card of the collection in flight over that slot once the screen has settled.
bool PreviewTabCard() {
    PrefsMgr::SetTeamUsing(PreviewEnvIndex("MORROWFEN_PREVIEW_TEAM", 2, 0));
    UIHome* home = ui::Registry().uiHome;
    if (home && home->isShown()) home->OnClickTab(UIHome::kTabCards, false);
    else ui::Popups().ShowPopup(UIName::UITabCard, CanvasType::CanvasMainHome);
    UITabCard* tab = ui::Registry().uiTabCard;
    if (!tab || !tab->isShown()) return false;
    const int slot = PreviewEnvIndex("MORROWFEN_PREVIEW_DRAG", 5, -1);
    if (slot < 0) return true;
    ui::DelayRealTime(0.5f, tab->IfShown([tab, slot] {
        const auto team = PrefsMgr::GetCurrentTeam();
        for (const auto& [id, card] : tab->dictCardsUI)
            if (PrefsMgr::GetCardCharacter(id) > 0 && std::find(team.begin(), team.end(), id) == team.end()) {
                tab->HoldDragForPreview(id, slot);
                return;
            }
    }));
    return true;
}

// The character detail in the case MORROWFEN_PREVIEW_DETAIL names: "unowned" (a locked card),
// "progress" (owned, short of spare cards), "upgrade" (ready to upgrade; the default), "max" (at the
// top level), "opponent" (a read-only level) or "skill" (ready, with a skill's panel held open).
bool PreviewDetail() {
    auto* detail = ui::Popups().Show<Morrowfen::PopupDetailCharacter>(UIName::PopupDetailCharacter, CanvasType::CanvasPopupHome);
    if (!detail) return false;
    const char* env = std::getenv("MORROWFEN_PREVIEW_DETAIL");
    const std::string which = env && *env ? env : "upgrade";
    const DataCharacterMgr& chars = *ui::Data().dataCharacterMgr;
    const auto top = [&](CharacterID id) { return chars.GetMaxUpgradeCharacter(chars.GetDetailDataCharacter(id).Rarity) - 1; };
    if (which == "unowned") {
        detail->LoadUICharacter(CharacterID::SunGod, -1);
    } else if (which == "progress") {
        PrefsMgr::SetCardCharacter(CharacterID::BigFoot, 1);
        detail->LoadUICharacter(CharacterID::BigFoot, -1);
    } else if (which == "max") {
        PrefsMgr::SetLevelCharacter(CharacterID::CaveMan1, top(CharacterID::CaveMan1));
        detail->LoadUICharacter(CharacterID::CaveMan1, -1);
    } else if (which == "opponent") {
        detail->LoadUICharacter(CharacterID::Wukong, 4);
    } else {
        detail->LoadUICharacter(CharacterID::CaveMan2, -1);
        if (which == "skill") detail->OnPointerDownSkill(chars.GetDetailDataCharacter(CharacterID::CaveMan2).skills.front().first);
        else if (which != "upgrade") engine::LogWarning("MORROWFEN_PREVIEW_DETAIL=" + which + " is not a case; the upgrade is shown");
    }
    return true;
}

// The local store's confirmation of a gem pack, the step before a bought pack's reveal.
bool PreviewStoreConfirmation() {
    std::vector<ProductDefinition> products;
    for (const auto& [pack, product] : IAPConfig::iapProducts) products.push_back({std::string(product.first), product.second});
    std::string error;
    const auto file = LocalStoreProducts::DefaultFile({});
    const auto loaded = file ? LocalStoreProducts::Load(*file, products, &error) : std::nullopt;
    if (!loaded) {
        engine::LogError("preview: " + error);
        return false;
    }
    LocalStoreOverlay::Open(loaded->at("com.morrowfen.packgem2"), {}, {});
    return true;
}

// The reward reveal with a sample hand-out: MORROWFEN_PREVIEW_CLAIM = single (a gold pack of 500),
// cards3 (default), cards7 or chest, or store (the store's confirmation that comes before a
// bought pack's reveal); MORROWFEN_PREVIEW_OPEN=1 turns every card over.
bool PreviewClaimReward() {
    const char* env = std::getenv("MORROWFEN_PREVIEW_CLAIM");
    const std::string kind = env && *env ? env : "cards3";
    if (kind == "store") return PreviewStoreConfirmation();
    auto* popup = ui::Popups().Show<Morrowfen::PopupClaimReward>(UIName::PopupClaimReward, CanvasType::CanvasPopupHome);
    if (!popup) return false;
    using R = std::pair<RewardKey, int>;
    if (kind == "single") {
        DataPackShop pack = ui::Data().GetDataPack("packGold1");
        pack.rewardGold = 500;
        popup->SetRewardUI(pack, ui::Sprites().GetSprite(SpriteName::PackGold2));
    } else if (kind == "chest") {
        StaticVariable::currentTutStep = TutorialStep::None;  // a returning player's roll, not the tutorial's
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

bool PreviewCampainMap() {
    CampainMapController* map = CampainMapController::Find();
    if (!map) {
        engine::LogError("scene: the root has no campaign map");
        return false;
    }
    PrefsMgr::SetLevelCampain(7);
    // The home screen on its map tab, as the player sees the map; the pack offer put away.
    ui::Popups().HidePopUp(UIName::PopupPackOffer);
    ui::Popups().HidePopUp(UIName::UIHome);
    ui::Popups().ShowPopup(UIName::UIHome, CanvasType::CanvasPopupHome);
    engine::Node* root = ui::CampainMap();
    root->SetActive(false);  // on again, relabelled for the progress just written
    root->SetActive(true);
    // The page whose middle stretch holds the level, the strip moved to put it mid-screen, then
    // held inside the first and the last page as a drag would be.
    const int level = PreviewMapLevel(PrefsMgr::LevelCampain(), StaticVariable::maxLevelCampain);
    const int G = map->maxLevel1Group;
    const int page = std::clamp((level - G / 2) / G, 0, std::max(0, map->maxMarkChange - 1));
    map->MarkMap(page);
    engine::Node* button = map->ButtonAt(static_cast<size_t>(level - page * G)).trContain;
    glm::vec3 p = map->node()->localPosition();
    p.x -= button->position().x;
    map->node()->SetLocalPosition(p);
    map->CheckChangeMark(true);
    return true;
}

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
    if (name == UIName::UITabCard) return PreviewTabCard();
    if (Morrowfen::IsShopPreview(name)) return Morrowfen::PreviewShopScreen(name);
    // A home tab is seen inside the home frame: its tab button selects it, as a player's tap would.
    for (int tab = 0; tab < UIHome::kTabCount; ++tab) {
        UIHome* home = ui::Registry().uiHome;
        if (UIHome::kTabScreens[tab] != name || !home || !home->isShown()) continue;
        home->OnClickTab(tab, false);
        return ui::Popups().CheckPopupActive(name);
    }
    if (name == UIName::PopupDetailCharacter) return PreviewDetail();
    if (name == UIName::PopupClaimReward) return PreviewClaimReward();
    if (name == UIName::UITutorial) return Morrowfen::PreviewTutorial();
    engine::Node* root = ui::Popups().ShowPopup(name, layer);
    return root != nullptr;
}

}  // namespace TalvexFramework
