// The reward lists of the JSON document "dataChest": 83 named lists of reward lines, in document
// order. A list the document lacks is absent (nullopt), which is not the same as an empty list.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TalvexFramework {

// One line of a reward list: with chance IncludeChance, MinDistinct..MaxDistinct different cards of
// a random character of the line's rarity, MinAmount..MaxAmount copies each; or, for a currency
// line, MinAmount..MaxAmount of it.
struct DataReward {
    float IncludeChance = 0.f;
    std::string ItemList;  // key of GameConfig::dictIdRewardType
    int MinAmount = 0, MaxAmount = 0;
    int MinDistinct = 0, MaxDistinct = 0;
};

using RewardList = std::vector<DataReward>;

#define MORROWFEN_CHEST_LISTS(X) \
    X(beat_up) X(easter_event_chest) X(easter_small_chest) X(empty_pirate_chest) X(empty_pumpkin_chest) \
    X(daily_chest) X(free_neweco_B2) X(gapkos_neweco_B2) X(giant_chest) X(common_chest) \
    X(giant_neweco_B2) X(gold_neweco_B2) X(golden_chest_B1) X(halloween_event_chest) X(hunter_chest_big) \
    X(hunter_chest_small) X(magical_chest) X(rare_chest) X(magical_neweco_B2) X(permanent_Conversion2) \
    X(permanent_offer_tier2_new) X(silver_chest_B1) X(silver_chest_new1) X(silver_chest_new2) \
    X(silver_chest_new3) X(silver_chest_new4) X(silver_chest_new5) X(silver_chest_new6) \
    X(silver_chest_new7) X(silver_chest_new8) X(silver_chest_new9) X(silver_chest_new10) \
    X(silver_chest_new11) X(silver_chest_new12) X(silver_chest_new13) X(silver_chest_new14) \
    X(silver_chest_new15) X(silver_chest_new16) X(silver_chest_new17) X(silver_chest_new18) \
    X(silver_chest_new19) X(silver_chest_new20) X(silver_neweco_B2) X(supermagical_chest) \
    X(legendary_chest) X(epic_chest) X(supermagical_neweco_B2) X(t1_chest) X(t2_chest) \
    X(t3_chest) X(t4_chest) X(t5_chest) X(t6_chest) X(t7_chest) X(t8_chest) X(t9_chest) \
    X(t10_chest) X(weekly_chest) X(wooden_chest_B1) X(wooden_chest_new1) X(wooden_chest_new2) \
    X(wooden_chest_new3) X(wooden_chest_new4) X(wooden_chest_new5) X(wooden_chest_new6) \
    X(wooden_chest_new7) X(wooden_chest_new8) X(wooden_chest_new9) X(wooden_chest_new10) \
    X(wooden_chest_new11) X(wooden_chest_new12) X(wooden_chest_new13) X(wooden_chest_new14) \
    X(wooden_chest_new15) X(wooden_chest_new16) X(wooden_chest_new17) X(wooden_chest_new18) \
    X(wooden_chest_new19) X(wooden_chest_new20) X(xmas_default) X(replayLevelCampain) \
    X(loseLevel) X(winLevelGem)

struct ModelDataChest {
#define MORROWFEN_CHEST_MEMBER_(name) std::optional<RewardList> name;
    MORROWFEN_CHEST_LISTS(MORROWFEN_CHEST_MEMBER_)
#undef MORROWFEN_CHEST_MEMBER_

    // Every member name, in document order.
    static const std::array<std::string_view, 83>& MemberNames();
    // The list of that member name; nullptr for a name that is no member. `hint` is where to look
    // first (a reader going through the document in order passes the next position).
    const std::optional<RewardList>* Find(std::string_view name) const;
    std::optional<RewardList>* Find(std::string_view name, std::size_t* hint = nullptr);
};

}  // namespace TalvexFramework
