/*
 * Starts a game for each test, steps it past the loading delay with the tutorial put away, and
 * takes it into a campaign battle on request. A test calls EnterBattle before hud() or the box
 * helpers, because these read the battle HUD that the scene flow puts up. EnterBattle writes the
 * team and the opponent anew on each call, so a test can go home and enter again.
 */
#include "HudFixture.h"

#include "battle/GamePlayMgr.h"
#include "core/GameConfig.h"
#include "core/GameMgr.h"
#include "core/SceneMgr.h"
#include "core/StaticVariable.h"
#include "data/GameDataMgr.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "persistence/PrefsMgr.h"
#include "ui/battle/UIGameplay.h"
#include "ui/framework/PopupMgr.h"
#include "ui/framework/UIMgr.h"

using namespace TalvexFramework;

HudFixture::Team HudFixture::DefaultTeam() {
    return {CharacterID::BoxingChicken, CharacterID::CaveMan2, CharacterID::BigFoot,
            CharacterID::CaveMan1,      CharacterID::None,     CharacterID::None};
}

void HudFixture::SetUp() {
    game = std::make_unique<GameHarness>();
    game->StepSeconds(GameConfig::DelayEnterGame + 0.1);
    // A returning player: no tutorial.
    StaticVariable::currentTutStep = TutorialStep::None;
    PrefsMgr::SetIsRunTutorial(false);
    game->root().popupMgr->HidePopUp(UIName::UITutorial);
    script = std::make_unique<engine::ScriptedInput>(game->world());
}

void HudFixture::TearDown() {
    // The script was built on the game's world, so it goes first.
    script.reset();
    game.reset();
    // The time scale is global and would carry a paused 0 or a doubled 2 into the next test.
    engine::Time::SetTimeScale(1.f);
    StaticVariable::Reset();
}

void HudFixture::EnterBattle(const Team& team, std::initializer_list<CharacterID> unowned) {
    for (int s = 0; s < 6; ++s) {
        PrefsMgr::SetTeam(0, s, team[s]);
        if (team[s] != CharacterID::None) {
            PrefsMgr::SetCardCharacter(team[s], 1);
            PrefsMgr::SetLevelCharacter(team[s], 0);
        }
    }
    // Runs after the team loop, so a card in both lists ends at level -1, not 0.
    for (CharacterID id : unowned) PrefsMgr::SetLevelCharacter(id, -1);
    PrefsMgr::SetTeamUsing(0);
    GameMgr& root = game->root();
    StaticVariable::currentLevelCampain = 0;
    StaticVariable::battleMode = BattleType::Campain;
    // The next line writes through gameplayMgr, so the home scene is loaded first when there is
    // none.
    if (!root.gameplayMgr) root.sceneMgr->LoadSceneHome();
    root.gameplayMgr->teamOpponent = root.gameDataMgr->GetTeamLevelCampain(0);
    root.sceneMgr->LoadGameplay();
    ASSERT_NE(root.uiMgr->uiGameplay, nullptr);
    ASSERT_TRUE(root.uiMgr->uiGameplay->isShown());
    game->Step();  // the layout places the boxes
}

Morrowfen::UIGameplay& HudFixture::hud() { return *game->root().uiMgr->uiGameplay; }

engine::ScriptedInput& HudFixture::input() { return *script; }

// Finds the card by id in cardsActive, then its position in cardsTeam by pointer; BigFoot in the
// default team gives 2.
int HudFixture::BoxOf(CharacterID id) {
    for (auto& [card, cid] : hud().cardsActive)
        if (cid == id)
            for (size_t i = 0; i < hud().cardsTeam.size(); ++i)
                if (hud().cardsTeam[i].get() == card) return static_cast<int>(i);
    return -1;
}

int HudFixture::CostOf(CharacterID id) { return game->root().gameDataMgr->dataCharacterMgr->GetDetailDataCharacter(id).EnergyCost; }

// The box must be a valid index: the -1 of BoxOf would turn into a huge size_t.
bool HudFixture::Dimmed(int box) { return hud().cardsTeam[static_cast<size_t>(box)]->imgOverlayFixed->node()->activeSelf(); }

bool HudFixture::Clickable(int box) { return hud().cardsTeam[static_cast<size_t>(box)]->btCard->IsInteractable(); }

size_t HudFixture::Allies() { return game->root().gameplayMgr->alliesAlive.size(); }
