// Sprites: a named rectangle of a source image with a pivot, slice borders and a pixels-per-unit
// scale. Sources are PNG files, or SVG files rasterised for the size they are drawn at (in
// quarter-octave steps, each step cached). Sprite handles are shared and immutable.
//
// Files (see Sprites below): "<path>.svg" or "<path>.png" under <root>/sprites. The root <svg> tag
// may carry data-border="l b r t", data-pivot="x y" and data-ppu="100". A sheet adds
// "<path>.sheet.json": {"sprites":[{"name":..,"rect":[x,y,w,h],"pivot":[..],"border":[l,b,r,t]}]}
// with rects in the image's pixels (top-left origin).
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {

class SpriteSource;
class Texture;
struct Bitmap;

// The texture and texture coordinates to draw a sprite with.
struct SpriteTexture {
    TextureId id = 0;
    glm::vec2 uv0{0.f}, uv1{1.f};  // top-left and bottom-right, 0..1
    glm::vec2 texel{0.f};          // one texel in texture coordinates
    // A larger raster standing in for one not made yet (SpriteSource::TextureFor): draw with it,
    // but do not keep it; asking again in a later frame gives the sprite's own in time.
    bool standIn = false;
};

class Sprite {
public:
    // A sprite of a source; `rect` is x, y (top-left), w, h in source pixels at 1x.
    Sprite(std::shared_ptr<SpriteSource> source, std::string name, glm::vec4 rect, glm::vec2 pivot,
           glm::vec4 border, float pixelsPerUnit);
    // A whole bitmap as a sprite (generated images, tests).
    static std::shared_ptr<Sprite> FromBitmap(Bitmap pixels, std::string name, glm::vec4 border = {},
                                              glm::vec2 pivot = {0.5f, 0.5f});
    // A texture (a render target) as a sprite.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, std::string name);
    // A size-only sprite with no pixels (layout tests).
    static std::shared_ptr<Sprite> Blank(glm::vec2 size, std::string name = "blank", glm::vec4 border = {});

    const std::string& name() const { return name_; }
    const std::string& path() const;  // the file it came from ("" for generated sprites)
    glm::vec4 rect() const { return rect_; }
    glm::vec2 size() const { return {rect_.z, rect_.w}; }  // pixels at 1x
    glm::vec2 pivot() const { return pivot_; }              // 0..1 from the bottom-left
    glm::vec4 border() const { return border_; }            // left, bottom, right, top in pixels
    bool hasBorder() const { return border_ != glm::vec4(0.f); }
    float pixelsPerUnit() const { return ppu_; }
    glm::vec2 worldSize() const { return size() / ppu_; }

    // Texture for drawing at `pixelScale` target pixels per sprite pixel (rasterises an SVG at the
    // matching step on first use); `grayscale` gives the greyed copy. `group` is whose atlas pages
    // take the raster when it is first made: the cameras' (world) or the screens' (UI). `prepare`:
    // the raster of that step now, never a stand-in (warming up art before it shows).
    SpriteTexture Resolve(float pixelScale, bool grayscale = false,
                          SpriteAtlas::Group group = SpriteAtlas::Group::World, bool prepare = false) const;
    const std::shared_ptr<SpriteSource>& source() const { return source_; }

private:
    std::shared_ptr<SpriteSource> source_;
    std::string name_;
    glm::vec4 rect_;
    glm::vec2 pivot_;
    glm::vec4 border_;
    float ppu_;
};
using SpriteRef = std::shared_ptr<const Sprite>;

// Loading sprites by resource path (no extension), cached for the run. Missing or unparsable files
// throw AssetError naming the file, at load.
namespace Sprites {
SpriteRef Load(std::string_view path);
// Every sprite of the sheet at `path` (a plain image is a sheet of one sprite named after the file).
const std::vector<SpriteRef>& LoadAll(std::string_view path);
// The first sprite of the sheet named `name`; nullptr when none has that name.
SpriteRef LoadSubSprite(std::string_view path, std::string_view name);
// A sprite as animation clips name it: "path", or "sheetPath#spriteName" for a sprite of a sheet.
SpriteRef LoadNamed(std::string_view name);
void ClearCache();
}  // namespace Sprites

}  // namespace engine
