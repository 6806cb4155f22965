/*
 * Moves images between files, SDL surfaces and the CPU-side Bitmap. Loading decodes with
 * SDL_image, converts the result to RGBA32 and copies it into a Bitmap; saving wraps the Bitmap's
 * own pixels in a surface without copying them. Surfaces made here are freed here, while one
 * passed in stays the caller's.
 */
#include "engine/render/Bitmap.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <stdexcept>

#include "engine/render/AssetError.h"
#include "engine/render/SdlSurface.h"

namespace engine {

void SavePng(const Bitmap& image, const std::filesystem::path& path) {
    if (image.empty()) throw std::runtime_error(path.string() + ": nothing to write (empty image)");
    // A failure to create the folder is not reported here; it surfaces when the PNG write fails.
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                                        image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) throw std::runtime_error(path.string() + ": " + SDL_GetError());
    const int rc = IMG_SavePNG(s, path.string().c_str());
    SDL_FreeSurface(s);
    if (rc != 0) throw std::runtime_error(path.string() + ": cannot write PNG: " + IMG_GetError());
}

Bitmap LoadBitmap(const std::filesystem::path& path) {
    SDL_Surface* s = IMG_Load(path.string().c_str());
    if (!s) throw AssetError(path.string(), std::string("cannot read image: ") + IMG_GetError());
    Bitmap b = SurfaceToBitmap(s);
    SDL_FreeSurface(s);
    if (b.empty()) throw AssetError(path.string(), "image has no pixels");
    return b;
}

Bitmap ToGrayscale(const Bitmap& image) {
    Bitmap out = image;
    for (size_t i = 0; i + 3 < out.rgba.size(); i += 4) {
        const float y = 0.299f * out.rgba[i] + 0.587f * out.rgba[i + 1] + 0.114f * out.rgba[i + 2];
        // Adding 0.5 rounds to nearest: pure red gives 0.299 * 255 = 76.245, stored as 76.
        const auto g = static_cast<uint8_t>(y + 0.5f);
        out.rgba[i] = out.rgba[i + 1] = out.rgba[i + 2] = g;
    }
    return out;
}

// A null surface or a failed conversion yields an empty Bitmap; LoadBitmap turns that into an
// AssetError.
Bitmap SurfaceToBitmap(SDL_Surface* s) {
    if (!s) return {};
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!conv) return {};
    Bitmap b(conv->w, conv->h);
    SDL_LockSurface(conv);
    // Row by row, because a surface's pitch may be larger than its width * 4 bytes.
    for (int y = 0; y < conv->h; ++y)
        std::memcpy(b.At(0, y), static_cast<const uint8_t*>(conv->pixels) + static_cast<size_t>(y) * conv->pitch,
                    static_cast<size_t>(conv->w) * 4);
    SDL_UnlockSurface(conv);
    SDL_FreeSurface(conv);
    return b;
}

}  // namespace engine
