// The reward roll: which list a won level pays, what a list produces, and how the rewards land on
// a container of cards (growing it, keeping its reserved last child).
#include <algorithm>
#include <set>

#include "ResultFixture.h"
#include "pool/SimplePool.h"
#include "assets/AssetLoaders.h"
#include "ui/battle/PopupVictory.h"
#include "ui/battle/RewardRoll.h"
#include "ui/home/UltilsFuntion.h"

namespace result_test {
namespace {

using Morrowfen::RolledReward;

DataReward Line(std::string item, float chance, int minAmount, int maxAmount, int minDistinct = 1, int maxDistinct = 1) {
    return DataReward{chance, std::move(item), minAmount, maxAmount, minDistinct, maxDistinct};
}

TEST(VictoryRewardList, ByLevelWonAndProgress) {
    struct Case {
        int level, progress;
        BattleType mode;
        std::optional<std::string> list;
    };
    // Progress is read after the win raised it, so a first win of level L leaves it at L + 1.
    const Case cases[] = {
        {0, 1, BattleType::Campain, "replayLevelCampain"},
        {1, 2, BattleType::Campain, "replayLevelCampain"},
        {5, 6, BattleType::Campain, "winLevelGem"},
        {10, 11, BattleType::Campain, "wooden_chest_new1"},
        {20, 21, BattleType::Campain, "silver_chest_new1"},
        {30, 31, BattleType::Campain, "wooden_chest_new2"},
        {40, 41, BattleType::Campain, "silver_chest_new2"},
        {390, 391, BattleType::Campain, "wooden_chest_new20"},
        {400, 401, BattleType::Campain, "silver_chest_new20"},
        // A replay pays the replay list whatever the level.
        {20, 30, BattleType::Campain, "replayLevelCampain"},
        {5, 7, BattleType::Campain, "replayLevelCampain"},
        // A level ahead of the progress is no replay either.
        {10, 8, BattleType::Campain, "wooden_chest_new1"},
        {10, 11, BattleType::Arena, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Morrowfen::VictoryRewardListName(c.level, c.progress, c.mode), c.list)
            << "level " << c.level << " progress " << c.progress;
}

class RewardRoll : public ResultFixture {
protected:
    // A container of `n` fresh cards in the general popup layer.
    engine::Node* Container(int n) {
        engine::Node* box = engine::Node::Create("box", ui::Popups().trCanvasPopupGeneral);
        for (int i = 0; i < n; ++i) {
            engine::Node* card = SimplePool::Spawn(CardPrefab());
            card->SetParent(box, false);
        }
        return box;
    }
    static const engine::Node* CardPrefab() { return AssetLoaders::LoadPrefab(UltilsFuntion::kCardRewardTemplate); }
};

TEST_F(RewardRoll, AMissingListPaysNothingAndSaysSo) {
    LogLines log;
    auto name = Morrowfen::VictoryRewardListName(420, 421, BattleType::Campain);
    ASSERT_EQ(name, "silver_chest_new21");
    EXPECT_TRUE(Morrowfen::FindRewardList(*name).empty());
    EXPECT_TRUE(log.Contains("silver_chest_new21"));
    EXPECT_FALSE(Morrowfen::FindRewardList("loseLevel").empty());
}

TEST_F(RewardRoll, CurrencyLinesAlwaysPayOneCard) {
    const RewardList list = {Line("gold", 0.f, 7, 7), Line("gem", 0.f, 2, 2), Line("exp", 1.f, 4, 4, 3, 3)};
    const std::vector<RolledReward> expected = {{RewardKey::Of(CurrencyType::Gold), 7},
                                                {RewardKey::Of(CurrencyType::Gem), 2},
                                                {RewardKey::Of(CurrencyType::Exp), 4}};
    EXPECT_EQ(Morrowfen::RollRewardList(list), expected);
}

TEST_F(RewardRoll, CharacterLinesDrawDistinctUnlockedCharacters) {
    const std::set<CharacterID> unlockedAt0 = {CharacterID::CaveMan2, CharacterID::BigFoot, CharacterID::BoxingChicken};
    PrefsMgr::SetLevelCampain(0);
    for (int roll = 0; roll < 40; ++roll) {
        // More asked than qualify: every unlocked common once, never a locked one.
        const auto all = Morrowfen::RollRewardList({Line("common_game_item_list", 1.f, 2, 5, 6, 6)});
        std::set<CharacterID> drawn;
        for (const RolledReward& r : all) {
            ASSERT_TRUE(r.kind.Is<CharacterID>());
            drawn.insert(*r.kind.As<CharacterID>());
            EXPECT_GE(r.amount, 2);
            EXPECT_LE(r.amount, 5);
        }
        EXPECT_EQ(all.size(), 3u);
        EXPECT_EQ(drawn, unlockedAt0);
        // A line that is sure to be included gives at least its MinDistinct when enough qualify.
        EXPECT_EQ(Morrowfen::RollRewardList({Line("common_game_item_list", 1.f, 1, 1, 2, 2)}).size(), 2u);
        // No rare is unlocked at progress 0.
        EXPECT_TRUE(Morrowfen::RollRewardList({Line("rare_game_item_list", 1.f, 1, 1, 1, 2)}).empty());
    }
}

TEST_F(RewardRoll, TheTutorialPaysTwoSugarBeetsPerCharacterCard) {
    StaticVariable::currentTutStep = TutorialStep::EnterBattle;
    const auto rolled = Morrowfen::RollRewardList({Line("gold", 1.f, 30, 30), Line("common_game_item_list", 1.f, 4, 4, 2, 2)});
    const std::vector<RolledReward> expected = {{RewardKey::Of(CurrencyType::Gold), 30},
                                                {RewardKey::Of(CharacterID::SugarBeet), 2},
                                                {RewardKey::Of(CharacterID::SugarBeet), 2}};
    EXPECT_EQ(rolled, expected);
}

TEST_F(RewardRoll, LeavesTheSharedRarityListsInTheirOrder) {
    const auto before = DataCharacterMgr::dictRarityCharacter;
    for (int i = 0; i < 20; ++i) Morrowfen::RollRewardList(*ui::Data().dataChest.silver_chest_new20);
    for (CharacterRarity r : {CharacterRarity::Common, CharacterRarity::Rare, CharacterRarity::Epic, CharacterRarity::Legendary})
        EXPECT_EQ(DataCharacterMgr::dictRarityCharacter[r], before[r]) << EnumName(r);
}

TEST_F(RewardRoll, ALineOfNoKnownKindProducesNothing) {
    LogLines log;
    EXPECT_TRUE(Morrowfen::RollRewardList({Line("mythic_game_item_list", 1.f, 1, 1)}).empty());
    EXPECT_TRUE(log.Contains("mythic_game_item_list"));
}

TEST_F(RewardRoll, TheContainerGrowsToEveryCardProduced) {
    // Three currency lines and three character cards into a container of three.
    const RewardList list = {Line("gold", 1.f, 10, 10), Line("gem", 1.f, 3, 3), Line("exp", 1.f, 5, 5),
                             Line("common_game_item_list", 1.f, 1, 1, 3, 3)};
    engine::Node* box = Container(3);
    std::vector<engine::Node*> original;
    for (size_t i = 0; i < 3; ++i) original.push_back(box->GetChild(i));
    const int gold = PrefsMgr::Gold(), gem = PrefsMgr::Gem(), exp = PrefsMgr::ExpPlayer(), commons = CommonCards();

    Morrowfen::PopupVictory::SetRewardCards(list, box, CardPrefab(), true, false, false);

    ASSERT_EQ(box->childCount(), 6u);
    // New cards go first; the old ones follow in their order.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(box->GetChild(3 + i), original[i]);
    const std::vector<std::string> texts = {"+10", "+3", "+5", "x1", "x1", "x1"};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_TRUE(box->GetChild(i)->activeSelf()) << i;
        EXPECT_EQ(CardText(box->GetChild(i)), texts[i]) << i;
    }
    EXPECT_EQ(PrefsMgr::Gold(), gold + 10);
    EXPECT_EQ(PrefsMgr::Gem(), gem + 3);
    EXPECT_EQ(PrefsMgr::ExpPlayer(), exp + 5);
    EXPECT_EQ(CommonCards(), commons + 3);
}

TEST_F(RewardRoll, TheReservedLastChildIsNeitherFilledNorShownNorHidden) {
    engine::Node* box = Container(3);
    engine::Node* reserved = box->GetChild(2);
    UltilsFuntion::SetRewardCard(reserved, RewardKey::Of(CurrencyType::Gem), 99, false, false);
    for (bool reservedActive : {false, true}) {
        reserved->SetActive(reservedActive);
        // Three cards needed, two places before the reserved one: one card is made.
        Morrowfen::PopupVictory::SetRewardCards({Line("gold", 1.f, 1, 1), Line("gem", 1.f, 1, 1), Line("exp", 1.f, 1, 1)}, box,
                                                CardPrefab(), false, false, true);
        ASSERT_EQ(box->childCount(), 4u);
        EXPECT_EQ(box->GetChild(3), reserved);
        EXPECT_EQ(reserved->activeSelf(), reservedActive);
        EXPECT_EQ(CardText(reserved), "+99");
        // A shorter roll hides the cards it does not use, still not the reserved one.
        Morrowfen::PopupVictory::SetRewardCards({Line("gold", 1.f, 1, 1)}, box, CardPrefab(), false, false, true);
        EXPECT_TRUE(box->GetChild(0)->activeSelf());
        EXPECT_FALSE(box->GetChild(1)->activeSelf());
        EXPECT_FALSE(box->GetChild(2)->activeSelf());
        EXPECT_EQ(reserved->activeSelf(), reservedActive);
    }
}

TEST_F(RewardRoll, WithoutClaimingTheProfileStaysAsItWas) {
    engine::Node* box = Container(6);
    const int gold = PrefsMgr::Gold(), commons = CommonCards();
    Morrowfen::PopupVictory::SetRewardCards(*ui::Data().dataChest.wooden_chest_new1, box, CardPrefab(), false, true, false);
    EXPECT_EQ(PrefsMgr::Gold(), gold);
    EXPECT_EQ(CommonCards(), commons);
}

}  // namespace
}  // namespace result_test
