// Rasterising ahead of time: the sprites a tree will draw are rasterised while a scene is being
// entered, so the first frames that show them do not stall on SVG rasterisation.
#pragma once

namespace engine {

class Camera;
class Node;

// Target pixels per world unit of a camera's view on the current device (0 without one).
float PixelsPerUnit(const Camera& camera);

// Rasterises the sprites of the sprite renderers of a tree as `camera` will show them, with the
// tree's root drawn at world scale `rootScale` (<= 0: the root's own). Every part of a prefab
// template is prepared (parts inactive there may be shown later); of a live tree, the active parts.
// Returns the renderers prepared.
int PrepareSprites(const Node& root, const Camera& camera, float rootScale = 0.f);

}  // namespace engine
