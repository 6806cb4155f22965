/*
 * Checks the stored profile from both sides: values written through PrefsMgr are read back as raw
 * keys in the settings store, and raw values placed in the store are read through PrefsMgr.
 * PrefsMgr works on whichever store is the current default, so the fixture installs an empty one
 * before each test and withdraws it afterwards. The last test needs no store, since it covers only
 * the JSON form of a saved team.
 */
#include <gtest/gtest.h>

#include "core/GameEvents.h"
#include "engine/platform/SettingsStore.h"
#include "persistence/DataTeamSave.h"
#include "persistence/PrefsMgr.h"

using namespace TalvexFramework;

namespace {

class Profile : public ::testing::Test {
protected:
    engine::SettingsStore store;  // in memory: a fresh installation per test
    void SetUp() override { engine::SettingsStore::SetDefault(&store); }
    void TearDown() override {
        // The default store and the event target are static pointers, so they are cleared here,
        // before the fixture's own store is destroyed and the next test begins.
        engine::SettingsStore::SetDefault(nullptr);
        PrefsMgr::SetEvents(nullptr);
    }
};

}  // namespace

// Saved values are found by these exact strings, so an altered spelling would leave existing
// players' data unread. Odd spellings such as "Wath" and "campain" are part of the keys and have
// to stay. Arguments fill the pattern in order: {0, 2} gives "Team_0_slot_2", and a character goes
// in by its name.
TEST_F(Profile, KeyTableSpellsEveryKeyExactly) {
    struct Case {
        EnumKey id;
        std::vector<PrefArg> paras;
        const char* key;
    };
    const Case cases[] = {
        {EnumKey::Of(CurrencyType::Gold), {}, "gold"},
        {EnumKey::Of(CurrencyType::Gem), {}, "gem"},
        {EnumKey::Of(CurrencyType::Exp), {}, "exp"},
        {EnumKey::Of(PrefKeyDeclare::FirstPlay), {}, "firstplay"},
        {EnumKey::Of(PrefKeyDeclare::SessionPlay), {}, "sessionPlay"},
        {EnumKey::Of(PrefKeyDeclare::IOSConfig), {}, "IOSConfig"},
        {EnumKey::Of(PrefKeyDeclare::AndroidConfig), {}, "AndroidConfig"},
        {EnumKey::Of(PrefKeyDeclare::DailyReward), {}, "LastTimeClaimDailyReward"},
        {EnumKey::Of(PrefKeyDeclare::CountDayClaimDailyReward), {}, "CountDayClaimDailyReward"},
        {EnumKey::Of(PrefKeyDeclare::FreeGoldWatchReward), {}, "FreeGoldWathReward"},
        {EnumKey::Of(PrefKeyDeclare::FreeGemWatchReward), {}, "FreeGemWathReward"},
        {EnumKey::Of(PrefKeyDeclare::FreeChestWatchReward), {}, "FreeChestWathReward"},
        {EnumKey::Of(PrefKeyDeclare::ArenaScore), {}, "arenascore"},
        {EnumKey::Of(PrefKeyDeclare::LevelPlayer), {}, "levelPlayer"},
        {EnumKey::Of(PrefKeyDeclare::Team), {0, 2}, "Team_0_slot_2"},
        {EnumKey::Of(PrefKeyDeclare::CardCharacter), {CharacterID::BoxingChicken}, "Card_BoxingChicken"},
        {EnumKey::Of(PrefKeyDeclare::LevelCharacter), {CharacterID::BoxingChicken}, "Level_BoxingChicken"},
        {EnumKey::Of(PrefKeyDeclare::TeamUsing), {}, "teamusing"},
        {EnumKey::Of(PrefKeyDeclare::LevelCampain), {}, "levelcampain"},
        {EnumKey::Of(PrefKeyDeclare::TeamCacheLevelCampain), {12}, "teamCacheCampainLevel12"},
        {EnumKey::Of(PrefKeyDeclare::Sound), {}, "sound"},
        {EnumKey::Of(PrefKeyDeclare::Music), {}, "music"},
        {EnumKey::Of(PrefKeyDeclare::PlayTutorial), {}, "tutorial"},
        {EnumKey::Of(PrefKeyDeclare::BattleSpeed), {}, "battleSpeed"},
    };
    for (const Case& c : cases) EXPECT_EQ(PrefConfig::BuildKey(c.id, c.paras), c.key) << ToString(c.id);
    // Same integer, other enumeration: CurrencyType.Gold (0) is not PrefKeyDeclare.FirstPlay (0).
    EXPECT_NE(PrefConfig::Info(EnumKey::Of(CurrencyType::Gold)).format,
              PrefConfig::Info(EnumKey::Of(PrefKeyDeclare::FirstPlay)).format);
    // An enumeration that has no entries in the key table throws instead of falling back to some
    // default key.
    EXPECT_THROW(PrefConfig::Info(EnumKey::Of(CharacterRarity::Common)), std::out_of_range);
}

