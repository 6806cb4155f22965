// Sprites share atlas pages: packing without overlap, rasters of files in shared pages, generated
// and oversized images on textures of their own, and neighbouring quads of different sprites
// merged into one draw call without changing the order they are drawn in. The cameras and the
// screens fill pages of their own, and texts share the screens' pages with the images around them.
#include <gtest/gtest.h>

#include <algorithm>

#include "RenderFixture.h"
#include "engine/render/AtlasPages.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteWarmup.h"
#include "engine/scene/World.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

class AtlasTest : public RenderFixture {
protected:
    void SetUp() override {
        Node* n = Node::Create("Main Camera");
        n->SetPosition({0.f, 0.f, -10.f});
        auto* cam = n->AddComponent<Camera>();
        cam->orthographicSize = 5.f;
    }
    SpriteRenderer* Draw(SpriteRef sprite, float x, int order, int id) {
        Node* n = Node::Create("s" + std::to_string(id));
        n->SetLocalPosition({x, 0.f, 0.f});
        auto* sr = n->AddComponent<SpriteRenderer>();
        sr->SetSprite(std::move(sprite));
        sr->SetSortingOrder(order);
        sr->SetColor(Rgb255(id, 255, 255));
        return sr;
    }
};

TEST_F(AtlasTest, PagesPackImagesApartAndStartANewPageWhenFull) {
    AtlasPages pages(64);
    std::vector<std::pair<AtlasPages::Slot, glm::ivec2>> placed;
    for (glm::ivec2 size : {glm::ivec2(30, 10), {30, 20}, {40, 8}, {62, 62}, {5, 5}}) {
        AtlasPages::Slot s;
        ASSERT_TRUE(pages.Place(device, size.x, size.y, nullptr, s));
        EXPECT_GE(s.at.x, 1);
        EXPECT_GE(s.at.y, 1);
        EXPECT_LE(s.at.x + size.x, 63);
        EXPECT_LE(s.at.y + size.y, 63);
        placed.push_back({s, size});
    }
    EXPECT_EQ(pages.pageCount(), 3u) << "the 62 x 62 image needs a page of its own";
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j) {
            const auto& [a, sa] = placed[i];
            const auto& [b, sb] = placed[j];
            if (a.page != b.page) continue;
            // At least one pixel of gap between any two images of a page.
            const bool apart = a.at.x + sa.x < b.at.x || b.at.x + sb.x < a.at.x || a.at.y + sa.y < b.at.y ||
                               b.at.y + sb.y < a.at.y;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    AtlasPages::Slot s;
    EXPECT_FALSE(pages.Place(device, 63, 10, nullptr, s)) << "larger than a page";
    EXPECT_FALSE(pages.Place(device, 60, 60, nullptr, s, /*mayOpenPage=*/false)) << "would need a new page";
    EXPECT_EQ(pages.pageCount(), 3u);

    // Pages of a device that is gone are forgotten, not handed out again.
    NullRenderDevice other;
    ASSERT_TRUE(pages.Place(other, 5, 5, nullptr, s));
    EXPECT_EQ(pages.pageCount(), 1u);
    EXPECT_EQ(pages.deviceGeneration(), other.generation());
}

TEST_F(AtlasTest, AnImageGoesBackToAnEarlierShelfThatHasRoomBeforeANewPageIsOpened) {
    AtlasPages pages(64);
    AtlasPages::Slot tall, wide, back;
    ASSERT_TRUE(pages.Place(device, 20, 40, nullptr, tall));  // first shelf, 40 high
    ASSERT_TRUE(pages.Place(device, 50, 10, nullptr, wide));  // too wide for it: a shelf below
    ASSERT_TRUE(pages.Place(device, 20, 30, nullptr, back));  // no room below any more
    EXPECT_EQ(pages.pageCount(), 1u);
    EXPECT_EQ(back.at, glm::ivec2(22, 1)) << "beside the tall image, on the first shelf";
    EXPECT_EQ(wide.at, glm::ivec2(1, 42));
}

