// The pixels behind sprites: a decoded PNG, an SVG document rasterised per scale step on demand,
// a texture (render target), or nothing (size-only sprites). Rasters are cached per device
// generation, step and greyscale flag; those of files go into the shared sprite atlas, generated
// images keep textures of their own.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Bitmap.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {

class Texture;

struct SvgInfo {
    glm::vec2 size{0.f};
    glm::vec4 border{0.f};
    glm::vec2 pivot{0.5f};
    float ppu = 100.f;
    bool hasPivot = false;
};
// Reads the root <svg> tag; throws AssetError naming `path` when it is not an SVG with a size.
SvgInfo ParseSvgInfo(const std::string& text, const std::string& path);

class SpriteSource {
public:
    enum class Kind { Png, Svg, Texture, Blank };
    struct Raster {
        TextureId id = 0;
        glm::vec2 scale{1.f};   // texture pixels per source pixel
        glm::ivec2 size{0};     // of the whole texture (an atlas page, or the raster's own)
        glm::ivec2 origin{0};   // where the raster's top-left pixel sits in the texture
        bool ownTexture = true;  // false: it lives in a shared atlas page
        bool standIn = false;    // a larger raster drawn for a step not made yet
    };

    static std::shared_ptr<SpriteSource> FromSvgText(std::string text, std::string path);
    static std::shared_ptr<SpriteSource> FromBitmap(Bitmap pixels, std::string path);
    static std::shared_ptr<SpriteSource> FromTexture(std::shared_ptr<Texture> texture);
    static std::shared_ptr<SpriteSource> Blank(glm::vec2 size);
    ~SpriteSource();

    Kind kind() const { return kind_; }
    const std::string& path() const { return path_; }
    glm::vec2 size() const { return size_; }
    const SvgInfo& svg() const { return svg_; }
    // The texture for drawing at `scale` target pixels per source pixel (0 without a device); a
    // raster made now goes into the atlas pages of `group`.
    // A smaller step than one already made (a popup growing in over art warmed at its full size, a
    // part shrinking away) is drawn from the larger raster, scaled down by the device, until that
    // step has been asked for in kSettleFrames frames running: scales passing through rasterise
    // nothing (however often they pass), and a scale that stays gets its own raster a moment
    // later. `prepare` rasterises at once.
    static constexpr uint64_t kSettleFrames = 10;
    Raster TextureFor(float scale, bool grayscale, SpriteAtlas::Group group = SpriteAtlas::Group::World,
                      bool prepare = false) const;
    // Quarter-octave step of a scale, and the scale of a step.
    static int StepFor(float scale);
    static float ScaleOf(int step);
    // Rasterises the SVG at a step (throws AssetError naming the file if SDL_image rejects it).
    Bitmap Rasterise(int step) const;

private:
    SpriteSource() = default;
    struct Cached {
        uint64_t generation;
        int step;
        bool gray;
        Raster raster;
    };
    Kind kind_ = Kind::Blank;
    std::string path_;
    std::string svgText_;
    SvgInfo svg_;
    Bitmap bitmap_;
    std::shared_ptr<Texture> texture_;
    glm::vec2 size_{0.f};
    mutable std::vector<Cached> cache_;
    // Steps drawn from a stand-in: the frame each began to be asked for, frame after frame, and the
    // last frame it was (a step left alone for a frame is dropped).
    struct Waiting {
        uint64_t generation;
        int step;
        bool gray;
        uint64_t since;
        uint64_t last;  // the frame it was last asked for
    };
    mutable std::vector<Waiting> waiting_;
};

}  // namespace engine
