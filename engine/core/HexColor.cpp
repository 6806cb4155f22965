/*
 * Turns pairs of hex digits into colour channels, rejecting a wrong length or a non-hex character
 * as a whole.
 */
#include "engine/core/HexColor.h"

namespace engine {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<glm::vec4> ParseHexRgba(std::string_view digits) {
    if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
    // Alpha starts at 1 and is overwritten only by a fourth pair. The pair "80" becomes 128 / 255,
    // about 0.502.
    glm::vec4 c{0.f, 0.f, 0.f, 1.f};
    for (size_t i = 0; i < digits.size() / 2; ++i) {
        const int hi = HexDigit(digits[2 * i]), lo = HexDigit(digits[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        c[static_cast<glm::length_t>(i)] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    return c;
}

}  // namespace engine
