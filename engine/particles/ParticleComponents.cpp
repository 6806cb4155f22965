/*
 * Fills particle components from prefab JSON, under the names that prefabs use for them. The
 * registered callback gets a component and a view of its JSON, and passes the nested main,
 * emission and shape objects to one reader each, which write straight into the component's public
 * settings. Bad values are reported through the view's Fail with the key they belong to. Nothing
 * here starts a system; that is left to its OnEnable.
 */
#include "engine/particles/ParticleComponents.h"

#include <nlohmann/json.hpp>

#include "engine/particles/ParticleSystem.h"
#include "engine/resources/ComponentRegistry.h"
#ifdef MORROWFEN_PARTICLES_RENDER
#include "engine/particles/render/ParticleSystemRenderer.h"
#endif

namespace engine {

namespace {

// A number, or [min, max].
void GetRange(JsonView& v, std::string_view key, MinMaxFloat& out) {
    const nlohmann::json* j = v.Raw(key);
    // A missing key is no error: `out` keeps the value it came in with.
    if (!j) return;
    if (j->is_number()) {
        out = MinMaxFloat(j->get<float>());
        return;
    }
    // The two ends are kept in the order written. Anything else, such as a string or three
    // numbers, ends in the Fail below and leaves `out` alone.
    if (j->is_array() && j->size() == 2 && (*j)[0].is_number() && (*j)[1].is_number()) {
        out = MinMaxFloat((*j)[0].get<float>(), (*j)[1].get<float>());
        return;
    }
    v.Fail(key, "expected a number or [min, max]");
}

void ReadMain(ParticleSystem::Main& m, JsonView& v) {
    v.Get("duration", m.duration);
    if (m.duration <= 0.f) v.Fail("duration", "must be above 0");
    v.Get("looping", m.looping);
    GetRange(v, "startDelay", m.startDelay);
    GetRange(v, "startLifetime", m.startLifetime);
    GetRange(v, "startSpeed", m.startSpeed);
    GetRange(v, "startSize", m.startSize);
    GetRange(v, "startRotation", m.startRotation);
    v.Get("startColor", m.startColor);
    v.Get("startColorMax", m.startColorMax);
    v.Get("gravityModifier", m.gravityModifier);
    if (v.Get("maxParticles", m.maxParticles) && m.maxParticles < 0) v.Fail("maxParticles", "must not be negative");
    v.Get("playOnAwake", m.playOnAwake);
    v.Get("useUnscaledTime", m.useUnscaledTime);
    // The result is cast straight to the enum, so the names in the list must stand in the order of
    // the enumerators: Local is 0, World is 1.
    int space = static_cast<int>(m.simulationSpace);
    if (v.GetEnum("simulationSpace", space, {"Local", "World"}))
        m.simulationSpace = static_cast<ParticleSimulationSpace>(space);
}

void ReadEmission(ParticleSystem::Emission& e, JsonView& v) {
    v.Get("enabled", e.enabled);
    GetRange(v, "rateOverTime", e.rateOverTime);
    if (v.Has("bursts")) {
        // A list in the prefab replaces the bursts already there instead of adding to them.
        e.bursts.clear();
        for (JsonView* bp : v.Objects("bursts")) {
            JsonView& b = *bp;
            ParticleBurst burst;
            b.Get("time", burst.time);
            MinMaxFloat count(1.f);
            GetRange(b, "count", count);
            // The casts cut off fractions: [2.5, 4.9] becomes 2 to 4 particles.
            burst.minCount = static_cast<int>(count.min);
            burst.maxCount = static_cast<int>(count.max);
            b.Get("cycles", burst.cycles);
            b.Get("interval", burst.interval);
            e.bursts.push_back(burst);
        }
    }
}

void ReadShape(ParticleSystem::Shape& s, JsonView& v) {
    v.Get("enabled", s.enabled);
    int shape = static_cast<int>(s.shape);
    // As with simulationSpace, these names must keep the order of ParticleShape.
    if (v.GetEnum("shape", shape, {"Circle", "Sphere", "Point"})) s.shape = static_cast<ParticleShape>(shape);
    if (v.Get("radius", s.radius) && s.radius < 0.f) v.Fail("radius", "must not be negative");
    v.Get("emitFromEdge", s.emitFromEdge);
}

}  // namespace

void RegisterParticleComponents() {
    ComponentRegistry::Register<ParticleSystem>("ParticleSystem", [](ParticleSystem& ps, JsonView& v, PrefabContext&) {
        int seed = 0;
        // 0 still means a new seed at each Play. A negative number wraps to a large unsigned one,
        // which is a fixed seed like others.
        if (v.Get("seed", seed)) ps.SetRandomSeed(static_cast<uint64_t>(seed));
        if (v.HasObject("main")) {
            JsonView& m = v.Object("main");
            ReadMain(ps.main, m);
        }
        if (v.HasObject("emission")) {
            JsonView& e = v.Object("emission");
            ReadEmission(ps.emission, e);
        }
        if (v.HasObject("shape")) {
            JsonView& s = v.Object("shape");
            ReadShape(ps.shape, s);
        }
        if (v.Has("colorOverLifetime")) {
            // Giving the key is what switches the effect on; there is no separate flag in the
            // JSON.
            ps.overLifetime.colorEnabled = true;
            ps.overLifetime.color.keys.clear();
            for (JsonView* kp : v.Objects("colorOverLifetime")) {
                JsonView& k = *kp;
                float t = 0.f;
                glm::vec4 c(1.f);
                k.Get("t", t);
                k.Get("color", c);
                // Keys are stored as written and not sorted, while Evaluate walks them from front
                // to back, so the prefab must list them with t rising.
                ps.overLifetime.color.keys.emplace_back(t, c);
            }
        }
        if (v.Has("sizeOverLifetime")) {
            ps.overLifetime.sizeEnabled = true;
            ps.overLifetime.size.keys.clear();
            for (JsonView* kp : v.Objects("sizeOverLifetime")) {
                JsonView& k = *kp;
                float t = 0.f, s = 1.f;
                k.Get("t", t);
                k.Get("v", s);
                ps.overLifetime.size.keys.emplace_back(t, s);
            }
        }
        v.Get("sprite", ps.look.sprite);
        v.Get("sortingOrder", ps.look.sortingOrder);
        v.Get("additive", ps.look.additive);
    });
#ifdef MORROWFEN_PARTICLES_RENDER
    ComponentRegistry::Register<ParticleSystemRenderer>(
        "ParticleSystemRenderer", [](ParticleSystemRenderer& r, JsonView& v, PrefabContext&) {
            // Starts from the renderer's present order, and the setter runs only if the read
            // succeeds.
            int order = r.sortingOrder();
            if (v.Get("sortingOrder", order)) r.SetSortingOrder(order);
        });
#endif
}

}  // namespace engine