TEST_F(Profile, BoolIsAPresenceFlagWhateverValueIsWritten) {
    const EnumKey first = EnumKey::Of(PrefKeyDeclare::FirstPlay);
    EXPECT_FALSE(PrefsMgr::GetValue<bool>(first));
    // Writing false still stores 1, because reading a bool asks only whether the key exists. No
    // write through this path can clear the flag again.
    PrefsMgr::SetValue(first, false);
    EXPECT_TRUE(PrefsMgr::GetValue<bool>(first));
    EXPECT_EQ(store.GetInt("firstplay", -1), 1);

    // Both profile reads are the inverse of the flag: they answer true while the key is missing
    // and false once anything has been written.
    EXPECT_FALSE(PrefsMgr::IsFirstPlay());  // the profile reads the same flag
    EXPECT_TRUE(PrefsMgr::IsRunTutorial());
    PrefsMgr::SetIsRunTutorial(true);  // any write marks it done
    EXPECT_FALSE(PrefsMgr::IsRunTutorial());
}

TEST_F(Profile, AddValueStartsFromTheKeyTableDefault) {
    const EnumKey session = EnumKey::Of(PrefKeyDeclare::SessionPlay);
    // The count begins at the table's 0, so three additions of 1 store 3.
    for (int i = 0; i < 3; ++i) PrefsMgr::AddValue(session, 1);
    EXPECT_EQ(store.GetInt("sessionPlay"), 3);
    // Through the typed layer gold starts from the table's 5; the profile read of gold uses 0.
    PrefsMgr::AddValue(EnumKey::Of(CurrencyType::Gold), 10);
    // 5 from the table plus 10 gives 15. The key now exists, so the profile read returns the
    // stored number and its own default plays no part.
    EXPECT_EQ(PrefsMgr::Gold(), 15);
    engine::SettingsStore fresh;
    // Switching to an empty store brings the defaults back into view. They differ by route: for a
    // missing gem key the profile read gives 0 and the typed read gives the table's 3.
    engine::SettingsStore::SetDefault(&fresh);
    EXPECT_EQ(PrefsMgr::Gold(), 0);
    EXPECT_EQ(PrefsMgr::Gem(), 0);
    EXPECT_EQ(PrefsMgr::GetValue<int>(EnumKey::Of(CurrencyType::Gem)), 3);
    // Adding to a text key does nothing.
    PrefsMgr::AddValue(EnumKey::Of(PrefKeyDeclare::IOSConfig), std::string("x"));
    EXPECT_FALSE(fresh.HasKey("IOSConfig"));
}

TEST_F(Profile, EnumerationsAreStoredByNameAndDatesRoundTripTheMinimum) {
    const EnumKey team = EnumKey::Of(PrefKeyDeclare::Team);
    // The arguments after the value fill the key, here team 1 and slot 4.
    PrefsMgr::SetValue(team, CharacterID::BigFoot, 1, 4);
    EXPECT_EQ(store.GetString("Team_1_slot_4"), "BigFoot");
    EXPECT_EQ(PrefsMgr::GetValue<std::string>(team, 0, 0), "None");

    const EnumKey gold = EnumKey::Of(PrefKeyDeclare::FreeGoldWatchReward);
    // The minimum date stands for a reward never claimed. It is checked twice, first as the
    // default of a missing key and then after being written out as text and parsed back.
    EXPECT_EQ(PrefsMgr::GetValue<DateTime>(gold), DateTime::MinValue());
    PrefsMgr::SetValue(gold, DateTime::MinValue());
    EXPECT_EQ(PrefsMgr::GetValue<DateTime>(gold), DateTime::MinValue());
    const DateTime claim{2026, 12, 23, 10, 0, 0};
    PrefsMgr::SetValue(gold, claim);
    EXPECT_EQ(store.GetString("FreeGoldWathReward"), "2026-12-23 10:00:00");
    EXPECT_EQ(PrefsMgr::GetValue<DateTime>(gold), claim);
    // A hand-edited date reads as the default rather than stopping the game.
    store.SetString("FreeGoldWathReward", "yesterday");
    EXPECT_EQ(PrefsMgr::GetValue<DateTime>(gold), DateTime::MinValue());
    // The text has the right shape but names a day that does not exist, so parsing must check the
    // calendar as well as the format.
    EXPECT_FALSE(DateTime::Parse("2026-02-30 00:00:00"));
}

