// Cost of the battle HUD: a frame of a campaign battle with 60 characters on the lane (update and
// draw submission to the null render device) with the HUD up, against the same battle with the HUD
// hidden, in the same run. Battles alternate between the two; the medians of the frames compare.
// During the measured frames the meter refills from empty, so cells light and cards dim and light.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "battle/GamePlayMgr.h"
#include "core/GameConfig.h"
#include "core/GameHarness.h"
#include "core/GameMgr.h"
#include "core/SceneMgr.h"
#include "core/StaticVariable.h"
#include "data/GameDataMgr.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderDevice.h"
#include "persistence/PrefsMgr.h"
#include "ui/battle/UIGameplay.h"
#include "ui/framework/PopupMgr.h"
#include "ui/framework/UIMgr.h"

namespace {

using namespace TalvexFramework;
using Clock = std::chrono::steady_clock;

constexpr double kGoal = 1.15;
constexpr int kRounds = 40;  // battles, every other one without the HUD
constexpr int kFramesPerRound = 120;
constexpr int kCharacters = 60;
constexpr double kDrawCallGoal = 16;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void SeedTeam() {
    const CharacterID team[6] = {CharacterID::BoxingChicken, CharacterID::CaveMan2, CharacterID::BigFoot,
                                 CharacterID::CaveMan1,      CharacterID::PixieDragon, CharacterID::FireDragon};
    for (int s = 0; s < 6; ++s) {
        PrefsMgr::SetCardCharacter(team[s], 1);
        PrefsMgr::SetLevelCharacter(team[s], 0);
        PrefsMgr::SetTeam(0, s, team[s]);
    }
    PrefsMgr::SetTeamUsing(0);
}

// One battle: 60 characters summoned on the lane, a few frames for the armies to meet, then the
// measured frames.
void PlayRound(GameHarness& game, engine::NullRenderDevice& device, bool withHud, std::vector<double>& frameUs,
               std::vector<double>* drawCalls = nullptr) {
    GameMgr& root = game.root();
    StaticVariable::currentLevelCampain = 8;
    StaticVariable::battleMode = BattleType::Campain;
    root.gameplayMgr->teamOpponent = root.gameDataMgr->GetTeamLevelCampain(8);
    root.sceneMgr->LoadGameplay();
    if (!withHud) root.popupMgr->HidePopUp(UIName::UIGameplay);
    const CharacterID ids[] = {CharacterID::CaveMan1, CharacterID::CaveMan2, CharacterID::BigFoot,
                               CharacterID::BoxingChicken, CharacterID::Chomper, CharacterID::SugarBeet};
    for (int i = 0; i < kCharacters; ++i)
        root.gameplayMgr->SpawnCharacter(ids[i % 6], 2, i % 2 == 0, glm::vec3(-1000.f), 1.f, true);
    game.Step(10);
    if (withHud) root.uiMgr->uiGameplay->FillEnergyBar(0);
    for (int f = 0; f < kFramesPerRound; ++f) {
        const auto t0 = Clock::now();
        game.Step();
        frameUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        if (drawCalls) drawCalls->push_back(static_cast<double>(device.frame().size()));
        device.Present();  // the host's part: the null device keeps a frame's draws until then
    }
    root.sceneMgr->LoadSceneHome();
    game.Step();
}

}  // namespace

int main() {
    // Each battle logs the same notices (the home screen may not ship yet): each is printed once.
    std::set<std::string> seen;
    engine::SetLogSink([&seen](engine::LogLevel l, std::string_view m) {
        if (l != engine::LogLevel::Info && seen.emplace(m).second) std::fprintf(stderr, "%.*s\n", static_cast<int>(m.size()), m.data());
    });
    engine::NullRenderDevice device;
    engine::RenderDevice::SetCurrent(&device);
    GameHarness game;
    game.StepSeconds(GameConfig::DelayEnterGame + 0.1);
    StaticVariable::currentTutStep = TutorialStep::None;
    SeedTeam();
    if (!game.root().gameplayMgr) game.root().sceneMgr->LoadSceneHome();

    std::vector<double> warmUp, hud, bare, hudCalls;
    PlayRound(game, device, true, warmUp);  // templates, sprites and pools are made here
    PlayRound(game, device, false, warmUp);
    for (int r = 0; r < kRounds; ++r)
        PlayRound(game, device, r % 2 == 0, r % 2 == 0 ? hud : bare, r % 2 == 0 ? &hudCalls : nullptr);
    engine::RenderDevice::SetCurrent(nullptr);

    const double value = Median(hud), floor = Median(bare);
    std::printf("  (%d frames with the HUD, %d without; %d characters summoned per battle)\n", static_cast<int>(hud.size()),
                static_cast<int>(bare.size()), kCharacters);
    bench::PrintBench("hud.frame", value, "us", floor, true, kGoal);
    // What a phone's GPU is given: draw calls of a battle frame with its HUD (median frame).
    bench::PrintBench("battle.draw_calls_with_hud", Median(hudCalls), "calls", kDrawCallGoal, true, 1.0);
    return floor > 0 ? 0 : 1;
}
