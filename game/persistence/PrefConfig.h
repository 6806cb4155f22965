// The key table of the profile: which stored-value identifier (a PrefKeyDeclare or CurrencyType
// member) maps to which key text, with its value type and default. Key texts are exact, typos
// included ("FreeGoldWathReward"); "{0}" and "{1}" are filled from the caller's extra arguments.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/ConfigTypes.h"
#include "core/Enums.h"

namespace TalvexFramework {

// How a value is kept in the settings store (see PrefsMgr for the encodings).
enum class PrefValueType { Int, Float, Bool, Enum, Date, Text };

struct PrefKeyInfo {
    std::string_view format;
    PrefValueType type = PrefValueType::Int;
    int intDefault = 0;             // Int (and Bool: 1 for a default of true)
    float floatDefault = 0.f;       // Float
    std::string_view textDefault;   // Text, Enum (the member name), Date (its text form)
};

// One extra argument of a key: an int as its decimal digits, an enumeration member as its name.
struct PrefArg {
    std::string text;
    PrefArg(int v) : text(std::to_string(v)) {}
    template <NamedEnum E>
    PrefArg(E v) : text(EnumName(v)) {}
};

struct PrefConfig {
    static constexpr std::string_view MinDateText = "0001-01-01 00:00:00";

    static constexpr auto KeyPrefs = MakeConstMap<EnumKey, PrefKeyInfo>({
        {EnumKey::Of(CurrencyType::Gold), {"gold", PrefValueType::Int, 5, 0.f, ""}},
        {EnumKey::Of(CurrencyType::Gem), {"gem", PrefValueType::Int, 3, 0.f, ""}},
        {EnumKey::Of(PrefKeyDeclare::FirstPlay), {"firstplay", PrefValueType::Bool, 1, 0.f, ""}},
        {EnumKey::Of(PrefKeyDeclare::SessionPlay), {"sessionPlay", PrefValueType::Int, 0, 0.f, ""}},
        {EnumKey::Of(PrefKeyDeclare::IOSConfig), {"IOSConfig", PrefValueType::Text, 0, 0.f, ""}},
        {EnumKey::Of(PrefKeyDeclare::AndroidConfig), {"AndroidConfig", PrefValueType::Text, 0, 0.f, ""}},
        {EnumKey::Of(PrefKeyDeclare::DailyReward), {"LastTimeClaimDailyReward", PrefValueType::Date, 0, 0.f, MinDateText}},
        {EnumKey::Of(PrefKeyDeclare::CountDayClaimDailyReward), {"CountDayClaimDailyReward", PrefValueType::Int, 0, 0.f, ""}},
        {EnumKey::Of(PrefKeyDeclare::FreeGoldWatchReward), {"FreeGoldWathReward", PrefValueType::Date, 0, 0.f, MinDateText}},
        {EnumKey::Of(PrefKeyDeclare::FreeGemWatchReward), {"FreeGemWathReward", PrefValueType::Date, 0, 0.f, MinDateText}},
        {EnumKey::Of(PrefKeyDeclare::FreeChestWatchReward), {"FreeChestWathReward", PrefValueType::Date, 0, 0.f, MinDateText}},
        {EnumKey::Of(CurrencyType::Exp), {"exp", PrefValueType::Int, 0, 0.f, ""}},
        {EnumKey::Of(PrefKeyDeclare::ArenaScore), {"arenascore", PrefValueType::Int, 0, 0.f, ""}},
        {EnumKey::Of(PrefKeyDeclare::LevelPlayer), {"levelPlayer", PrefValueType::Int, 0, 0.f, ""}},
        {EnumKey::Of(PrefKeyDeclare::Team), {"Team_{0}_slot_{1}", PrefValueType::Enum, 0, 0.f, "None"}},
        {EnumKey::Of(PrefKeyDeclare::CardCharacter), {"Card_{0}", PrefValueType::Int, 0, 0.f, ""}},
        {EnumKey::Of(PrefKeyDeclare::LevelCharacter), {"Level_{0}", PrefValueType::Int, -1, 0.f, ""}},
        {EnumKey::Of(PrefKeyDeclare::TeamUsing), {"teamusing", PrefValueType::Int, 0, 0.f, ""}},
        {EnumKey::Of(PrefKeyDeclare::LevelCampain), {"levelcampain", PrefValueType::Int, 0, 0.f, ""}},
        {EnumKey::Of(PrefKeyDeclare::TeamCacheLevelCampain), {"teamCacheCampainLevel{0}", PrefValueType::Text, 0, 0.f, ""}},
        {EnumKey::Of(PrefKeyDeclare::Sound), {"sound", PrefValueType::Int, 1, 0.f, ""}},
        {EnumKey::Of(PrefKeyDeclare::Music), {"music", PrefValueType::Int, 1, 0.f, ""}},
        {EnumKey::Of(PrefKeyDeclare::PlayTutorial), {"tutorial", PrefValueType::Bool, 1, 0.f, ""}},
        {EnumKey::Of(PrefKeyDeclare::BattleSpeed), {"battleSpeed", PrefValueType::Int, 1, 0.f, ""}},
    });

    // The identifier's entry; an identifier outside the table is a programming error (throws).
    static const PrefKeyInfo& Info(EnumKey id);
    // The key text: the format with "{0}", "{1}", ... filled from `paras` in order.
    static std::string BuildKey(EnumKey id, const std::vector<PrefArg>& paras = {});
};

}  // namespace TalvexFramework
