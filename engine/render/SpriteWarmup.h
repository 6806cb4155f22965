// Rasterising ahead of time: the sprites a tree will draw are rasterised while a scene is being
// entered, so the first frames that show them do not stall on SVG rasterisation.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/scene/Object.h"

namespace engine {

class Camera;
class Node;
class SpriteRenderer;

// Target pixels per world unit of a camera's view on the current device (0 without one).
float PixelsPerUnit(const Camera& camera);
// The same for a full-screen camera of that orthographic size that does not exist yet.
float PixelsPerUnit(float orthographicSize);

// Rasterises the sprites of the sprite renderers of a tree as `camera` will show them, with the
// tree's root drawn at world scale `rootScale` (<= 0: the root's own). Every part of a prefab
// template is prepared (parts inactive there may be shown later); of a live tree, the active parts.
// Returns the renderers prepared.
int PrepareSprites(const Node& root, const Camera& camera, float rootScale = 0.f);

// Rasterising spread over frames, for the time before a scene is entered (a loading cover, a menu
// the player reads): trees queued here are prepared a few sprite renderers a frame, so entering the
// scene later finds its rasters made and prepares only what is left, without a stall.
class SpriteWarmupQueue {
public:
    // Queues the sprite renderers of `root` (every part, as PrepareSprites does for a template) as
    // drawn at `pixelsPerUnit` with the root at world scale `rootScale` (<= 0: its own), leaving
    // out the subtree `skip`. A part destroyed before its turn is skipped.
    void Add(const Node& root, float pixelsPerUnit, float rootScale = 0.f, const Node* skip = nullptr);
    // Queues one part of another kind (a screen's image or text, see ui/ScreenWarmup): `prepare`
    // runs in its turn and counts as one part. A part whose `key` was queued before (the same
    // raster wanted by another element) is left out: screens repeat their art a lot.
    void Add(const std::string& key, std::function<void()> prepare);
    // Prepares the renderers of up to `budget` parts; returns how many parts are left.
    size_t Step(size_t budget);
    size_t pending() const { return items_.size() - next_; }

private:
    struct Item {
        Weak<const Node> node;
        float ppu = 0.f, scale = 0.f;
        std::function<void()> prepare;  // set for parts that are not sprite renderers
    };
    std::vector<Item> items_;
    size_t next_ = 0;
    std::unordered_set<std::string> keys_;  // of every keyed part queued so far
};

}  // namespace engine
