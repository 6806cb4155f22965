// Scroll views: drags move the content along enabled axes, releases keep it moving with inertia
// that dies down, overscroll springs back, and switching the view off stops it at once.
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;

namespace {

class ScrollRectTest : public UiFixture {
protected:
    ScrollRectTest() : script(h.world()) {
        Node* c = MakeCanvas();
        // A 400 x 400 view at the screen centre over 400 x 2000 content (top-aligned).
        Image* view = Panel(c, "Viewport", {0, 0}, {400, 400});
        view->node()->AddComponent<Mask>();
        content = Box(view->node(), "Content", {0, 0}, {400, 2000}, {0.5f, 1.f}, {0.5f, 1.f}, {0.5f, 1.f});
        RectTransform* item = Box(content->node(), "item", {0, -20}, {400, 150}, {0.5f, 1.f}, {0.5f, 1.f}, {0.5f, 1.f});
        item->node()->AddComponent<Image>();
        button = item->node()->AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        scroll = view->node()->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->viewport = view->rectTransform();
        scroll->horizontal = false;
    }
    float Y() const { return content->anchoredPosition().y; }
    // A quick upward flick of `dy` pixels over `frames` frames, released while still moving.
    void Flick(float dy, int frames) {
        script.Drag({960, 440}, {960, 440 + dy}, frames);
        h.Step(frames + 3);
    }
    ScriptedInput script;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ScrollRectTest, DragMovesContentAndCancelsTheClickOfWhatWasPressed) {
    const glm::vec2 item = Centre(content->node()->Find("item")->GetComponent<RectTransform>());
    // A still tap on the item clicks it and scrolls nothing.
    script.Tap(item);
    h.Step(4);
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(Y(), 0.f, 1e-3f);
    // A drag that starts on the item scrolls instead.
    script.Drag(item, item + glm::vec2(0, 200), 10);
    h.Step(12);
    EXPECT_GT(Y(), 150.f) << "moved up with the finger";
    EXPECT_EQ(clicks, 1) << "a drag is not a tap on the item it started on";
    // A wobble below the drag threshold is still a tap.
    scroll->StopMovement();
    content->SetAnchoredPosition({0, 0});
    script.Drag(item, item + glm::vec2(0, 6), 3);
    h.Step(6);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ScrollRectTest, InertiaCarriesOnAndDecelerates) {
    Flick(300.f, 6);
    const float released = Y();
    std::vector<float> speeds;
    float last = Y();
    for (int i = 0; i < 40; ++i) {
        h.Step();
        speeds.push_back(Y() - last);
        last = Y();
    }
    EXPECT_GT(Y(), released + 50.f) << "kept moving after the release";
    for (size_t i = 1; i < speeds.size(); ++i) EXPECT_LE(speeds[i], speeds[i - 1] + 1e-3f) << "never speeds up";
    h.Step(600);
    EXPECT_EQ(scroll->velocity(), glm::vec2(0.f)) << "comes to rest";
    // Without inertia it stops with the finger.
    scroll->inertia = false;
    Flick(200.f, 5);
    const float atRelease = Y();
    h.Step(10);
    EXPECT_NEAR(Y(), atRelease, 1e-3f);
}

TEST_F(ScrollRectTest, OverscrollSpringsBackAndClampedNeverLeaves) {
    // Pull down past the top: elastic resists, then springs back to 0.
    script.Drag({960, 600}, {960, 300}, 10);
    h.Step(12);
    EXPECT_LT(Y(), 0.f);
    EXPECT_GT(Y(), -300.f) << "rubber band: less than the finger moved";
    h.Step(120);
    EXPECT_NEAR(Y(), 0.f, 0.5f);
    scroll->movementType = ScrollRect::MovementType::Clamped;
    script.Drag({960, 600}, {960, 300}, 10);
    h.Step(12);
    EXPECT_NEAR(Y(), 0.f, 1e-3f);
    // Flung hard towards the bottom end: stops at 2000 - 400.
    Flick(3000.f, 4);
    h.Step(300);
    EXPECT_NEAR(Y(), 1600.f, 0.5f);
    EXPECT_NEAR(scroll->normalizedPosition().y, 0.f, 1e-3f) << "0 is the bottom";
}

TEST_F(ScrollRectTest, SwitchedOffAxesAndViewsDoNotMove) {
    // Horizontal is off: a sideways drag leaves x alone.
    script.Drag({960, 540}, {760, 540}, 8);
    h.Step(10);
    EXPECT_NEAR(content->anchoredPosition().x, 0.f, 1e-3f);
    // Switching the whole view off mid-fling stops it where it is.
    Flick(300.f, 6);
    ASSERT_NE(scroll->velocity().y, 0.f);
    scroll->SetEnabled(false);
    const float stopped = Y();
    h.Step(30);
    EXPECT_NEAR(Y(), stopped, 1e-3f);
    EXPECT_EQ(scroll->velocity(), glm::vec2(0.f));
    script.Drag({960, 440}, {960, 640}, 8);
    h.Step(10);
    EXPECT_NEAR(Y(), stopped, 1e-3f) << "drags are ignored while off";
    // It scrolls on real time: a paused game still scrolls.
    scroll->SetEnabled(true);
    Time::SetTimeScale(0.f);
    Flick(200.f, 5);
    EXPECT_GT(Y(), stopped + 100.f);
    Time::SetTimeScale(1.f);
}

}  // namespace
