// The team screen before a battle: switching teams, hand-made and generated opponents, the card
// widgets (level, MAX, progress, upgrade indicator, locked cards), card taps, fighting with an
// empty or unplayable team, and the change of opponent through a rewarded video, also when its
// reward comes late.
#include <stdexcept>
#include <string>

#include "TeamFixture.h"
#include "assets/MaterialMgr.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "ui/framework/UIMgr.h"
#include "engine/ui/Image.h"

namespace {

using namespace team_test;

// Opens the team screen over a profile written by each test, presses its buttons or calls its
// methods, and compares the widgets with the profile, the data tables and the opponent handed to
// the battle. Cards and teams are written before the screen opens; a change made while it is up
// needs a reload to show. The level, the battle mode and the in-battle flag are static state
// shared with the screen, so tests that loop over cases close the screen, and where needed leave
// the battle, between them.
class TeamScreenTest : public TeamFixture {};

TEST_F(TeamScreenTest, NextAndPrevCycleTheThreeTeamsAndStoreTheChoiceAtOnce) {
    Own(CharacterID::CaveMan1, 1, 0);
    Own(CharacterID::BigFoot, 1, 0);
    // The three teams fill different slots: the first 0 and 1, the second only 0, the third only
    // 2. A widget left over from the previous team therefore shows up as a wrong slot.
    SetTeam(0, {CharacterID::CaveMan1, CharacterID::BigFoot});
    SetTeam(1, {CharacterID::BigFoot});
    SetTeam(2, {CharacterID::None, CharacterID::None, CharacterID::CaveMan1});
    UIEnterBattle* s = Open(12);
    EXPECT_EQ(s->txtTeam->text(), "Team 1");

    struct Step {
        const char* button;
        int team;
        int shownSlot;  // the one slot whose widget shows a card... or the first of them
    };
    // The steps wrap at both ends: next from team 2 gives 0, and prev from 0 gives 2.
    const Step steps[] = {{"bt_next", 1, 0}, {"bt_next", 2, 2}, {"bt_next", 0, 0}, {"bt_prev", 2, 2}, {"bt_prev", 1, 0}};
    for (const Step& st : steps) {
        SCOPED_TRACE(std::string(st.button) + " to team " + std::to_string(st.team));
        ButtonOf(s, st.button)->Press();
        EXPECT_EQ(PrefsMgr::TeamUsing(), st.team);  // read back from the store
        // Teams are stored from 0 and labelled from 1.
        EXPECT_EQ(s->txtTeam->text(), "Team " + std::to_string(st.team + 1));
        const auto team = PrefsMgr::GetCurrentTeam();
        for (int i = 0; i < 6; ++i) EXPECT_EQ(Shown(s->teamPlayer[i].root()), team[i] != CharacterID::None) << "slot " << i;
        EXPECT_TRUE(Shown(s->teamPlayer[st.shownSlot].root()));
    }
}

TEST_F(TeamScreenTest, HandMadeLevelsShowLevelOneAndNoChangeButtonGeneratedOnesDo) {
    // Levels are stored from 0 too, so 4 reads "Level 5" on the screen.
    PrefsMgr::SetLevelPlayer(4);
    // Cases 9 and 10 sit on either side of this limit: 9 is the last hand-made level, 10 the first
    // generated one. Should the limit change, the test stops here instead of failing in a puzzling
    // way below.
    ASSERT_EQ(StaticVariable::MaxLevelCampainFixed, 10);
    struct Case {
        int level;
        bool handMade;
    };
    for (const Case c : {Case{0, true}, Case{9, true}, Case{10, false}, Case{12, false}}) {
        SCOPED_TRACE("level index " + std::to_string(c.level));
        UIEnterBattle* s = Open(c.level);
        EXPECT_EQ(s->txtLevelPlayer->text(), "Level 5");
        if (c.handMade) {
            EXPECT_EQ(s->txtLevelOpponent->text(), "Level 1");
        } else {
            const std::string t = s->txtLevelOpponent->text();
            // A generated opponent is at the player's level or one above, so with a stored level
            // of 4 both texts are right.
            EXPECT_TRUE(t == "Level 5" || t == "Level 6") << t;
        }
        EXPECT_EQ(Shown(s->bt_exchangeopponent->node()), !c.handMade);
        // The opponent of the level is handed to the battle and shown slot by slot.
        const DataTeamSave expected = data().GetTeamLevelCampain(c.level);
        // The team is asked for again after the screen opened, so for levels 10 and 12 this also
        // needs a generated team to stay the same from one request to the next.
        EXPECT_EQ(root().gameplayMgr->teamOpponent, expected);
        for (int i = 0; i < 6; ++i) {
            const DataSlotSave& slot = expected.slots[i];
            EXPECT_EQ(Shown(s->teamOpponent[i].root()), slot.charID != CharacterID::None);
            if (slot.charID != CharacterID::None) {
                EXPECT_EQ(s->teamOpponent[i].txtLevel->text(), "Level " + std::to_string(slot.level + 1));
            }
        }
        s->Close();
        game->Step();
    }
}

TEST_F(TeamScreenTest, NamingTheLevelAfterTheShowStillGivesThatLevelsHeader) {
    StaticVariable::currentLevelCampain = 12;  // left over from an earlier visit
    // Shown without being told a level, the screen falls back on the leftover 12, which is past
    // the hand-made limit of 10, hence the change button.
    auto* s = popups().Show<UIEnterBattle>(UIName::UIEnterBattle, CanvasType::CanvasPopupHome);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(Shown(s->bt_exchangeopponent->node()));
    // The header was already drawn for level 12, so naming level 2 has to redraw it: the button
    // goes and the opponent reads "Level 1".
    s->SetParaBattle(BattleType::Campain, {2});
    EXPECT_EQ(StaticVariable::currentLevelCampain, 2);
    EXPECT_FALSE(Shown(s->bt_exchangeopponent->node()));
    EXPECT_EQ(s->txtLevelOpponent->text(), "Level 1");
    // Campaign mode needs the level as a parameter; an empty list is refused with an exception.
    EXPECT_THROW(s->SetParaBattle(BattleType::Campain, {}), std::invalid_argument);
}

TEST_F(TeamScreenTest, APlayerCardShowsItsLevelProgressAndUpgradeIndicator) {
    const CharacterID id = CharacterID::BoxingChicken;
    // The number of levels, so the highest valid level is top - 1. The "past the top" row stores
    // top itself, which must still read MAX.
    const int top = Levels(id);
    const int need0 = CardsNeeded(id, 0);
    // Keeps the "one short" row at one card or more.
    ASSERT_GT(need0, 1);
    struct Case {
        const char* name;
        int level, cards;
        std::string level_text;
        bool progress, indicator;
        std::string progress_text;
        // Cards held divided by cards needed: with a need of 10, the first row would read "9/10"
        // and fill 0.9.
        float fill;
    };
    const Case cases[] = {
        {"one short", 0, need0 - 1, "Level 1", true, false, std::to_string(need0 - 1) + "/" + std::to_string(need0), float(need0 - 1) / need0},
        {"exactly enough", 0, need0, "Level 1", true, true, std::to_string(need0) + "/" + std::to_string(need0), 1.f},
        {"top level", top - 1, 1, "MAX", false, false, "", 0.f},
        {"past the top", top, 1, "MAX", false, false, "", 0.f},
    };
    SetTeam(0, {id});
    UIEnterBattle* s = Open(12);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Own(id, c.cards, c.level);
        // The profile changes while the screen is up, and the widgets pick it up through this
        // call.
        s->ReloadUITeamPlayer();
        const ModelCardUI& card = s->teamPlayer[0];
        EXPECT_FALSE(Shown(card.goLock));
        EXPECT_TRUE(Shown(card.energyBadge()));
        EXPECT_EQ(card.txtEnergy->text(), std::to_string(chars().GetDetailDataCharacter(id).EnergyCost));
        EXPECT_EQ(card.txtLevel->text(), c.level_text);
        EXPECT_EQ(Shown(card.goUpgrade), c.progress);
        // At the top level the whole progress block is hidden, so the empty text and zero fill in
        // those rows are never compared.
        if (!c.progress) continue;
        EXPECT_EQ(Shown(card.btUpgrade), c.indicator);
        EXPECT_EQ(card.txtProgress->text(), c.progress_text);
        EXPECT_FLOAT_EQ(card.imgProgress->fillAmount(), c.fill);
    }
}

