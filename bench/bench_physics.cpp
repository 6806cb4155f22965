// Cost of the physics query layer in a battle-like frame: 300 colliders on two army layers walk a
// little and each casts one 2-unit ray along the lane against the other layer. Measured through
// our layer (nodes moved, Physics2D::Raycast, which syncs the moved nodes first) and, side by side,
// through what one would write on Box2D by hand: b2Body::SetTransform, then the broad phase's ray
// cast on an identical world with the layer filter applied before any shape is tested (as our
// layer does; b2World::RayCast tests every shape first and would flatter us). Rays with nothing
// moving, and moves interleaved with rays (the battle's order: every ray after a move), are printed
// too, to see what the sync costs.
#include <benchmark/benchmark.h>

#include "BenchReport.h"
#include "BroadPhaseRay.h"
#include <box2d/box2d.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Colliders2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"

namespace {

constexpr int kCount = 300;
constexpr float kRay = 2.f;
constexpr double kGoal = 1.3;

struct Placement {
    float x, y;
    bool player;
};

// Two armies of 150 in 5 rows, 0.25 apart along the lane, their fronts meeting in the middle.
std::vector<Placement> Layout() {
    std::vector<Placement> out;
    for (int i = 0; i < kCount; ++i) {
        const bool player = i % 2 == 0;
        const int k = i / 2;
        const float along = 0.25f * static_cast<float>(k / 5);
        out.push_back({player ? -6.f + along : 6.f - along, 1.5f * static_cast<float>(k % 5), player});
    }
    return out;
}

// Where each one stands in frame f: a step forward each frame, back to the start every 40 frames.
float Offset(int frame, bool player) {
    const float s = 0.02f * static_cast<float>(frame % 40);
    return player ? s : -s;
}

struct OurScene {
    engine::VirtualClock clock;
    std::unique_ptr<engine::World> world;
    std::vector<engine::Node*> nodes;
    std::vector<Placement> at = Layout();
    int frame = 0, hits = 0;
    OurScene() {
        world = std::make_unique<engine::World>(&clock);
        for (const auto& p : at) {
            engine::Node* n = engine::Node::Create("c");
            n->SetLayer(p.player ? engine::Layers::PlayerArmy : engine::Layers::OpponentArmy);
            n->SetPosition({p.x, p.y, 0.f});
            n->AddComponent<engine::BoxCollider2D>(glm::vec2(0.6f, 1.2f));
            nodes.push_back(n);
        }
        engine::Physics2D::SyncTransforms();
    }
    void Frame() {
        ++frame;
        const uint32_t playerMask = 1u << engine::Layers::PlayerArmy;
        const uint32_t opponentMask = 1u << engine::Layers::OpponentArmy;
        for (size_t i = 0; i < nodes.size(); ++i)
            nodes[i]->SetPosition({at[i].x + Offset(frame, at[i].player), at[i].y, 0.f});
        for (size_t i = 0; i < nodes.size(); ++i) {
            const glm::vec3 p = nodes[i]->position();
            const bool player = at[i].player;
            auto hit = engine::Physics2D::Raycast({p.x, p.y}, {player ? 1.f : -1.f, 0.f}, kRay,
                                                  player ? opponentMask : playerMask);
            hits += hit ? 1 : 0;
        }
    }
};

struct CategoryBits {
    uint32_t operator()(b2Fixture* f) const { return f->GetFilterData().categoryBits; }
};

struct RawScene {
    b2World world{b2Vec2(0.f, -9.81f)};
    std::vector<b2Body*> bodies;
    std::vector<Placement> at = Layout();
    int frame = 0, hits = 0;
    RawScene() {
        for (const auto& p : at) {
            b2BodyDef def;
            def.position.Set(p.x, p.y);
            b2Body* b = world.CreateBody(&def);
            b2PolygonShape box;
            box.SetAsBox(0.3f, 0.6f);
            b2FixtureDef fd;
            fd.shape = &box;
            fd.filter.categoryBits = static_cast<uint16>(p.player ? 1u << 8 : 1u << 9);
            b->CreateFixture(&fd);
            bodies.push_back(b);
        }
    }
    void Frame() {
        ++frame;
        for (size_t i = 0; i < bodies.size(); ++i)
            bodies[i]->SetTransform(b2Vec2(at[i].x + Offset(frame, at[i].player), at[i].y), 0.f);
        for (size_t i = 0; i < bodies.size(); ++i) {
            const b2Vec2 p = bodies[i]->GetPosition();
            const bool player = at[i].player;
            bench::BroadPhaseRay<CategoryBits> ray;
            ray.mask = player ? 1u << 9 : 1u << 8;
            hits += ray.Cast(world, p, b2Vec2(p.x + (player ? kRay : -kRay), p.y)) > 0 ? 1 : 0;
        }
    }
};

void BM_OurRays(benchmark::State& state) {
    OurScene scene;
    for (auto _ : state) scene.Frame();
    benchmark::DoNotOptimize(scene.hits);
}

void BM_RawBox2DRays(benchmark::State& state) {
    RawScene scene;
    for (auto _ : state) scene.Frame();
    benchmark::DoNotOptimize(scene.hits);
}

// Rays alone, nothing moving: the query path without the sync of moved nodes.
void BM_OurRaysStill(benchmark::State& state) {
    OurScene scene;
    scene.Frame();
    const uint32_t opponentMask = 1u << engine::Layers::OpponentArmy;
    int hits = 0;
    for (auto _ : state)
        for (auto* n : scene.nodes) {
            const glm::vec3 p = n->position();
            hits += engine::Physics2D::Raycast({p.x, p.y}, {1.f, 0.f}, kRay, opponentMask) ? 1 : 0;
        }
    benchmark::DoNotOptimize(hits);
}

// The battle's own order: each character steps, then probes, so every ray finds one moved node.
void BM_OurRaysInterleaved(benchmark::State& state) {
    OurScene scene;
    const uint32_t playerMask = 1u << engine::Layers::PlayerArmy;
    const uint32_t opponentMask = 1u << engine::Layers::OpponentArmy;
    int hits = 0;
    for (auto _ : state) {
        ++scene.frame;
        for (size_t i = 0; i < scene.nodes.size(); ++i) {
            const bool player = scene.at[i].player;
            const glm::vec3 p(scene.at[i].x + Offset(scene.frame, player), scene.at[i].y, 0.f);
            scene.nodes[i]->SetPosition(p);
            hits += engine::Physics2D::Raycast({p.x, p.y}, {player ? 1.f : -1.f, 0.f}, kRay,
                                               player ? opponentMask : playerMask)
                        ? 1
                        : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
}

}  // namespace

BENCHMARK(BM_RawBox2DRays)->Repetitions(15)->ReportAggregatesOnly(true)->MinTime(0.05);
BENCHMARK(BM_OurRays)->Repetitions(15)->ReportAggregatesOnly(true)->MinTime(0.05);
BENCHMARK(BM_OurRaysStill)->Repetitions(5)->ReportAggregatesOnly(true)->MinTime(0.05);
BENCHMARK(BM_OurRaysInterleaved)->Repetitions(5)->ReportAggregatesOnly(true)->MinTime(0.05);

int main(int argc, char** argv) {
    bench::MedianReporter reporter;
    bench::RunAll(argc, argv, reporter);
    const double value = reporter.MedianNs("BM_OurRays") / 1e3, floor = reporter.MedianNs("BM_RawBox2DRays") / 1e3;
    bench::PrintBench("physics.rays", value, "us", floor, true, kGoal);
    const double interleaved = reporter.MedianNs("BM_OurRaysInterleaved") / 1e3;
    std::printf("  (every ray right after its node's move: %.1f us, %.2fx the same moves and rays batched)\n",
                interleaved, value > 0 ? interleaved / value : 0.0);
    return floor > 0 ? 0 : 1;
}
