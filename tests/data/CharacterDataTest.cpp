#include <set>

#include "DataFixture.h"
#include "persistence/PrefsMgr.h"

using namespace TalvexFramework;
using testdata::DataTest;

TEST_F(DataTest, LoadsCharactersInFileOrderByRarityAndFaction) {
    LoadMini();
    EXPECT_EQ(DataCharacterMgr::dictRarityCharacter[CharacterRarity::Epic],
              (std::vector<CharacterID>{CharacterID::Wukong, CharacterID::SunGod}));
    EXPECT_TRUE(DataCharacterMgr::dictRarityCharacter[CharacterRarity::Unique].empty());
    EXPECT_EQ(DataCharacterMgr::dictCharactersFraction[FractionType::Special],
              (std::vector<CharacterID>{CharacterID::BigFoot, CharacterID::Wukong, CharacterID::SunGod}));
    const auto bigfoot = chars().GetDetailDataCharacter(CharacterID::BigFoot);
    EXPECT_EQ(bigfoot.skills, (std::vector<std::pair<SkillType, int>>{{SkillType::AttackInRange, 0}, {SkillType::ImmunityStun, 2}}));
    EXPECT_EQ(chars().GetMaxUpgradeCharacter(CharacterRarity::Common), 5);
    EXPECT_EQ(chars().GetBaseDataCharacter(CharacterID::BigFoot, 3).baseHealth, 80);
    EXPECT_EQ(chars().GetHealthUser(2), 1200);
    EXPECT_THROW(chars().GetDetailDataCharacter(CharacterID::CaveMan1), std::out_of_range);
}

TEST_F(DataTest, ValuesAtALevelAndTheirRounding) {
    LoadMini();
    // BigFoot: Damage 2.5 x baseDamage 5 = 12.5, shown as 12; PixieDragon 2.7 x 10 = 27.
    EXPECT_FLOAT_EQ(chars().GetDamage(CharacterID::BigFoot, 0), 12.5f);
    EXPECT_EQ(RoundHalfEven(chars().GetDamage(CharacterID::BigFoot, 0)), 12);
    EXPECT_EQ(RoundHalfEven(13.5f), 14);
    EXPECT_EQ(RoundHalfEven(151.5f), 152);
    EXPECT_EQ(RoundHalfEven(150.5f), 150);
    EXPECT_FLOAT_EQ(chars().GetHealth(CharacterID::BigFoot, 4), 900.f);
    // A level past the table (a hand-edited profile) reads the top row instead of failing.
    EXPECT_EQ(chars().GetBaseDataCharacter(CharacterID::BigFoot, 40).baseHealth, 90);
    EXPECT_EQ(chars().GetBaseDataCharacter(CharacterID::BigFoot, -1).baseHealth, 50);
}

TEST_F(DataTest, FreeCardsAndTheUpgradeRule) {
    LoadMini();
    const CharacterID id = CharacterID::BigFoot;
    EXPECT_EQ(chars().GetTotalCardRemain(id), 0);
    EXPECT_FALSE(chars().CanUpgrade(id));  // not owned

    // Level 2 after rows 0 and 1 (2 and 4 copies), 10 cards received: 4 free; row 2 asks 4.
    PrefsMgr::SetCardCharacter(id, 10);
    PrefsMgr::SetLevelCharacter(id, 2);
    EXPECT_EQ(chars().GetTotalCardRemain(id), 4);
    EXPECT_TRUE(chars().CanUpgrade(id));
    PrefsMgr::AddLevelCharacter(id, 1);  // the upgrade writes only the level
    EXPECT_EQ(chars().GetTotalCardRemain(id), 0);
    EXPECT_FALSE(chars().CanUpgrade(id));

    // At the top level no upgrade is offered whatever the cards.
    PrefsMgr::SetLevelCharacter(id, 4);
    PrefsMgr::SetCardCharacter(id, 1000);
    EXPECT_FALSE(chars().CanUpgrade(id));

    // Levels -1 and 0 subtract nothing.
    PrefsMgr::SetCardCharacter(CharacterID::PixieDragon, 3);
    PrefsMgr::SetLevelCharacter(CharacterID::PixieDragon, 0);
    EXPECT_EQ(chars().GetTotalCardRemain(CharacterID::PixieDragon), 3);
}

TEST_F(DataTest, FactionSummaryCountsCharactersWithCards) {
    LoadMini();
    EXPECT_EQ(chars().GetTotalCardUnlockedFraction(FractionType::Special), "0/3");
    PrefsMgr::SetLevelCharacter(CharacterID::Wukong, 0);  // owned but no card: not counted
    PrefsMgr::AddCardCharacter(CharacterID::SunGod, 1);
    EXPECT_EQ(chars().GetTotalCardUnlockedFraction(FractionType::Special), "1/3");
    EXPECT_EQ(chars().GetTotalCardUnlockedFraction(FractionType::Forest), "0/0");
    PrefsMgr::SetLevelCampain(14);
    EXPECT_TRUE(chars().IsLocked(CharacterID::Wukong));
    PrefsMgr::SetLevelCampain(15);
    EXPECT_FALSE(chars().IsLocked(CharacterID::Wukong));
}

