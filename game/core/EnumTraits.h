// Names of the game's enumerations: each enumeration is declared once with its members and values,
// and gets name <-> value conversion, iteration, a dense per-member array and a tagged key.
//
//   #define MORROWFEN_CURRENCY_TYPE(X) X(Gold, 0) X(Gem, 1) X(Exp, 2)
//   MORROWFEN_ENUM(CurrencyType, MORROWFEN_CURRENCY_TYPE)
//
//   EnumName(CurrencyType::Gem)                  -> "Gem"
//   TryParseEnum<CurrencyType>("Gem")            -> CurrencyType::Gem   (exact, case-sensitive)
//   TryParseEnumIgnoreCase<CurrencyType>("gem")  -> CurrencyType::Gem   (ASCII letter case ignored)
//   TryEnumFromValue<CurrencyType>(1)            -> CurrencyType::Gem   (only members' values)
//   EnumKey::Of(CurrencyType::Gold) != EnumKey::Of(PrefKeyDeclare::FirstPlay)   (same int, other type)
//
// Stored data and data tables name members by these exact names and keep their integer values.
#pragma once
#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>

// Every enumeration of the game, for the type tag of an EnumKey. The order carries no meaning and
// is never stored.
enum class EnumTypeId : uint8_t {
    CharacterID,
    CharacterRarity,
    FractionType,
    ClassType,
    CharacterSize,
    RankSpeed,
    CharacterAnimstate,
    ConditionEffectType,
    SkillType,
    BattleType,
    DifficultTeamGenerate,
    MapTheme,
    TutorialStep,
    CurrencyType,
    PackShopType,
    IAPPackName,
    PrefKeyDeclare,
    UIName,
    CanvasType,
    PrefabName,
    SpriteName,
    MaterialName,
    SoundID,
    AdsNetwork,
    AdsType,
    AdditionAdsType,
    HttpRequestCallback,
};

template <class E>
struct EnumEntry {
    E value;
    std::string_view name;
};

// Specialised by MORROWFEN_ENUM for every declared enumeration.
template <class E>
struct EnumTraits;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumTraits<E>::typeName;
    EnumTraits<E>::typeId;
    EnumTraits<E>::entries;
};

#define MORROWFEN_ENUM_MEMBER_(name, value) name = value,
#define MORROWFEN_ENUM_ENTRY_(name, value) EnumEntry<EnumT_>{EnumT_::name, #name},

// Declares `enum class Name : int32_t` and its traits from a member list macro. Use at global scope:
//   #define MORROWFEN_CURRENCY_TYPE(X) X(Gold, 0) X(Gem, 1) X(Exp, 2)
//   MORROWFEN_ENUM(CurrencyType, MORROWFEN_CURRENCY_TYPE)
#define MORROWFEN_ENUM(Name, LIST)                                                                 \
    enum class Name : int32_t { LIST(MORROWFEN_ENUM_MEMBER_) };                                    \
    template <>                                                                                    \
    struct EnumTraits<Name> {                                                                      \
        using EnumT_ = Name;                                                                       \
        static constexpr std::string_view typeName = #Name;                                        \
        static constexpr EnumTypeId typeId = EnumTypeId::Name;                                     \
        static constexpr std::array entries = {LIST(MORROWFEN_ENUM_ENTRY_)};                      \
    };

template <NamedEnum E>
constexpr std::string_view EnumTypeName() { return EnumTraits<E>::typeName; }

template <NamedEnum E>
constexpr std::size_t EnumCount() { return EnumTraits<E>::entries.size(); }

template <NamedEnum E>
constexpr const auto& EnumEntries() { return EnumTraits<E>::entries; }

template <NamedEnum E>
constexpr int32_t EnumValue(E v) { return static_cast<int32_t>(v); }

// Position of a member in declaration order; nullopt for a value that is no member.
template <NamedEnum E>
constexpr std::optional<std::size_t> EnumIndex(E v) {
    const auto& es = EnumTraits<E>::entries;
    for (std::size_t i = 0; i < es.size(); ++i)
        if (es[i].value == v) return i;
    return std::nullopt;
}

