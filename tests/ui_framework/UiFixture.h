// A screen that counts its hooks, and a whole root whose templates come first from this folder's
// fixtures (probe screens under the names of screens the tests need).
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/GameConfig.h"
#include "core/GameEvents.h"
#include "core/GameHarness.h"
#include "core/GameMgr.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/framework/BaseUI.h"
#include "ui/framework/PopupMgr.h"
#include "ui/framework/UIAccess.h"

namespace ui_test {

using namespace TalvexFramework;

// What every probe instance saw, by hook.
struct ProbeLog {
    int created = 0, firstFrame = 0, shown = 0, hidden = 0, destroyed = 0, gold = 0, clicks = 0;
};
inline ProbeLog g_log;

class ProbeScreen : public BaseUI {
public:
    ENGINE_COMPONENT(ProbeScreen)
    engine::Text* txtLabel = nullptr;
    engine::Button* btOk = nullptr;

protected:
    void GetAllComponents() override {
        txtLabel = Bind<engine::Text>("txt_label");
        btOk = Bind<engine::Button>("bt_ok");
    }
    void SetUIEvents() override { OnClick(btOk, [] { ++g_log.clicks; }); }
    void AddDelegateEvent() override { Listen(ui::Events().onGoldChange.Subscribe([](int) { ++g_log.gold; })); }
    void OnCreated() override { ++g_log.created; }
    void OnFirstFrame() override { ++g_log.firstFrame; }
    void OnShown() override { ++g_log.shown; }
    void OnHidden() override { ++g_log.hidden; }
    void OnDestroyed() override { ++g_log.destroyed; }
};

// A screen that does nothing: stands in for the home frame and the pack offer.
class StandInScreen : public BaseUI {
public:
    ENGINE_COMPONENT(StandInScreen)
};

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        g_log = {};
        engine::ComponentRegistry::Register<ProbeScreen>("ProbeScreen");
        engine::ComponentRegistry::Register<StandInScreen>("StandInScreen");
        auto roots = engine::Resources::Roots();
        roots.insert(roots.begin(), std::filesystem::path(TEST_FIXTURES_DIR));
        engine::Resources::SetRoots(roots);
    }
    void TearDown() override {
        game.reset();
        engine::Resources::ResetRoots();
    }
    // Starts a root and lets its loading phase end.
    GameHarness& StartGame(GameHarness::Options o = {}) {
        game = std::make_unique<GameHarness>(o);
        game->StepSeconds(GameConfig::DelayEnterGame + 0.1);
        g_log = {};  // the start-up showed the home screen: count from here
        return *game;
    }
    PopupMgr& popups() { return *game->root().popupMgr; }

    std::unique_ptr<GameHarness> game;
};

}  // namespace ui_test
