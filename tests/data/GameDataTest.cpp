/*
 * Checks what GameDataMgr makes of its tables: finished skill texts, shop and chest lookups, one
 * exception carrying the faults found, and the opponent team of each campaign level. Hand-made
 * opponents come straight from a table. Generated ones are drawn once, stored as JSON through
 * PrefsMgr in the default SettingsStore and read back on later calls, so the tests compare the
 * returned team with the stored text. A test that swaps the default store or random source has to
 * put the fixture's own back before its locals die.
 */
#include "../persistence/TempDir.h"
#include "DataFixture.h"
#include "core/GameConfig.h"
#include "persistence/PrefsMgr.h"

using namespace TalvexFramework;
using testdata::DataTest;

TEST_F(DataTest, SkillDescriptionsAreFilledInAtLoad) {
    LoadMini();
    EXPECT_EQ(data.GetSkill(SkillType::Enchance1).skillDescription, "15% chance to charm for 3 s");
    EXPECT_EQ(data.GetSkill(SkillType::BonusDamageFighter).skillDescription, "Hits fighters {0} harder");
    // For this skill the two values trade places: {0} is para2 as a percentage, 0.035 shown as
    // 3.5, and {1} is para1.
    EXPECT_EQ(data.GetSkill(SkillType::HitStun2).skillDescription, "3.5% chance, 1 s");
    EXPECT_THROW(data.GetSkill(SkillType::GodShield), std::out_of_range);

    struct Case {
        const char* para;
        const char* shown;
    };
    // The sign is dropped, so -0.5 shows 50, and trailing zeros are left off.
    for (const Case& c : {Case{"0.25", "25"}, Case{"0.035", "3.5"}, Case{"0.15", "15"}, Case{"-0.5", "50"},
                          Case{"1", "100"}, Case{"0.333", "33.3"}, Case{"0", "0"}, Case{"2.5", "250"},
                          // tiny fractions keep their digits instead of rounding to nothing
                          Case{"0.0000001", "0.00001"}, Case{"1e-9", "0.0000001"}, Case{"0.123456", "12.3456"},
                          Case{"0.1234567", "12.34567"}})
        EXPECT_EQ(FormatPercent(c.para), c.shown) << c.para;
}

TEST_F(DataTest, ShopPacksAndChestLists) {
    LoadMini();
    EXPECT_EQ(data.GetDataPack("packGold1").rewardGold, 600);
    EXPECT_THROW(data.GetDataPack("packGold9"), std::out_of_range);
    const auto daily = data.GetDataChest("daily_chest");
    ASSERT_TRUE(daily);
    ASSERT_EQ(daily->size(), 1u);
    EXPECT_EQ((*daily)[0].MaxAmount, 9);
    // The document has a weekly chest, but the shop's lookup only opens its five chests.
    EXPECT_TRUE(data.dataChest.weekly_chest);
    EXPECT_FALSE(data.GetDataChest("weekly_chest"));
    EXPECT_FALSE(data.GetDataChest("common_chest"));  // a shop chest the document lacks
}

TEST_F(DataTest, CampaignCountsComeFromTheRowCounts) {
    auto tables = testdata::MiniTables();
    std::string campaign = "teamPower,difficultTeam\n";
    for (int i = 0; i < 60; ++i) campaign += "100,Easy\n";
    tables["dataCampain"] = campaign;
    data.LoadData(DataTextFromMap(tables));
    // One level per data row, the header not counted; the single hand-made level comes from the
    // small dataLevelFixed table.
    EXPECT_EQ(data.MaxLevelCampain(), 60);
    EXPECT_EQ(data.MaxLevelCampainFixed(), 1);
}

TEST_F(DataTest, FaultyTablesStopLoadingWithEveryProblem) {
    auto tables = testdata::MiniTables();
    tables.erase("dataShop");
    tables["skillData"] += "Enchance1,Again,x,0.1,1\n";
    try {
        data.LoadData(DataTextFromMap(tables));
        FAIL() << "loading should fail";
    } catch (const DataLoadError& e) {
        std::vector<std::string> got;
        for (const auto& p : e.problems()) got.push_back(p.ToString());
        EXPECT_EQ(got, (std::vector<std::string>{"skillData.csv:5:1: skill Enchance1 appears twice",
                                                 "dataShop.csv:0:0: the table is empty or missing (no header row)"}));
    }
}

