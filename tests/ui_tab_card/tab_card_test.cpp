// The cards tab's build and refills: the collection by faction, the cell size for the screen's
// shape, card progress, the three teams, card taps, the detail's card change and the tutorial's
// drag step.
#include <set>
#include <string>

#include "TabCardFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "assets/MaterialMgr.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "core/GameEvents.h"
#include "ui/framework/UIAccess.h"
#include "ui/home/CardDrag.h"

namespace {

using namespace tabcard_test;
using ID = CharacterID;

class TabCardTest : public TabCardFixture {};

// A faction's enum value doubles as its group's child index under the content, so this works only
// once the collection is built and only while the groups stand in enum order.
engine::Node* GridOf(UITabCard* tab, FractionType f) {
    return tab->rectContainFraction->node()->GetChild(size_t(f))->FindTransformRecursive("groupCard");
}

TEST_F(TabCardTest, TheCollectionHoldsEveryCharacterOnceGroupedByFactionInOrder) {
    // One owned cave man is what makes the count in the last check read "1/3".
    Own(ID::CaveMan1, 1);
    UITabCard* tab = Open();
    engine::Node* content = tab->rectContainFraction->node();
    ASSERT_EQ(content->childCount(), 4u);
    size_t total = 0;
    // Higher than any header can sit, so the first group passes the comparison. World y grows
    // upward, so each later header must have a smaller y.
    float lastTop = 1e9f;
    for (const auto& f : EnumEntries<FractionType>()) {
        SCOPED_TRACE(std::string(f.name));
        engine::Node* group = content->GetChild(size_t(f.value));
        EXPECT_EQ(group->FindTransformRecursive("txt_fraction")->GetComponent<engine::Text>()->text(), f.name);
        EXPECT_EQ(tab->dictTextTotalCardFraction.at(f.value)->text(), chars().GetTotalCardUnlockedFraction(f.value));
        const auto members = chars().GetCharacterFraction(f.value);
        engine::Node* grid = GridOf(tab, f.value);
        ASSERT_EQ(grid->childCount(), members.size());
        // The card registered under a character's id must be the very node at that character's
        // place in the grid, which checks both the lookup and the order.
        for (size_t j = 0; j < members.size(); ++j) EXPECT_EQ(tab->dictCardsUI.at(members[j].Id).root(), grid->GetChild(j));
        total += members.size();
        // Stacked from the top, each group below the one before.
        const float top = Centre(group->FindTransformRecursive("header")).y;
        EXPECT_LT(top, lastTop);
        lastTop = top;
    }
    // The dictionary has one entry per id. A character listed in two factions would make the total
    // larger than the dictionary, and a card outside every faction would make it smaller.
    EXPECT_EQ(tab->dictCardsUI.size(), total);
    EXPECT_EQ(tab->dictTextTotalCardFraction.at(FractionType::CaveMan)->text(), "1/3");
}

TEST_F(TabCardTest, BuildingAgainCreatesNoSecondCardAndAdoptsWidgetsAlreadyThere) {
    UITabCard* tab = Open();
    std::set<engine::Node*> before;
    // Node addresses are compared, not ids, so a card destroyed and made again under the same id
    // would be noticed.
    for (auto& [id, card] : tab->dictCardsUI) before.insert(card.root());
    tab->BuildCollection();
    // The widgets are there but unknown to the screen, as in a template that ships them.
    tab->dictCardsUI.clear();
    // With the dictionary empty, the build can find the cards only by looking at the grid's
    // children. The child counts below catch an extra widget that never got into the dictionary.
    tab->BuildCollection();
    std::set<engine::Node*> after;
    for (auto& [id, card] : tab->dictCardsUI) after.insert(card.root());
    EXPECT_EQ(after, before);
    for (const auto& f : EnumEntries<FractionType>())
        EXPECT_EQ(GridOf(tab, f.value)->childCount(), chars().GetCharacterFraction(f.value).size()) << f.name;
}

// The expected cells follow the screen's aspect divided by 4:3, held between 1 and 1.3, times 103
// x 130. For 1200x800 that is 1.5 / 1.333 = 1.125, giving 115.875 x 146.25; 1920x1080 would give
// 1.333 and is cut to 1.3; the portrait screen would shrink the cell and stays at 1.
TEST_F(TabCardTest, CellsGrowWithWideScreensUpToThirteenTenths) {
    struct Case {
        int w, h;
        glm::vec2 cell;
    };
    for (const Case c : {Case{1920, 1080, {133.9f, 169.f}}, Case{1024, 768, {103.f, 130.f}}, Case{1080, 1920, {103.f, 130.f}},
                         Case{1200, 800, {115.875f, 146.25f}}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        StartGame(c.w, c.h);
        UITabCard* tab = Open();
        for (const auto& f : EnumEntries<FractionType>()) {
            const glm::vec2 cell = GridOf(tab, f.value)->GetComponent<engine::GridLayoutGroup>()->cellSize;
            EXPECT_NEAR(cell.x, c.cell.x, 0.01f);
            EXPECT_NEAR(cell.y, c.cell.y, 0.01f);
        }
    }
    // A screen of no size has no aspect to divide by and must still give the base cell.
    EXPECT_EQ(CardDrag::CollectionCellSize(0.f, 0.f), glm::vec2(103.f, 130.f));
}

TEST_F(TabCardTest, ACardShowsItsLevelAndProgressTowardTheNext) {
    // A rare card whose third level needs five spare cards.
    const ID id = ID::WildBoarWarrior;
    // The cases below have 5 written into their texts and fills, so the test stops here if the
    // character data no longer agrees.
    ASSERT_EQ(chars().GetDetailDataCharacter(id).Rarity, CharacterRarity::Rare);
    ASSERT_EQ(chars().GetBaseDataCharacter(id, 2).copiesUpgrade, 5);
    // Stored levels count from 0 and shown ones from 1, so the last stored level is top - 1, and
    // stored level 2 reads "Level 3".
    const int top = chars().GetMaxUpgradeCharacter(CharacterRarity::Rare);
    struct Case {
        const char* name;
        int level, spare;
        std::string levelText, progressText;
        bool progress, indicator;
        float fill;
    };
    const Case cases[] = {
        {"3 of 5", 2, 3, "Level 3", "3/5", true, false, 0.6f},
        {"5 of 5", 2, 5, "Level 3", "5/5", true, true, 1.f},
        {"top level", top - 1, 1, "MAX", "", false, false, 0.f},
    };
    UITabCard* tab = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int used = 0;
        // The card count includes the copies that earlier levels took. For level 2 these are the
        // costs of levels 0 and 1, and only what lies above that sum shows as progress, as in 3/5.
        for (int l = 0; l < c.level; ++l) used += chars().GetBaseDataCharacter(id, l).copiesUpgrade;
        Own(id, used + c.spare, c.level);
        // The checks follow with no frame stepped in between, so the refill has to happen inside
        // the event itself.
        ui::Events().onCardChange.Raise(id);
        const ModelCardUI& card = tab->dictCardsUI.at(id);
        EXPECT_FALSE(Shown(card.goLock));
        EXPECT_EQ(card.txtLevel->text(), c.levelText);
        EXPECT_EQ(Shown(card.goUpgrade), c.progress);
        // At the top level the progress row is hidden, so its text and fill are not looked at.
        if (c.progress) {
            EXPECT_EQ(card.txtProgress->text(), c.progressText);
            EXPECT_NEAR(card.imgProgress->fillAmount(), c.fill, 1e-5f);
            EXPECT_EQ(Shown(card.btUpgrade), c.indicator);
        }
    }
    // Owned now, it counts in its faction's total.
    EXPECT_EQ(tab->dictTextTotalCardFraction.at(FractionType::CaveMan)->text(), "1/3");
}

TEST_F(TabCardTest, AnUpgradeInTheDetailShowsAtOnceInTheCollectionAndTheTeam) {
    Own(ID::CaveMan1, 2, 0);
    // The empty first slot shows that team widgets are indexed by slot: the only card is at index
    // 1, not 0.
    SetTeam(0, {ID::None, ID::CaveMan1});
    UITabCard* tab = Open();
    EXPECT_EQ(tab->cardsTeam[1].txtLevel->text(), "Level 1");
    PrefsMgr::SetLevelCharacter(ID::CaveMan1, 1);
    ui::Events().onCardChange.Raise(ID::CaveMan1);
    EXPECT_EQ(tab->cardsTeam[1].txtLevel->text(), "Level 2");
    // Newly owned: the faction's count and the unlocked card follow too.
    Own(ID::CaveMan2, 1, 0);
    ui::Events().onCardChange.Raise(ID::CaveMan2);
    EXPECT_EQ(tab->dictTextTotalCardFraction.at(FractionType::CaveMan)->text(), "2/3");
    EXPECT_FALSE(Shown(tab->dictCardsUI.at(ID::CaveMan2).goLock));
}

TEST_F(TabCardTest, NextAndPrevCycleTheThreeTeamsAndStoreTheChoice) {
    Own(ID::CaveMan1, 1);
    Own(ID::BigFoot, 1);
    // The three teams fill different slots with different cards, so a widget or mark left over
    // from the previous team fails the checks.
    SetTeam(0, {ID::CaveMan1});
    SetTeam(1, {ID::BigFoot, ID::CaveMan1});
    SetTeam(2, {ID::None, ID::None, ID::BigFoot});
    UITabCard* tab = Open();
    EXPECT_EQ(tab->txtTeam->text(), "Team 1");
    struct Step {
        const char* button;
        int team;
    };
    // Three steps forward wrap from team 2 to team 0, and the first step back wraps from 0 to 2.
    for (const Step s : {Step{"bt_next", 1}, Step{"bt_next", 2}, Step{"bt_next", 0}, Step{"bt_prev", 2}, Step{"bt_prev", 1}}) {
        SCOPED_TRACE(std::string(s.button) + " to team " + std::to_string(s.team + 1));
        script->Tap(Centre(tab->node()->FindTransformRecursive(s.button)));
        game->Step(4);
        EXPECT_EQ(PrefsMgr::TeamUsing(), s.team);
        EXPECT_EQ(tab->txtTeam->text(), "Team " + std::to_string(s.team + 1));
        const auto team = PrefsMgr::GetCurrentTeam();
        for (int i = 0; i < 6; ++i) EXPECT_EQ(Shown(SlotWidget(tab, i)), team[i] != ID::None) << "slot " << i;
        // The in-use mark follows the team on show: on the third team BigFoot has it and CaveMan1
        // does not.
        for (ID id : {ID::CaveMan1, ID::BigFoot})
            EXPECT_EQ(Shown(tab->dictCardsUI.at(id).goUsing), std::find(team.begin(), team.end(), id) != team.end());
    }
}

TEST_F(TabCardTest, ATapOnAFreeOrTeamCardOpensTheDetailExceptInTheDragSteps) {
    Own(ID::CaveMan1, 1);
    Own(ID::Chomper, 1);
    SetTeam(0, {ID::CaveMan1});
    UITabCard* tab = Open();
    struct Case {
        const char* name;
        TutorialStep step;
        bool teamCard;
        int shows;
    };
    const Case cases[] = {
        {"free card", TutorialStep::None, false, 1},
        {"team card", TutorialStep::None, true, 1},
        {"drag step", TutorialStep::DragCardToEmptySlot, false, 0},
        {"swap step", TutorialStep::SwapCardInIeam, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StaticVariable::currentTutStep = c.step;
        // The counter is global and adds up, so each case starts it from zero.
        g_detailShows = 0;
        script->Tap(Centre(c.teamCard ? SlotWidget(tab, 0) : CardOf(tab, ID::Chomper)));
        game->Step(4);
        EXPECT_EQ(g_detailShows, c.shows);
        // The detail is put away before the next case taps the same tab.
        popups().HidePopUp(UIName::PopupDetailCharacter);
        EXPECT_FALSE(tab->isDragingCard);
        EXPECT_EQ(Team(0), Slots({ID::CaveMan1}));
    }
    // The step is static and outlives this test's tab, so it is put back.
    StaticVariable::currentTutStep = TutorialStep::None;
}

TEST_F(TabCardTest, TheTutorialDragStepGrantsTheSugarBeetALostBattleDidNotPay) {
    // Both runs must end with two cards: 0 is raised to 2, while 2 stays 2 instead of becoming 4.
    for (int owned : {0, 2}) {
        SCOPED_TRACE("SugarBeet owned " + std::to_string(owned));
        StartGame(1920, 1080);
        Own(ID::CaveMan2, 1);
        Own(ID::BoxingChicken, 1);
        Own(ID::BigFoot, 1);
        if (owned) Own(ID::SugarBeet, owned);
        // Slots 0 to 2 are filled, which leaves index 3 as the first empty one, the place the step
        // asks for.
        SetTeam(0, {ID::CaveMan2, ID::BoxingChicken, ID::BigFoot});
        UITabCard* tab = Open();
        StaticVariable::currentTutStep = TutorialStep::DragCardToEmptySlot;
        tab->ShowTutDragToEmptySlot();
        EXPECT_EQ(PrefsMgr::GetCardCharacter(ID::SugarBeet), 2);
        EXPECT_EQ(PrefsMgr::GetLevelCharacter(ID::SugarBeet), 0);
        EXPECT_FALSE(Shown(tab->dictCardsUI.at(ID::SugarBeet).goLock));
        // With scrolling off and the content held at 300, a drag moves the card and not the list.
        EXPECT_FALSE(tab->scrollViewAllCard->vertical);
        EXPECT_FLOAT_EQ(tab->rectContainFraction->anchoredPosition().y, 300.f);
        // The card to drag is drawn above the overlay, unclipped.
        const ModelCardUI& beet = tab->dictCardsUI.at(ID::SugarBeet);
        EXPECT_EQ(beet.imgFrame->material(), ui::Materials().GetMaterial(MaterialName::UIMasked));
        EXPECT_FALSE(beet.imgMask->node()->GetComponent<engine::Mask>()->enabled());
        game->Step(2);

        // Only SugarBeet, and only onto the fourth slot.
        Drag(Centre(CardOf(tab, ID::SugarBeet)), SlotPoint(tab, 4));
        // A drop on the wrong empty slot changes neither the team nor the step, so the same drag
        // can be tried again.
        EXPECT_EQ(Team(0)[4], ID::None);
        EXPECT_EQ(StaticVariable::currentTutStep, TutorialStep::DragCardToEmptySlot);
        Drag(Centre(CardOf(tab, ID::SugarBeet)), SlotPoint(tab, 3));
        EXPECT_EQ(Team(0), Slots({ID::CaveMan2, ID::BoxingChicken, ID::BigFoot, ID::SugarBeet}));
        EXPECT_EQ(StaticVariable::currentTutStep, TutorialStep::SwapCardInIeam);
        EXPECT_TRUE(tab->scrollViewAllCard->vertical);
        EXPECT_EQ(beet.imgFrame->material(), nullptr);
        EXPECT_TRUE(beet.imgMask->node()->GetComponent<engine::Mask>()->enabled());

        // The swap step: only the first slot onto the second; anywhere else it goes back.
        Drag(Centre(SlotWidget(tab, 0)), Centre(CardOf(tab, ID::CaveMan1)));
        EXPECT_EQ(Team(0), Slots({ID::CaveMan2, ID::BoxingChicken, ID::BigFoot, ID::SugarBeet}));
        // Dropping on a filled slot exchanges the two: CaveMan2 and BoxingChicken trade places,
        // and slots 2 and 3 keep their cards.
        Drag(Centre(SlotWidget(tab, 0)), SlotPoint(tab, 1));
        EXPECT_EQ(Team(0), Slots({ID::BoxingChicken, ID::CaveMan2, ID::BigFoot, ID::SugarBeet}));
        EXPECT_EQ(StaticVariable::currentTutStep, TutorialStep::ShowDetailCard);
        // Cleared so that the second pass does not begin in the middle of the tutorial.
        StaticVariable::currentTutStep = TutorialStep::None;
    }
}

}  // namespace