TEST_F(AtlasTest, SpritesOfFilesShareAPageWhileGeneratedAndOversizedOnesStandAlone) {
    const SpriteTexture square = Sprites::Load("square")->Resolve(1.f);
    const SpriteTexture sheet = Sprites::LoadSubSprite("sheet", "green")->Resolve(1.f);
    EXPECT_EQ(square.id, sheet.id);
    EXPECT_EQ(device.TextureSize(square.id), glm::ivec2(SpriteAtlas::kPageSize));
    EXPECT_EQ(SpriteAtlas::PageCount(), 1u);

    auto generated = Sprite::FromBitmap(Bitmap(8, 8), "made");
    const SpriteTexture g = generated->Resolve(1.f);
    EXPECT_NE(g.id, square.id);
    EXPECT_EQ(device.TextureSize(g.id), glm::ivec2(8, 8));
    EXPECT_EQ(g.uv0, glm::vec2(0.f));
    EXPECT_EQ(g.uv1, glm::vec2(1.f));

    // 100 x 50 drawn at 16x is wider than the atlas takes: a texture of its own, drawn whole.
    const SpriteTexture big = Sprites::Load("square")->Resolve(16.f);
    EXPECT_NE(big.id, square.id);
    EXPECT_EQ(big.uv0, glm::vec2(0.f));
    EXPECT_GT(device.TextureSize(big.id).x, SpriteAtlas::kMaxSide);
}

TEST_F(AtlasTest, NeighbouringQuadsOfOnePageAreOneDrawCallInTheSameOrder) {
    Draw(Sprites::Load("square"), -2.f, 0, 1);
    Draw(Sprites::LoadSubSprite("sheet", "blue"), 0.f, 1, 2);
    Draw(Sprites::Load("square"), 2.f, 2, 3);
    Frame();
    ASSERT_EQ(device.lastFrame().size(), 1u);
    EXPECT_EQ(Drawn(), (std::vector<int>{1, 2, 3}));

    // A quad of another texture between them keeps its place and splits the run.
    Draw(Sprite::FromBitmap(Bitmap(4, 4), "made"), 1.f, 1, 4);
    Frame();
    EXPECT_EQ(Drawn(), (std::vector<int>{1, 2, 4, 3}));
    EXPECT_EQ(device.lastFrame().size(), 3u);
}

}  // namespace

namespace {

TEST_F(AtlasTest, APreparedTemplateIsDrawnWithoutRasterisingAgain) {
    // A part hidden in the template and scaled up: drawn large, so each raster is a texture of its
    // own and the device counts it.
    auto tpl = Node::NewDetached("model");
    Node* part = Node::Create("part", tpl.get());
    part->SetActive(false);
    part->SetLocalScale({6.f, 6.f, 1.f});
    part->AddComponent<SpriteRenderer>()->SetSprite(Sprites::Load("square"));
    ASSERT_TRUE(Camera::main());
    EXPECT_EQ(PrepareSprites(*tpl, *Camera::main(), 2.f), 1);
    const int uploads = device.stats().textureUploads;

    Node* live = World::Instantiate(*tpl);
    live->SetLocalScale({2.f, 2.f, -2.f});  // as summoned: larger, mirrored in depth
    live->Find("part")->SetActive(true);
    Frame();
    ASSERT_EQ(device.lastFrame().size(), 1u);
    EXPECT_EQ(device.stats().textureUploads, uploads) << "drawn from the raster made while entering";

    // The same part at another size was not prepared: it is rasterised when drawn.
    live->SetLocalScale({3.f, 3.f, 3.f});
    Frame();
    EXPECT_EQ(device.stats().textureUploads, uploads + 1);
}

}  // namespace

