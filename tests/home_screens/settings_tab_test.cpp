// The settings tab: level, experience and tower health over a small level table, the switches
// showing the stored choice without storing anything, a choice surviving a trip to another tab, and
// the avatar shown only while the tab is up.
#include "HomeFixture.h"
#include "engine/render/RenderModelTo2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/framework/UIAccess.h"
#include "ui/home/UITabSetting.h"

namespace {

using namespace home_test;

class SettingsTabTest : public HomeFixture {
protected:
    void BeforeStart() override { PrefsMgr::SetExpPlayer(250); }
    UITabSetting& Settings() {
        engine::Node* shown = popups().ShownInstance(UIName::UISetting);
        EXPECT_NE(shown, nullptr);
        return *shown->GetComponent<UITabSetting>();
    }
    static float KnobX(engine::Toggle* t) { return t->node()->FindTransformRecursive("knob")->localPosition().x; }
    engine::Node* Avatar() { return root().homeMgr->trContainPlayerCharacter; }
};

TEST_F(SettingsTabTest, ShowsLevelExperienceAndTheTowerHealthOfTheLevel) {
    Click(4);
    UITabSetting& s = Settings();
    EXPECT_EQ(s.txtExp->text(), "150/200");
    EXPECT_EQ(s.txtLevelPlayer->text(), "Level 2/100");
    EXPECT_FLOAT_EQ(s.imgLevelProgress->fillAmount(), 0.75f);
    EXPECT_EQ(s.txtHealth->text(), "650");

    PrefsMgr::SetExpPlayer(320);
    EXPECT_EQ(s.txtExp->text(), "20/300");
    EXPECT_EQ(s.txtLevelPlayer->text(), "Level 3/100");
    EXPECT_EQ(s.txtHealth->text(), "800");
    // Past the table nothing moves.
    PrefsMgr::SetExpPlayer(600);
    EXPECT_EQ(s.txtExp->text(), "20/300");
    EXPECT_EQ(s.txtLevelPlayer->text(), "Level 3/100");
    EXPECT_FLOAT_EQ(s.imgLevelProgress->fillAmount(), 20.f / 300.f);
    EXPECT_EQ(s.txtHealth->text(), "800");
    // A stored player level is written bare.
    PrefsMgr::SetLevelPlayer(4);
    EXPECT_EQ(s.txtLevelPlayer->text(), "4");
}

TEST_F(SettingsTabTest, ShowingTheTabSetsTheSwitchesFromTheProfileWithoutStoringAChange) {
    // Music was turned off in an earlier session; sound stays on.
    root().audioMgr->MusicOn(false);
    Click(4);
    UITabSetting& s = Settings();
    int changes = 0;
    auto a = s.toggleMusic->onValueChanged.Subscribe([&](bool) { ++changes; });
    auto b = s.toggleSound->onValueChanged.Subscribe([&](bool) { ++changes; });
    for (int trip = 0; trip < 3; ++trip) {
        Click(2);
        Click(4);
        EXPECT_FALSE(s.toggleMusic->isOn());
        EXPECT_TRUE(s.toggleSound->isOn());
    }
    EXPECT_FALSE(PrefsMgr::MusicOn());
    EXPECT_TRUE(PrefsMgr::SoundOn());
    // The choice changes elsewhere (the pause popup of a battle) while the tab is hidden: the switch
    // follows the profile on the next showing, still without a change of its own.
    Click(2);
    root().audioMgr->MusicOn(true);
    root().audioMgr->SoundOn(false);
    Click(4);
    EXPECT_TRUE(s.toggleMusic->isOn());
    EXPECT_FALSE(s.toggleSound->isOn());
    EXPECT_TRUE(PrefsMgr::MusicOn());
    EXPECT_FALSE(PrefsMgr::SoundOn());
    EXPECT_EQ(changes, 0) << "showing the tab raises no switch change";
    root().audioMgr->MusicOn(false);
    root().audioMgr->SoundOn(true);
    Click(2);
    Click(4);
    EXPECT_LT(KnobX(s.toggleMusic), 0.f) << "the knob of a switch that is off sits on the left";
    EXPECT_GT(KnobX(s.toggleSound), 0.f);
}

TEST_F(SettingsTabTest, MusicTurnedOffByATapStaysOffAfterLeavingAndComingBack) {
    Click(4);
    UITabSetting& s = Settings();
    ASSERT_TRUE(s.toggleMusic->isOn());
    engine::ScriptedInput input(game->world());
    input.Tap(Centre(s.toggleMusic->node()));
    game->StepSeconds(0.5);
    EXPECT_FALSE(s.toggleMusic->isOn());
    EXPECT_FALSE(PrefsMgr::MusicOn());
    EXPECT_TRUE(PrefsMgr::SoundOn());
    EXPECT_LT(KnobX(s.toggleMusic), 0.f) << "the knob slid to the off side";

    Click(0);
    Click(4);
    EXPECT_FALSE(Settings().toggleMusic->isOn());
    EXPECT_FALSE(PrefsMgr::MusicOn());

    input.Tap(Centre(s.toggleSound->node()));
    game->StepSeconds(0.5);
    EXPECT_FALSE(PrefsMgr::SoundOn());
}

TEST_F(SettingsTabTest, TheAvatarIsUpOnlyWhileTheSettingsTabIs) {
    ASSERT_NE(Avatar(), nullptr);
    Click(4);
    EXPECT_TRUE(Avatar()->activeSelf());
    // The commander stands under the anchor and is drawn into the frame; the portrait stays away.
    auto* view = Avatar()->GetComponent<engine::RenderModelTo2D>();
    ASSERT_NE(view, nullptr);
    EXPECT_NE(Avatar()->Find("PlayerAvatar"), nullptr);
    EXPECT_EQ(Settings().rawImageAvatar->texture(), view->texture());
    EXPECT_FALSE(Settings().imgPortrait->node()->activeSelf());
    for (int tab : {0, 1, 2, 3}) {
        Click(tab);
        EXPECT_FALSE(Avatar()->activeSelf()) << "tab " << tab;
        Click(4);
        EXPECT_TRUE(Avatar()->activeSelf());
    }
    size_t figures = 0;
    for (size_t i = 0; i < Avatar()->childCount(); ++i) figures += Avatar()->GetChild(i)->name() == "PlayerAvatar";
    EXPECT_EQ(figures, 1u) << "the figure is placed once, not at every showing";
    root().sceneMgr->LoadGameplay();
    game->Step();
    EXPECT_FALSE(Avatar()->activeSelf()) << "leaving home leaves the map tab selected next time";
}

// Quitting with the tab up: the world goes down roots first, so the home object (and the avatar's
// anchor under it) is gone before the tab hears it is hidden.
TEST_F(SettingsTabTest, TheTabHiddenAfterTheHomeObjectWentReachesNothingOfIt) {
    Click(4);
    ASSERT_TRUE(Avatar()->activeSelf());
    engine::World::Current().DestroyImmediate(root().homeMgr->node());
    EXPECT_EQ(ui::Home(), nullptr) << "no pointer to the home object outlives it";
    popups().HidePopUp(UIName::UISetting);
    game->Step();
    EXPECT_EQ(popups().ShownInstance(UIName::UISetting), nullptr);
}

}  // namespace
