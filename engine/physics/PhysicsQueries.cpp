// Ray casts, circle casts and overlap tests against the Box2D world, filtered by layer mask.
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// The ray's end point must be finite: along direction (1, 0) an infinite length would make the y
// term 0 * infinity, which is NaN. Hit fractions of such a query are relative to this length, so a
// hit 5 units away has fraction 0.000005.
constexpr float kFarAway = 1e6f;  // what an "infinite" query distance becomes

// A ray cast's unit direction and length (an "infinite" one becoming far away), and Box2D's ray.
struct Ray {
    glm::vec2 dir;
    float length;
    b2RayCastInput input;
};
// Nothing for a direction of no length or a negative (or NaN) distance.
std::optional<Ray> MakeRay(glm::vec2 origin, glm::vec2 direction, float distance) {
    // Direction (3, 4) with distance 10 has len 5, giving dir (0.6, 0.8) and an end point at
    // origin + (6, 8).
    const float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (len <= 0.f || !(distance >= 0.f)) return std::nullopt;
    Ray r;
    r.dir = direction / len;
    r.length = std::isfinite(distance) ? distance : kFarAway;
    r.input.p1.Set(origin.x, origin.y);
    r.input.p2.Set(origin.x + r.dir.x * r.length, origin.y + r.dir.y * r.length);
    r.input.maxFraction = 1.f;
    return r;
}

// Reads back the pointer that BuildFixtures stores in each fixture's user data.
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

struct Filter {
    uint32_t mask;
    bool hitTriggers;
    // A collider on a layer outside 0 to 31 has categoryBit 0, so no mask selects it, not even
    // AllLayers. The bit is the one stored at the last sync, which is why queries sync before
    // filtering.
    bool Accepts(const b2Fixture* f, const Collider2D* c) const {
        return (RtOf(c)->categoryBit & mask) != 0 && (hitTriggers || !f->IsSensor());
    }
};

// Fills the fields common to rays and circle casts; centroid stays at zero unless the caller sets
// it. A query of zero length reports fraction 0 instead of dividing by zero.
RaycastHit2D MakeHit(Collider2D* c, glm::vec2 point, glm::vec2 normal, float distance, float queryDistance) {
    RaycastHit2D h;
    h.collider = c;
    h.node = c->node();
    h.rigidbody = RtOf(c)->rb;
    h.point = point;
    h.normal = normal;
    h.distance = distance;
    h.fraction = queryDistance > 0.f ? distance / queryDistance : 0.f;
    return h;
}

// One hit per collider (capsules are several fixtures): the nearest, in distance order.
void KeepNearestPerCollider(std::vector<RaycastHit2D>& hits) {
    // Once sorted, the first hit met for a collider is its nearest, so later ones can be dropped:
    // A at 2, B at 3, A at 5 becomes A at 2, B at 3. The stable sort keeps ties in the order they
    // were found.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
    std::vector<RaycastHit2D> out;
    out.reserve(hits.size());
    for (const auto& h : hits)
        if (std::none_of(out.begin(), out.end(), [&](const RaycastHit2D& o) { return o.collider == h.collider; }))
            out.push_back(h);
    hits.swap(out);
}

// Walks the broad phase along the ray itself rather than through b2World::RayCast, so that a
// collider containing the start point can be reported too (Box2D's shape ray casts skip it).
struct RayWalker {
    const b2BroadPhase* broadPhase;
    Filter filter;
    b2Vec2 origin;
    bool startInside;
    bool firstOnly;
    std::vector<std::pair<b2Fixture*, b2RayCastOutput>> found;

    // The return value steers Box2D's tree walk: the current maxFraction goes on unchanged, a
    // smaller fraction shortens the ray so that farther proxies are skipped, and 0 ends the walk.
    float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
        auto* proxy = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
        b2Fixture* f = proxy->fixture;
        if (!filter.Accepts(f, ColliderOf(f))) return input.maxFraction;
        b2RayCastOutput out;
        if (f->RayCast(&out, input, proxy->childIndex)) {
            found.push_back({f, out});
            return firstOnly ? out.fraction : input.maxFraction;
        }
        // Reached when the shape's own ray cast reported nothing, which is also its answer for a
        // start point inside the shape. TestPoint tells that case from a plain miss.
        if (startInside && f->TestPoint(origin)) {
            b2RayCastOutput inside;
            inside.fraction = 0.f;
            // There is no surface to take a normal from, so it points back against the ray.
            inside.normal = -(input.p2 - input.p1);
            inside.normal.Normalize();
            found.push_back({f, inside});
            return firstOnly ? 0.f : input.maxFraction;
        }
        return input.maxFraction;
    }
};

