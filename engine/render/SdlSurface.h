// Conversion from SDL surfaces to bitmaps (internal to the renderer; includes no SDL header).
#pragma once
#include "engine/render/Bitmap.h"

struct SDL_Surface;

namespace engine {

Bitmap SurfaceToBitmap(SDL_Surface* surface);

}  // namespace engine
