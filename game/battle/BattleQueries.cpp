/*
 * Runs the lane's ray and circle casts and turns physics hits into battle objects. Each cast is
 * noted in the recorder, if one is installed, then handed to Physics2D, and the hits are climbed
 * up the node tree to their owners. The list queries then fold repeated owners into one entry.
 */
#include "battle/BattleQueries.h"

#include "battle/BattleInterfaces.h"
#include "core/LayermaskConfig.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace Morrowfen::battle {

using TalvexFramework::LayermaskConfig;

namespace {
// Borrowed, and null when nothing records; the vector has to outlive its installation, since each
// query appends to it.
std::vector<LaneQuery>* g_recorder = nullptr;
}  // namespace

void SetQueryRecorder(std::vector<LaneQuery>* recorder) { g_recorder = recorder; }

uint32_t EnemyMaskOf(bool isPlayerSide) {
    return isPlayerSide ? LayermaskConfig::maskOpponentArmy : LayermaskConfig::maskPlayerArmy;
}

int ArmyLayerOf(bool isPlayerSide) {
    return isPlayerSide ? engine::Layers::PlayerArmy : engine::Layers::OpponentArmy;
}

namespace {
// The registry is tried on the whole parent chain before any component search, so a registered
// ancestor wins over a nearer unregistered node with an IDamage. With neither found, the start
// node itself is the answer, so a non-null start never gives null.
engine::Node* Climb(engine::Node* start) {
    for (engine::Node* n = start; n; n = n->parent())
        if (const BattleObject* o = LookupBattleObject(n)) return o->root;
    for (engine::Node* n = start; n; n = n->parent())
        if (n->GetComponent<ITeam>() || n->GetComponent<IDamage>()) return n;
    return start;
}
}  // namespace

engine::Node* HitObject(const engine::RaycastHit2D& hit) { return Climb(hit.rigidbody ? hit.rigidbody->node() : hit.node); }

engine::Node* ObjectOf(engine::Collider2D* collider) {
    if (!collider) return nullptr;
    return Climb(collider->attachedRigidbody() ? collider->attachedRigidbody()->node() : collider->node());
}

engine::Node* RayFirst(glm::vec2 origin, glm::vec2 dir, float length, uint32_t mask) {
    if (g_recorder) g_recorder->push_back({LaneQuery::Kind::RayFirst, origin, dir, length, 0.f, mask});
    auto hit = engine::Physics2D::Raycast(origin, dir, length, mask);
    return hit ? HitObject(hit) : nullptr;
}

namespace {
// One entry per object, nearest first (a body with several colliders counts once).
std::vector<engine::Node*> Objects(const std::vector<engine::RaycastHit2D>& hits) {
    std::vector<engine::Node*> out;
    out.reserve(hits.size());
    for (const auto& h : hits) {
        engine::Node* o = HitObject(h);
        bool seen = false;
        // A linear search keeps the order of the hits: owners A, B, A come out as A, B.
        for (auto* p : out) seen = seen || p == o;
        if (!seen) out.push_back(o);
    }
    return out;
}
}  // namespace

std::vector<engine::Node*> RayAll(glm::vec2 origin, glm::vec2 dir, float length, uint32_t mask) {
    if (g_recorder) g_recorder->push_back({LaneQuery::Kind::RayAll, origin, dir, length, 0.f, mask});
    return Objects(engine::Physics2D::RaycastAll(origin, dir, length, mask));
}

std::vector<engine::Node*> SweepAll(glm::vec2 origin, float radius, glm::vec2 dir, float distance, uint32_t mask) {
    if (g_recorder) g_recorder->push_back({LaneQuery::Kind::Sweep, origin, dir, distance, radius, mask});
    return Objects(engine::Physics2D::CircleCastAll(origin, radius, dir, distance, mask));
}

}  // namespace Morrowfen::battle