TEST_F(TeamScreenTest, AnUnownedCardIsGreyAndLockedAndATapOpensNothing) {
    Own(CharacterID::Wukong, 1, 0);
    SetTeam(0, {CharacterID::Wukong, CharacterID::SunGod});
    SetTeam(1, {CharacterID::SunGod});  // slot 0 showed an owned card on team 1 before
    UIEnterBattle* s = Open(12);
    // Refers to the widget of slot 0, not to a character. After NextTeam the same reference shows
    // SunGod, who is locked, despite its name.
    const ModelCardUI& owned = s->teamPlayer[0];
    const ModelCardUI& locked = s->teamPlayer[1];

    EXPECT_TRUE(Shown(locked.goLock));
    // Locked cards get the grey material; an owned card has none set, which is why it is compared
    // with null below.
    EXPECT_EQ(locked.imgCharacter->material(), root().materialMgr->GetMaterial(MaterialName::GrayScale));
    EXPECT_FALSE(Shown(locked.energyBadge()));
    EXPECT_FALSE(Shown(locked.txtLevel->node()));
    EXPECT_FALSE(Shown(locked.goUpgrade));
    EXPECT_TRUE(Shown(locked.imgRarity->node()));
    EXPECT_EQ(owned.imgCharacter->material(), nullptr);
    // Rarity colours on both: the frame and the inner backing.
    EXPECT_EQ(locked.imgFrame->color(), engine::Color(1.f, 60 / 255.f, 60 / 255.f, 1.f));

    // The locked card is tapped first, while the count is still 0; the owned card then raises it
    // to 1, which proves that the probe does count.
    locked.btCard->Press();
    EXPECT_EQ(g_detailShows, 0);
    owned.btCard->Press();
    EXPECT_EQ(g_detailShows, 1);

    // The same widget now shows the locked card of team 2: its tap does not open the old card.
    popups().HidePopUp(UIName::PopupDetailCharacter);
    s->NextTeam();
    EXPECT_TRUE(Shown(owned.goLock));
    owned.btCard->Press();
    EXPECT_EQ(g_detailShows, 1);
}

