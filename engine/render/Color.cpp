#include "engine/render/Color.h"

#include "engine/core/HexColor.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {

Color ColorFromHex(std::string_view hex) {
    if (!hex.empty() && hex[0] == '#') hex.remove_prefix(1);
    if (const auto c = ParseHexRgba(hex)) return *c;
    throw std::invalid_argument("bad colour: " + std::string(hex));
}

Color32 ToColor32(const Color& c) {
    auto b = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

}  // namespace engine
