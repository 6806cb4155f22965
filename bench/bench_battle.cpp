// Cost of the battle: one simulated frame of a battle with 60 and with 300 characters on the lane,
// against the cost of the ray casts that frame made, replayed side by side through Box2D's broad
// phase (the layer filter applied before any shape is tested) on a snapshot of the world taken
// before the frame. And the throughput of a whole battle that starts with 60 characters on the
// lane, in simulated seconds per wall second.
#include <benchmark/benchmark.h>

#include "BenchReport.h"
#include "BroadPhaseRay.h"
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleAccess.h"
#include "battle/BattleQueries.h"
#include "battle/BattleSimulator.h"
#include "battle/GamePlayMgr.h"
#include "data/GameDataMgr.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace {

using Clock = std::chrono::steady_clock;
using Morrowfen::battle::LaneQuery;

constexpr double kFrameGoal = 3.0;
constexpr double kThroughputGoal = 1000.0;
constexpr int kFramesPerBattle = 120;  // a fresh battle every 2 s keeps the lane full

TalvexFramework::GameDataMgr& Data() {
    static auto* data = [] {
        auto* d = new TalvexFramework::GameDataMgr(nullptr);
        d->LoadData();
        return d;
    }();
    return *data;
}

Morrowfen::sim::BattleSimulator& Simulator() {
    static auto* sim = [] {
        auto* s = new Morrowfen::sim::BattleSimulator(Data());
        s->Preload();
        return s;
    }();
    return *sim;
}

Morrowfen::sim::SimOptions Options(int characters) {
    Morrowfen::sim::SimOptions o;
    o.level = 12;
    o.team = {{CharacterID::BoxingChicken, 0}, {CharacterID::CaveMan2, 0}, {CharacterID::BigFoot, 0}};
    o.opponent = Data().GetTeamLevelCampain(3);
    o.stress = characters;
    return o;
}

// The frame's rays straight on Box2D, on a copy of the world: every fixture as a static one at its
// place, its collider's layer bit in its user data.
struct RawRays {
    static std::unique_ptr<b2World> Snapshot(b2World& src) {
        auto w = std::make_unique<b2World>(b2Vec2(0.f, 0.f));
        for (b2Body* b = src.GetBodyList(); b; b = b->GetNext()) {
            b2BodyDef def;
            def.position = b->GetPosition();
            def.angle = b->GetAngle();
            b2Body* copy = w->CreateBody(&def);
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                auto* c = reinterpret_cast<engine::Collider2D*>(f->GetUserData().pointer);
                b2FixtureDef fd;
                fd.shape = f->GetShape();
                fd.isSensor = f->IsSensor();
                const int layer = c ? c->node()->layer() : -1;
                fd.userData.pointer = layer >= 0 && layer < 32 ? uintptr_t{1} << layer : 0;
                copy->CreateFixture(&fd);
            }
        }
        return w;
    }
    struct SnapshotBits {
        uint32_t operator()(b2Fixture* f) const { return static_cast<uint32_t>(f->GetUserData().pointer); }
    };
    static int Replay(const b2World& w, const std::vector<LaneQuery>& queries) {
        int hits = 0;
        for (const auto& q : queries) {
            if (q.kind != LaneQuery::Kind::RayFirst && q.kind != LaneQuery::Kind::RayAll) continue;
            bench::BroadPhaseRay<SnapshotBits> ray;
            ray.mask = q.mask;
            ray.firstOnly = q.kind == LaneQuery::Kind::RayFirst;
            const int n = ray.Cast(w, b2Vec2(q.origin.x, q.origin.y),
                                   b2Vec2(q.origin.x + q.dir.x * q.length, q.origin.y + q.dir.y * q.length));
            hits += ray.firstOnly ? (n > 0 ? 1 : 0) : n;
        }
        return hits;
    }
};

struct FrameCosts {
    double frameNs = 0.0, raysNs = 0.0;
    int64_t frames = 0, rays = 0, onLane = 0;
};