struct AabbCollector : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
        // These are candidates only: the broad phase compares enlarged boxes, so callers still run
        // the filter and an exact shape test. Returning true keeps the query going.
        found.push_back(f);
        return true;
    }
};

}  // namespace

RaycastHit2D PhysicsWorld2D::Raycast(glm::vec2 origin, glm::vec2 direction, float distance, uint32_t mask) {
    const auto ray = MakeRay(origin, direction, distance);
    if (!ray) return {};
    Sync();
    const glm::vec2 dir = ray->dir;
    const float d = ray->length;
    // Box2D's ray cast needs a ray of some length, so distance 0 is answered by a point test at
    // the origin.
    if (d <= 0.f) {
        if (!startInColliders) return {};
        // OverlapPointAll is asked for one collider at most; the loop returns on it and falls
        // through when the list is empty.
        for (Collider2D* c : OverlapPointAll(origin, mask, true)) return MakeHit(c, origin, -dir, 0.f, 0.f);
        return {};
    }
    const b2BroadPhase& bp = box2d().GetContactManager().m_broadPhase;
    RayWalker walker{&bp, {mask, hitTriggers}, ray->input.p1, startInColliders, true, {}};
    bp.RayCast(&walker, ray->input);
    if (walker.found.empty()) return {};
    // The walk shortens the ray at each hit, so the last one found is the nearest.
    auto best = std::min_element(walker.found.begin(), walker.found.end(),
                                 [](const auto& a, const auto& b) { return a.second.fraction < b.second.fraction; });
    const float f = best->second.fraction;
    // Point and distance are rebuilt from the fraction: with d = 10 and f = 0.25 the hit lies 2.5
    // units along dir.
    return MakeHit(ColliderOf(best->first), origin + dir * (d * f), {best->second.normal.x, best->second.normal.y},
                   d * f, d);
}

std::vector<RaycastHit2D> PhysicsWorld2D::RaycastAll(glm::vec2 origin, glm::vec2 direction, float distance,
                                                     uint32_t mask) {
    std::vector<RaycastHit2D> hits;
    const auto ray = MakeRay(origin, direction, distance);
    if (!ray) return hits;
    Sync();
    const glm::vec2 dir = ray->dir;
    const float d = ray->length;
    if (d <= 0.f) {
        if (startInColliders)
            for (Collider2D* c : OverlapPointAll(origin, mask, false)) hits.push_back(MakeHit(c, origin, -dir, 0.f, 0.f));
        return hits;
    }
    const b2BroadPhase& bp = box2d().GetContactManager().m_broadPhase;
    // With firstOnly off the callback leaves the ray at full length, so colliders behind the
    // nearest are found as well, in tree order and possibly several times for a capsule.
    RayWalker walker{&bp, {mask, hitTriggers}, ray->input.p1, startInColliders, false, {}};
    bp.RayCast(&walker, ray->input);
    hits.reserve(walker.found.size());
    for (const auto& [f, out] : walker.found)
        hits.push_back(MakeHit(ColliderOf(f), origin + dir * (d * out.fraction), {out.normal.x, out.normal.y},
                               d * out.fraction, d));
    KeepNearestPerCollider(hits);
    return hits;
}

