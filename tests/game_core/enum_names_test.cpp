// Member names and values of the game's enumerations: what data tables and stored profiles rely on.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/Enums.h"

namespace {

// Every member of every enumeration: its name parses back to it, its value finds it, and names and
// values are unique within the enumeration.
template <class E>
void ExpectRoundTrip() {
    // Puts the enumeration's type name into every failure below. One test runs this template for
    // many enumerations, so the line of a failed check would not say which one broke.
    SCOPED_TRACE(std::string(EnumTypeName<E>()));
    std::set<std::string_view> names;
    std::set<int32_t> values;
    for (const auto& e : EnumEntries<E>()) {
        // The three lookups are member to name, name to member and number to member. The last two
        // give an optional, and an empty optional compares unequal to a value, so a failed lookup
        // fails its check without being dereferenced.
        EXPECT_EQ(EnumName(e.value), e.name);
        EXPECT_EQ(TryParseEnum<E>(e.name), e.value);
        EXPECT_EQ(TryEnumFromValue<E>(EnumValue(e.value)), e.value);
        // insert() reports false in second when the entry is already in the set, which exposes a
        // name or number used by two members.
        EXPECT_TRUE(names.insert(e.name).second) << "repeated name " << e.name;
        EXPECT_TRUE(values.insert(EnumValue(e.value)).second) << "repeated value of " << e.name;
    }
}

// The list macro applies ROUND_TRIP_ to each enumeration it names, so coverage follows that list:
// an enumeration left out of it is not checked here. The helper supplies its own semicolon, which
// is why the expansion needs none.
TEST(EnumNames, EveryMemberRoundTripsByNameAndValue) {
#define ROUND_TRIP_(E) ExpectRoundTrip<E>();
    MORROWFEN_ALL_ENUMS(ROUND_TRIP_)
#undef ROUND_TRIP_
}

// Values written into the settings store and used as indices; a change here breaks saved profiles.
TEST(EnumNames, ValuesThatSavedDataReliesOn) {
    // EnumKey carries the enumeration's type beside the number. That lets members of different
    // enumerations share one array, and lets the name be looked up again from the key alone.
    struct Case {
        EnumKey key;
        std::string_view name;
        int32_t value;
    };
    const Case cases[] = {
        {EnumKey::Of(CharacterID::None), "None", 0},
        {EnumKey::Of(CharacterID::BoxingChicken), "BoxingChicken", 13},
        {EnumKey::Of(CharacterID::SunGod), "SunGod", 16},
        {EnumKey::Of(CharacterRarity::Unique), "Unique", 4},
        {EnumKey::Of(CurrencyType::Exp), "Exp", 2},
        {EnumKey::Of(PrefKeyDeclare::FirstPlay), "FirstPlay", 0},
        {EnumKey::Of(PrefKeyDeclare::SessionPlay), "SessionPlay", 2},  // 1 is unused
        {EnumKey::Of(PrefKeyDeclare::PlayTutorial), "PlayTutorial", 20},
        {EnumKey::Of(SkillType::AttackInRange), "AttackInRange", 0},
        {EnumKey::Of(SkillType::Poison1), "Poison1", 32},
        {EnumKey::Of(SkillType::GodShield), "GodShield", 61},
        {EnumKey::Of(ConditionEffectType::Bleed), "Bleed", 10},
        {EnumKey::Of(TutorialStep::SwapCardInIeam), "SwapCardInIeam", 5},
        {EnumKey::Of(TutorialStep::BattleLevel1), "BattleLevel1", 13},
        {EnumKey::Of(DifficultTeamGenerate::VeryHard), "VeryHard", 4},
        {EnumKey::Of(UIName::UITutorial), "UITutorial", 14},
        {EnumKey::Of(SpriteName::PackGem1), "PackGem1", 5},
        {EnumKey::Of(HttpRequestCallback::Error), "Error", 1},
    };
    // Number and name are checked apart: renumbering a member fails the first check, renaming it
    // fails the second. Names are compared letter for letter, so the spelling SwapCardInIeam
    // counts too.
    for (const auto& c : cases) {
        EXPECT_EQ(c.key.value, c.value) << c.name;
        EXPECT_EQ(EnumKeyMemberName(c.key), c.name);
    }
    // A count is not the same as the highest value plus one. CharacterID runs from 0 to 16 and has
    // 17 members, but the 21 distinct values of PrefKeyDeclare skip 1, so they cannot all fit in 0
    // to 20.
    EXPECT_EQ(EnumCount<CharacterID>(), 17u);
    EXPECT_EQ(EnumCount<SkillType>(), 62u);
    EXPECT_EQ(EnumCount<PrefKeyDeclare>(), 21u);
    // Checked while compiling: the member type must stay a signed four-byte integer, the same
    // shape as the int32_t values compared above.
    static_assert(sizeof(SkillType) == 4 && std::is_signed_v<std::underlying_type_t<SkillType>>);
}

TEST(EnumNames, ExactParsingIsCaseSensitiveAndRejectsNearMisses) {
    EXPECT_EQ(TryParseEnum<SkillType>("Poison1"), SkillType::Poison1);
    // One near miss of each kind: wrong case, a space at either end, a missing digit, empty text,
    // and "32", which is the value of Poison1 but not its name.
    for (std::string_view bad : {"poison1", "POISON1", "Poison1 ", " Poison1", "Poison", "", "32"})
        EXPECT_FALSE(TryParseEnum<SkillType>(bad).has_value()) << '"' << bad << '"';
    // A name of another enumeration is no member of this one.
    EXPECT_FALSE(TryParseEnum<CharacterID>("Gold").has_value());
}

TEST(EnumNames, IgnoreCaseParsingForTeamSlotsAndSkillLists) {
    EXPECT_EQ(TryParseEnumIgnoreCase<CharacterID>("wukong"), CharacterID::Wukong);
    EXPECT_EQ(TryParseEnumIgnoreCase<CharacterID>("BIGFOOT"), CharacterID::BigFoot);
    EXPECT_EQ(TryParseEnumIgnoreCase<SkillType>("hitstun1"), SkillType::HitStun1);
    // "none" is a successful parse that gives the member None. That differs from the empty
    // optional two lines on, so callers have to tell the two apart.
    EXPECT_EQ(TryParseEnumIgnoreCase<CharacterID>("none"), CharacterID::None);
    // The whole text must match: a valid name with something after it is refused.
    EXPECT_FALSE(TryParseEnumIgnoreCase<CharacterID>("wukong2").has_value());
    EXPECT_FALSE(TryParseEnumIgnoreCase<CharacterID>("").has_value());
}

TEST(EnumNames, ValuesOutsideTheEnumerationHaveNoName) {
    EXPECT_FALSE(TryEnumFromValue<PrefKeyDeclare>(1).has_value());  // the gap
    // Members run from 0 to 16, so 17 and -1 are the nearest numbers outside on either side.
    EXPECT_FALSE(TryEnumFromValue<CharacterID>(17).has_value());
    EXPECT_FALSE(TryEnumFromValue<CharacterID>(-1).has_value());
    // A cast can produce a number with no member, here one past GodShield at 61. EnumName answers
    // with empty text and does not fail.
    EXPECT_EQ(EnumName(static_cast<SkillType>(62)), "");
    // A key without a member prints its number in place of the name, so a message built from it
    // still tells which enumeration and value were meant.
    EXPECT_EQ(ToString(EnumKey{EnumTypeId::CurrencyType, 7}), "CurrencyType.7");
    EXPECT_EQ(ToString(EnumKey::Of(CurrencyType::Gold)), "CurrencyType.Gold");
}

TEST(EnumArray, IndexesByMemberEvenWhenValuesHaveGaps) {
    // The empty braces zero the slots, which is why FirstPlay reads 0 further down without having
    // been written.
    EnumArray<PrefKeyDeclare, int> counts{};
    counts[PrefKeyDeclare::SessionPlay] = 2;
    counts[PrefKeyDeclare::PlayTutorial] = 20;
    EXPECT_EQ(counts[PrefKeyDeclare::FirstPlay], 0);
    EXPECT_EQ(counts[PrefKeyDeclare::SessionPlay], 2);
    EXPECT_EQ(counts[PrefKeyDeclare::PlayTutorial], 20);
    // The unused value 1 has no slot. Indexing with it throws and does not quietly land on the
    // slot of a neighbouring member.
    EXPECT_THROW(counts[static_cast<PrefKeyDeclare>(1)], std::out_of_range);
}

}  // namespace
