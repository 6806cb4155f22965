// The shop as a player reaches it: inside the home screen, scrolled by a drag, its packs tapped
// through the screen's own hit tests, on wide and squarer screens alike.
#include "ShopFixture.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "core/GameMgr.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/ui/RectTransform.h"
#include "ui/framework/UIMgr.h"
#include "ui/home/UIHome.h"

namespace shop_test {
namespace {

glm::vec2 Centre(const engine::Node* n) {
    glm::vec3 c[4];
    n->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
    return glm::vec2((c[0] + c[2]) * 0.5f);
}

std::vector<std::string> Bought(GameHarness& game) {
    std::vector<std::string> out;
    for (const auto& e : game.analytics().events())
        if (e.name.rfind("BuyPack_", 0) == 0) out.push_back(e.name);
    return out;
}

TEST(ShopScroll, ADragBringsTheLastShelfUpAndItsPacksAnswerTaps) {
    InstallQuietLog();
    for (const glm::ivec2 size : {glm::ivec2(1920, 1080), glm::ivec2(1024, 768)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        engine::NullRenderDevice device{size.x, size.y};
        engine::RenderDevice::SetCurrent(&device);
        HouseAds noVideos{HouseAdsSettings{.fillRate = 0.f, .errorRate = 0.f, .latency = 1.5f}};
        GameHarness::Options o = ShopOptions(&noVideos, /*online=*/false);
        o.screenWidth = size.x;
        o.screenHeight = size.y;
        GameHarness game(o);
        EnterHome(game);
        UIHome* home = ui::Registry().uiHome;
        ASSERT_NE(home, nullptr);
        home->OnClickTab(0, false);
        game.Step(30);
        engine::Node* shop = ui::Popups().ShownInstance(UIName::UIShop);
        ASSERT_NE(shop, nullptr);
        engine::ScriptedInput input(game.world());

        // An offer on the first shelf answers where it stands (UI space is screen pixels from the
        // bottom left).
        input.Tap(Centre(shop->FindTransformRecursive("packSpecial2")));
        game.Step(4);

        // The last shelf starts below the screen; dragged up as far as it goes, it stands clear of
        // the home screen's tab bar, price and all.
        engine::Node* lastPack = shop->FindTransformRecursive("packGem4");
        const float h = static_cast<float>(size.y);
        EXPECT_LT(Centre(lastPack).y, 0.f);
        for (float before = -1e9f; Centre(lastPack).y > before + 1.f;) {
            before = Centre(lastPack).y;
            input.Drag({size.x * 0.5f, h * 0.3f}, {size.x * 0.5f, h * 0.8f}, 12);
            game.StepSeconds(1.5);
        }
        glm::vec3 bar[4];
        home->node()->FindTransformRecursive("containButtons")->GetComponent<engine::RectTransform>()->GetWorldCorners(bar);
        const float tabBarTop = std::max({bar[0].y, bar[1].y, bar[2].y, bar[3].y});
        EXPECT_GT(Centre(lastPack->FindTransformRecursive("txt_price")).y, tabBarTop);
        const glm::vec2 at = Centre(lastPack);
        input.Tap(at);
        game.Step(4);
        EXPECT_EQ(Bought(game), (std::vector<std::string>{"BuyPack_packSpecial2", "BuyPack_packGem4"}));
        engine::RenderDevice::SetCurrent(nullptr);
    }
}

}  // namespace
}  // namespace shop_test
