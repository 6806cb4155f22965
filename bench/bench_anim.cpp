// Cost of the animator per frame: 300 animated rigs, each with 10 keyframe tracks on its parts
// (positions, rotations, scales), advanced one frame. The floor is the same 3,000 tracks evaluated
// by a plain loop (find the key, blend, write the part's transform), side by side in one run.
#include <benchmark/benchmark.h>

#include "BenchReport.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimLoader.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"

namespace {

constexpr int kRigs = 300;
constexpr int kTracks = 10;
constexpr float kDt = 1.f / 60.f;
constexpr double kGoal = 1.5;

// A walk cycle: 10 parts, each with one track of 4 keys, and two events per lap.
std::string ControllerJson() {
    static const char* props[] = {"position", "rotation", "scale"};
    std::string tracks;
    for (int i = 0; i < kTracks; ++i) {
        const std::string a = std::to_string(0.1 * i), b = std::to_string(1 + 0.1 * i);
        tracks += std::string(i ? "," : "") + R"({"target":"part)" + std::to_string(i) + R"(","property":")" +
                  props[i % 3] + R"(","keys":[{"t":0,"v":[)" + a + "," + a + R"(,1]},{"t":0.3,"v":[)" + b + "," + a +
                  R"(,1]},{"t":0.6,"v":[)" + a + "," + b + R"(,1]},{"t":1,"v":[)" + a + "," + a + ",1]}]}";
    }
    return R"({"states":[{"name":"Walk","loop":true,"clip":{"length":1,"tracks":[)" + tracks +
           R"(],"events":[{"t":0.25,"function":"Step"},{"t":0.75,"function":"Step"}]}}]})";
}

struct Rigs {
    engine::VirtualClock clock;
    std::unique_ptr<engine::World> world;
    std::shared_ptr<const engine::AnimatorController> ctl;
    std::vector<engine::Node*> roots;
    std::vector<engine::Animator*> animators;
    std::vector<engine::Node*> parts;  // kTracks per rig
    Rigs() {
        world = std::make_unique<engine::World>(&clock);
        ctl = engine::ParseAnimatorController(ControllerJson(), "bench.json");
        for (int r = 0; r < kRigs; ++r) {
            engine::Node* root = engine::Node::Create("rig");
            for (int i = 0; i < kTracks; ++i) parts.push_back(engine::Node::Create("part" + std::to_string(i), root));
            auto* a = root->AddComponent<engine::Animator>(ctl);
            a->Play("Walk", 0, static_cast<float>(r) / kRigs);
            animators.push_back(a);
            roots.push_back(root);
        }
    }
};

void BM_Animators(benchmark::State& state) {
    Rigs rigs;
    for (auto _ : state)
        for (auto* a : rigs.animators) a->Advance(kDt);
    benchmark::DoNotOptimize(rigs.parts.data());
}

// The same tracks, evaluated and written by hand: wrap the time, sample, set the property.
void BM_PlainKeyframes(benchmark::State& state) {
    Rigs rigs;
    const engine::AnimationClip& clip = *rigs.ctl->layers[0].states[0].clip;
    std::vector<float> times(kRigs);
    for (int r = 0; r < kRigs; ++r) times[r] = static_cast<float>(r) / kRigs;
    for (auto _ : state) {
        for (int r = 0; r < kRigs; ++r) {
            float& t = times[r];
            t += kDt;
            if (t >= clip.length) t -= clip.length;
            for (int i = 0; i < kTracks; ++i) {
                const engine::AnimTrack& tr = clip.tracks[i];
                const glm::vec4 v = tr.Sample(t);
                engine::Node* n = rigs.parts[static_cast<size_t>(r * kTracks + i)];
                switch (tr.property) {
                    case engine::AnimProperty::Position: n->SetLocalPosition(glm::vec3(v)); break;
                    case engine::AnimProperty::Rotation: n->SetLocalRotation(engine::EulerToQuat(glm::vec3(v))); break;
                    default: n->SetLocalScale(glm::vec3(v)); break;
                }
            }
        }
    }
    benchmark::DoNotOptimize(rigs.parts.data());
}

}  // namespace

BENCHMARK(BM_PlainKeyframes)->Repetitions(15)->ReportAggregatesOnly(true)->MinTime(0.05);
BENCHMARK(BM_Animators)->Repetitions(15)->ReportAggregatesOnly(true)->MinTime(0.05);

int main(int argc, char** argv) {
    bench::MedianReporter reporter;
    bench::RunAll(argc, argv, reporter);
    const double value = reporter.MedianNs("BM_Animators") / 1e3, floor = reporter.MedianNs("BM_PlainKeyframes") / 1e3;
    bench::PrintBench("anim.animators", value, "us", floor, true, kGoal);
    return floor > 0 ? 0 : 1;
}
