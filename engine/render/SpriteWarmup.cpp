/*
 * Gets sprite rasters made before their first draw, by walking node trees and calling Prepare on
 * their sprite renderers with the pixel density and world scale they will be shown at.
 * PrepareSprites does a whole tree in one call; SpriteWarmupQueue lists the parts on Add and works
 * through them in Step, a budget at a time. A queued part keeps the scale it had when added, while
 * its node is held weakly and looked up in its turn.
 */
#include "engine/render/SpriteWarmup.h"

#include <algorithm>
#include <cmath>

#include "engine/render/AssetError.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
// Must match how SpriteRenderer::Texture measures its node, larger of x and y with signs dropped,
// or the raster warmed would be for a step the draw does not ask for.
float PlanarScale(const Node& n) {
    const glm::vec3 s = n.lossyScale();
    return std::max(std::abs(s.x), std::abs(s.y));
}

int Prepare(const Node& n, float ppu, float scaleRatio) {
    if (n.inScene() && !n.activeInHierarchy()) return 0;
    int prepared = 0;
    for (const auto& c : n.components())
        if (const auto* sr = dynamic_cast<const SpriteRenderer*>(c.get())) {
            sr->Prepare(ppu, PlanarScale(n) * scaleRatio);
            ++prepared;
        }
    for (size_t i = 0; i < n.childCount(); ++i) prepared += Prepare(*n.GetChild(i), ppu, scaleRatio);
    return prepared;
}
}  // namespace

float PixelsPerUnit(const Camera& camera) {
    const RenderDevice* d = RenderDevice::Current();
    // 0 means no usable density, and callers then prepare nothing; the test also keeps the
    // division below from a zero height.
    if (!d || camera.orthographicSize <= 0.f) return 0.f;
    // A target 1080 pixels high with a full-height rect and orthographic size 5 gives 1080 / 10 =
    // 108 pixels per unit.
    const float targetHeight = camera.targetTexture ? static_cast<float>(camera.targetTexture->height())
                                                    : static_cast<float>(d->RenderSize().y);
    // As the camera's draw context works it out: its viewport's height over its view's height.
    return targetHeight * camera.rect.w / (2.f * camera.orthographicSize);
}

float PixelsPerUnit(float orthographicSize) {
    const RenderDevice* d = RenderDevice::Current();
    if (!d || orthographicSize <= 0.f) return 0.f;
    return static_cast<float>(d->RenderSize().y) / (2.f * orthographicSize);
}

int PrepareSprites(const Node& root, const Camera& camera, float rootScale) {
    const float ppu = PixelsPerUnit(camera);
    if (ppu <= 0.f) return 0;
    const float own = PlanarScale(root);
    // Carries the root's future scale down the tree: a root now at 0.5 to be shown at 1 gives 2,
    // so a child at 0.25 is prepared for 0.5. A root of zero scale offers no ratio, and 1 is used.
    const float ratio = rootScale > 0.f && own > 0.f ? rootScale / own : 1.f;
    return Prepare(root, ppu, ratio);
}

namespace {
void Collect(const Node& n, const Node* skip, std::vector<const Node*>& out) {
    if (&n == skip) return;
    for (const auto& c : n.components())
        if (dynamic_cast<const SpriteRenderer*>(c.get())) {
            out.push_back(&n);
            // One entry per node is enough, as Step prepares all its sprite renderers.
            break;
        }
    for (size_t i = 0; i < n.childCount(); ++i) Collect(*n.GetChild(i), skip, out);
}
}  // namespace

void SpriteWarmupQueue::Add(const Node& root, float pixelsPerUnit, float rootScale, const Node* skip) {
    if (pixelsPerUnit <= 0.f) return;
    const float own = PlanarScale(root);
    const float ratio = rootScale > 0.f && own > 0.f ? rootScale / own : 1.f;
    std::vector<const Node*> parts;
    Collect(root, skip, parts);
    for (const Node* n : parts) items_.push_back({n, pixelsPerUnit, PlanarScale(*n) * ratio, {}});
}

void SpriteWarmupQueue::Add(const std::string& key, std::function<void()> prepare) {
    // An empty function is turned away before its key is stored, so the key can still be queued
    // later. Keys outlive their parts: one that has run is not queued again.
    if (prepare && keys_.insert(key).second) items_.push_back({{}, 0.f, 0.f, std::move(prepare)});
}

size_t SpriteWarmupQueue::Step(size_t budget) {
    // The loop's increments also run after a continue or a caught error, so a vanished node or a
    // broken file uses up budget and is not retried.
    for (; budget > 0 && next_ < items_.size(); ++next_, --budget) {
        const Item& item = items_[next_];
        // A file that cannot be rasterised is reported when its sprite is drawn: preparing it early
        // must not turn one broken picture into a failed start.
        try {
            if (item.prepare) {
                item.prepare();
                continue;
            }
            const Node* n = item.node.Get();
            if (!n) continue;
            for (const auto& c : n->components())
                if (const auto* sr = dynamic_cast<const SpriteRenderer*>(c.get())) sr->Prepare(item.ppu, item.scale);
        } catch (const AssetError&) {
        }
    }
    if (next_ == items_.size()) {
        items_.clear();
        next_ = 0;
    }
    return pending();
}

}  // namespace engine