// Steps battles of `characters` for `frames` frames in all, timing each frame and, right after it,
// the replay of its rays.
FrameCosts Measure(int characters, int frames, uint64_t seed) {
    FrameCosts c;
    std::vector<LaneQuery> queries;
    int done = 0;
    while (done < frames) {
        auto live = Simulator().Begin(Options(characters), seed++);
        for (int i = 0; i < 10; ++i) Simulator().Step(*live);  // the armies meet
        for (int i = 0; i < kFramesPerBattle && done < frames && !Simulator().Decided(*live); ++i, ++done) {
            queries.clear();
            auto& physics = engine::PhysicsWorld2D::Of(engine::World::Current());
            physics.Sync();
            const auto before = RawRays::Snapshot(physics.box2d());
            Morrowfen::battle::SetQueryRecorder(&queries);
            const auto t0 = Clock::now();
            Simulator().Step(*live);
            const auto t1 = Clock::now();
            Morrowfen::battle::SetQueryRecorder(nullptr);
            const auto t2 = Clock::now();
            benchmark::DoNotOptimize(RawRays::Replay(*before, queries));
            const auto t3 = Clock::now();
            c.frameNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
            c.raysNs += std::chrono::duration<double, std::nano>(t3 - t2).count();
            ++c.frames;
            for (const auto& q : queries) c.rays += q.kind == LaneQuery::Kind::Sweep ? 0 : 1;
            if (auto* gm = Morrowfen::battle::Gameplay()) c.onLane += static_cast<int64_t>(gm->alliesAlive.size() + gm->enemiesAlive.size());
        }
        Simulator().End(std::move(live));
    }
    return c;
}


void BM_BattleFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    FrameCosts total;
    for (auto _ : state) {
        const FrameCosts c = Measure(n, 240, 1000 + static_cast<uint64_t>(state.iterations()));
        total.frameNs += c.frameNs;
        total.raysNs += c.raysNs;
        total.frames += c.frames;
        total.rays += c.rays;
        total.onLane += c.onLane;
        state.SetIterationTime(c.frameNs * 1e-9 / static_cast<double>(c.frames));
    }
    state.counters["rays_us"] = total.raysNs / 1e3 / static_cast<double>(total.frames);
    state.counters["rays_per_frame"] = static_cast<double>(total.rays) / static_cast<double>(total.frames);
    state.counters["on_lane"] = static_cast<double>(total.onLane) / static_cast<double>(total.frames);
}

// Whole battles to a fallen tower, in simulated seconds per wall second; `characters` counts the
// characters that took part, per battle.
double Throughput(const Morrowfen::sim::SimOptions& o, int battles, double& simSeconds, double& wallSeconds,
                  double& characters) {
    simSeconds = wallSeconds = characters = 0.0;
    for (int i = 0; i < battles; ++i) {
        const auto t0 = Clock::now();
        const auto out = Simulator().Run(o, Morrowfen::sim::BattleSeed(7, i));
        wallSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        simSeconds += out.seconds;
        for (const auto& side : out.tally)
            for (const auto& c : side) characters += c.summoned;
    }
    characters /= battles;
    return wallSeconds > 0 ? simSeconds / wallSeconds : 0.0;
}

// A campaign battle in which about 60 characters take part: level 9 with the first-run team.
Morrowfen::sim::SimOptions CampaignBattle() {
    Morrowfen::sim::SimOptions o = Options(0);
    o.level = 8;
    o.opponent = Data().GetTeamLevelCampain(8);
    return o;
}

}  // namespace

BENCHMARK(BM_BattleFrame)->Arg(60)->Arg(300)->UseManualTime()->Repetitions(7)->ReportAggregatesOnly(true)->Iterations(1)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    engine::SetLogSink([](engine::LogLevel l, std::string_view m) {
        if (l != engine::LogLevel::Info) std::fprintf(stderr, "%.*s\n", static_cast<int>(m.size()), m.data());
    });
    bench::MedianReporter reporter;
    bench::RunAll(argc, argv, reporter);
    int status = 0;
    std::printf("\n");
    for (int n : {60, 300}) {
        const std::string name = "BM_BattleFrame/" + std::to_string(n) + "/iterations:1/repeats:7/manual_time_median";
        const double value = reporter.MedianNs(name) / 1e3, floor = reporter.Counter(name + ".rays_us");
        bench::PrintBench(n == 60 ? "battle.frame60" : "battle.frame300", value, "us", floor, true, kFrameGoal);
        status |= floor > 0 ? 0 : 1;
    }
    double sim = 0, wall = 0, characters = 0;
    const double x = Throughput(CampaignBattle(), 20, sim, wall, characters);
    bench::PrintBench("battle.throughput60", x, "x_real_time", 1.0, false, kThroughputGoal, 0);
    std::printf("  (campaign level 9: %.0f characters per battle, %.0f s of battle in %.2f s)\n", characters, sim, wall);
    const double crowd = Throughput(Options(60), 5, sim, wall, characters);
    std::printf("  (60 characters on the lane at once, then the cards: %.0fx real time, %.0f characters per battle)\n",
                crowd, characters);
    return status;
}
