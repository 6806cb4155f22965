// Every enumeration of the game in one include, and the names behind a tagged EnumKey.
#pragma once
#include <string>
#include <string_view>

#include "core/EnumTraits.h"
#include "core/EnumsCharacter.h"
#include "core/EnumsGameFlow.h"
#include "core/EnumsPresentation.h"

#define MORROWFEN_ALL_ENUMS(X)                                                                   \
    X(CharacterID) X(CharacterRarity) X(FractionType) X(ClassType) X(CharacterSize) X(RankSpeed) \
    X(CharacterAnimstate) X(ConditionEffectType) X(SkillType) X(BattleType)                     \
    X(DifficultTeamGenerate) X(MapTheme) X(TutorialStep) X(CurrencyType) X(PackShopType)        \
    X(IAPPackName) X(PrefKeyDeclare) X(UIName) X(CanvasType) X(PrefabName) X(SpriteName)        \
    X(MaterialName) X(SoundID) X(AdsNetwork) X(AdsType) X(AdditionAdsType) X(HttpRequestCallback)

// Name of the key's enumeration, e.g. "CurrencyType".
constexpr std::string_view EnumKeyTypeName(EnumKey key) {
    switch (key.type) {
#define MORROWFEN_CASE_(E) \
    case EnumTypeId::E: return EnumTraits<E>::typeName;
        MORROWFEN_ALL_ENUMS(MORROWFEN_CASE_)
#undef MORROWFEN_CASE_
    }
    return {};
}

// Name of the key's member, e.g. "Gold"; empty when the value is no member of its enumeration.
constexpr std::string_view EnumKeyMemberName(EnumKey key) {
    switch (key.type) {
#define MORROWFEN_CASE_(E) \
    case EnumTypeId::E: return EnumName(static_cast<E>(key.value));
        MORROWFEN_ALL_ENUMS(MORROWFEN_CASE_)
#undef MORROWFEN_CASE_
    }
    return {};
}

// "CurrencyType.Gold"; an unknown value shows as its number ("CurrencyType.7").
inline std::string ToString(EnumKey key) {
    std::string out(EnumKeyTypeName(key));
    out += '.';
    const auto member = EnumKeyMemberName(key);
    out += member.empty() ? std::to_string(key.value) : std::string(member);
    return out;
}