// The table fixes one type per key, and asking for another throws instead of converting. All three
// keys exist in the table, so the type alone is at fault: a team slot is text, while gold and
// sound are integers.
TEST_F(Profile, TypeOtherThanTheKeysIsAProgrammingError) {
    EXPECT_THROW(PrefsMgr::GetValue<int>(EnumKey::Of(PrefKeyDeclare::Team), 0, 0), std::logic_error);
    EXPECT_THROW(PrefsMgr::GetValue<bool>(EnumKey::Of(CurrencyType::Gold)), std::logic_error);
    EXPECT_THROW(PrefsMgr::SetValue(EnumKey::Of(PrefKeyDeclare::Sound), std::string("on")), std::logic_error);
}

TEST_F(Profile, FreshProfileReadsTheProfileDefaults) {
    EXPECT_EQ(PrefsMgr::Gold(), 0);
    EXPECT_EQ(PrefsMgr::Gem(), 0);
    EXPECT_TRUE(PrefsMgr::SoundOn());
    EXPECT_TRUE(PrefsMgr::MusicOn());
    // Level -1 means the character is not owned, which keeps it apart from an owned character at
    // level 0.
    for (const auto& e : EnumEntries<CharacterID>()) EXPECT_EQ(PrefsMgr::GetLevelCharacter(e.value), -1);
    for (int t = 0; t < 3; ++t)
        for (int s = 0; s < 6; ++s) EXPECT_EQ(PrefsMgr::GetCharacterOfTeam(t, s), CharacterID::None);
    PrefsMgr::SetSoundOn(false);
    EXPECT_FALSE(PrefsMgr::SoundOn());
    // Sound is a real 0 or 1, unlike the presence flags, so false can be stored. The fallback of
    // -1 separates a stored 0 from a missing key.
    EXPECT_EQ(store.GetInt("sound", -1), 0);
}

TEST_F(Profile, ReceivingCardsOwnsTheCharacterAtLevelZero) {
    // The first cards move the level from -1 to 0, which is what makes the character owned. The
    // second batch adds to the count, 3 + 2 = 5, and leaves the level where it is.
    PrefsMgr::AddCardCharacter(CharacterID::BigFoot, 3);
    EXPECT_EQ(store.GetInt("Card_BigFoot"), 3);
    EXPECT_EQ(store.GetInt("Level_BigFoot", -5), 0);
    PrefsMgr::AddCardCharacter(CharacterID::BigFoot, 2);
    EXPECT_EQ(PrefsMgr::GetCardCharacter(CharacterID::BigFoot), 5);
    EXPECT_EQ(PrefsMgr::GetLevelCharacter(CharacterID::BigFoot), 0);
    // An owned, upgraded character keeps its level when more cards arrive.
    PrefsMgr::AddLevelCharacter(CharacterID::BigFoot, 1);
    // Setting replaces the count, 5 becoming 9, where adding would sum. The level stays at 1
    // because only an unowned character is given level 0.
    PrefsMgr::SetCardCharacter(CharacterID::BigFoot, 9);
    EXPECT_EQ(PrefsMgr::GetLevelCharacter(CharacterID::BigFoot), 1);
    EXPECT_EQ(PrefsMgr::GetCardCharacter(CharacterID::BigFoot), 9);
    // Setting a count on an unowned character grants it too, just as adding cards does.
    PrefsMgr::SetCardCharacter(CharacterID::Wukong, 1);
    EXPECT_EQ(PrefsMgr::GetLevelCharacter(CharacterID::Wukong), 0);
}

