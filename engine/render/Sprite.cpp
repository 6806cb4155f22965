/*
 * Loads sprites by path and maps their rectangles to texture coordinates. A load finds the image,
 * makes one SpriteSource from it and cuts it into sprites, following a .sheet.json beside it or
 * else taking the whole image as one sprite. The result is cached by path, and the functions in
 * Sprites are lookups into that cache. Pixels reach a texture later, when Resolve asks the source
 * for a raster at the drawing scale. Bad files surface as AssetError during the load.
 */
#include "engine/render/Sprite.h"

#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/render/AssetError.h"
#include "engine/render/AssetRoots.h"
#include "engine/render/SpriteSource.h"
#include "engine/render/Texture.h"
#include "engine/resources/JsonText.h"

namespace engine {

// A pixelsPerUnit of zero or less falls back to 100, so worldSize can't divide by zero.
Sprite::Sprite(std::shared_ptr<SpriteSource> source, std::string name, glm::vec4 rect, glm::vec2 pivot,
               glm::vec4 border, float pixelsPerUnit)
    : source_(std::move(source)), name_(std::move(name)), rect_(rect), pivot_(pivot), border_(border),
      ppu_(pixelsPerUnit > 0 ? pixelsPerUnit : 100.f) {}

std::shared_ptr<Sprite> Sprite::FromBitmap(Bitmap pixels, std::string name, glm::vec4 border, glm::vec2 pivot) {
    // Measured before the bitmap is moved into the source, since a moved-from Bitmap can't be
    // relied on for its size.
    const glm::vec4 rect(0, 0, pixels.width, pixels.height);
    return std::make_shared<Sprite>(SpriteSource::FromBitmap(std::move(pixels), ""), std::move(name), rect, pivot,
                                    border, 100.f);
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, std::string name) {
    const glm::vec4 rect(0, 0, texture->width(), texture->height());
    return std::make_shared<Sprite>(SpriteSource::FromTexture(std::move(texture)), std::move(name), rect,
                                    glm::vec2(0.5f), glm::vec4(0.f), 100.f);
}

std::shared_ptr<Sprite> Sprite::Blank(glm::vec2 size, std::string name, glm::vec4 border) {
    return std::make_shared<Sprite>(SpriteSource::Blank(size), std::move(name), glm::vec4(0, 0, size.x, size.y),
                                    glm::vec2(0.5f), border, 100.f);
}

const std::string& Sprite::path() const { return source_->path(); }

// The source picks the raster; this only places the sprite's rectangle in it, so sprites of one
// sheet can share a texture.
SpriteTexture Sprite::Resolve(float pixelScale, bool grayscale, SpriteAtlas::Group group, bool prepare) const {
    const auto r = source_->TextureFor(pixelScale, grayscale, group, prepare);
    SpriteTexture t;
    t.id = r.id;
    t.standIn = r.standIn;
    // With scale 2, origin (64, 0) and a 512 x 512 texture, the rect (32, 0, 64, 64) runs from (64
    // + 64) / 512 = 0.25 to (64 + 192) / 512 = 0.5 across, and from 0 to 0.25 down. A texture
    // without a size keeps the default 0..1 coordinates instead of dividing by zero.
    if (r.size.x > 0 && r.size.y > 0) {
        const glm::vec2 size(r.size), origin(r.origin);
        t.uv0 = (origin + glm::vec2(rect_.x, rect_.y) * r.scale) / size;
        t.uv1 = (origin + glm::vec2(rect_.x + rect_.z, rect_.y + rect_.w) * r.scale) / size;
        t.texel = {1.f / r.size.x, 1.f / r.size.y};
    }
    return t;
}

namespace {

struct SheetEntry {
    std::vector<SpriteRef> sprites;
};

// std::less<> lets find take a string_view without building a string. A std::map also keeps its
// entries in place as it grows, which the references returned by Sheet and LoadAll depend on.
std::map<std::string, SheetEntry, std::less<>>& SheetCache() {
    static std::map<std::string, SheetEntry, std::less<>> cache;
    return cache;
}

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw AssetError(p.string(), "cannot open file");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

float Number(const nlohmann::json& j, const std::string& where, const std::string& what) {
    // The value is checked as a double first, so one that FitsFloat rejects is reported with its
    // text before any narrowing.
    if (!j.is_number() || !FitsFloat(j.get<double>())) throw AssetError(where, what + " must be a number, found " + j.dump());
    return j.get<float>();
}

glm::vec4 Vec4(const nlohmann::json& j, const std::string& file, const char* what) {
    if (!j.is_array() || j.size() != 4) throw AssetError(file, std::string(what) + " must be an array of four numbers");
    return {Number(j[0], file, what), Number(j[1], file, what), Number(j[2], file, what), Number(j[3], file, what)};
}

// A field of a sheet entry that may be left out.
float NumberOr(const nlohmann::json& obj, const char* key, float fallback, const std::string& where) {
    // The contains test has to come first: operator[] on a const json object is undefined for a
    // missing key.
    return obj.contains(key) ? Number(obj[key], where, key) : fallback;
}

// Builds the whole sheet or throws; nothing is stored here, so a bad entry leaves no half-read
// sheet in the cache.
SheetEntry LoadSheet(std::string_view path) {
    auto file = AssetRoots::Find("sprites", path, {".svg", ".png"});
    if (!file) throw AssetError("sprites/" + std::string(path), "no sprite file (.svg or .png) in the asset folders");
    const std::string fileName = file->string();
    std::shared_ptr<SpriteSource> source;
    if (file->extension() == ".svg")
        source = SpriteSource::FromSvgText(ReadFile(*file), fileName);
    else
        source = SpriteSource::FromBitmap(LoadBitmap(*file), fileName);

    SheetEntry sheet;
    // First of three levels: this default yields to the sheet's own pixelsPerUnit, and that to a
    // value on the single sprite.
    const float ppu = source->kind() == SpriteSource::Kind::Svg ? source->svg().ppu : 100.f;
    std::filesystem::path sheetFile = *file;
    // "icons.svg" and "icons.png" both lead to "icons.sheet.json".
    sheetFile.replace_extension(".sheet.json");
    std::error_code ec;
    // The error_code overload doesn't throw; a check that fails counts as having no sheet.
    if (std::filesystem::is_regular_file(sheetFile, ec)) {
        const std::string sheetName = sheetFile.string();
        nlohmann::json j;
        try {
            j = ParseJsonText(ReadFile(sheetFile));
        } catch (const JsonTextError& e) {
            // Turned into AssetError so that callers handle one error type, here naming the sheet
            // and not the image.
            throw AssetError(sheetName, std::string("malformed sheet: ") + e.what());
        }
        if (!j.is_object() || !j.contains("sprites") || !j["sprites"].is_array())
            throw AssetError(sheetName, "a sheet needs a \"sprites\" array");
        const float sheetPpu = NumberOr(j, "pixelsPerUnit", ppu, sheetName);
        for (size_t i = 0; i < j["sprites"].size(); ++i) {
            const auto& e = j["sprites"][i];
            const std::string where = sheetName + " sprite " + std::to_string(i);
            if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) throw AssetError(where, "needs a \"name\"");
            if (!e.contains("rect")) throw AssetError(where, "needs a \"rect\"");
            const glm::vec4 rect = Vec4(e["rect"], where, "rect");
            // Half a pixel of slack allows for rounded sizes: in an image 100 wide, x 60 with
            // width 40.4 passes (100.4), and width 40.6 is refused (100.6).
            if (rect.z <= 0 || rect.w <= 0 || rect.x < 0 || rect.y < 0 || rect.x + rect.z > source->size().x + 0.5f ||
                rect.y + rect.w > source->size().y + 0.5f)
                throw AssetError(where, "rect lies outside the image");
            glm::vec2 pivot(0.5f);
            if (e.contains("pivot")) {
                const auto& p = e["pivot"];
                if (!p.is_array() || p.size() != 2) throw AssetError(where, "pivot must be an array of two numbers");
                pivot = {Number(p[0], where, "pivot"), Number(p[1], where, "pivot")};
            }
            const glm::vec4 border = e.contains("border") ? Vec4(e["border"], where, "border") : glm::vec4(0.f);
            // The sprites share one source, so the image is read once however many rectangles the
            // sheet names.
            sheet.sprites.push_back(std::make_shared<Sprite>(source, e["name"].get<std::string>(), rect, pivot, border,
                                                             NumberOr(e, "pixelsPerUnit", sheetPpu, where)));
        }
    } else {
        const auto& svg = source->svg();
        // An SVG brings its own pivot and border from its root tag; a bitmap is centred and has no
        // slices.
        const glm::vec2 pivot = source->kind() == SpriteSource::Kind::Svg ? svg.pivot : glm::vec2(0.5f);
        const glm::vec4 border = source->kind() == SpriteSource::Kind::Svg ? svg.border : glm::vec4(0.f);
        const glm::vec4 rect(0, 0, source->size().x, source->size().y);
        sheet.sprites.push_back(
            std::make_shared<Sprite>(source, file->stem().string(), rect, pivot, border, ppu));
    }
    return sheet;
}

const SheetEntry& Sheet(std::string_view path) {
    auto& cache = SheetCache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    // LoadSheet runs before anything is inserted, so a load that throws leaves no entry and the
    // next request tries the file again.
    return cache.emplace(std::string(path), LoadSheet(path)).first->second;
}

}  // namespace

