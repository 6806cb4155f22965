// The team screen before a battle opens the detail for its cards: the player's own card (and an
// upgrade made there shows on the team screen at once) and an opponent's card at its level.
#include "DetailFixture.h"
#include "battle/GamePlayMgr.h"
#include "ui/battle/UIEnterBattle.h"

namespace {

using namespace detail_test;
using Morrowfen::UIEnterBattle;

// Follows the path from the team screen to the character detail and back. OpenTeam shows the
// screen for a campaign level and steps one frame, a test presses a card's button, and ShownDetail
// finds the detail that came up. The player's card must allow an upgrade and the opponent's must
// not.
class TeamDetailTest : public DetailFixture {
protected:
    UIEnterBattle* OpenTeam(int level) {
        UIEnterBattle* s = UIEnterBattle::ShowForCampainLevel(level);
        EXPECT_NE(s, nullptr) << popups().lastError();
        game->Step();
        return s;
    }
    PopupDetailCharacter* ShownDetail() {
        engine::Node* n = popups().ShownInstance(UIName::PopupDetailCharacter);
        return n ? n->GetComponent<PopupDetailCharacter>() : nullptr;
    }
};

TEST_F(TeamDetailTest, ThePlayersCardOpensItsDetailAndAnUpgradeThereShowsOnTheTeamCard) {
    Own(kBrute, 2, 6);
    PrefsMgr::SetGold(1000);
    // The brute stands in slot 1 of each team, so the test holds whichever team the screen opens
    // on.
    for (int t = 0; t < GameConfig::MaxTeam; ++t)
        for (int slot = 0; slot < 6; ++slot) PrefsMgr::SetTeam(t, slot, slot == 1 ? kBrute : CharacterID::None);
    UIEnterBattle* team = OpenTeam(12);
    ASSERT_EQ(team->teamPlayer[1].txtLevel->text(), "Level 3");
    ASSERT_TRUE(Shown(team->teamPlayer[1].btUpgrade));

    team->teamPlayer[1].btCard->Press();
    PopupDetailCharacter* d = ShownDetail();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->currentCharacterID, kBrute);
    EXPECT_FALSE(d->isReadOnly());
    d->btUpgrade->Press();
    EXPECT_EQ(team->teamPlayer[1].txtLevel->text(), "Level 4");
    EXPECT_FALSE(Shown(team->teamPlayer[1].btUpgrade));
    EXPECT_EQ(team->teamPlayer[1].txtProgress->text(), "0/8");
}

TEST_F(TeamDetailTest, AnOpponentsCardOpensAReadOnlyDetailAtTheSlotsLevel) {
    UIEnterBattle* team = OpenTeam(12);
    const DataTeamSave& opponent = root().gameplayMgr->teamOpponent;
    size_t slot = 0;
    while (slot < opponent.slots.size() && opponent.slots[slot].charID == CharacterID::None) ++slot;
    // With only empty slots the search ends at slots.size(), and this stops the test before that
    // index is used.
    ASSERT_LT(slot, opponent.slots.size());
    const DataSlotSave s = opponent.slots[slot];
    team->teamOpponent[slot].btCard->Press();
    PopupDetailCharacter* d = ShownDetail();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->currentCharacterID, s.charID);
    EXPECT_TRUE(d->isReadOnly());
    const int top = chars().GetMaxUpgradeCharacter(d->dataCharacter.Rarity);
    // Stored levels count from 0 and the text from 1, capped at the rarity's top: with a top of
    // 10, a stored 3 reads LEVEL 4/10 and a stored 12 reads LEVEL 10/10.
    EXPECT_EQ(d->txtLevel->text(), "LEVEL " + std::to_string(std::min(s.level, top - 1) + 1) + "/" + std::to_string(top));
    EXPECT_FALSE(Shown(d->btUpgrade));
    EXPECT_FALSE(Shown(d->goProgress));
}

}  // namespace