namespace {

// A canvas with an image, a text and another image, in that order.
struct ScreenRow {
    Node* canvas;
    Text* label;
};
ScreenRow MakeScreenRow(const std::string& text, bool withImages = true) {
    Node* canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto add = [&](const char* name, float x) {
        Node* n = Node::Create(name, canvas);
        auto* rt = n->AddComponent<RectTransform>();
        rt->SetSizeDelta({200, 80});
        rt->SetAnchoredPosition({x, 0});
        return n;
    };
    if (withImages) add("left", -300)->AddComponent<Image>()->SetSprite(Sprites::Load("square"));
    Text* label = add("label", 0)->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(40);
    if (withImages) add("right", 300)->AddComponent<Image>()->SetSprite(Sprites::LoadSubSprite("sheet", "green"));
    return {canvas, label};
}

TEST_F(AtlasTest, ATextBetweenImagesOfAScreenIsOneDrawCallWhileTheWorldKeepsPagesOfItsOwn) {
    Draw(Sprites::Load("square"), 0.f, 0, 1);
    MakeScreenRow("Level 12");
    Frame();
    const auto& calls = device.lastFrame();
    ASSERT_EQ(calls.size(), 2u) << "one run for the camera, one for the screen";
    EXPECT_NE(calls[0].texture, calls[1].texture) << "the same picture, but in the screens' page";
    EXPECT_GT(calls[1].indices.size() / 6, 2u) << "glyph quads between the two images";
    EXPECT_EQ(SpriteAtlas::PageCount(SpriteAtlas::Group::World), 1u);
    EXPECT_EQ(SpriteAtlas::PageCount(SpriteAtlas::Group::Screen), 1u);
}

TEST_F(AtlasTest, GlyphsBeyondTheSharedPagesGoToPagesOfTheirOwnAndStillDraw) {
    // The screens' pages already full of art: two page-sized images.
    for (int i = 0; i < 2; ++i) {
        AtlasPages::Slot slot;
        ASSERT_TRUE(SpriteAtlas::PlaceRaw(device, SpriteAtlas::Group::Screen, SpriteAtlas::kPageSize - 2,
                                          SpriteAtlas::kPageSize - 2, nullptr, slot, true));
    }
    MakeScreenRow("Overflow", /*withImages=*/false);
    Frame();
    EXPECT_EQ(SpriteAtlas::PageCount(SpriteAtlas::Group::Screen), 2u) << "glyphs open no third shared page";
    bool drewGlyphs = false;
    for (const auto& call : device.lastFrame())
        if (device.TextureSize(call.texture).x < SpriteAtlas::kPageSize && !call.indices.empty()) drewGlyphs = true;
    EXPECT_TRUE(drewGlyphs) << "the text is drawn from the glyph pages";
}

}  // namespace

namespace {

TEST_F(AtlasTest, AQueuedTreeIsPreparedAFewPartsAFrameAndPartsGoneMeanwhileAreSkipped) {
    // Three parts drawn large, so each raster is a texture of its own and the device counts it; the
    // tree waits hidden, as the battlefield does before a battle.
    Node* model = Node::Create("model");
    model->SetLocalScale({2.f, 2.f, 2.f});
    model->SetActive(false);
    std::vector<Node*> parts;
    for (int i = 0; i < 3; ++i) {
        Node* part = Node::Create("part" + std::to_string(i), model);
        part->SetLocalScale(glm::vec3(6.f + static_cast<float>(i)));
        part->AddComponent<SpriteRenderer>()->SetSprite(Sprites::Load("square"));
        parts.push_back(part);
    }
    ASSERT_TRUE(Camera::main());
    const float ppu = PixelsPerUnit(*Camera::main());
    EXPECT_EQ(ppu, PixelsPerUnit(Camera::main()->orthographicSize)) << "a full-screen camera of that size";

    SpriteWarmupQueue queue;
    queue.Add(*model, ppu);
    EXPECT_EQ(queue.pending(), 3u);
    const int before = device.stats().textureUploads;
    EXPECT_EQ(queue.Step(2), 1u);
    EXPECT_EQ(device.stats().textureUploads, before + 2);
    World::Current().DestroyImmediate(parts[2]);
    EXPECT_EQ(queue.Step(2), 0u);
    EXPECT_EQ(device.stats().textureUploads, before + 2) << "the destroyed part is not rasterised";

    // Shown, it draws from the rasters made ahead.
    model->SetActive(true);
    Frame();
    EXPECT_EQ(device.lastFrame().size(), 2u);
    EXPECT_EQ(device.stats().textureUploads, before + 2);
}

}  // namespace