namespace Sprites {

SpriteRef Load(std::string_view path) { return Sheet(path).sprites.front(); }

// The reference points into the cache and is valid until ClearCache; copy the vector to keep it
// longer.
const std::vector<SpriteRef>& LoadAll(std::string_view path) { return Sheet(path).sprites; }

SpriteRef LoadSubSprite(std::string_view path, std::string_view name) {
    for (const auto& s : Sheet(path).sprites)
        if (s->name() == name) return s;
    return nullptr;
}

// Sprites already handed out live on through their shared_ptr, but a later load of the same path
// makes new objects, so pointers from before and after don't compare equal.
void ClearCache() { SheetCache().clear(); }

SpriteRef LoadNamed(std::string_view name) {
    // Splits at the first '#': "ui/icons#star" is the sprite "star" of the sheet "ui/icons", and a
    // further '#' would belong to the name.
    const size_t hash = name.find('#');
    if (hash == std::string_view::npos) return Load(name);
    SpriteRef s = LoadSubSprite(name.substr(0, hash), name.substr(hash + 1));
    // Unlike LoadSubSprite, which returns null, a name that isn't in the sheet is an error here.
    if (!s) throw AssetError(std::string(name.substr(0, hash)), "no sprite named '" + std::string(name.substr(hash + 1)) + "'");
    return s;
}

}  // namespace Sprites

}  // namespace engine
