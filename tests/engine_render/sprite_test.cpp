// Sprites from SVG and PNG files and sheets: metadata, lookup by name, raster steps, and content
// faults reported with the file at load.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/AssetError.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Material.h"

#include <filesystem>
#include "engine/render/SpriteSource.h"

using namespace engine;

namespace {

// Adds nothing to RenderFixture; it only gives these tests a suite name of their own.
class SpriteTest : public RenderFixture {};

// Texture pixels a sprite is drawn from (its raster may share an atlas page with others).
glm::ivec2 RasterSize(const SpriteTexture& t) {
    // The span in texture coordinates divided by the size of one texel gives pixels: 100 pixels on
    // a page 1024 wide span 0.09765625, and dividing by 1/1024 gives 100. Rounding comes first
    // because the conversion to ivec2 truncates, so 99.99999 would become 99.
    return glm::ivec2(glm::round((t.uv1 - t.uv0) / t.texel));
}

TEST_F(SpriteTest, SvgCarriesSizePivotAndBorder) {
    SpriteRef s = Sprites::Load("square");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->size(), glm::vec2(100, 50));
    EXPECT_EQ(s->pivot(), glm::vec2(0.5f, 0.f));
    EXPECT_EQ(s->border(), glm::vec4(10, 5, 10, 5));
    // 100 x 50 pixels at 100 pixels per world unit make 1 x 0.5 units.
    EXPECT_EQ(s->worldSize(), glm::vec2(1.f, 0.5f));
    EXPECT_EQ(Sprites::Load("square"), s) << "loaded once and cached";
}

TEST_F(SpriteTest, SheetSpritesAreFoundByNameFirstMatchWins) {
    const auto& all = Sprites::LoadAll("sheet");
    ASSERT_EQ(all.size(), 3u);
    SpriteRef green = Sprites::LoadSubSprite("sheet", "green");
    ASSERT_TRUE(green);
    EXPECT_EQ(green->size(), glm::vec2(32, 32)) << "the first sprite of that name, not the later one";
    SpriteRef blue = Sprites::LoadSubSprite("sheet", "blue");
    ASSERT_TRUE(blue);
    // Blue starts at x = 32, just where the 32 pixel wide green sprite ends.
    EXPECT_EQ(blue->rect(), glm::vec4(32, 0, 32, 32));
    EXPECT_EQ(blue->pivot(), glm::vec2(0, 0));
    EXPECT_EQ(blue->source(), green->source()) << "one image behind the whole sheet";
    // A name the sheet does not hold gives null, while a path that cannot be loaded throws
    // AssetError (see BadContentFailsAtLoadNamingTheFile).
    EXPECT_EQ(Sprites::LoadSubSprite("sheet", "Blue"), nullptr) << "names match exactly";
    EXPECT_EQ(Sprites::LoadSubSprite("sheet", "red"), nullptr);
    // A plain file is a sheet of one sprite named after the file.
    EXPECT_TRUE(Sprites::LoadSubSprite("square", "square"));
}

TEST_F(SpriteTest, SubSpriteTextureCoordinatesSelectItsPartOfTheSheet) {
    SpriteRef blue = Sprites::LoadSubSprite("sheet", "blue");
    SpriteRef green = Sprites::LoadSubSprite("sheet", "green");
    // Both are resolved at the same scale so that they come from the same raster of the sheet;
    // only then can their texture coordinates be compared.
    const SpriteTexture t = blue->Resolve(1.f), g = green->Resolve(1.f);
    EXPECT_NE(t.id, 0u);
    EXPECT_EQ(t.id, g.id);
    // Blue is the right half of the sheet's raster, green the left one.
    EXPECT_NEAR(t.uv0.x, g.uv1.x, 1e-6f);
    // Both sprites are 32 pixels wide, so their spans match. The horizontal checks allow for
    // rounding, while the vertical ones below are exact because both sprites cover the same rows.
    EXPECT_NEAR(t.uv1.x - t.uv0.x, g.uv1.x - g.uv0.x, 1e-6f);
    EXPECT_EQ(t.uv0.y, g.uv0.y);
    EXPECT_EQ(t.uv1.y, g.uv1.y);
    EXPECT_EQ(RasterSize(t), glm::ivec2(32, 32));
}

TEST_F(SpriteTest, SvgIsRasterisedForTheSizeItIsDrawnAtAndCachedPerStep) {
    SpriteRef s = Sprites::Load("square");
    const SpriteTexture x1 = s->Resolve(1.f);
    EXPECT_EQ(RasterSize(x1), glm::ivec2(100, 50));
    // Rasters are told apart by uv0 and not by id: two rasters may lie on one atlas page and so
    // share a texture id.
    EXPECT_EQ(s->Resolve(0.95f).uv0, x1.uv0) << "a nearby scale shares the step";
    const SpriteTexture x2 = s->Resolve(2.f);
    EXPECT_NE(x2.uv0, x1.uv0);
    EXPECT_EQ(RasterSize(x2), glm::ivec2(200, 100));
    // Scale 2.3 needs 100 * 2.3 = 230 pixels of width. The step picked may be larger, so the check
    // sets only a lower limit.
    const SpriteTexture big = s->Resolve(2.3f);
    EXPECT_GE(RasterSize(big).x, 230) << "never drawn from a smaller raster";
    EXPECT_NE(s->Resolve(1.f, true).uv0, x1.uv0) << "the greyscale copy is a raster of its own";
    // Asked again after other steps and the greyscale copy were made: the raster for scale 2 must
    // still be in the same place on the same page.
    EXPECT_EQ(s->Resolve(2.f).uv0, x2.uv0);
    EXPECT_EQ(s->Resolve(2.f).id, x2.id);
}