TEST_F(DataTest, HandMadeLevelsComeFromTheFixedTableAndGeneratedOnesAreKept) {
    LoadShipped();
    // Levels count from 0 and the first ten are hand-made, so 9 is the last fixed one and 10 the
    // first generated. A fixed team is not stored.
    const DataTeamSave fixed9 = data.GetTeamLevelCampain(9);
    EXPECT_EQ(fixed9.slots[0].charID, data.dataFixedLevelCampain[9].charSlot1);
    EXPECT_EQ(fixed9.slots[5].level, data.dataFixedLevelCampain[9].levelSlot6);
    EXPECT_TRUE(PrefsMgr::TeamCacheLevelCampain(9).empty());

    const DataTeamSave first = data.GetTeamLevelCampain(10);
    EXPECT_EQ(PrefsMgr::TeamCacheLevelCampain(10), first.ToJson());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(data.GetTeamLevelCampain(10), first);

    // Exchanging generates and keeps a new one; a hand-made level still shows its own team.
    DataTeamSave changed;
    // A new draw can equal the old team, so up to 20 are tried.
    for (int i = 0; i < 20 && (changed = data.ExChangeTeamLevel(10)) == first; ++i) {}
    EXPECT_NE(changed, first);
    EXPECT_EQ(data.GetTeamLevelCampain(10), changed);
    data.ExChangeTeamLevel(3);
    EXPECT_EQ(data.GetTeamLevelCampain(3), data.GetTeamLevelCampain(3));
    EXPECT_EQ(data.GetTeamLevelCampain(3).slots[0].charID, data.dataFixedLevelCampain[3].charSlot1);
}

TEST_F(DataTest, KeptOpponentSurvivesARestartOfTheStore) {
    // Declared first so that it outlives both stores opened on its file.
    TempDir dir;
    const auto file = dir.path / "profile.db";
    DataTeamSave before;
    {
        engine::SettingsStore disk(file);
        engine::SettingsStore::SetDefault(&disk);
        LoadShipped();
        before = data.GetTeamLevelCampain(123);
        disk.Commit();
        // The default must leave disk before the block ends and destroys it; the commit has
        // already been made by then.
        engine::SettingsStore::SetDefault(&store);
    }
    engine::SettingsStore disk(file);
    engine::SettingsStore::SetDefault(&disk);
    // A second manager shares no loaded state with data, so the team has to come from the file.
    GameDataMgr restarted;
    restarted.LoadData();
    engine::Random other(999);  // a different random source cannot change a kept team
    engine::Random::SetDefault(&other);
    EXPECT_EQ(restarted.GetTeamLevelCampain(123), before);
    engine::Random::SetDefault(&rng);
    engine::SettingsStore::SetDefault(&store);
}

TEST_F(DataTest, KeptOpponentThatDoesNotReadIsGeneratedAgainAndLevelsAreClamped) {
    LoadShipped();
    PrefsMgr::SaveTeamLevelCampain("{not a team", 12);
    const DataTeamSave team = data.GetTeamLevelCampain(12);
    EXPECT_NE(team.slots[0].charID, CharacterID::None);
    EXPECT_EQ(PrefsMgr::TeamCacheLevelCampain(12), team.ToJson());

    DataTeamSave edited;
    edited.slots[0] = {CharacterID::BigFoot, 500};
    PrefsMgr::SaveTeamLevelCampain(edited.ToJson(), 13);
    // Stored levels count from 0, so 500 is cut to the maximum minus one.
    EXPECT_EQ(data.GetTeamLevelCampain(13).slots[0].level,
              chars().GetMaxUpgradeCharacter(CharacterRarity::Common) - 1);
}

TEST_F(DataTest, ShortGeneratedTeamLeavesTheLastSlotsEmptyAndStoresSix) {
    LoadShipped();
    int veryHard = -1;
    // The search starts after the hand-made levels, since those show their own team whatever was
    // generated.
    for (int i = GameConfig::LevelFixedData; i < data.MaxLevelCampain() && veryHard < 0; ++i)
        if (data.dataLevelCampains[i].difficultTeam == DifficultTeamGenerate::VeryHard) veryHard = i;
    ASSERT_GE(veryHard, 0);
    DataTeamSave team;
    // Team size varies between draws, so it draws again until slot 5, the sixth, stays empty; the
    // ASSERT below fails if 200 tries do not give one.
    for (int i = 0; i < 200; ++i) {
        team = data.ExChangeTeamLevel(veryHard);
        if (team.slots[5].charID == CharacterID::None) break;
    }
    ASSERT_EQ(team.slots[5], (DataSlotSave{CharacterID::None, 0}));
    const auto stored = DataTeamSave::FromJson(PrefsMgr::TeamCacheLevelCampain(veryHard));
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, team);
}
