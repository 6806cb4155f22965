// Pointer events: hit order, masks and raycast targets, "over a screen element", clicks, and
// enter/exit while dragging an element whose raycast targets are off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectExtensions.h"

using namespace engine;

namespace {

// Checks which elements the pointer hits and which events they get. Hit-order tests call
// RaycastAll through Names and compare the names front to back, with no frame run in between.
// Event tests queue touches on the scripted input, step the world so that they are handled, then
// look at the log filled by the Listen callbacks or at a click counter. Points are screen pixels
// with y up, so on the 1920 x 1080 screen an element at offset (x, y) from the canvas centre is
// found at (960 + x, 540 + y).
class EventSystemTest : public UiFixture {
protected:
    EventSystemTest() : script(h.world()) {}
    // Records the events an element receives.
    EventTrigger* Listen(Node* n, const std::string& tag) {
        auto* t = n->AddComponent<EventTrigger>();
        // The tag is captured by value because callers pass temporaries that are gone when the
        // events arrive.
        t->onPointerDown = [this, tag](PointerEventData&) { log.push_back(tag + " down"); };
        t->onPointerUp = [this, tag](PointerEventData&) { log.push_back(tag + " up"); };
        t->onPointerClick = [this, tag](PointerEventData&) { log.push_back(tag + " click"); };
        t->onPointerEnter = [this, tag](PointerEventData&) { log.push_back(tag + " enter"); };
        t->onPointerExit = [this, tag](PointerEventData&) { log.push_back(tag + " exit"); };
        return t;
    }
    std::vector<std::string> Names(glm::vec2 p) {
        std::vector<std::string> out;
        for (auto& r : EventSystem::Of(h.world()).RaycastAll(p)) out.push_back(r.gameObject->name());
        return out;
    }
    bool Logged(const std::string& s) const { return std::find(log.begin(), log.end(), s) != log.end(); }
    int Count(const std::string& s) const { return static_cast<int>(std::count(log.begin(), log.end(), s)); }
    ScriptedInput script;
    std::vector<std::string> log;
};

TEST_F(EventSystemTest, TopmostFirstAcrossSiblingsAndCanvases) {
    Node* back = MakeCanvas("CanvasHome", 0.f, 0);
    Node* front = MakeCanvas("CanvasPopupHome", 0.f, 5);
    Panel(back, "screen", {0, 0}, {1920, 1080});
    Panel(back, "card", {0, 0}, {200, 200});
    Panel(back, "badge", {50, 50}, {80, 80});  // later sibling: drawn on top of the card
    Panel(front, "popup", {300, 0}, {400, 400});
    const glm::vec2 mid(960, 540);
    // The card covers -100 to 100 around the middle and the badge 10 to 90 on both axes, so the
    // offset (60, 60) lies in both.
    EXPECT_EQ(Names(mid + glm::vec2(60, 60)), (std::vector<std::string>{"badge", "card", "screen"}));
    // The popup covers 100 to 500 across, so the offset 300 is inside it and clear of the card and
    // the badge.
    EXPECT_EQ(Names(mid + glm::vec2(300, 0)), (std::vector<std::string>{"popup", "screen"}));
    // The layer with the higher sorting order wins even when it was made first.
    front->GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(Names(mid + glm::vec2(300, 0)), (std::vector<std::string>{"screen", "popup"}));
    // Moving an element last among its siblings puts it on top.
    back->Find("card")->SetAsLastSibling();
    // No frame is stepped after the move, so the query has to use the sibling order as it is now.
    EXPECT_EQ(Names(mid + glm::vec2(60, 60)).front(), "card");
    // An element drawn on top (above a full-screen overlay) is also hit first.
    Panel(front, "overlay", {0, 0}, {1920, 1080});
    front->GetComponent<Canvas>()->sortingOrder = 10;
    EXPECT_EQ(Names(mid + glm::vec2(60, 60)).front(), "overlay");
    back->Find("badge")->GetComponent<Image>()->SetMaterial(Material::OnTop());
    // The material lifts the badge over a layer with sorting order 10 while its own layer stays at
    // 0; the elements without it keep their usual order.
    EXPECT_EQ(Names(mid + glm::vec2(60, 60)), (std::vector<std::string>{"badge", "overlay", "card", "screen"}));
}

TEST_F(EventSystemTest, RaycastTargetsMasksAndInactiveElements) {
    Node* c = MakeCanvas();
    Image* bg = Panel(c, "bg", {0, 0}, {600, 600});
    Image* window = Panel(c, "window", {0, 0}, {200, 200});
    window->node()->AddComponent<Mask>();
    Panel(window->node(), "inside", {0, 0}, {100, 100});
    Panel(window->node(), "overhang", {150, 0}, {200, 100});  // sticks out of the mask
    const glm::vec2 mid(960, 540);
    // The overhang covers 50 to 250 across, but the window's mask ends at 100. At 200 the point is
    // in the overhang's own box and outside the mask, which leaves the 600 wide background.
    EXPECT_EQ(Names(mid + glm::vec2(200, 0)), (std::vector<std::string>{"bg"})) << "clipped part: not hit";
    // At 80 the point is within the mask and the overhang, but past the inner panel, which ends at
    // 50.
    EXPECT_EQ(Names(mid + glm::vec2(80, 0)), (std::vector<std::string>{"overhang", "window", "bg"}));
    window->SetRaycastTarget(false);
    // Only the window itself drops out of the list; its child can still be hit. The overhang
    // starts at 50, so it is not under the middle.
    EXPECT_EQ(Names(mid), (std::vector<std::string>{"inside", "bg"})) << "a mask clips even when it is not a target";
    window->node()->Find("inside")->SetActive(false);
    bg->SetEnabled(false);
    // Each element under the middle is now out for a different reason: one is inactive, one is not
    // a raycast target and one is disabled.
    EXPECT_TRUE(Names(mid).empty());
    // A fully transparent graphic still catches the pointer (invisible blockers).
    bg->SetEnabled(true);
    bg->SetColor({1, 1, 1, 0});
    EXPECT_EQ(Names(mid), (std::vector<std::string>{"bg"}));
}

TEST_F(EventSystemTest, PointerOverScreenElement) {
    Node* c = MakeCanvas();
    Panel(c, "tab", {0, -500}, {400, 80});
    auto& es = EventSystem::Of(h.world());
    script.Press({960, 40}, 0);
    h.Step();
    // Asserted first, since GetTouch(0) below needs a touch to exist.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(es.IsPointerOverGameObject(Input::GetTouch(0).fingerId));
    script.Move({960, 600}, 0);
    h.Step();
    // The tab is centred at y = 540 - 500 = 40 and 80 high, so it ends at 80 and a finger at 600
    // is well above it.
    EXPECT_FALSE(es.IsPointerOverGameObject(Input::GetTouch(0).fingerId));
    EXPECT_FALSE(es.IsPointerOverGameObject(7)) << "no such touch";
    // The mouse (-1): false until a mouse shows up, then where it hovers.
    EXPECT_FALSE(es.IsPointerOverGameObject(-1));
    InputService::Of(h.world()).Push({InputEvent::Kind::MouseMove, InputEvent::kMousePointer, {960, 40}});
    h.Step();
    // The finger still rests at y = 600, off the tab, so this answer has to come from the mouse's
    // own position.
    EXPECT_TRUE(es.IsPointerOverGameObject(-1));
}

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameElement) {
    Node* c = MakeCanvas();
    Image* a = Panel(c, "a", {-200, 0}, {200, 200});
    Image* b = Panel(c, "b", {200, 0}, {200, 200});
    auto* button = a->node()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Listen(b->node(), "b");
    // These are the centres of the two panels: 960 - 200 and 960 + 200. The panels reach 100 to
    // either side, so they do not overlap.
    const glm::vec2 pa(760, 540), pb(1160, 540);
    script.Tap(pa);
    h.Step(4);
    EXPECT_EQ(clicks, 1);
    // Pressed on a, released on b: no click anywhere.
    script.Press(pa);
    script.Move(pb, 0, 1);
    script.Release(pb, 0, 2);
    h.Step(5);
    // The count stays at 1 from the tap above; the counter is not reset between the steps of this
    // test.
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(Logged("b click"));
    EXPECT_TRUE(Logged("b enter"));
    EXPECT_TRUE(Logged("b exit")) << "a lifted finger leaves what it was over";
    // Not interactable: no click, and the press does not reach the element behind it either.
    button->SetInteractable(false);
    script.Tap(pa);
    h.Step(4);
    EXPECT_EQ(clicks, 1);
    // Made interactable again so that the inactive node is the only thing left that can stop the
    // next tap.
    button->SetInteractable(true);
    button->node()->SetActive(false);
    script.Tap(pa);
    h.Step(4);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, DraggedCardWithRaycastTargetsOffLetsSlotsSeeEnterAndExit) {
    Node* c = MakeCanvas();
    Image* slot1 = Panel(c, "slot1", {-300, 0}, {200, 200});
    Image* slot2 = Panel(c, "slot2", {300, 0}, {200, 200});
    Listen(slot1->node(), "slot1");
    Listen(slot2->node(), "slot2");
    // A card with a child image, following the finger as collection cards do.
    Image* card = Panel(c, "card", {-300, 0}, {260, 300});
    Panel(card->node(), "portrait", {0, 0}, {200, 200});
    // The finger's pixel position is used directly as the node's world position.
    auto follow = [&](glm::vec2 screen) { card->node()->SetPosition({screen.x, screen.y, 0}); };
    auto run = [&](bool targetsOff) {
        log.clear();
        // The previous run left the card over the second slot, so it is put back over the first
        // one before the press.
        follow({660, 540});
        // The portrait must be switched as well as the card: it is 200 wide, as wide as a slot,
        // and would hide the slot on its own.
        if (targetsOff) DisableRaycastTargetAllChilds(card->node());
        else EnableRaycastTargetAllChilds(card->node());
        script.Press({660, 540});
        h.Step();
        // Twelve moves of 50 take the finger from 660 to 1260, from the centre of the first slot
        // to that of the second. Between 760 and 1160 it is over neither.
        for (int i = 1; i <= 12; ++i) {
            const glm::vec2 p(660.f + 50.f * i, 540.f);
            script.Move(p);
            h.Step();
            // The card moves after the step, so during the step it is 50 pixels behind the finger.
            // It reaches 130 to either side and therefore still covers the finger.
            follow(p);
        }
        script.Release({1260, 540});
        h.Step(2);
    };
    // The run with targets on comes first as the control: it shows that the card really hides the
    // slots from the same drag.
    run(false);
    EXPECT_FALSE(Logged("slot1 enter")) << "the card under the finger hides the slots";
    EXPECT_FALSE(Logged("slot2 enter"));
    run(true);
    EXPECT_EQ(Count("slot1 enter"), 1);
    EXPECT_EQ(Count("slot1 exit"), 1);
    EXPECT_EQ(Count("slot2 enter"), 1);
    EXPECT_EQ(Count("slot2 exit"), 1) << "exit on release over it";
    // Order: leave the first slot before entering the second.
    auto at = [&](const std::string& s) { return std::find(log.begin(), log.end(), s) - log.begin(); };
    // A missing entry would give the log's size as its index; the counts above have already shown
    // that both are there.
    EXPECT_LT(at("slot1 exit"), at("slot2 enter"));
}

TEST_F(EventSystemTest, EnterAndExitBubbleToParentsOnlyOnceAcrossChildren) {
    Node* c = MakeCanvas();
    Image* row = Panel(c, "row", {0, 0}, {600, 200});
    Image* left = Panel(row->node(), "left", {-150, 0}, {250, 150});
    Image* right = Panel(row->node(), "right", {150, 0}, {250, 150});
    Listen(row->node(), "row");
    Listen(left->node(), "left");
    Listen(right->node(), "right");
    script.Press({810, 540});
    h.Step();
    script.Move({1110, 540});
    h.Step();
    // Left covers 685 to 935 and right 985 to 1235, both inside the row, so the move changes the
    // child but never leaves the row. The row therefore gets one enter and no exit. An enter
    // reaches the child before its parent, while the press is logged for the child alone.
    EXPECT_EQ(log, (std::vector<std::string>{"left enter", "row enter", "left down", "left exit", "right enter"}));
}

}  // namespace