TEST_F(DataTest, PlayerLevelFromExperienceThresholds) {
    LoadMini();  // xpNeeded 100, 200, 300
    struct Case {
        int exp, level, progress, needed;
    };
    for (const Case& c : {Case{0, 1, 0, 100}, Case{99, 1, 99, 100}, Case{100, 2, 0, 200}, Case{299, 2, 199, 200},
                          Case{300, 3, 0, 300}, Case{599, 3, 299, 300}}) {
        const auto info = chars().GetPlayerLevel(c.exp);
        ASSERT_TRUE(info) << c.exp;
        EXPECT_EQ(info->level, c.level) << c.exp;
        EXPECT_EQ(info->progress, c.progress) << c.exp;
        EXPECT_EQ(info->needed, c.needed) << c.exp;
    }
    EXPECT_FALSE(chars().GetPlayerLevel(600));
}

TEST_F(DataTest, RandomCharacterOfARarity) {
    LoadMini();
    std::set<CharacterID> seen;
    for (int i = 0; i < 200; ++i) seen.insert(DataCharacterMgr::GetRandomCharacterRarity(CharacterRarity::Epic));
    EXPECT_EQ(seen, (std::set<CharacterID>{CharacterID::Wukong, CharacterID::SunGod}));
    EXPECT_EQ(DataCharacterMgr::GetRandomCharacterRarity(CharacterRarity::Unique), CharacterID::None);
}

namespace {

CharacterRarity RarityOf(DataCharacterMgr& m, CharacterID id) { return m.GetDetailDataCharacter(id).Rarity; }

}  // namespace

TEST_F(DataTest, GenerateTeamOddsOnTheShippedRoster) {
    LoadShipped();
    int six = 0;
    const int teams = 4000;
    for (int i = 0; i < teams; ++i) {
        const auto team = chars().GenerateTeam(240.f, DifficultTeamGenerate::VeryHard);
        if (team.size() == 6) ++six;
        std::set<CharacterID> ids;
        for (const auto& [id, level] : team) {
            EXPECT_TRUE(ids.insert(id).second) << "duplicate " << EnumName(id);
            EXPECT_GE(level, 1);
            EXPECT_NE(RarityOf(chars(), id), CharacterRarity::Unique);
        }
    }
    // Each VeryHard round adds nothing with chance 10 %: six characters in 0.9^6 = 53 % of teams.
    EXPECT_NEAR(double(six) / teams, 0.531, 0.025);

    for (int i = 0; i < 500; ++i) EXPECT_EQ(chars().GenerateTeam(240.f, DifficultTeamGenerate::Medium).size(), 6u);
}

TEST_F(DataTest, GenerateTeamLevelsFollowThePowerShare) {
    LoadShipped();
    // Medium, power 240: share 40. Common round(4) with a +-10 % wobble that rounds to 0 -> 4;
    // Rare 2; Epic 1; Legendary round(0.4) = 0, raised to 1.
    for (int i = 0; i < 300; ++i)
        for (const auto& [id, level] : chars().GenerateTeam(240.f, DifficultTeamGenerate::Medium)) {
            switch (RarityOf(chars(), id)) {
                case CharacterRarity::Common: EXPECT_EQ(level, 4); break;
                case CharacterRarity::Rare: EXPECT_EQ(level, 2); break;
                default: EXPECT_EQ(level, 1); break;
            }
        }
    EXPECT_EQ(DataCharacterMgr::GetLevelNearest(40.f, CharacterRarity::Rare), 2);
    EXPECT_EQ(DataCharacterMgr::GetLevelNearest(25.f, CharacterRarity::Common), 2);  // 2.5 -> 2
    EXPECT_EQ(DataCharacterMgr::GetLevelNearest(35.f, CharacterRarity::Common), 4);  // 3.5 -> 4
    for (const auto& [id, level] : chars().GenerateTeam(0.f, DifficultTeamGenerate::Hard)) EXPECT_EQ(level, 1);
    // A power past a rarity's table stays on its top level instead of naming a level no table has.
    for (int i = 0; i < 50; ++i) {
        for (const auto& [id, level] : chars().GenerateTeam(100000.f, DifficultTeamGenerate::Hard)) {
            EXPECT_EQ(level, chars().GetMaxUpgradeCharacter(RarityOf(chars(), id)) - 1);
        }
    }
}

TEST_F(DataTest, GenerateTeamFallsBackToTheFirstRarityLeft) {
    LoadMini();  // Common: BigFoot; Rare: PixieDragon; Epic: Wukong, SunGod
    for (int i = 0; i < 200; ++i) {
        const auto team = chars().GenerateTeam(60.f, DifficultTeamGenerate::VeryEasy);
        // VeryEasy draws only Common and Rare; Epic comes in only once both are used up, and the
        // rounds after every pool is empty add nothing.
        bool commonAndRareTaken = false;
        int common = 0, rare = 0;
        for (const auto& [id, level] : team) {
            const CharacterRarity r = RarityOf(chars(), id);
            if (r == CharacterRarity::Epic) {
                EXPECT_TRUE(commonAndRareTaken);
            }
            common += r == CharacterRarity::Common;
            rare += r == CharacterRarity::Rare;
            commonAndRareTaken = common == 1 && rare == 1;
        }
        EXPECT_LE(team.size(), 4u);
    }
}
