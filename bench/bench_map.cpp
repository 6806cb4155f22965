// Cost of scrolling the campaign map: a frame of the home screen on the map tab while the strip
// scrolls (update and draw submission to the null render device) against a frame of the same
// screen standing still, in the same run. Rounds alternate between the two; the medians compare.
//
// The scrolling frames move the strip the way a drag does (its position, then the page check),
// at a brisk 1.5 world units a frame, back and forth between the first and the last page, so a
// page jump (every button and island relabelled) comes every ~140 frames. The frames with a jump
// are reported on their own as well: relabelling must not rebuild anything.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "core/GameConfig.h"
#include "core/GameHarness.h"
#include "core/GameMgr.h"
#include "core/SceneMgr.h"
#include "core/StaticVariable.h"
#include "engine/core/Log.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Node.h"
#include "persistence/PrefsMgr.h"
#include "ui/home/map/CampainMapController.h"

namespace {

using namespace TalvexFramework;
using Clock = std::chrono::steady_clock;

constexpr double kGoal = 1.5;
constexpr int kRounds = 40;  // every other one standing still
constexpr int kFramesPerRound = 150;
constexpr float kScrollPerFrame = 1.5f;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

struct Scroller {
    CampainMapController& map;
    float direction = -1.f;  // left: towards the later levels

    // One frame's move, as a drag makes it; true when the page changed.
    bool Step() {
        const int page = map.MarkMap();
        glm::vec3 p = map.node()->localPosition();
        const float before = p.x;
        p.x += direction * kScrollPerFrame;
        map.node()->SetLocalPosition(p);
        map.CheckChangeMark(false);
        // Held at either end: turn round.
        if (map.node()->localPosition().x == before) direction = -direction;
        return map.MarkMap() != page;
    }
};

}  // namespace

int main() {
    std::set<std::string> seen;
    engine::SetLogSink([&seen](engine::LogLevel l, std::string_view m) {
        if (l != engine::LogLevel::Info && seen.emplace(m).second) std::fprintf(stderr, "%.*s\n", static_cast<int>(m.size()), m.data());
    });
    engine::NullRenderDevice device;
    engine::RenderDevice::SetCurrent(&device);
    GameHarness::Options o;
    o.start = false;
    GameHarness game(o);
    PrefsMgr::SetIsFirstPlay(false);
    PrefsMgr::SetIsRunTutorial(false);
    PrefsMgr::SetLevelCampain(7);
    game.Start();
    game.StepSeconds(GameConfig::DelayEnterGame + 0.1);
    GameMgr& root = game.root();
    root.sceneMgr->LoadSceneHome();  // the home screen, the map tab's object on
    root.campainMap->SetActive(true);
    auto* map = root.campainMap->GetComponentInChildren<CampainMapController>();
    if (!map) {
        std::fprintf(stderr, "bench_map: the root has no campaign map\n");
        return 1;
    }
    Scroller scroller{*map};

    std::vector<double> moving, still, jumps;
    auto frame = [&](bool scroll, std::vector<double>* out) {
        const auto t0 = Clock::now();
        const bool jumped = scroll && scroller.Step();
        game.Step();
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        device.Present();  // the host's part: the null device keeps a frame's draws until then
        if (!out) return;
        out->push_back(us);
        if (jumped) jumps.push_back(us);
    };
    // Warm-up: every page once, so sprites of every state are rasterised before measuring.
    for (int f = 0; f < 2000; ++f) frame(true, nullptr);
    for (int r = 0; r < kRounds; ++r)
        for (int f = 0; f < kFramesPerRound; ++f) frame(r % 2 == 0, r % 2 == 0 ? &moving : &still);
    engine::RenderDevice::SetCurrent(nullptr);

    const double value = Median(moving), floor = Median(still);
    std::printf("  (%d scrolling frames, %d still; %d page jumps, their frames' median %.1f us)\n",
                static_cast<int>(moving.size()), static_cast<int>(still.size()), static_cast<int>(jumps.size()), Median(jumps));
    bench::PrintBench("map.scroll_frame", value, "us", floor, true, kGoal);
    return floor > 0 ? 0 : 1;
}