TEST_F(Profile, TeamSlotsIgnoreLetterCaseAndReadUnknownNamesAsEmpty) {
    PrefsMgr::SetTeam(2, 5, CharacterID::Wukong);
    EXPECT_EQ(PrefsMgr::GetCharacterOfTeam(2, 5), CharacterID::Wukong);
    // Written straight to the store, since SetTeam would save the name in its proper spelling.
    store.SetString("Team_2_slot_4", "wukong");
    EXPECT_EQ(PrefsMgr::GetCharacterOfTeam(2, 4), CharacterID::Wukong);
    store.SetString("Team_2_slot_3", "Dragonzilla");  // edited by hand
    EXPECT_EQ(PrefsMgr::GetCharacterOfTeam(2, 3), CharacterID::None);

    PrefsMgr::SetTeam(1, 0, CharacterID::SunGod);
    PrefsMgr::SetTeam(1, 5, CharacterID::BigFoot);
    PrefsMgr::SetTeamUsing(1);
    // The current team is the one chosen by SetTeamUsing, and slots never written, such as slot 1,
    // come back as None.
    const auto team = PrefsMgr::GetCurrentTeam();
    EXPECT_EQ(team[0], CharacterID::SunGod);
    EXPECT_EQ(team[5], CharacterID::BigFoot);
    EXPECT_EQ(team[1], CharacterID::None);
    store.SetInt("teamusing", 9);  // no such team
    // Teams run from 0 to 2, so a stored 9 is read as team 0 and cannot lead to slots that do not
    // exist.
    EXPECT_EQ(PrefsMgr::TeamUsing(), 0);
}

// The gold, gem and experience handlers read the profile back while the event is being raised. An
// entry like "gold 1000 1000" therefore proves that the new value was already stored when
// listeners heard of it.
TEST_F(Profile, CounterWritesRaiseTheirEventAfterStoring) {
    GameEvents events;
    PrefsMgr::SetEvents(&events);
    std::vector<std::string> seen;
    events.onGoldChange.Add(this, [&](int v) { seen.push_back("gold " + std::to_string(v) + " " + std::to_string(PrefsMgr::Gold())); });
    events.onGemChange.Add(this, [&](int v) { seen.push_back("gem " + std::to_string(v) + " " + std::to_string(PrefsMgr::Gem())); });
    // Here the stored value comes first and the event's value second, the reverse of the gold and
    // gem entries.
    events.onExpChange.Add(this, [&](int v) { seen.push_back("exp " + std::to_string(PrefsMgr::ExpPlayer()) + " " + std::to_string(v)); });
    events.onArenaScoreChange.Add(this, [&](int v) { seen.push_back("arena " + std::to_string(v)); });
    events.onLevelPlayerChange.Add(this, [&](int v) { seen.push_back("level " + std::to_string(v)); });
    PrefsMgr::SetGold(1000);
    PrefsMgr::SetGold(1000);  // unchanged values still raise
    PrefsMgr::SetGem(7);
    PrefsMgr::SetExpPlayer(40);
    PrefsMgr::SetArenaScore(2);
    PrefsMgr::SetLevelPlayer(3);
    // The team and campaign writes raise none of the events listened to here, so the expected list
    // ends with the level entry.
    PrefsMgr::SetTeamUsing(2);
    PrefsMgr::SetLevelCampain(4);
    EXPECT_EQ(seen, (std::vector<std::string>{"gold 1000 1000", "gold 1000 1000", "gem 7 7", "exp 40 40",
                                              "arena 2", "level 3"}));
}

TEST(DataTeamSave, JsonHasSixSlotsNoSpacesAndRejectsWhatIsNoTeam) {
    DataTeamSave team;
    team.slots[0] = {CharacterID::BoxingChicken, 2};
    const std::string json = team.ToJson();
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // check. Characters are saved here by number, 13 for BoxingChicken, whereas the team slots in
    // the settings store use names; renumbering the enumeration would change what saved JSON
    // means.
    EXPECT_EQ(json.rfind("{\"slots\":[{\"charID\":13,\"level\":2},{\"charID\":0,\"level\":0},", 0), 0u);
    EXPECT_EQ(json.find(' '), std::string::npos);
    EXPECT_EQ(DataTeamSave::FromJson(json), team);
    // All six slots are present and well formed, so the level of -1 is the only reason to reject
    // this text.
    const std::string negativeLevel =
        "{\"slots\":[{\"charID\":1,\"level\":-1},{\"charID\":0,\"level\":0},{\"charID\":0,\"level\":0},"
        "{\"charID\":0,\"level\":0},{\"charID\":0,\"level\":0},{\"charID\":0,\"level\":0}]}";
    const char* bad[] = {"", "not json", "{\"slots\":[]}", "[1,2]",
                         "{\"slots\":[{\"charID\":99,\"level\":1},{},{},{},{},{}]}", negativeLevel.c_str()};
    // The inputs fail at different depths: text that is not JSON, an empty slot list, an array
    // where an object belongs, and slot contents that make no valid team. Each must give an empty
    // result and not a partly filled team.
    for (const char* b : bad) EXPECT_FALSE(DataTeamSave::FromJson(b)) << b;
}
