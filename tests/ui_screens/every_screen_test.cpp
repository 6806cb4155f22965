// Every screen whose template ships is shown as the game shows it, hidden and shown again, over the
// sample profile: each binds every element it needs, and a second show reuses the same instance.
#include <gtest/gtest.h>

#include <string>

#include "core/EnumTraits.h"
#include "core/GameConfig.h"
#include "core/GameHarness.h"
#include "core/GameMgr.h"
#include "core/UIConfig.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Node.h"
#include "ui/ScreenPreview.h"
#include "ui/framework/PopupMgr.h"

using namespace TalvexFramework;

namespace {

class EveryScreen : public ::testing::TestWithParam<UIName> {};

TEST_P(EveryScreen, ShowsHidesAndShowsAgainWithoutABindingError) {
    const UIName name = GetParam();
    if (!engine::Resources::PrefabExists(UIConfig::UIPrefabPath[name]))
        GTEST_SKIP() << UIConfig::UIPrefabPath[name] << " is not shipped yet";
    GameHarness game;
    game.StepSeconds(GameConfig::DelayEnterGame + 0.1);
    SeedSampleProfile();
    PopupMgr& popups = *game.root().popupMgr;
    ASSERT_TRUE(PreviewScreen(name)) << popups.lastError();
    game.Step(5);
    ASSERT_TRUE(popups.CheckPopupActive(name));
    engine::Node* first = popups.ShownInstance(name);

    popups.HidePopUp(name);
    game.Step();
    EXPECT_FALSE(popups.CheckPopupActive(name));

    engine::Node* again = popups.ShowPopup(name, PreviewLayer(name));
    ASSERT_NE(again, nullptr) << popups.lastError();
    EXPECT_EQ(again, first);
    game.Step(5);
    EXPECT_TRUE(popups.CheckPopupActive(name));
}

std::vector<UIName> AllScreens() {
    std::vector<UIName> out;
    for (const auto& e : EnumEntries<UIName>()) out.push_back(e.value);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Screens, EveryScreen, ::testing::ValuesIn(AllScreens()),
                         [](const auto& info) { return std::string(EnumName(info.param)); });

}  // namespace
