// The battles' art is rasterised under the start-up's loading cover, a few parts a frame, at the
// battle camera's scale: entering a battle afterwards makes no raster of its world, so its first
// frame does not stall.
#include <gtest/gtest.h>

#include "battle/GamePlayMgr.h"
#include "core/GameConfig.h"
#include "core/GameHarness.h"
#include "core/GameMgr.h"
#include "core/SceneMgr.h"
#include "core/StaticVariable.h"
#include "data/GameDataMgr.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteAtlas.h"

using namespace TalvexFramework;

namespace {

struct DeviceScope {
    engine::NullRenderDevice device;
    DeviceScope() { engine::RenderDevice::SetCurrent(&device); }
    ~DeviceScope() { engine::RenderDevice::SetCurrent(nullptr); }
};

TEST(BattleWarmUp, AfterTheLoadingCoverALevelTenBattleIsEnteredWithoutRasterisingItsWorld) {
    DeviceScope scope;
    GameHarness game;
    game.StepSeconds(GameConfig::DelayEnterGame + 0.1);
    ASSERT_EQ(game.root().ReportLoadAsyncDone(), 0);
    const size_t worldPages = engine::SpriteAtlas::PageCount(engine::SpriteAtlas::Group::World);
    EXPECT_GE(worldPages, 1u) << "the characters are in the cameras' pages already";
    const int uploads = scope.device.stats().textureUploads;
    // Screen art may take a page of its own at entry (the first start's tutorial has shown the team
    // screen before): pages of the screens are not the battle's world.
    const size_t screenPages = engine::SpriteAtlas::PageCount(engine::SpriteAtlas::Group::Screen);

    GameMgr& root = game.root();
    StaticVariable::currentLevelCampain = 9;
    StaticVariable::battleMode = BattleType::Campain;
    root.gameplayMgr->teamOpponent = root.gameDataMgr->GetTeamLevelCampain(9);
    root.sceneMgr->LoadGameplay();
    game.Step(3);
    EXPECT_EQ(engine::SpriteAtlas::PageCount(engine::SpriteAtlas::Group::World), worldPages);
    const int newScreenPages =
        static_cast<int>(engine::SpriteAtlas::PageCount(engine::SpriteAtlas::Group::Screen) - screenPages);
    EXPECT_EQ(scope.device.stats().textureUploads, uploads + newScreenPages) << "no map, tower or character rasterised at entry";
}

}  // namespace
