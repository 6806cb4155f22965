// Preparing a screen before it is first shown: the images and texts of its template are laid out
// as they will fill a screen layer, and their rasters and glyphs made a few a frame (through a
// SpriteWarmupQueue) while a loading cover is up. Nothing is instantiated and nothing is shown.
#pragma once
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Canvas;
class Image;
class Node;
class SpriteWarmupQueue;

// A graphic of a template with the box and pixel scale it will be drawn at.
struct UiPlacement {
    const Graphic* graphic;
    UiDrawInfo info;
};

// Every graphic of `screenTemplate` (inactive parts too: a screen shows some of them later) as it
// is drawn once it fills `layer`, the root canvas of a screen layer, on the current screen. Boxes
// follow anchors and sizes, and the cells of grids; what the screen's code, an animation or a size
// fitter changes once shown is not foreseen.
std::vector<UiPlacement> PlaceScreen(const Node& screenTemplate, const Canvas& layer);

// A part of a screen template that the screen's code scales as it shows, from `from` to `to` times
// its size (a pop-in from 0.3, a selected tab growing to 1.18).
struct ScaleSweep {
    const Node* node;
    float from, to;
};

// Sprites a screen's code shows in images of its template, by the images' name (every
// character's portrait in a card box, a button's other look).
struct ImageSprites {
    std::string image;
    std::vector<SpriteRef> sprites;
};

// Queues the preparation of every graphic of `screenTemplate` shown in `layer`, one part each (a
// raster or a text already queued is not queued again), and of the `shown` sprites in their images;
// the images of a sweep at every raster step above their resting size it passes through (smaller
// steps draw from the resting raster until they stay: SpriteSource::TextureFor), its texts at both
// its ends.
void QueueScreenWarmup(SpriteWarmupQueue& queue, const Node& screenTemplate, const Canvas& layer,
                       const std::vector<ScaleSweep>& sweeps = {}, const std::vector<ImageSprites>& shown = {});

}  // namespace engine
