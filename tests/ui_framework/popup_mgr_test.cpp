// The screen framework over a whole root: screens made once and reused from the pool, their hooks,
// the layers, element binding errors, subscriptions that die with their screen, late callbacks, and
// the floating message.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "persistence/PrefsMgr.h"
#include "ui/framework/BaseUI.h"
#include "ui/framework/PopupMgr.h"
#include "ui/framework/PopupText.h"
#include "ui/framework/UIAccess.h"
#include "UiFixture.h"

using namespace TalvexFramework;

namespace {

using namespace ui_test;

// Drives the popup manager by screen name and layer on a started root, then reads the outcome from
// the hook counters in g_log, the node tree under the layers and the manager's last error. Each
// test gets its own root, already past loading and with the counters at zero. Hooks tied to a
// frame and message lifetimes move on only when the test steps the game, while showing, hiding and
// destroying take effect within the call.
class PopupMgrTest : public UiFixture {
protected:
    void SetUp() override {
        // The base set-up goes first because it registers the probe components and puts the
        // fixture folder ahead of the other roots, which the root started next relies on for its
        // templates.
        UiFixture::SetUp();
        StartGame();
    }
};

TEST_F(PopupMgrTest, FirstShowMakesTheScreenAndLaterShowsReuseIt) {
    engine::Node* first = popups().ShowPopup(UIName::UIArena, CanvasType::CanvasPopupHome);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "UIArena (1)");
    EXPECT_EQ(g_log.created, 1);
    EXPECT_EQ(g_log.shown, 1);
    EXPECT_EQ(g_log.firstFrame, 0);  // before its first frame
    game->Step();
    EXPECT_EQ(g_log.firstFrame, 1);
    EXPECT_TRUE(popups().CheckPopupActive(UIName::UIArena));

    popups().HidePopUp(UIName::UIArena);
    EXPECT_EQ(g_log.hidden, 1);
    EXPECT_FALSE(popups().CheckPopupActive(UIName::UIArena));

    engine::Node* again = popups().ShowPopup(UIName::UIArena, CanvasType::CanvasMainHome);
    // A frame passes after the second show as well, so a first-frame hook that ran once per
    // showing would bring the count to 2.
    game->Step();
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->parent(), popups().trCanvasHome);  // reused, and placed in the new layer
    EXPECT_EQ(g_log.created, 1);
    EXPECT_EQ(g_log.firstFrame, 1);
    EXPECT_EQ(g_log.shown, 2);
}

TEST_F(PopupMgrTest, AVisibleScreenShownAgainMakesASecondInstanceAndHideTakesOnlyTheNewest) {
    engine::Node* a = popups().ShowPopup(UIName::UIArena, CanvasType::CanvasPopupHome);
    engine::Node* b = popups().ShowPopup(UIName::UIArena, CanvasType::CanvasPopupHome);
    ASSERT_NE(a, b);
    EXPECT_EQ(g_log.created, 2);
    popups().HidePopUp(UIName::UIArena);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    // Returning any instance clears the pool's record: the first, still visible, is not seen.
    EXPECT_FALSE(popups().CheckPopupActive(UIName::UIArena));
    // With the record already cleared, a second hide by name finds nothing to put away and the
    // first instance stays up.
    popups().HidePopUp(UIName::UIArena);
    EXPECT_TRUE(a->activeSelf());
    // Its own close button still works.
    a->GetComponent<ProbeScreen>()->Close();
    EXPECT_FALSE(a->activeSelf());
}

TEST_F(PopupMgrTest, PopupLayersDrawTheLastShownOnTopAndOtherLayersKeepTheirOrder) {
    engine::Node* arena = popups().ShowPopup(UIName::UIArena, CanvasType::CanvasPopupGameplay);
    engine::Node* layer = popups().trCanvasPopupGameplay;
    popups().ShowPopupText("hello", CanvasType::CanvasPopupGameplay);  // a message is not moved up
    EXPECT_EQ(arena->GetSiblingIndex(), 0);
    popups().HidePopUp(UIName::UIArena);
    // The hidden screen comes back from the pool and is moved behind the message in child order,
    // from index 0 to the last place, which is drawn on top.
    popups().ShowPopup(UIName::UIArena, CanvasType::CanvasPopupGameplay);
    EXPECT_EQ(arena->GetSiblingIndex(), static_cast<int>(layer->childCount()) - 1);

    engine::Node* home = popups().trCanvasHome;
    popups().HidePopUp(UIName::UIArena);
    popups().ShowPopupText("first", CanvasType::CanvasMainHome);
    popups().ShowPopup(UIName::UIArena, CanvasType::CanvasMainHome);
    EXPECT_EQ(arena->parent(), home);
    EXPECT_EQ(arena->GetSiblingIndex(), static_cast<int>(home->childCount()) - 1);  // appended, not moved
    // The new message is added after the screen, so the screen is no longer the last child and
    // stays below it.
    popups().ShowPopupText("second", CanvasType::CanvasMainHome);
    EXPECT_LT(arena->GetSiblingIndex(), static_cast<int>(home->childCount()) - 1);
}