std::vector<RaycastHit2D> PhysicsWorld2D::CircleCastAll(glm::vec2 origin, float radius, glm::vec2 direction,
                                                        float distance, uint32_t mask, bool firstOnly) {
    std::vector<RaycastHit2D> hits;
    const float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // Zero, negative and NaN radii give no hits, as do negative or NaN distances. Unlike a ray, a
    // direction of no length is accepted: the cast then reports just what the circle touches at
    // the origin.
    if (!(radius > 0.f) || !(distance >= 0.f)) return hits;
    Sync();
    const float d = std::isfinite(distance) ? distance : kFarAway;
    const glm::vec2 dir = len > 0.f ? direction / len : glm::vec2(0.f);
    const glm::vec2 end = origin + dir * d;

    // Candidates: everything whose box meets the box of the swept circle.
    b2AABB box;
    // A circle of radius 0.5 swept 4 units right from (0, 0) gives a box from (-0.5, -0.5) to
    // (4.5, 0.5). On a diagonal the box covers far more than the sweep, hence the exact tests
    // below.
    box.lowerBound.Set(std::min(origin.x, end.x) - radius, std::min(origin.y, end.y) - radius);
    box.upperBound.Set(std::max(origin.x, end.x) + radius, std::max(origin.y, end.y) + radius);
    AabbCollector q;
    box2d().QueryAABB(&q, box);

    b2CircleShape circle;
    circle.m_radius = radius;
    b2Transform start;
    start.Set(b2Vec2(origin.x, origin.y), 0.f);
    const Filter filter{mask, hitTriggers};
    for (b2Fixture* f : q.found) {
        Collider2D* c = ColliderOf(f);
        if (!filter.Accepts(f, c)) continue;
        const b2Transform& xf = f->GetBody()->GetTransform();
        // Touching at the start: a hit at distance 0, at the point of the collider nearest the centre.
        if (b2TestOverlap(f->GetShape(), 0, &circle, 0, xf, start)) {
            // With the setting off, a fixture touched at the start is left out before the sweep is
            // tried.
            if (!startInColliders) continue;
            b2DistanceInput in;
            in.proxyA.Set(f->GetShape(), 0);
            b2CircleShape dot;
            dot.m_radius = 0.f;
            in.proxyB.Set(&dot, 0);
            in.transformA = xf;
            in.transformB = start;
            in.useRadii = false;
            b2SimplexCache cache;
            // b2Distance reads the cache as a warm start, so it has to be marked empty before the
            // first call.
            cache.count = 0;
            b2DistanceOutput out;
            b2Distance(&out, &cache, &in);
            // Distance 0 means the circle's centre is already within the shape, so the centre
            // itself serves as the touching point.
            glm::vec2 p = out.distance > 0.f ? glm::vec2(out.pointA.x, out.pointA.y) : origin;
            RaycastHit2D h = MakeHit(c, p, -dir, 0.f, d);
            h.centroid = origin;
            hits.push_back(h);
            continue;
        }
        // Without movement the overlap test above was the whole query.
        if (d <= 0.f || len <= 0.f) continue;
        b2ShapeCastInput in;
        in.proxyA.Set(f->GetShape(), 0);
        in.proxyB.Set(&circle, 0);
        in.transformA = xf;
        in.transformB = start;
        // The translation covers the whole sweep, so lambda comes back as a fraction of d: lambda
        // 0.25 with d = 8 puts the circle's centre 2 units along dir.
        in.translationB.Set(dir.x * d, dir.y * d);
        b2ShapeCastOutput out;
        if (!b2ShapeCast(&out, &in)) continue;
        const float dist = out.lambda * d;
        RaycastHit2D h = MakeHit(c, {out.point.x, out.point.y}, {out.normal.x, out.normal.y}, dist, d);
        h.centroid = origin + dir * dist;
        hits.push_back(h);
    }
    KeepNearestPerCollider(hits);
    // Trimming has to wait for the sort, since candidates arrive in tree order and the first one
    // found need not be the nearest.
    if (firstOnly && hits.size() > 1) hits.resize(1);
    return hits;
}

std::vector<Collider2D*> PhysicsWorld2D::OverlapPointAll(glm::vec2 point, uint32_t mask, bool firstOnly) {
    Sync();
    std::vector<Collider2D*> out;
    b2AABB box;
    // A small margin gives the query box some area; TestPoint then decides with the exact point.
    box.lowerBound.Set(point.x - 1e-4f, point.y - 1e-4f);
    box.upperBound.Set(point.x + 1e-4f, point.y + 1e-4f);
    AabbCollector q;
    box2d().QueryAABB(&q, box);
    const Filter filter{mask, hitTriggers};
    for (b2Fixture* f : q.found) {
        Collider2D* c = ColliderOf(f);
        if (!filter.Accepts(f, c) || !f->TestPoint(b2Vec2(point.x, point.y))) continue;
        // The fixtures of a capsule overlap each other, so one point can lie in several of them;
        // the collider is listed once.
        if (std::find(out.begin(), out.end(), c) != out.end()) continue;
        out.push_back(c);
        if (firstOnly) break;
    }
    return out;
}

std::vector<Collider2D*> PhysicsWorld2D::OverlapCircleAll(glm::vec2 center, float radius, uint32_t mask) {
    Sync();
    std::vector<Collider2D*> out;
    // Radius 0 is accepted here, while negative and NaN radii give an empty list.
    if (!(radius >= 0.f)) return out;
    b2AABB box;
    box.lowerBound.Set(center.x - radius, center.y - radius);
    box.upperBound.Set(center.x + radius, center.y + radius);
    AabbCollector q;
    box2d().QueryAABB(&q, box);
    b2CircleShape circle;
    // A zero radius is tested as a tiny circle, making the call behave much like a point test.
    circle.m_radius = std::max(radius, 1e-4f);
    b2Transform at;
    at.Set(b2Vec2(center.x, center.y), 0.f);
    const Filter filter{mask, hitTriggers};
    for (b2Fixture* f : q.found) {
        Collider2D* c = ColliderOf(f);
        if (!filter.Accepts(f, c)) continue;
        if (!b2TestOverlap(f->GetShape(), 0, &circle, 0, f->GetBody()->GetTransform(), at)) continue;
        if (std::find(out.begin(), out.end(), c) != out.end()) continue;
        out.push_back(c);
    }
    return out;
}

}  // namespace engine
