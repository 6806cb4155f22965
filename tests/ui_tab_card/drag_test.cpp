// Dragging on the cards tab, with scripted touches through the real screen: collection cards into
// the team, team cards between slots and out of the team, what can't be picked up, scrolling
// versus dragging, and drags whose release is never seen or that an app pause interrupts.
#include <string>

#include "TabCardFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/ScrollRect.h"

namespace {

using namespace tabcard_test;
using ID = CharacterID;

// Plays finger movements into the cards tab frame by frame and checks that the stored team, the
// widgets in the team row and the collection card's place and state agree afterwards. The usual
// order is to store a team, open the tab, measure positions, queue the touches and step the game
// until they have been played; without the steps no touch arrives. The later tests break a drag
// off, by a second finger, a missing touch or an app pause, and expect the stored team to be as
// before.
class TabCardDragTest : public TabCardFixture {
protected:
    void SetUp() override {
        TabCardFixture::SetUp();
        // One card at level 0 is enough to own a character; HypnosisMushroom is left out, and a
        // later test relies on its having no cards.
        for (ID id : {ID::CaveMan1, ID::CaveMan2, ID::BoxingChicken, ID::Chomper, ID::SugarBeet}) Own(id, 1);
    }
    // The collection card is at home again: in its faction's grid, the list scrollable.
    void ExpectBackInCollection(UITabCard* tab, ID id) {
        // The grid, the list and the flag are checked together, because a drag that is cut short
        // has to undo all three.
        engine::Node* card = CardOf(tab, id);
        EXPECT_EQ(card->parent()->name(), "groupCard") << EnumName(id);
        EXPECT_TRUE(tab->scrollViewAllCard->enabled());
        EXPECT_FALSE(tab->isDragingCard);
    }
};

TEST_F(TabCardDragTest, ACollectionCardDraggedStraightOntoAnEmptySlotJoinsTheTeam) {
    SetTeam(0, {ID::CaveMan1});
    UITabCard* tab = Open();
    Drag(Centre(CardOf(tab, ID::Chomper)), SlotPoint(tab, 4));
    EXPECT_EQ(Team(0), Slots({ID::CaveMan1, ID::None, ID::None, ID::None, ID::Chomper}));
    EXPECT_TRUE(Shown(SlotWidget(tab, 4)));
    EXPECT_FALSE(Shown(Placeholder(tab, 4)));
    // The stored level is 0; the label counts from one.
    EXPECT_EQ(tab->cardsTeam[4].txtLevel->text(), "Level 1");
    // In the collection it now shows the in-team marker and its button is inert.
    const ModelCardUI& card = tab->dictCardsUI.at(ID::Chomper);
    EXPECT_TRUE(Shown(card.goUsing));
    EXPECT_FALSE(card.btCard->interactable());
    ExpectBackInCollection(tab, ID::Chomper);
}

TEST_F(TabCardDragTest, ACollectionCardOnAFilledSlotReplacesItAndTheReplacedCardIsFreeAgain) {
    SetTeam(0, {ID::CaveMan1, ID::CaveMan2});
    UITabCard* tab = Open();
    ASSERT_TRUE(Shown(tab->dictCardsUI.at(ID::CaveMan2).goUsing));
    Drag(Centre(CardOf(tab, ID::BoxingChicken)), SlotPoint(tab, 1));
    EXPECT_EQ(Team(0), Slots({ID::CaveMan1, ID::BoxingChicken}));
    const ModelCardUI& replaced = tab->dictCardsUI.at(ID::CaveMan2);
    EXPECT_FALSE(Shown(replaced.goUsing));
    EXPECT_TRUE(replaced.btCard->interactable());
    EXPECT_TRUE(Shown(tab->dictCardsUI.at(ID::BoxingChicken).goUsing));
    // ... so it can be dragged straight back in.
    Drag(Centre(CardOf(tab, ID::CaveMan2)), SlotPoint(tab, 2));
    EXPECT_EQ(Team(0), Slots({ID::CaveMan1, ID::BoxingChicken, ID::CaveMan2}));
}

TEST_F(TabCardDragTest, ATeamCardSwapsMovesLeavesOrStaysByWhereItIsLetGo) {
    struct Case {
        const char* name;
        int from;
        int to;  // -1: let go over the collection, away from the team
        std::array<ID, 6> expected;
    };
    const Case cases[] = {
        {"onto a filled slot: the two swap", 0, 1, Slots({ID::CaveMan2, ID::CaveMan1, ID::None, ID::Chomper})},
        // The carried card has left its row: the slot still has to be the one under the finger.
        {"onto a filled slot further along", 0, 3, Slots({ID::Chomper, ID::CaveMan2, ID::None, ID::CaveMan1})},
        {"onto an empty slot: it moves", 1, 2, Slots({ID::CaveMan1, ID::None, ID::CaveMan2, ID::Chomper})},
        {"off the team: it leaves it", 3, -1, Slots({ID::CaveMan1, ID::CaveMan2})},
        {"back onto its own slot: nothing changes", 1, 1, Slots({ID::CaveMan1, ID::CaveMan2, ID::None, ID::Chomper})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same stored team and a newly opened tab, so a drop in one case
        // can't affect the next.
        SetTeam(0, {ID::CaveMan1, ID::CaveMan2, ID::None, ID::Chomper});
        UITabCard* tab = Open();
        const glm::vec2 from = Centre(SlotWidget(tab, c.from));
        // A collection card for -1, the start point itself for the own slot, otherwise the centre
        // of whatever the target slot shows.
        const glm::vec2 to = c.to < 0 ? Centre(CardOf(tab, ID::SugarBeet)) : c.to == c.from ? from : SlotPoint(tab, c.to);
        // Out and back for the own slot, so the card really travels.
        if (c.to == c.from) {
            script->Press(from);
            // Eight steps of 12 px reach 96 px to the right in frames 1 to 8; the next eight come
            // back to 0 in frames 9 to 16, and the release follows in frame 17.
            for (int i = 1; i <= 8; ++i) script->Move(from + glm::vec2(12.f * float(i), 0.f), 0, i);
            for (int i = 1; i <= 8; ++i) script->Move(from + glm::vec2(96.f - 12.f * float(i), 0.f), 0, 8 + i);
            script->Release(from, 0, 17);
            game->Step(20);
        } else {
            Drag(from, to);
        }
        EXPECT_EQ(Team(0), c.expected);
        EXPECT_EQ(g_detailShows, 0) << "a drag is no tap";
        const auto team = PrefsMgr::GetCurrentTeam();
        // Card and placeholder exclude each other in a slot. The parent and sibling index show
        // that the carried widget went back into the row at its own place.
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(Shown(SlotWidget(tab, i)), team[i] != ID::None) << "slot " << i;
            EXPECT_EQ(Shown(Placeholder(tab, i)), team[i] == ID::None) << "slot " << i;
            EXPECT_EQ(SlotWidget(tab, i)->parent(), tab->trContainTeam);
            EXPECT_EQ(SlotWidget(tab, i)->GetSiblingIndex(), i);
        }
        EXPECT_FALSE(tab->isDragingCard);
        tab->Close();
        game->Step();
    }
}

TEST_F(TabCardDragTest, CardsNotOwnedOrAlreadyInTheTeamCannotBePickedUp) {
    SetTeam(0, {ID::CaveMan1});
    UITabCard* tab = Open();
    ASSERT_EQ(PrefsMgr::GetCardCharacter(ID::HypnosisMushroom), 0);
    for (ID id : {ID::HypnosisMushroom, ID::CaveMan1}) {
        SCOPED_TRACE(std::string(EnumName(id)));
        const glm::vec2 at = Centre(CardOf(tab, id));
        Drag(at, SlotPoint(tab, 3));
        EXPECT_EQ(Team(0), Slots({ID::CaveMan1}));
        EXPECT_EQ(CardOf(tab, id)->parent()->name(), "groupCard");
        EXPECT_FALSE(tab->isDragingCard);
    }
    // The two are refused for different reasons: one shows its lock, the other's button is inert
    // while it is in the team.
    EXPECT_TRUE(Shown(tab->dictCardsUI.at(ID::HypnosisMushroom).goLock));
    EXPECT_FALSE(tab->dictCardsUI.at(ID::CaveMan1).btCard->interactable());
}

TEST_F(TabCardDragTest, AVerticalSwipeScrollsTheListAndNeverDrags) {
    UITabCard* tab = Open();
    engine::RectTransform* content = tab->rectContainFraction;
    const float before = content->anchoredPosition().y;
    const glm::vec2 from = Centre(CardOf(tab, ID::CaveMan2));
    // Up the screen, a little sideways: |dx| / |dy| = 0.2.
    script->Drag(from, from + glm::vec2(-60.f, 300.f), 10);
    // Checked in every frame, since a card picked up and put back in between would pass a check at
    // the end.
    for (int frame = 0; frame < 24; ++frame) {
        game->Step();
        ASSERT_EQ(CardOf(tab, ID::CaveMan2)->parent()->name(), "groupCard") << "frame " << frame;
    }
    EXPECT_FALSE(tab->isDragingCard);
    EXPECT_GT(content->anchoredPosition().y, before + 100.f) << "the list follows the finger up";
    EXPECT_EQ(Team(0), Slots({}));
}

TEST_F(TabCardDragTest, ASidewaysMoveDragsOnlyWithinTheHoldWindow) {
    UITabCard* tab = Open();
    const glm::vec2 from = Centre(CardOf(tab, ID::CaveMan2));
    const glm::vec2 to = SlotPoint(tab, 0);
    struct Case {
        const char* name;
        // At 60 frames a second, 15 frames are 0.25 s and 30 are 0.5 s; the window for starting a
        // drag closes somewhere between them.
        int holdFrames;  // the finger rests this long before moving
        bool drags;
    };
    for (const Case c : {Case{"at once", 0, true}, Case{"after 0.25 s", 15, true}, Case{"after 0.5 s", 30, false}}) {
        SCOPED_TRACE(c.name);
        // The tab stays open over the cases, so after the stored team is emptied it has to be
        // reloaded by hand.
        SetTeam(0, {});
        tab->ReloadCardTeam();
        script->Press(from);
        // The first move comes at frame holdFrames + 1: for 30 the moves fill frames 31 to 42, the
        // release is at 43, and 46 steps play it all.
        for (int i = 1; i <= 12; ++i) script->Move(from + (to - from) * (float(i) / 12.f), 0, c.holdFrames + i);
        script->Release(to, 0, c.holdFrames + 13);
        game->Step(c.holdFrames + 16);
        EXPECT_EQ(Team(0)[0] == ID::CaveMan2, c.drags);
        ExpectBackInCollection(tab, ID::CaveMan2);
    }
}

TEST_F(TabCardDragTest, ADragWhoseReleaseIsNeverSeenIsCancelledAndChangesNothing) {
    struct Case {
        const char* name;
        bool teamCard;
        bool pastThePress;  // the card already follows the finger
    };
    const Case cases[] = {
        {"collection card, pressed", false, false},
        {"collection card, dragging", false, true},
        {"team card, pressed", true, false},
        {"team card, dragging", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetTeam(0, {ID::CaveMan1, ID::CaveMan2});
        UITabCard* tab = Open();
        const glm::vec2 from = c.teamCard ? Centre(SlotWidget(tab, 1)) : Centre(CardOf(tab, ID::Chomper));
        // A drop would change the team in either case: the team card would move to empty slot 3,
        // the collection card would replace CaveMan1 in slot 0.
        const glm::vec2 to = c.teamCard ? SlotPoint(tab, 3) : SlotPoint(tab, 0);
        script->Press(from);
        // The moves stop at 0.2 * 4 = 80 % of the way, so the card is following the finger but has
        // not reached the target point.
        if (c.pastThePress)
            for (int i = 1; i <= 4; ++i) script->Move(from + (to - from) * (0.2f * float(i)), 0, i);
        // A second finger lands: two touches, the first one's release may never be told apart.
        script->Press(to + glm::vec2(0.f, 40.f), 1, 6);
        // Eight steps take in frame 6, when the second finger lands; the drag has to be over
        // before either finger is lifted.
        game->Step(8);
        EXPECT_FALSE(tab->isDragingCard);
        script->Release(to, 0, 0);
        script->Release(to, 1, 0);
        game->Step(4);
        EXPECT_EQ(Team(0), Slots({ID::CaveMan1, ID::CaveMan2}));
        EXPECT_TRUE(Shown(SlotWidget(tab, 1)));
        EXPECT_EQ(SlotWidget(tab, 1)->parent(), tab->trContainTeam);
        EXPECT_FALSE(Shown(Placeholder(tab, 1)));
        ExpectBackInCollection(tab, ID::Chomper);
        // Nothing is left stuck: the next drag works.
        Drag(Centre(CardOf(tab, ID::Chomper)), SlotPoint(tab, 5));
        EXPECT_EQ(Team(0)[5], ID::Chomper);
        tab->Close();
        game->Step();
    }
}

TEST_F(TabCardDragTest, APressWithNoTouchAtAllIsCancelled) {
    UITabCard* tab = Open();
    engine::PointerEventData e;
    // The handler is called directly with a default event and no scripted finger down, so there is
    // no touch for the drag to follow.
    tab->OnPointerDownCard(e, ID::Chomper);
    EXPECT_FALSE(tab->isDragingCard);
    SetTeam(0, {ID::CaveMan1});
    tab->ReloadCardTeam();
    tab->OnPointerDownCardTeam(e, 0);
    EXPECT_FALSE(tab->isDragingCard);
    EXPECT_EQ(Team(0), Slots({ID::CaveMan1}));
}

TEST_F(TabCardDragTest, AnAppPauseDuringADragStoresNothing) {
    for (bool teamCard : {false, true}) {
        SCOPED_TRACE(teamCard ? "team card" : "collection card");
        SetTeam(0, {ID::CaveMan1, ID::CaveMan2});
        UITabCard* tab = Open();
        const glm::vec2 from = teamCard ? Centre(SlotWidget(tab, 0)) : Centre(CardOf(tab, ID::Chomper));
        const glm::vec2 to = SlotPoint(tab, 4);
        script->Press(from);
        for (int i = 1; i <= 6; ++i) script->Move(from + (to - from) * (float(i) / 6.f), 0, i);
        game->Step(8);
        // Without a drag under way the pause would prove nothing.
        ASSERT_TRUE(tab->isDragingCard);
        // Paused and resumed with no frame in between, so the drag has to be cancelled by these
        // calls themselves and not by a later update.
        game->world().SetApplicationPaused(true);
        game->world().SetApplicationPaused(false);
        EXPECT_FALSE(tab->isDragingCard);
        // The finger that was down is released after the pause: it drops nothing either.
        script->Release(to);
        game->Step(4);
        EXPECT_EQ(Team(0), Slots({ID::CaveMan1, ID::CaveMan2}));
        EXPECT_EQ(SlotWidget(tab, 0)->parent(), tab->trContainTeam);
        ExpectBackInCollection(tab, ID::Chomper);
        tab->Close();
        game->Step();
    }
}

TEST_F(TabCardDragTest, ASlotLightsUpWhileACardIsHeldOverItAndSettlesAfter) {
    SetTeam(0, {ID::CaveMan1});
    UITabCard* tab = Open();
    const glm::vec2 from = Centre(CardOf(tab, ID::Chomper));
    const glm::vec2 to = SlotPoint(tab, 0);
    script->Press(from);
    for (int i = 1; i <= 10; ++i) script->Move(from + (to - from) * (float(i) / 10.f), 0, i);
    // Ten frames carry the card there and fifteen more hold it, long enough for the slot to grow
    // to 1.2 times its size.
    game->Step(10 + 15);  // 0.25 s over the slot
    EXPECT_NEAR(SlotWidget(tab, 0)->localScale().x, 1.2f, 1e-3f);
    script->Release(to);
    // Twenty frames after the lift are enough for the scale to return to 1, now with Chomper in
    // the slot.
    game->Step(20);
    EXPECT_NEAR(SlotWidget(tab, 0)->localScale().x, 1.f, 1e-3f);
    EXPECT_EQ(Team(0), Slots({ID::Chomper}));
}

}  // namespace
