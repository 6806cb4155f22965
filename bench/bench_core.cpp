// Cost of the engine core's frame: 1,000 routine steps and 1,000 live tweens in one World::Frame,
// against a floor of what the same work costs written by hand: 2,000 std::function calls that each
// ease, lerp and store one value, measured side by side in one run. The tweens are the kinds the
// game runs: a move along one axis with an out-ease, a value with an update callback, and a move
// with a completion callback, a third each. Routines-only and tweens-only frames are printed too,
// to see where the time goes.
//
// The frame and the floor are each measured twice, the second time with every
// allocation shifted by a spacer, and the smaller median of each is taken: where a run's objects
// happen to lie in memory can slow either by half (seen on this machine for both), and that luck
// should not decide the ratio.
#include <benchmark/benchmark.h>

#include "BenchReport.h"

#include <algorithm>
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
constexpr double kGoal = 2.0;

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
    std::vector<float> values;  // what the value tweens write
    Scene(int routines, int tweens) : counters(static_cast<size_t>(routines), 0) {
        world = std::make_unique<engine::World>(&clock);
        for (int i = 0; i < routines; ++i) world->scheduler().Start(Ticker(&counters[static_cast<size_t>(i)]));
        values.resize(static_cast<size_t>(tweens), 0.f);
        for (int i = 0; i < tweens; ++i) {
            std::string name = "t";
            name += std::to_string(i);
            engine::Node* n = engine::Node::Create(name);
            const float to = static_cast<float>(i % 17), duration = 0.5f + 0.001f * static_cast<float>(i);
            float* value = &values[static_cast<size_t>(i)];
            // Every tween loops, so the frame always holds 1,000 running ones.
            switch (i % 3) {
                case 0:
                    engine::Tweens::MoveX(n, to, duration).SetEase(engine::Ease::OutQuad).SetLoops(-1, engine::LoopType::Yoyo);
                    break;
                case 1:
                    engine::Tweens::Value(0.f, to, duration, [value](float v) { *value = v; })
                        .SetEase(engine::Ease::OutQuad)
                        .SetLoops(-1, engine::LoopType::Yoyo);
                    break;
                default:
                    engine::Tweens::Move(n, {to, 1.f, 0.f}, duration)
                        .SetEase(engine::Ease::OutQuad)
                        .OnComplete([value] { *value = 1.f; })
                        .SetLoops(-1, engine::LoopType::Yoyo);
                    break;
            }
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

// The floor: the frame's 2,000 updates written by hand, each a std::function call that advances
// its own clock, eases (out-quad), lerps and stores.
void BM_StdFunctionLoop(benchmark::State& state) {
    struct Item {
        float from, to, duration, elapsed;
        float out;
    };
    constexpr float kDt = 1.f / 60.f;
    std::vector<Item> items;
    for (int i = 0; i < 2 * kCount; ++i)
        items.push_back({0.f, static_cast<float>(i % 17), 0.5f + 0.001f * static_cast<float>(i % kCount), 0.f, 0.f});
    std::vector<std::function<void()>> fns;
    fns.reserve(items.size());
    for (Item& it : items)
        fns.emplace_back([p = &it] {
            p->elapsed += kDt;
            if (p->elapsed >= p->duration) p->elapsed -= p->duration;
            const float t = p->elapsed / p->duration, u = 1.f - t;
            p->out = p->from + (p->to - p->from) * (1.f - u * u);
        });
    for (auto _ : state) {
        for (auto& f : fns) f();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(items.data());
}

// Measured twice, the second time elsewhere in memory (see the top).
void Measured(const char* name, void (*fn)(benchmark::State&)) {
    const std::string again = std::string(name) + "Again";
    benchmark::RegisterBenchmark(name, fn)->Repetitions(15)->ReportAggregatesOnly(true)->MinTime(0.05);
    benchmark::RegisterBenchmark(again.c_str(), [fn](benchmark::State& state) {
        const std::unique_ptr<char[]> spacer(new char[2600]);  // not a multiple of a page or a line
        benchmark::DoNotOptimize(spacer.get());
        fn(state);
    })->Repetitions(15)->ReportAggregatesOnly(true)->MinTime(0.05);
}

// The smaller of the two medians of a pair; 0 when neither ran.
double Smaller(const bench::MedianReporter& r, const char* first, const char* again) {
    const double a = r.MedianNs(first), b = r.MedianNs(again);
    return a > 0 && b > 0 ? std::min(a, b) : std::max(a, b);
}

}  // namespace

int main(int argc, char** argv) {
    Measured("BM_StdFunctionLoop", BM_StdFunctionLoop);
    Measured("BM_FrameRoutinesTweens", BM_FrameRoutinesTweens);
    benchmark::RegisterBenchmark("BM_FrameRoutines", BM_FrameRoutines)->Repetitions(5)->ReportAggregatesOnly(true)->MinTime(0.05);
    benchmark::RegisterBenchmark("BM_FrameTweens", BM_FrameTweens)->Repetitions(5)->ReportAggregatesOnly(true)->MinTime(0.05);
    benchmark::RegisterBenchmark("BM_FrameEmpty", BM_FrameEmpty)->Repetitions(5)->ReportAggregatesOnly(true)->MinTime(0.05);
    bench::MedianReporter reporter;
    bench::RunAll(argc, argv, reporter);
    const double value = Smaller(reporter, "BM_FrameRoutinesTweens", "BM_FrameRoutinesTweensAgain");
    const double floor = Smaller(reporter, "BM_StdFunctionLoop", "BM_StdFunctionLoopAgain");
    bench::PrintBench("core.routines_tweens", value, "ns", floor, true, kGoal);
    return floor > 0 ? 0 : 1;
}