TEST_F(TeamScreenTest, OpponentCardsOpenTheDetailAtTheirLevel) {
    UIEnterBattle* s = Open(0);
    ASSERT_TRUE(Shown(s->teamOpponent[0].root()));
    // The profile owns no cards here, so the missing lock shows that opponent cards do not depend
    // on what the player owns.
    EXPECT_FALSE(Shown(s->teamOpponent[0].goLock));
    EXPECT_FALSE(Shown(s->teamOpponent[0].goUpgrade));
    s->teamOpponent[0].btCard->Press();
    EXPECT_EQ(g_detailShows, 1);
}

TEST_F(TeamScreenTest, FightNeedsAtLeastOneOwnedCardInTheTeam) {
    struct Case {
        const char* name;
        // Only a view of the braced list. The lists written in the array below live as long as the
        // array; a case built elsewhere and copied in would leave this dangling.
        std::initializer_list<CharacterID> team;
        bool fights;
    };
    // The case that fights comes last because it leaves the game in battle, and the loop does not
    // go back home.
    const Case cases[] = {
        {"every slot empty", {}, false},
        {"only unowned cards", {CharacterID::SunGod, CharacterID::ThunderDragon}, false},
        {"one owned card", {CharacterID::None, CharacterID::None, CharacterID::None, CharacterID::CaveMan2}, true},
    };
    Own(CharacterID::CaveMan2, 1, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetTeam(0, c.team);
        UIEnterBattle* s = Open(3);
        ButtonOf(s, "bt_fight")->Press();
        EXPECT_EQ(StaticVariable::isInBattle, c.fights);
        EXPECT_EQ(Shown(s->node()), !c.fights);
        const auto messages = Messages();
        // Exactly one message also proves that the one from the previous case has gone, which is
        // what the long step at the end of the loop is for.
        EXPECT_EQ(messages.size(), c.fights ? 0u : 1u);
        if (!c.fights && !messages.empty()) {
            EXPECT_EQ(messages.back(), "Team is emplty!");
        }
        // Starting a fight takes the screen down by itself, so it is closed only if still up.
        if (Shown(s->node())) s->Close();
        game->StepSeconds(3.5);  // the message goes
    }
}

