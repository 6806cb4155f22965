// A screen template prepared before it is shown: PlaceScreen foresees the box and pixel scale every
// graphic is drawn at once the screen fills its layer, and a screen whose warm-up queue has run
// draws its first frames, its hidden parts, a part growing and the sprites its code sets, without
// rasterising anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "RasterCountingDevice.h"
#include "UiFixture.h"
#include "engine/render/AssetRoots.h"
#include "engine/render/SpriteWarmup.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/ScreenWarmup.h"
#include "engine/ui/UiComponents.h"

using namespace engine;

namespace {

class ScreenWarmupTest : public UiFixture {
protected:
    ScreenWarmupTest() {
        RegisterUiComponents();
        auto roots = Resources::Roots();  // the fixtures first; the build's font stays reachable
        roots.insert(roots.begin(), TEST_FIXTURES_DIR);
        Resources::SetRoots(roots);
        AssetRoots::Reset();
        AssetRoots::AddFront(TEST_FIXTURES_DIR);
        Sprites::ClearCache();
        // A screen smaller than the layout's reference: the canvas scales everything by 2/3.
        Screen::SetRenderSize(1280, 720);
        layer = MakeCanvas("Layer")->GetComponent<Canvas>();
        screen = Resources::LoadPrefab("UI/WarmScreen");
    }
    ~ScreenWarmupTest() override {
        Resources::ResetRoots();
        AssetRoots::Reset();
        Sprites::ClearCache();
    }

    // As a screen is shown: a copy of the template filling the layer at scale 1.
    Node* Show() {
        Node* n = Instantiate(*screen, layer->node());
        n->SetLocalScale(glm::vec3(1.f));
        auto* rt = n->GetComponent<RectTransform>();
        rt->SetAnchors({0.f, 0.f}, {1.f, 1.f});
        rt->SetAnchoredPosition3D(glm::vec3(0.f));
        rt->SetOffsetMin({0.f, 0.f});
        rt->SetOffsetMax({0.f, 0.f});
        return n;
    }
    static void Graphics(const Node& n, std::vector<const Graphic*>& out) {
        for (const auto& c : n.components())
            if (const auto* g = dynamic_cast<const Graphic*>(c.get())) out.push_back(g);
        for (size_t i = 0; i < n.childCount(); ++i) Graphics(*n.GetChild(i), out);
    }
    int uploads() const { return counting.device.uploads(); }

    test_support::RasterCountingScope counting;
    Canvas* layer = nullptr;
    const Node* screen = nullptr;
};

TEST_F(ScreenWarmupTest, PlacementsAreTheBoxesAndScalesTheCanvasDrawsAt) {
    const std::vector<UiPlacement> placed = PlaceScreen(*screen, *layer);
    Node* shown = Show();
    shown->FindTransformRecursive("hidden")->SetActive(true);
    h.Step();  // the layout pass places the grid's cells
    std::vector<const Graphic*> live;
    Graphics(*shown, live);
    ASSERT_EQ(placed.size(), live.size()) << "inactive parts are placed too";
    for (size_t i = 0; i < live.size(); ++i) {
        const Graphic& g = *live[i];
        SCOPED_TRACE(g.node()->name());
        EXPECT_EQ(placed[i].graphic->node()->name(), g.node()->name());
        const Rect r = g.rectTransform()->rect();
        EXPECT_NEAR(placed[i].info.rect.width, r.width, 1e-3f);
        EXPECT_NEAR(placed[i].info.rect.height, r.height, 1e-3f);
        EXPECT_NEAR(placed[i].info.rect.x, r.x, 1e-3f);
        const glm::mat4& m = g.node()->localToWorldMatrix();
        EXPECT_NEAR(placed[i].info.pixelScale, std::max(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1]))), 1e-4f);
    }
}

TEST_F(ScreenWarmupTest, APreparedScreenShowsWithoutRasterising) {
    const SpriteRef disc = Sprites::Load("disc");
    const std::vector<ScaleSweep> grows{{screen->FindTransformRecursive("pop"), 1.f, 1.5f}};
    const std::vector<ImageSprites> portraits{{"portrait", {disc}}};
    SpriteWarmupQueue queue;
    QueueScreenWarmup(queue, *screen, *layer, grows, portraits);
    const size_t parts = queue.pending();
    QueueScreenWarmup(queue, *screen, *layer, grows, portraits);
    EXPECT_EQ(queue.pending(), parts) << "a raster or a text already queued is not queued again";
    const int before = uploads();
    size_t steps = 0;
    while (queue.Step(4) > 0) ++steps;
    EXPECT_EQ(steps + 1, (parts + 3) / 4) << "four parts a step";
    const int prepared = uploads();
    EXPECT_GT(prepared, before);

    Node* shown = Show();
    h.Step();
    EXPECT_EQ(uploads(), prepared) << "the first frame";
    shown->FindTransformRecursive("hidden")->SetActive(true);
    Node* pop = shown->FindTransformRecursive("pop");
    // Popping in, it draws from its resting raster; growing, from the sweep's.
    for (float scale : {0.3f, 0.6f, 0.9f, 1.f, 1.2f, 1.35f, 1.5f, 1.f}) {
        pop->SetLocalScale(glm::vec3(scale));
        h.Step();
    }
    EXPECT_EQ(uploads(), prepared) << "the hidden part shown, the pop-in's and the sweep's frames";
    shown->FindTransformRecursive("portrait")->GetComponent<Image>()->SetSprite(disc);
    h.Step();
    EXPECT_EQ(uploads(), prepared) << "a sprite the screen's code sets";

    // A size nobody foresaw is rasterised as it is drawn: the device does see rasters.
    pop->SetLocalScale(glm::vec3(2.5f));
    h.Step();
    EXPECT_GT(uploads(), prepared);
}

TEST_F(ScreenWarmupTest, APartGoneBeforeItsTurnIsSkipped) {
    // A template built in the scene, then destroyed while its parts wait in the queue.
    Node* live = Instantiate(*screen);
    live->SetActive(false);
    SpriteWarmupQueue queue;
    QueueScreenWarmup(queue, *live, *layer);
    ASSERT_GT(queue.pending(), 0u);
    World::Current().DestroyImmediate(live);
    const int before = uploads();
    EXPECT_EQ(queue.Step(1000), 0u);
    EXPECT_EQ(uploads(), before);
}

}  // namespace
