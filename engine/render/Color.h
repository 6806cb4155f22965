// Colours: straight-alpha RGBA floats in 0..1 (glm::vec4, so tweens animate them like any vector).
#pragma once
#include <algorithm>
#include <cstdint>
#include <string_view>

#include <glm/vec4.hpp>

namespace engine {

using Color = glm::vec4;

namespace Colors {
inline const Color White{1.f, 1.f, 1.f, 1.f};
inline const Color Black{0.f, 0.f, 0.f, 1.f};
inline const Color Clear{0.f, 0.f, 0.f, 0.f};
}  // namespace Colors

// From 0-255 channels, as colour tables are usually written.
constexpr Color Rgb255(int r, int g, int b, int a = 255) {
    return Color(r / 255.f, g / 255.f, b / 255.f, a / 255.f);
}
// "#rrggbb" or "#rrggbbaa"; throws std::invalid_argument on anything else.
Color ColorFromHex(std::string_view hex);

struct Color32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
};
// Inline: every vertex of every frame goes through it.
inline Color32 ToColor32(const Color& c) {
    auto b = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

}  // namespace engine