TEST_F(TeamScreenTest, WithoutAVideoTheOpponentStaysAndTheMessageSaysSo) {
    UIEnterBattle* s = Open(12);
    // A failed exchange must leave both copies alone: the team handed to the battle and the one
    // kept in the profile for level 12.
    const DataTeamSave before = root().gameplayMgr->teamOpponent;
    const std::string kept = PrefsMgr::TeamCacheLevelCampain(12);
    ButtonOf(s, "bt_changeOpponent")->Press();
    EXPECT_EQ(Messages(), std::vector<std::string>{"Video not available!"});
    EXPECT_EQ(root().gameplayMgr->teamOpponent, before);
    EXPECT_EQ(PrefsMgr::TeamCacheLevelCampain(12), kept);

    // Outside the campaign the button does nothing at all.
    game->StepSeconds(3.5);
    // The mode changes only after the wait above has let the first message go, so an empty list
    // means that this press added none.
    StaticVariable::battleMode = BattleType::Arena;
    ButtonOf(s, "bt_changeOpponent")->Press();
    EXPECT_TRUE(Messages().empty());
}

// The reward of the video may come while the screen is up, after it was closed, after the battle
// began, or while it shows another level: the new opponent is kept in every case, and shown only
// in the first.
TEST_F(TeamScreenTest, ALateRewardKeepsTheNewTeamButTouchesOnlyTheScreenItWasFor) {
    enum class Then { StillShown, Closed, InBattle, OtherLevel };
    // Without an owned card in the team the fight button would not start the battle that the
    // InBattle case needs.
    Own(CharacterID::CaveMan2, 1, 0);
    SetTeam(0, {CharacterID::CaveMan2});
    for (Then then : {Then::StillShown, Then::Closed, Then::InBattle, Then::OtherLevel}) {
        SCOPED_TRACE(static_cast<int>(then));
        // The InBattle case leaves a battle running, and the next case has to start from home.
        if (StaticVariable::isInBattle) root().sceneMgr->LoadSceneHome();
        UIEnterBattle* s = Open(12);
        // Read anew in every round, since the reward of the round before replaced the kept team.
        const std::string kept = PrefsMgr::TeamCacheLevelCampain(12);
        // Returns the reward as a function instead of running it. Holding it back and calling it
        // later plays the part of a video that ends late; it belongs to level 12, shown at this
        // moment.
        const auto reward = s->RewardChangeOpponent();
        switch (then) {
            case Then::StillShown: break;
            case Then::Closed: s->Close(); break;
            case Then::InBattle: ButtonOf(s, "bt_fight")->Press(); break;
            case Then::OtherLevel:
                s->Close();
                game->Step();
                // From here on s is the screen showing level 20, the one the late reward must not
                // touch.
                s = Open(20);
                break;
        }
        game->Step();
        // Taken after the step, so it holds the result of closing, fighting or switching, and any
        // later difference comes from the reward alone.
        const DataTeamSave battleBefore = root().gameplayMgr->teamOpponent;
        const std::string portraitBefore = s->teamOpponent[0].imgCharacter->sprite()->name();

        reward();
        const std::string keptAfter = PrefsMgr::TeamCacheLevelCampain(12);
        EXPECT_NE(keptAfter, kept);  // the exchange was paid for: always kept
        const DataTeamSave fresh = data().GetTeamLevelCampain(12);
        if (then == Then::StillShown) {
            EXPECT_EQ(root().gameplayMgr->teamOpponent, fresh);
            for (int i = 0; i < 6; ++i) {
                if (fresh.slots[i].charID != CharacterID::None) {
                    EXPECT_EQ(s->teamOpponent[i].txtLevel->text(), "Level " + std::to_string(fresh.slots[i].level + 1));
                }
            }
        } else {
            // In the OtherLevel case this is the opponent of level 20; replacing it would send the
            // player into battle against the team of level 12.
            EXPECT_EQ(root().gameplayMgr->teamOpponent, battleBefore);
            EXPECT_EQ(s->teamOpponent[0].imgCharacter->sprite()->name(), portraitBefore);
        }
        if (Shown(s->node())) s->Close();
        game->Step();
    }
}

