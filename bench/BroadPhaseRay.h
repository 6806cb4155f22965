// The floor of the ray benchmarks: a ray cast as one would write it on Box2D by hand, walking the
// broad phase along the ray with the layer filter applied before any shape is tested (as our
// physics layer does; b2World::RayCast tests every shape first).
#pragma once
#include <box2d/box2d.h>

#include <cstdint>

namespace bench {

// `layerBits(fixture)` gives a fixture's layer bits, tested against `mask`.
template <class LayerBits>
struct BroadPhaseRay {
    const b2BroadPhase* broadPhase = nullptr;
    uint32_t mask = 0;
    bool firstOnly = true;  // shorten the ray to each hit: the first hit; else every hit
    LayerBits layerBits;
    int hits = 0;

    float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
        auto* proxy = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
        b2Fixture* f = proxy->fixture;
        if (!(layerBits(f) & mask)) return input.maxFraction;
        b2RayCastOutput out;
        if (!f->RayCast(&out, input, proxy->childIndex)) return input.maxFraction;
        ++hits;
        return firstOnly ? out.fraction : input.maxFraction;
    }
    // Casts from p1 to p2 in `world`; returns the hits counted.
    int Cast(const b2World& world, b2Vec2 p1, b2Vec2 p2) {
        broadPhase = &world.GetContactManager().m_broadPhase;
        b2RayCastInput input;
        input.p1 = p1;
        input.p2 = p2;
        input.maxFraction = 1.f;
        broadPhase->RayCast(this, input);
        return hits;
    }
};

}  // namespace bench
