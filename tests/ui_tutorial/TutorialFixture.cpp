/*
 * Runs one harnessed game per test with scripted input bound to its world; StartGame has to come
 * first, because the other helpers reach through the running game.
 */
#include "TutorialFixture.h"

#include "core/GameConfig.h"
#include "core/GameMgr.h"
#include "core/StaticVariable.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "ui/framework/PopupMgr.h"
#include "ui/framework/UIMgr.h"
#include "ui/tutorial/UITutorial.h"

using namespace TalvexFramework;

void TutorialFixture::SetUp() { StaticVariable::Reset(); }

void TutorialFixture::TearDown() {
    // The input was built on the game's world, so it goes before the game does.
    input.reset();
    game.reset();
    // The time scale is global, and a changed speed would carry over into the next test.
    engine::Time::SetTimeScale(1.f);
    StaticVariable::Reset();
}

void TutorialFixture::StartGame(engine::SettingsStore* store) {
    input.reset();
    game.reset();
    GameHarness::Options o;
    o.store = store;
    game = std::make_unique<GameHarness>(o);
    game->StepSeconds(GameConfig::DelayEnterGame + 0.1);
    input = std::make_unique<engine::ScriptedInput>(game->world());
}

Morrowfen::UITutorial* TutorialFixture::overlay() {
    engine::Node* shown = game->root().popupMgr->ShownInstance(UIName::UITutorial);
    return shown ? shown->GetComponent<Morrowfen::UITutorial>() : nullptr;
}

Morrowfen::UIGameplay& TutorialFixture::hud() { return *game->root().uiMgr->uiGameplay; }

void TutorialFixture::TapFrame(int frame) {
    Morrowfen::UITutorial* shown = overlay();
    ASSERT_NE(shown, nullptr) << "no overlay to tap";
    input->Tap(shown->FrameScreenCenter(frame));
    game->Step(3);
}
