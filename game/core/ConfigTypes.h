// Small value types of the constant tables: a colour, a sprite location and a fixed lookup table
// that is built at compile time and checked for repeated keys.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace TalvexFramework {

// Colour with channels in 0..1; FromBytes takes the 0..255 values the tables are written in.
struct ColorRGBA {
    float r = 0.f, g = 0.f, b = 0.f, a = 1.f;

    static constexpr ColorRGBA FromBytes(int r, int g, int b, int a = 255) {
        return ColorRGBA{r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    }
    constexpr bool operator==(const ColorRGBA&) const = default;
};

// Where a sprite lives: a single sprite at `path`, or the sprite `subSprite` of the sheet at `path`.
struct SpritePath {
    std::string_view path;
    std::string_view subSprite;  // empty: the path names a single sprite

    constexpr bool operator==(const SpritePath&) const = default;
};

// A read-only table of N (key, value) pairs in the order written. Looking up a key the table lacks
// is a programming error: at() throws std::out_of_range; find() answers nullptr for callers that
// must ask first.
template <class K, class V, std::size_t N>
struct ConstMap {
    std::array<std::pair<K, V>, N> items;

    constexpr const V* find(const K& key) const {
        for (const auto& [k, v] : items)
            if (k == key) return &v;
        return nullptr;
    }
    constexpr bool contains(const K& key) const { return find(key) != nullptr; }
    constexpr const V& at(const K& key) const {
        if (const V* v = find(key)) return *v;
        throw std::out_of_range("constant table has no entry for this key");
    }
    constexpr const V& operator[](const K& key) const { return at(key); }
    static constexpr std::size_t size() { return N; }
    constexpr auto begin() const { return items.begin(); }
    constexpr auto end() const { return items.end(); }
};

template <class K, class V, std::size_t N>
consteval ConstMap<K, V, N> MakeConstMap(const std::pair<K, V> (&items)[N]) {
    ConstMap<K, V, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        for (std::size_t j = 0; j < i; ++j)
            if (items[j].first == items[i].first) throw "MakeConstMap: repeated key";
        out.items[i] = items[i];
    }
    return out;
}

}  // namespace TalvexFramework
