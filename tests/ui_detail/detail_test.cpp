// The character detail: the three level cases of the player's own card, the read-only view of an
// opponent's card, the upgrade with its spare cards and gold, the rounding and speed ratings, the
// skill icons and their panel, and the popup's anchors and callback.
#include <string>

#include "DetailFixture.h"
#include "assets/MaterialMgr.h"
#include "engine/input/ScriptedInput.h"
#include "ui/home/SkillCharacterUI.h"

namespace {

using namespace detail_test;

// Adds nothing to the fixture but the suite's name. Googletest builds a new fixture object for
// each test, so SetUp starts a new game each time. The tests store cards and level in PrefsMgr
// before calling Open, because the popup works out its view when the card is loaded.
class DetailTest : public DetailFixture {};

// No level is stored for the Brute here, so Open with its default level of -1 takes the unowned
// path. Progress 14 and 15 sit on either side of the unlock level, which itself already counts as
// reached.
TEST_F(DetailTest, AnUnownedCardShowsTheLockTextOnlyWhileTheCampaignIsBelowItsUnlockLevel) {
    struct Case {
        int campaign;
        bool lockText;
    };
    for (const Case c : {Case{3, true}, Case{14, true}, Case{15, false}, Case{40, false}}) {
        SCOPED_TRACE("campaign progress " + std::to_string(c.campaign));
        PrefsMgr::SetLevelCampain(c.campaign);
        PopupDetailCharacter* d = Open(kBrute);
        EXPECT_EQ(Shown(d->txtLock), c.lockText);
        if (c.lockText) {
            EXPECT_EQ(d->txtLock->text(), "COMPLETE CAMPAIN LEVEL 15 to UNLOCK");
        }
        EXPECT_FALSE(Shown(d->txtLevel));
        EXPECT_FALSE(Shown(d->goProgress));
        EXPECT_FALSE(Shown(d->btUpgrade));
        EXPECT_FALSE(Shown(d->txtHealthIncrease));
        EXPECT_FALSE(Shown(d->txtAttackIncrease));
        // Every skill is greyed and labelled with its 1-based unlock level; row 0's stats show.
        ASSERT_EQ(d->dataCharacter.skills.size(), 3u);
        // The numbers come from the skill list in the Brute's row (1, 4 and 7). Levels are stored
        // from 0, so the label "Level 4" belongs to stored level 3.
        const char* labels[] = {"Level 1", "Level 4", "Level 7"};
        for (size_t i = 0; i < 3; ++i) {
            const Morrowfen::SkillCharacterUI& icon = d->skillIcons[i];
            EXPECT_TRUE(Shown(icon.panelUnlock)) << i;
            EXPECT_EQ(icon.txtLevelUnlock->text(), labels[i]);
            EXPECT_EQ(icon.imgIcon->material(), root().materialMgr->GetMaterial(MaterialName::GrayScale)) << i;
        }
        // An unowned card is rated at row 0: 1.5 x 100 = 150.
        EXPECT_EQ(d->txtHealth->text(), "150");
        popups().HidePopUp(UIName::PopupDetailCharacter);
    }
}

TEST_F(DetailTest, BelowTheTopWithTooFewSpareCardsShowsTheProgressButNoUpgrade) {
    // Stored level 2 is shown as LEVEL 3. Own stores 2 + 4 + 4 = 10 cards; the first two upgrades
    // account for 6 of them, which leaves the 4 spare that the progress bar counts against row 2's
    // 6.
    Own(kBrute, 2, 4);
    PopupDetailCharacter* d = Open(kBrute);
    EXPECT_EQ(d->txtLevel->text(), "LEVEL 3/10");
    EXPECT_TRUE(Shown(d->goProgress));
    EXPECT_EQ(d->txtProgress->text(), "4/6");
    EXPECT_FLOAT_EQ(d->imgProgress->fillAmount(), 4.f / 6.f);
    EXPECT_FALSE(Shown(d->btUpgrade));
    EXPECT_FALSE(Shown(d->goUpgradeReady));
    EXPECT_FALSE(Shown(d->txtHealthIncrease));
    EXPECT_FALSE(Shown(d->txtAttackIncrease));
    EXPECT_FALSE(Shown(d->txtLock));
    // Row 2: 1.5 x 101 = 151.5 and 0.5 x 301 = 150.5, each rounded to the even neighbour.
    EXPECT_EQ(d->txtHealth->text(), "152");
    EXPECT_EQ(d->txtAttack->text(), "150");
    // Two stars at row 2; the first skill (from level index 0) unlocked, the others not.
    int stars = 0;
    // Each star node stays in place and its "active" child is what lights up, so the sum counts
    // lit stars and not the nodes themselves.
    for (size_t i = 0; i < d->trContainStar->childCount(); ++i) stars += Shown(d->trContainStar->GetChild(i)->Find("active"));
    EXPECT_EQ(stars, 2);
    EXPECT_FALSE(Shown(d->skillIcons[0].panelUnlock));
    // An unlocked icon has no material of its own; the grey look of a locked one comes from the
    // GrayScale material, which has to be taken off again when the skill unlocks.
    EXPECT_EQ(d->skillIcons[0].imgIcon->material(), nullptr);
    EXPECT_TRUE(Shown(d->skillIcons[1].panelUnlock));
}

TEST_F(DetailTest, WithEnoughSpareCardsTheUpgradeChargesTheShownPriceAndRaisesTheLevelOnce) {
    // Six spare cards are exactly what row 2 asks for, so this is the lower bound at which the
    // upgrade is offered.
    Own(kBrute, 2, 6);
    PrefsMgr::SetGold(1000);
    PopupDetailCharacter* d = Open(kBrute);
    ASSERT_TRUE(Shown(d->btUpgrade));
    EXPECT_TRUE(Shown(d->goUpgradeReady));
    EXPECT_EQ(d->txtPriceUpgrade->text(), "200");
    // Rows 3 - 2 differ by 10: health 1.5 x 10, attack 0.5 x 10.
    EXPECT_EQ(d->txtHealthIncrease->text(), "+15");
    EXPECT_EQ(d->txtAttackIncrease->text(), "+5");

    std::vector<CharacterID> changed;
    auto token = root().gameEvents->onCardChange.Subscribe([&](CharacterID id) { changed.push_back(id); });
    int callbacks = 0;
    d->callbackClickUpgrade = [&] { ++callbacks; };
    ASSERT_TRUE(Shown(d->skillIcons[1].panelUnlock));  // unlocks at level index 3
    int goldEvents = 0;
    auto goldToken = root().gameEvents->onGoldChange.Subscribe([&](int) { ++goldEvents; });
    // Two activations in one frame (a double tap, or the tutorial beside the button).
    d->btUpgrade->Press();
    // Gold would not stop this second call: 800 is left and row 3 costs 300. The first call has
    // used up the six spare cards and row 3 needs eight, so the level has to be checked afresh on
    // each call and not remembered from when the popup was drawn.
    d->UpgradeCard();
    EXPECT_EQ(PrefsMgr::GetLevelCharacter(kBrute), 3);
    // 1000 - 200 = 800. A second charge at row 3's price would leave 500.
    EXPECT_EQ(PrefsMgr::Gold(), 800);
    EXPECT_EQ(goldEvents, 1);
    EXPECT_EQ(changed, std::vector<CharacterID>{kBrute});
    EXPECT_EQ(callbacks, 1);
    // The next level, counted from no spare cards at all.
    EXPECT_EQ(d->txtLevel->text(), "LEVEL 4/10");
    EXPECT_EQ(d->txtProgress->text(), "0/8");
    EXPECT_FALSE(Shown(d->btUpgrade));
    EXPECT_EQ(d->txtHealth->text(), "166");  // 1.5 x 111 = 166.5, to the even neighbour
    // Twelve cards were received, and the three upgrades up to stored level 3 use 2 + 4 + 6 = 12.
    EXPECT_EQ(chars().GetTotalCardRemain(kBrute), 0);
    EXPECT_FALSE(Shown(d->skillIcons[1].panelUnlock));
    EXPECT_EQ(d->skillIcons[1].imgIcon->material(), nullptr);
    EXPECT_TRUE(Shown(d->skillIcons[2].panelUnlock));
    // The refused second call is silent; the gold message is kept for a card that could otherwise
    // be upgraded.
    EXPECT_TRUE(Messages().empty());
}

TEST_F(DetailTest, AnUpgradeWithoutEnoughGoldSaysSoAndChangesNothing) {
    Own(kBrute, 2, 6);
    // One short of row 2's price of 200, with enough spare cards, so gold is the sole reason for
    // the refusal.
    PrefsMgr::SetGold(199);
    PopupDetailCharacter* d = Open(kBrute);
    int changes = 0;
    auto token = root().gameEvents->onCardChange.Subscribe([&](CharacterID) { ++changes; });
    d->btUpgrade->Press();
    EXPECT_EQ(Messages(), std::vector<std::string>{"Not enough gold!"});
    EXPECT_EQ(PrefsMgr::Gold(), 199);
    EXPECT_EQ(PrefsMgr::GetLevelCharacter(kBrute), 2);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(d->txtLevel->text(), "LEVEL 3/10");
    EXPECT_TRUE(Shown(d->btUpgrade));
    // Exactly the price is enough.
    PrefsMgr::SetGold(200);
    // The gold was raised after the popup opened, so this press passes only if the balance is read
    // at the moment of the press. It also shows that a refusal leaves the button working.
    d->btUpgrade->Press();
    EXPECT_EQ(PrefsMgr::Gold(), 0);
    EXPECT_EQ(PrefsMgr::GetLevelCharacter(kBrute), 3);
}

TEST_F(DetailTest, TheUpgradeIsRefusedWheneverTheButtonWouldNotBeOffered) {
    struct Case {
        const char* what;
        // The level is the stored one, counted from 0, with -1 for a card not owned. shownLevel is
        // handed to Open, where 0 or more means somebody else's card.
        int level, spare, shownLevel;  // shownLevel -1: the player's own card
    };
    const Case cases[] = {
        {"not owned", -1, 50, -1},
        {"one spare card short", 2, 5, -1},
        {"at the top level", kLevels - 1, 50, -1},
        {"an opponent's card at a level the player could upgrade", 2, 6, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Far above any price in the table, so a refusal below can't be put down to gold, and no
        // gold message may appear.
        PrefsMgr::SetGold(100000);
        if (c.level < 0) {
            PrefsMgr::SetCardCharacter(kBrute, c.spare);
            PrefsMgr::SetLevelCharacter(kBrute, -1);
        } else {
            Own(kBrute, c.level, c.spare);
        }
        PopupDetailCharacter* d = Open(kBrute, c.shownLevel);
        // Called on the popup directly, since the button is hidden in these cases. The method has
        // to make the same checks itself, because callers other than the button can reach it.
        d->UpgradeCard();
        EXPECT_EQ(PrefsMgr::GetLevelCharacter(kBrute), c.level);
        EXPECT_EQ(PrefsMgr::Gold(), 100000);
        EXPECT_TRUE(Messages().empty());
        popups().HidePopUp(UIName::PopupDetailCharacter);
    }
}

TEST_F(DetailTest, UpgradingFromTheLevelBelowTheTopLeadsToTheTopView) {
    // Stored level 8 is the last one with a row above it. Its upgrade takes 18 cards and 800 gold,
    // both covered here.
    Own(kBrute, kLevels - 2, 18);
    PrefsMgr::SetGold(5000);
    PopupDetailCharacter* d = Open(kBrute);
    EXPECT_EQ(d->txtLevel->text(), "LEVEL 9/10");
    ASSERT_TRUE(Shown(d->btUpgrade));
    d->btUpgrade->Press();
    EXPECT_EQ(PrefsMgr::GetLevelCharacter(kBrute), kLevels - 1);
    EXPECT_EQ(d->txtLevel->text(), "LEVEL 10/10");
    // The lock label does double duty: the same text field that names the campaign level on an
    // unowned card carries the top-level notice.
    EXPECT_TRUE(Shown(d->txtLock));
    EXPECT_EQ(d->txtLock->text(), "MAX UPGRADE");
    EXPECT_FALSE(Shown(d->btUpgrade));
    EXPECT_FALSE(Shown(d->goProgress));
    EXPECT_FALSE(Shown(d->txtHealthIncrease));
}

TEST_F(DetailTest, AnOpponentsCardShowsItsOwnLevelReadOnlyCappedAtTheTop) {
    Own(kBrute, 5, 12);  // the player's own card, ready to upgrade, must not show through
    struct Case {
        int level;
        const char* levelText;
        const char* health;  // 1.5 x baseHealth of the row shown
        const char* attack;
    };
    // Generated opponents are not capped: a level past the table shows the top row.
    for (const Case c : {Case{0, "LEVEL 1/10", "150", "5"}, Case{9, "LEVEL 10/10", "256", "186"},
                         Case{25, "LEVEL 10/10", "256", "186"}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        PopupDetailCharacter* d = Open(kBrute, c.level);
        // Level 0 matters here: it is a real opponent's level, and only -1 stands for the player's
        // own card.
        EXPECT_TRUE(d->isReadOnly());
        EXPECT_TRUE(Shown(d->txtLevel));
        EXPECT_EQ(d->txtLevel->text(), c.levelText);
        EXPECT_EQ(d->txtHealth->text(), c.health);
        EXPECT_EQ(d->txtAttack->text(), c.attack);
        EXPECT_FALSE(Shown(d->goProgress));
        EXPECT_FALSE(Shown(d->btUpgrade));
        EXPECT_FALSE(Shown(d->goUpgradeReady));
        EXPECT_FALSE(Shown(d->txtHealthIncrease));
        EXPECT_FALSE(Shown(d->txtAttackIncrease));
        popups().HidePopUp(UIName::PopupDetailCharacter);
    }
    // The player's own card again: its own level and its upgrade.
    PopupDetailCharacter* d = Open(kBrute);
    EXPECT_FALSE(d->isReadOnly());
    EXPECT_EQ(d->txtLevel->text(), "LEVEL 6/10");
    EXPECT_TRUE(Shown(d->btUpgrade));
}

TEST_F(DetailTest, SpeedsAreRatedAtTheirBoundsAndShownByName) {
    using Morrowfen::PopupDetailCharacter;
    struct Case {
        float speed;
        RankSpeed attack, move;
    };
    // The two ratings run in opposite directions: a larger number means a slower attack but a
    // faster walk. Each bound belongs to the band above it, so 1.99 is still rated like 1.0 while
    // 2.0 is already Medium.
    const Case cases[] = {
        {0.5f, RankSpeed::VeryFast, RankSpeed::VerySlow}, {1.0f, RankSpeed::Fast, RankSpeed::Slow},
        {1.99f, RankSpeed::Fast, RankSpeed::Slow},        {2.0f, RankSpeed::Medium, RankSpeed::Medium},
        {3.0f, RankSpeed::Slow, RankSpeed::Fast},         {4.0f, RankSpeed::VerySlow, RankSpeed::VeryFast},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PopupDetailCharacter::RatingAttackSpeed(c.speed), c.attack) << c.speed;
        EXPECT_EQ(PopupDetailCharacter::RatingMoveSpeed(c.speed), c.move) << c.speed;
    }
    PopupDetailCharacter* d = Open(kBrute);
    EXPECT_EQ(d->txtSpeedAttack->text(), "Fast");
    EXPECT_EQ(d->txtMovementSpeed->text(), "VeryFast");
    EXPECT_EQ(d->txtRarity->text(), "COMMON");
    EXPECT_EQ(d->txtName->text(), "Cave Brute");
    EXPECT_EQ(d->txtClass->text(), "Fighter");
    EXPECT_EQ(d->txtFraction->text(), "CaveMan");
    EXPECT_EQ(d->txtCooldown->text(), "4");
}

TEST_F(DetailTest, HoldingASkillIconShowsItsPanelAndReleasingHidesIt) {
    // Stored level 0 unlocks the first skill alone, so the second icon, pressed below, is a locked
    // one.
    Own(kBrute, 0, 0);
    PopupDetailCharacter* d = Open(kBrute);
    game->Step(30);  // grown in
    EXPECT_FALSE(Shown(d->panelSkill));
    engine::ScriptedInput input(game->world());
    const glm::vec2 at = Centre(d->skillIcons[1].root);  // a locked one explains itself too
    input.Press(at);
    game->Step(2);
    ASSERT_TRUE(Shown(d->panelSkill));
    // The expected texts are looked up by the skill's id, the first half of the pair; the second
    // half is its unlock level.
    const SkillData skill = root().gameDataMgr->GetSkill(d->dataCharacter.skills[1].first);
    EXPECT_EQ(d->txtSkillName->text(), skill.skillName);
    EXPECT_EQ(d->txtSkillDescription->text(), skill.skillDescription);
    input.Release(at, 0, 0);
    game->Step(2);
    EXPECT_FALSE(Shown(d->panelSkill));
}

TEST_F(DetailTest, ACharacterWithFewerSkillsHidesTheIconsLeftOverFromTheLastOne) {
    PopupDetailCharacter* d = Open(CharacterID::SunGod);
    const size_t many = d->dataCharacter.skills.size();
    // Loaded into the popup while it is still open, so the icons made for the previous character
    // are there to be reused.
    d->LoadUICharacter(CharacterID::CaveMan2, -1);
    const size_t few = d->dataCharacter.skills.size();
    // Guards the test itself: these two characters come from the shipped table, and with equal
    // skill counts there would be no leftover icon to check.
    ASSERT_LT(few, many);
    // The icon list does not shrink; surplus icons are switched off and kept.
    EXPECT_EQ(d->skillIcons.size(), many);
    for (size_t i = 0; i < d->skillIcons.size(); ++i) EXPECT_EQ(Shown(d->skillIcons[i].root), i < few) << i;
}

TEST_F(DetailTest, ShowingAndHidingSwitchTheAnchorsAndHidingDropsTheCallback) {
    // Both anchors start in the opposite state to the one the popup should set, so the checks
    // after Open can't pass by default.
    home().trContainPlayerCharacter->SetActive(true);
    home().trContainCharacterUI->SetActive(false);
    Own(kBrute, 2, 6);
    PrefsMgr::SetGold(1000);
    PopupDetailCharacter* d = Open(kBrute);
    EXPECT_TRUE(Shown(home().trContainCharacterUI));
    EXPECT_FALSE(Shown(home().trContainPlayerCharacter));
    int callbacks = 0;
    d->callbackClickUpgrade = [&] { ++callbacks; };
    popups().HidePopUp(UIName::PopupDetailCharacter);
    EXPECT_FALSE(Shown(home().trContainCharacterUI));
    // Hiding does not bring the player's character back, even though its anchor was active before
    // the popup opened.
    EXPECT_FALSE(Shown(home().trContainPlayerCharacter));
    // Opened again from somewhere else (the collection), its upgrade calls nobody's callback.
    d = Open(kBrute);
    d->btUpgrade->Press();
    // The level has to rise here, or the zero callbacks below would prove nothing: a refused
    // upgrade would not have called one either.
    EXPECT_EQ(PrefsMgr::GetLevelCharacter(kBrute), 3);
    EXPECT_EQ(callbacks, 0);
}

TEST_F(DetailTest, TapsReachTheUpgradeAndCloseButtonsOnWideAndSquarerScreens) {
    for (const glm::ivec2 size : {glm::ivec2(1920, 1080), glm::ivec2(1024, 768)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        // This replaces the game, so popup, node and input objects from the previous round are
        // gone and have to be fetched anew. The level is set again as well, since the first round
        // raised it.
        StartGame(size.x, size.y);
        Own(kBrute, 2, 6);
        PrefsMgr::SetGold(1000);
        PopupDetailCharacter* d = Open(kBrute);
        game->Step(30);  // grown in
        engine::ScriptedInput input(game->world());
        // Unlike Press, a tap at a screen position has to find the button first, so this fails if
        // the layout at this size puts something over it.
        input.Tap(Centre(d->btUpgrade->node()));
        game->Step(4);
        EXPECT_EQ(PrefsMgr::GetLevelCharacter(kBrute), 3);
        input.Tap(Centre(d->node()->FindTransformRecursive("bt_close")));
        game->Step(4);
        EXPECT_FALSE(popups().CheckPopupActive(UIName::PopupDetailCharacter));
    }
}

}  // namespace
