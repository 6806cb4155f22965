/*
 * Strips one optional leading # and leaves the parsing to ParseHexRgba; an empty result becomes an
 * exception.
 */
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

}  // namespace engine