namespace {

// A sprite asked for at a smaller size than one it was already rasterised at (a popup growing in
// over art warmed at its full size) is drawn from the larger raster until that size has stayed a
// moment; a larger size, or a warm-up, rasterises at once.
class StandInTest : public AtlasTest {
protected:
    // The texture of the only quad drawn last frame.
    TextureId Drawn() const {
        return device.lastFrame().size() == 1 ? device.lastFrame()[0].texture : TextureId{0};
    }
};

TEST_F(StandInTest, ASmallerSizeDrawsFromTheLargerRasterUntilItStays) {
    SpriteRenderer* sr = Draw(Sprites::Load("square"), 0.f, 0, 1);
    sr->node()->SetLocalScale({12.f, 12.f, 1.f});  // large: a texture of its own, counted
    Frame();
    const TextureId large = Drawn();
    const int uploads = device.stats().textureUploads;
    sr->node()->SetLocalScale({8.f, 8.f, 1.f});
    for (uint64_t f = 0; f < SpriteSource::kSettleFrames; ++f) {
        Frame();
        ASSERT_EQ(Drawn(), large) << "frame " << f << " stands in with the larger raster";
    }
    EXPECT_EQ(device.stats().textureUploads, uploads);
    Frame();
    EXPECT_NE(Drawn(), large) << "the size stayed: its own raster";
    EXPECT_EQ(device.stats().textureUploads, uploads + 1);
    const TextureId own = Drawn();
    Frame();
    EXPECT_EQ(Drawn(), own) << "and it is kept";

    // Larger than anything made: rasterised at once.
    sr->node()->SetLocalScale({18.f, 18.f, 1.f});
    Frame();
    EXPECT_EQ(device.stats().textureUploads, uploads + 2);
    // Prepared: at once, even below a larger raster.
    sr->Prepare(1080.f / 10.f, 10.f);
    EXPECT_EQ(device.stats().textureUploads, uploads + 3);
}

TEST_F(StandInTest, AScreenImageShrinkingStandsInAndThenGetsItsOwnRaster) {
    Node* canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>();
    Node* n = Node::Create("image", canvas);
    auto* rt = n->AddComponent<RectTransform>();
    rt->SetSizeDelta({900, 900});
    n->AddComponent<Image>()->SetSprite(Sprites::Load("square"));
    Frame();
    const int uploads = device.stats().textureUploads;
    const TextureId large = device.lastFrame().back().texture;
    n->SetLocalScale({0.6f, 0.6f, 1.f});
    Frame();
    EXPECT_EQ(device.lastFrame().back().texture, large);
    for (uint64_t f = 0; f < SpriteSource::kSettleFrames; ++f) Frame();
    EXPECT_EQ(device.stats().textureUploads, uploads + 1);
    EXPECT_NE(device.lastFrame().back().texture, large) << "the image is built again with its own raster";
}

// A size counts as staying only while it is asked for frame after frame: a popup growing in a
// second time, over a size it passed through long ago, still rasterises nothing on the way.
TEST_F(StandInTest, ASizeThatOnlyPassedThroughLongAgoStandsInAgain) {
    SpriteRef s = Sprites::Load("square");
    s->Resolve(12.f, false, SpriteAtlas::Group::World, true);  // prepared at full size
    Frame();
    const int uploads = device.stats().textureUploads;
    EXPECT_TRUE(s->Resolve(8.f).standIn) << "the first pass";
    for (int f = 0; f < 50; ++f) Frame();
    EXPECT_TRUE(s->Resolve(8.f).standIn) << "the second pass";
    EXPECT_EQ(device.stats().textureUploads, uploads);
}

// However many smaller sizes of one picture show at once, each gets its own raster in time.
TEST_F(StandInTest, ManySmallerSizesAtOnceAllSettle) {
    SpriteRef s = Sprites::Load("square");
    s->Resolve(64.f, false, SpriteAtlas::Group::World, true);
    const float scales[12] = {1.f, 1.3f, 1.7f, 2.2f, 2.9f, 3.8f, 5.f, 6.6f, 8.6f, 11.f, 14.f, 18.f};
    int standIns = 0;
    for (uint64_t f = 0; f <= SpriteSource::kSettleFrames; ++f) {
        standIns = 0;
        for (float k : scales) standIns += s->Resolve(k).standIn;
        Frame();
    }
    EXPECT_EQ(standIns, 0);
}

}  // namespace