template <NamedEnum E>
constexpr bool IsEnumMember(E v) { return EnumIndex(v).has_value(); }

// The member's exact name; empty for a value that is no member.
template <NamedEnum E>
constexpr std::string_view EnumName(E v) {
    const auto i = EnumIndex(v);
    return i ? EnumTraits<E>::entries[*i].name : std::string_view{};
}

// Exact, case-sensitive name match: how data table cells name members.
template <NamedEnum E>
constexpr std::optional<E> TryParseEnum(std::string_view name) {
    for (const auto& e : EnumTraits<E>::entries)
        if (e.name == name) return e.value;
    return std::nullopt;
}

namespace enum_detail {
constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
constexpr bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}
}  // namespace enum_detail

// Name match ignoring ASCII letter case: how stored team slots and skill lists name members.
template <NamedEnum E>
constexpr std::optional<E> TryParseEnumIgnoreCase(std::string_view name) {
    for (const auto& e : EnumTraits<E>::entries)
        if (enum_detail::EqualsIgnoreCase(e.name, name)) return e.value;
    return std::nullopt;
}

// The member with this integer value; nullopt when no member has it.
template <NamedEnum E>
constexpr std::optional<E> TryEnumFromValue(int32_t value) {
    const E v = static_cast<E>(value);
    return IsEnumMember(v) ? std::optional<E>(v) : std::nullopt;
}

// One value per member of E, indexed by the member (in declaration order underneath, so enumerations
// with gaps in their values work too). Build with MakeEnumArray, which checks at compile time that
// every member is given exactly once.
template <NamedEnum E, class T>
struct EnumArray {
    std::array<T, EnumCount<E>()> items{};

    constexpr const T& operator[](E key) const { return items[IndexOf(key)]; }
    constexpr T& operator[](E key) { return items[IndexOf(key)]; }
    static constexpr std::size_t size() { return EnumCount<E>(); }
    constexpr auto begin() const { return items.begin(); }
    constexpr auto end() const { return items.end(); }

private:
    static constexpr std::size_t IndexOf(E key) {
        const auto i = EnumIndex(key);
        if (!i) throw std::out_of_range("EnumArray: value is no member of its enumeration");
        return *i;
    }
};

template <NamedEnum E, class T, std::size_t N>
consteval EnumArray<E, T> MakeEnumArray(const std::pair<E, T> (&items)[N]) {
    static_assert(N == EnumCount<E>(), "MakeEnumArray needs one item per member");
    EnumArray<E, T> out{};
    std::array<bool, N> seen{};
    for (const auto& [key, value] : items) {
        const auto i = EnumIndex(key);
        if (!i || seen[*i]) throw "MakeEnumArray: unknown or repeated member";
        seen[*i] = true;
        out.items[*i] = value;
    }
    return out;
}

// A member of any enumeration, tagged with its enumeration: tables keyed by members of several
// enumerations at once use it, so CurrencyType::Gold (0) and PrefKeyDeclare::FirstPlay (0) are
// different keys. Ordered and hashable.
struct EnumKey {
    EnumTypeId type{};
    int32_t value = 0;

    template <NamedEnum E>
    static constexpr EnumKey Of(E v) { return EnumKey{EnumTraits<E>::typeId, static_cast<int32_t>(v)}; }

    template <NamedEnum E>
    constexpr bool Is() const { return type == EnumTraits<E>::typeId; }

    // The member when the key holds a member of E; nullopt for a key of another enumeration.
    template <NamedEnum E>
    constexpr std::optional<E> As() const {
        return Is<E>() ? std::optional<E>(static_cast<E>(value)) : std::nullopt;
    }

    constexpr auto operator<=>(const EnumKey&) const = default;
};

// A reward kind: a CurrencyType, a CharacterID, or a CharacterRarity (a random card of it).
using RewardKey = EnumKey;

template <>
struct std::hash<EnumKey> {
    std::size_t operator()(const EnumKey& k) const noexcept {
        return std::hash<uint64_t>{}((uint64_t(k.type) << 32) | uint32_t(k.value));
    }
};
