// Switches: a click flips and notifies; a group keeps exactly one on.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Toggle.h"

using namespace engine;

namespace {

class ToggleTest : public UiFixture {
protected:
    ToggleTest() : script(h.world()) {}
    ScriptedInput script;
};

TEST_F(ToggleTest, ClickFlipsShowsTheCheckAndNotifiesOnlyOnChange) {
    Node* c = MakeCanvas();
    Image* box = Panel(c, "tg_sound", {0, 0}, {100, 100});
    Image* check = Panel(box->node(), "check", {0, 0}, {80, 80});
    auto* t = box->node()->AddComponent<Toggle>();
    t->SetGraphic(check);
    std::vector<bool> seen;
    t->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    // No frame has run and nothing was tapped, so attaching the graphic alone must bring the check
    // in line with the off state.
    EXPECT_FALSE(check->enabled());
    script.Tap({960, 540});
    h.Step(4);
    EXPECT_TRUE(t->isOn());
    EXPECT_TRUE(check->enabled());
    t->SetIsOn(true);  // no change: no notice
    t->SetIsOnWithoutNotify(false);
    // Two changes but one notice: the tap reported true, SetIsOn(true) met the same value, and the
    // silent switch back to false still has to hide the check.
    EXPECT_EQ(seen, (std::vector<bool>{true}));
    EXPECT_FALSE(check->enabled());
}

TEST_F(ToggleTest, GroupKeepsOneOn) {
    Node* c = MakeCanvas();
    Node* tabs = Box(c, "tabs", {0, 0}, {600, 100})->node();
    auto* group = tabs->AddComponent<ToggleGroup>();
    std::vector<Toggle*> t;
    for (int i = 0; i < 3; ++i) {
        // The tabs' centres lie at -200, 0 and 200 from the middle of the row. With the screen
        // centre at x 960, tab 2 is therefore tapped at 1160.
        Image* tab = Panel(tabs, "tab" + std::to_string(i), {-200.f + 200.f * i, 0}, {180, 100});
        t.push_back(tab->node()->AddComponent<Toggle>());
        t.back()->SetGroup(group);
    }
    t[0]->SetIsOn(true);
    script.Tap({1160, 540});  // tab 2
    h.Step(4);
    EXPECT_FALSE(t[0]->isOn());
    EXPECT_TRUE(t[2]->isOn());
    script.Tap({1160, 540});  // tapping the one that is on keeps it on
    h.Step(4);
    EXPECT_TRUE(t[2]->isOn());
    // The tap that was ignored a moment ago now switches the tab off, which leaves the group with
    // none on.
    group->allowSwitchOff = true;
    script.Tap({1160, 540});
    h.Step(4);
    EXPECT_FALSE(group->AnyTogglesOn());
}

}  // namespace
