// Colours written as hex digits, the way art and data files give them.
#pragma once
#include <optional>
#include <string_view>

#include <glm/vec4.hpp>

namespace engine {

// "rrggbb" or "rrggbbaa" (no '#'; digits in either case) as straight-alpha RGBA in 0..1, alpha 1
// when left out; nothing for anything else.
std::optional<glm::vec4> ParseHexRgba(std::string_view digits);

}  // namespace engine
