// Cost of the engine core's frame: 1,000 live routines and 1,000 live tweens in one World::Frame,
// against the floor of a plain loop of 1,000 std::function calls, measured side by side in one run.
// Routines-only and tweens-only frames are printed too, to see where the time goes.
#include <benchmark/benchmark.h>

#include "BenchReport.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"
#include "engine/time/Routine.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr int kCount = 1000;
constexpr double kGoal = 4.0;

engine::Routine Ticker(int* counter) {
    for (;;) {
        ++*counter;
        co_await engine::NextFrame();
    }
}

// A world holding the requested live routines and tweens, stepped one frame per call.
struct Scene {
    engine::VirtualClock clock;
    std::unique_ptr<engine::World> world;
    std::vector<int> counters;
    Scene(int routines, int tweens) : counters(static_cast<size_t>(routines), 0) {
        world = std::make_unique<engine::World>(&clock);
        for (int i = 0; i < routines; ++i) world->scheduler().Start(Ticker(&counters[static_cast<size_t>(i)]));
        for (int i = 0; i < tweens; ++i) {
            std::string name = "t";
            name += std::to_string(i);
            engine::Node* n = engine::Node::Create(name);
            engine::Tweens::LocalMove(n, {static_cast<float>(i % 17), 1.f, 0.f}, 0.5f + 0.001f * static_cast<float>(i))
                .SetLoops(-1, engine::LoopType::Yoyo);
        }
        Frame();  // past the frame the tweens were made in
    }
    void Frame() {
        clock.Advance(1.0 / 60.0);
        world->Frame();
    }
};

void RunFrames(benchmark::State& state, int routines, int tweens) {
    Scene scene(routines, tweens);
    for (auto _ : state) scene.Frame();
    benchmark::DoNotOptimize(scene.counters.data());
}

void BM_FrameRoutinesTweens(benchmark::State& state) { RunFrames(state, kCount, kCount); }
void BM_FrameRoutines(benchmark::State& state) { RunFrames(state, kCount, 0); }
void BM_FrameTweens(benchmark::State& state) { RunFrames(state, 0, kCount); }
void BM_FrameEmpty(benchmark::State& state) { RunFrames(state, 0, 0); }

void BM_StdFunctionLoop(benchmark::State& state) {
    std::vector<int> counters(kCount, 0);
    std::vector<std::function<void()>> fns;
    fns.reserve(kCount);
    for (int i = 0; i < kCount; ++i) fns.emplace_back([c = &counters[static_cast<size_t>(i)]] { ++*c; });
    for (auto _ : state) {
        for (auto& f : fns) f();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(counters.data());
}

}  // namespace

BENCHMARK(BM_StdFunctionLoop)->Repetitions(15)->ReportAggregatesOnly(true)->MinTime(0.05);
BENCHMARK(BM_FrameRoutinesTweens)->Repetitions(15)->ReportAggregatesOnly(true)->MinTime(0.05);
BENCHMARK(BM_FrameRoutines)->Repetitions(5)->ReportAggregatesOnly(true)->MinTime(0.05);
BENCHMARK(BM_FrameTweens)->Repetitions(5)->ReportAggregatesOnly(true)->MinTime(0.05);
BENCHMARK(BM_FrameEmpty)->Repetitions(5)->ReportAggregatesOnly(true)->MinTime(0.05);

int main(int argc, char** argv) {
    bench::MedianReporter reporter;
    bench::RunAll(argc, argv, reporter);
    const double value = reporter.MedianNs("BM_FrameRoutinesTweens"), floor = reporter.MedianNs("BM_StdFunctionLoop");
    bench::PrintBench("core.routines_tweens", value, "ns", floor, true, kGoal);
    return floor > 0 ? 0 : 1;
}
