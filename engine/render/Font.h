// Fonts (SDL_ttf): a font file loaded once, opened at each pixel size it is drawn at, with its
// glyphs rasterised into shared atlas pages on first use (fill and outline glyphs separately).
// Fonts live under <root>/fonts as "<path>.ttf" or "<path>.otf"; a missing or unreadable file
// throws AssetError naming the path, at load.
#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct FontData;

class Font {
public:
    explicit Font(std::shared_ptr<FontData> data);
    ~Font();
    static std::shared_ptr<const Font> Load(std::string_view path);
    // The house display font ("LeagueSpartan-Bold", copied into the build's assets).
    static std::shared_ptr<const Font> Default();
    static constexpr std::string_view kDefaultPath = "LeagueSpartan-Bold";

    const std::string& path() const;
    FontData& data() const { return *data_; }

private:
    std::shared_ptr<FontData> data_;
};
using FontRef = std::shared_ptr<const Font>;

namespace Fonts {
void ClearCache();
}

}  // namespace engine
