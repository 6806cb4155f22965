// The widget gallery: every widget and fill mode in the house style, on a canvas over a battle-
// posed camera with world sprites, world text and a camera drawing into a texture. Used to look at
// the renderer (engine-gallery, `morrowfen --scene gallery`) and by the screenshot smoke test.
#pragma once

namespace engine {

class Node;
class World;

struct GalleryScene {
    Node* canvas = nullptr;  // "GalleryCanvas"
    Node* world = nullptr;   // "GalleryWorld": camera, sprites, world text
};

// Builds the gallery into `world` (which must be current). Fills and a few widgets animate.
GalleryScene BuildGallery(World& world);

}  // namespace engine