TEST_F(PopupMgrTest, ALayerOutsideTheFiveLeavesTheParentAlone) {
    engine::Node* arena = popups().ShowPopup(UIName::UIArena, static_cast<CanvasType>(7));
    ASSERT_NE(arena, nullptr);
    EXPECT_EQ(arena->parent(), nullptr);  // a new instance stays at the scene root
    popups().HidePopUp(UIName::UIArena);
    // Gives the pooled screen a known parent, so the next show with an unknown layer can prove
    // that this parent is kept.
    popups().ShowPopup(UIName::UIArena, CanvasType::CanvasPopupHome);
    popups().HidePopUp(UIName::UIArena);
    popups().ShowPopup(UIName::UIArena, static_cast<CanvasType>(5));
    EXPECT_EQ(arena->parent(), popups().trCanvasPopupHome);
}

struct BindCase {
    UIName screen;
    // Fragments looked up one by one in the error text, so their order and the words between them
    // do not matter.
    std::vector<std::string> mustSay;
};

// Inherits the started root, so each broken template is tried on a fresh one and no error or count
// carries over from the case before.
class BindErrorTest : public PopupMgrTest, public ::testing::WithParamInterface<BindCase> {};

TEST_P(BindErrorTest, ABrokenTemplateFailsTheShowNamingTemplateElementAndType) {
    const BindCase& c = GetParam();
    EXPECT_EQ(popups().ShowPopup(c.screen, CanvasType::CanvasPopupHome), nullptr);
    for (const std::string& part : c.mustSay) EXPECT_NE(popups().lastError().find(part), std::string::npos) << popups().lastError();
    // The half-made screen runs nothing and holds nothing.
    game->Step(3);
    EXPECT_EQ(g_log.created, 0);
    EXPECT_EQ(g_log.shown, 0);
    EXPECT_EQ(g_log.firstFrame, 0);
    // A gold change is what the probe subscribes to, so a count still at 0 shows that the failed
    // screen left no subscription behind.
    PrefsMgr::SetGold(5);
    EXPECT_EQ(g_log.gold, 0);
    EXPECT_FALSE(popups().CheckPopupActive(c.screen));
}

// Three ways to break a template: the named element is absent, the element is there without the
// wanted component, or the template has no screen component at all.
INSTANTIATE_TEST_SUITE_P(
    Templates, BindErrorTest,
    ::testing::Values(BindCase{UIName::UISetting, {"UI/UISetting", "\"txt_label\"", "missing", "Text"}},
                      BindCase{UIName::UIShop, {"UI/UIShop", "\"txt_label\"", "no such component", "Text"}},
                      BindCase{UIName::UITabCard, {"UI/UITabCard", "no screen component"}}));

TEST_F(PopupMgrTest, SubscriptionsDieWithTheScreen) {
    engine::Node* arena = popups().ShowPopup(UIName::UIArena, CanvasType::CanvasPopupHome);
    auto* probe = arena->GetComponent<ProbeScreen>();
    PrefsMgr::SetGold(10);
    EXPECT_EQ(g_log.gold, 1);
    probe->btOk->Press();
    EXPECT_EQ(g_log.clicks, 1);
    // Hidden screens keep their hub subscriptions (they refresh on their next show).
    popups().HidePopUp(UIName::UIArena);
    PrefsMgr::SetGold(11);
    EXPECT_EQ(g_log.gold, 2);

    // Destruction is immediate, so OnDestroyed has run before the next line without a frame step,
    // and the gold change after it leaves the count at 2.
    engine::World::Current().DestroyImmediate(arena);
    EXPECT_EQ(g_log.destroyed, 1);
    PrefsMgr::SetGold(12);
    EXPECT_EQ(g_log.gold, 2);
}