// Taps where the buttons are drawn reach them, on a wide screen and on a 4:3 one: nothing of the
// layout lies over them.
TEST_F(TeamScreenTest, TapsOnTheDrawnButtonsReachThemOnWideAndSquarerScreens) {
    for (const glm::ivec2 size : {glm::ivec2(1920, 1080), glm::ivec2(1024, 768)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        // Starting again gives an empty profile and sets the detail count back to 0, so the cards
        // and the team are written again and each size expects a count of 1.
        StartGame(size.x, size.y);
        Own(CharacterID::CaveMan2, 1, 0);
        SetTeam(0, {CharacterID::CaveMan2});
        UIEnterBattle* s = Open(12);
        game->Step(30);  // the panels have grown in
        // Bound to the world of this game, so it is created after the start and goes out of scope
        // before the next size replaces the game.
        engine::ScriptedInput input(game->world());
        auto tap = [&](const char* name) {
            // The position is worked out at each tap from the current layout, so it follows the
            // screen size.
            input.Tap(Centre(s->node()->FindTransformRecursive(name)));
            game->Step(4);
        };
        tap("bt_next");
        EXPECT_EQ(PrefsMgr::TeamUsing(), 1);
        // Going back matters for the later taps: team 1 was left empty, and a fight needs an owned
        // card.
        tap("bt_prev");
        EXPECT_EQ(PrefsMgr::TeamUsing(), 0);
        tap("bt_changeOpponent");
        EXPECT_EQ(Messages(), std::vector<std::string>{"Video not available!"});
        tap("card0");
        EXPECT_EQ(g_detailShows, 1);
        // The detail popup is put away first so that it cannot lie over the fight button.
        popups().HidePopUp(UIName::PopupDetailCharacter);
        tap("bt_fight");
        EXPECT_TRUE(StaticVariable::isInBattle);
    }
}

TEST_F(TeamScreenTest, ALevelOutsideTheCampaignOpensNothing) {
    // Called directly because Open expects a screen. Valid levels run from 0 to MaxLevelCampain()
    // - 1, so the count itself is the first one refused at the upper end.
    EXPECT_EQ(UIEnterBattle::ShowForCampainLevel(-1), nullptr);
    EXPECT_EQ(UIEnterBattle::ShowForCampainLevel(data().MaxLevelCampain()), nullptr);
    EXPECT_FALSE(popups().CheckPopupActive(UIName::UIEnterBattle));
}

TEST_F(TeamScreenTest, TheScreenRegistersItselfAndGivesTheFightButtonsBox) {
    UIEnterBattle* s = Open(1);
    EXPECT_EQ(root().uiMgr->uiEnterBattle, s);
    ASSERT_NE(s->GetRectBtFight(), nullptr);
    EXPECT_EQ(s->GetRectBtFight()->node()->name(), "bt_fight");
    // Six widgets on each side, matching the six slots of a stored team; the loops above index 0
    // to 5 without checking.
    EXPECT_EQ(s->teamPlayer.size(), 6u);
    EXPECT_EQ(s->teamOpponent.size(), 6u);
}

}  // namespace