TEST_F(SpriteTest, PngFilesLoadAtTheirPixelSize) {
    const auto root = std::filesystem::temp_directory_path() / "morrowfen_png_root";
    // Clears what a run that stopped before the last line may have left behind.
    std::filesystem::remove_all(root);
    Bitmap b(6, 4);
    // A pixel is four bytes, so i moves one pixel at a time; offsets 0 and 3 are red and alpha.
    for (size_t i = 0; i < b.rgba.size(); i += 4) b.rgba[i] = b.rgba[i + 3] = 255;
    SavePng(b, root / "sprites" / "ui" / "red.png");  // creates the folders
    // The new root has to be in place before the load, since "ui/red" is looked up as
    // sprites/ui/red.png under the asset roots.
    AssetRoots::AddFront(root);
    SpriteRef s = Sprites::Load("ui/red");
    EXPECT_EQ(s->size(), glm::vec2(6, 4));
    // The name is the last part of the path, without its folder.
    EXPECT_EQ(s->name(), "red");
    EXPECT_EQ(RasterSize(s->Resolve(3.f)), glm::ivec2(6, 4)) << "a PNG has one raster whatever the scale";
    EXPECT_EQ(s->Resolve(3.f).uv0, s->Resolve(0.5f).uv0);
    // Reads the file back without going through Sprites. Column 5, row 3 is the last pixel of a 6
    // x 4 image, so a swapped width and height would show here.
    const Bitmap back = LoadBitmap(root / "sprites" / "ui" / "red.png");
    EXPECT_EQ(back.At(5, 3)[0], 255);
    std::filesystem::remove_all(root);
}

TEST_F(SpriteTest, BadContentFailsAtLoadNamingTheFile) {
    struct Case {
        const char* path;
        // Text that what() must contain: at least the file, and in the later cases the reason too.
        const char* fileInMessage;
    } cases[] = {
        {"does/not/exist", "sprites/does/not/exist"},
        {"bad/notsvg", "notsvg.svg"},
        {"bad/nosize", "nosize.svg"},
        {"bad/outside", "outside.sheet.json"},
        {"bad/broken", "broken.png"},
        // sizes that would ask for terabytes, or reach an int conversion as NaN
        {"bad/gigantic", "gigantic.svg: SVG size 100000000.000000 x 100000000.000000 is out of range"},
        {"bad/nansize", "nansize.svg: SVG has no size"},
        {"bad/sliver", "sliver.svg: SVG size 0.001000 x 8000.000000 is out of range"},
        // sheets: a number too large for a double, a text where a number belongs
        {"bad/sheetoverflow", "sheetoverflow.sheet.json: malformed sheet: line 1, column 43 (/sprites/0/rect/2): number overflow"},
        {"bad/sheettext", "sheettext.sheet.json sprite 0: pivot must be a number, found \"left\""},
    };
    for (const auto& c : cases) {
        // Every case runs through the same assertions, so the trace is what tells which path
        // failed.
        SCOPED_TRACE(c.path);
        try {
            Sprites::Load(c.path);
            // Reached only when the load returned normally. The failure is recorded and the loop
            // goes on to the next case.
            ADD_FAILURE() << "loaded";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fileInMessage), std::string::npos) << e.what();
        }
    }
}

TEST_F(SpriteTest, MaterialsByPathAndUnknownOnesFail) {
    // Registering puts the material under the very name Load looks up; a name nobody registered
    // throws instead of giving null.
    Materials::Register("mat_test_grey", Material::GrayScale());
    EXPECT_EQ(Materials::Load("mat_test_grey")->shader, Shader::GrayScale);
    EXPECT_THROW(Materials::Load("no_such_material"), AssetError);
}

}  // namespace

namespace {

TEST(SvgInfo, RootTagAttributesAreReadByNameWithEitherQuote) {
    // An attribute left out falls back to its default: no border, a pivot of 0.5 0.5 and 100
    // pixels per unit. The size comes from width and height or else from the last two numbers of
    // the view box, which may be parted by spaces or commas: "0,0,10,5" gives 10 x 5.
    struct Case {
        const char* svg;
        glm::vec2 size;
        glm::vec4 border;
        glm::vec2 pivot;
        float ppu;
    } cases[] = {
        {R"(<svg width="40" height="20"></svg>)", {40, 20}, {}, {0.5f, 0.5f}, 100.f},
        // The width of a stroke is not the document's; spaces may surround '='.
        {R"(<svg stroke-width="9" width = '12'
              height='8' data-ppu="50"></svg>)", {12, 8}, {}, {0.5f, 0.5f}, 50.f},
        {R"(<svg viewBox="0 0 64 32" data-border="1 2 3 4" data-pivot="0.5 0"/>)", {64, 32}, {1, 2, 3, 4}, {0.5f, 0.f}, 100.f},
        // A percentage width says nothing of the size: the view box does.
        {R"(<svg width="100%" viewBox="0,0,10,5"></svg>)", {10, 5}, {}, {0.5f, 0.5f}, 100.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.svg);
        // The second argument only names the source for error messages; the text is parsed from
        // memory, so no file or fixture is needed.
        const SvgInfo info = ParseSvgInfo(c.svg, "t.svg");
        EXPECT_EQ(info.size, c.size);
        EXPECT_EQ(info.border, c.border);
        EXPECT_EQ(info.pivot, c.pivot);
        EXPECT_EQ(info.ppu, c.ppu);
    }
    // The quote after width is never closed, so no width can be read, and there is no view box to
    // fall back on.
    EXPECT_THROW(ParseSvgInfo(R"(<svg width="10></svg>)", "t.svg"), AssetError) << "no size at all";
}

}  // namespace