TEST_F(PopupMgrTest, LateCallbacksCheckTheScreenAndItsShowing) {
    engine::Node* arena = popups().ShowPopup(UIName::UIArena, CanvasType::CanvasPopupHome);
    auto* probe = arena->GetComponent<ProbeScreen>();
    int ranShown = 0, ranAlive = 0;
    // IfShown ties a callback to the current showing, IfAlive to the life of the screen object. Of
    // the three whileShown calls only the first counts; of the three whileAlive calls the last
    // one, after the screen is destroyed, does not.
    auto whileShown = probe->IfShown([&] { ++ranShown; });
    auto whileAlive = probe->IfAlive([&] { ++ranAlive; });
    whileShown();
    whileAlive();
    EXPECT_EQ(ranShown, 1);
    // Hidden, then shown again: a new showing, the old callback does nothing.
    popups().HidePopUp(UIName::UIArena);
    whileShown();
    popups().ShowPopup(UIName::UIArena, CanvasType::CanvasPopupHome);
    whileShown();
    whileAlive();
    EXPECT_EQ(ranShown, 1);
    EXPECT_EQ(ranAlive, 2);
    engine::World::Current().DestroyImmediate(arena);
    whileAlive();
    EXPECT_EQ(ranAlive, 2);
}

// Visible floating messages, oldest first.
std::vector<std::string> Messages(PopupMgr& popups) {
    std::vector<std::string> out;
    engine::Node* layer = popups.trCanvasPopupGeneral;
    // Children come in sibling order, which puts a newly shown message last. Children without a
    // PopupText and messages that are inactive are passed over.
    for (size_t i = 0; i < layer->childCount(); ++i)
        if (auto* t = layer->GetChild(i)->GetComponent<PopupText>(); t && t->node()->activeSelf())
            out.push_back(t->txt_content->text());
    return out;
}

TEST_F(PopupMgrTest, MessagesStayThreeSecondsEachAndGoInTheirOrder) {
    popups().ShowPopupText("one", CanvasType::CanvasPopupGeneral);
    game->StepSeconds(1.0);
    popups().ShowPopupText("two", CanvasType::CanvasPopupGeneral);
    EXPECT_EQ(Messages(popups()), (std::vector<std::string>{"one", "two"}));
    // The clock is now 2.95 s after "one" appeared, just short of its three seconds.
    game->StepSeconds(1.95);
    EXPECT_EQ(Messages(popups()), (std::vector<std::string>{"one", "two"}));
    // At 3.05 s "one" has gone, while "two", shown a second later, is only 2.05 s old.
    game->StepSeconds(0.1);
    EXPECT_EQ(Messages(popups()), (std::vector<std::string>{"two"}));
    game->StepSeconds(1.0);
    EXPECT_TRUE(Messages(popups()).empty());
}

TEST_F(PopupMgrTest, AMessageReusedEarlyKeepsItsOwnThreeSeconds) {
    popups().ShowPopupText("old", CanvasType::CanvasPopupGeneral);
    engine::Node* layer = popups().trCanvasPopupGeneral;
    auto* first = layer->GetChild(layer->childCount() - 1)->GetComponent<PopupText>();
    game->StepSeconds(1.0);
    // Puts the message away two seconds early, so its first timing is still unfinished when the
    // instance is used again.
    first->Despawn();
    popups().ShowPopupText("new", CanvasType::CanvasPopupGeneral);  // takes the same pooled instance
    EXPECT_EQ(layer->GetChild(layer->childCount() - 1)->GetComponent<PopupText>(), first);
    // That makes 3.5 s since "old" was shown but 2.5 s since "new", so a leftover timer from the
    // first use would have hidden it by now.
    game->StepSeconds(2.5);  // past the old message's 3 s
    EXPECT_EQ(Messages(popups()), (std::vector<std::string>{"new"}));
    // "new" is now 3.1 s old and goes on its own time.
    game->StepSeconds(0.6);
    EXPECT_TRUE(Messages(popups()).empty());
}

TEST_F(PopupMgrTest, PreloadingLoadsEveryTemplateThatExists) {
    int done = 0;
    popups().LoadPrefabAsync([&] { ++done; });
    EXPECT_EQ(popups().MaxObjectLoadAsync(), static_cast<int>(popups().uiPrefabs.size()));
    // One frame for each template and one more is enough for the remaining count to fall to 0 and
    // for the callback to have run exactly once.
    game->Step(static_cast<int>(popups().uiPrefabs.size()) + 1);
    EXPECT_EQ(popups().MaxObjectLoadAsync(), 0);
    EXPECT_EQ(done, 1);
}

}  // namespace
