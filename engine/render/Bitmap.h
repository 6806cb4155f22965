// A CPU-side RGBA image (8 bits a channel, straight alpha, top row first): what screenshots and
// render-texture captures read back, and what sprites are rasterised into before upload.
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4

    Bitmap() = default;
    Bitmap(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
    bool empty() const { return width <= 0 || height <= 0; }
    uint8_t* At(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Writes a PNG, creating missing folders and replacing an existing file; throws std::runtime_error
// naming the path when it cannot.
void SavePng(const Bitmap& image, const std::filesystem::path& path);
// Reads a PNG (or any format SDL_image knows); throws AssetError naming the path.
Bitmap LoadBitmap(const std::filesystem::path& path);
// Greyscale copy (luma weights 0.299, 0.587, 0.114), alpha kept.
Bitmap ToGrayscale(const Bitmap& image);

}  // namespace engine
