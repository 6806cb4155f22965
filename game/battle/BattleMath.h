// Small numeric rules of the battle: tick counts of timed damage, chance rolls, multiples of an
// attack count, and the layout of the condition flags.
#pragma once
#include <cmath>
#include <glm/vec3.hpp>

#include "engine/core/Random.h"

namespace Morrowfen::battle {

// Nearest integer, halves to even.
inline int RoundHalfEven(float v) {
    return static_cast<int>(std::nearbyint(v));  // the default rounding mode rounds halves to even
}

// Ticks of a timed damage of `timeEffect` seconds at one tick per `tick` seconds.
inline int TickCount(float timeEffect, float tick) {
    const int n = RoundHalfEven(timeEffect / tick);
    return n > 0 ? n : 0;
}

// A chance p: r uniform in [0, 1] fires when r <= p.
inline bool Roll(float p) { return engine::Random::Default().Range(0.f, 1.f) <= p; }
// The same, firing only when r is strictly below p.
inline bool RollStrict(float p) { return engine::Random::Default().Range(0.f, 1.f) < p; }

// Whether `count` is a multiple of n; n = 0 never is.
inline bool IsMultiple(int count, int n) { return n != 0 && count % n == 0; }

// Local position of the flag at `index` among `shown` flags laid out in rows of `perRow`.
inline glm::vec3 FlagPosition(int index, int shown, int perRow, float spacingX, float spacingY) {
    const int row = index / perRow, col = index % perRow;
    const int rows = (shown + perRow - 1) / perRow;
    const int k = row < rows - 1 ? perRow : perRow - (shown % perRow);
    return {0.f, spacingY * static_cast<float>(row),
            spacingX * static_cast<float>(k) * 0.5f + spacingX * static_cast<float>(col)};
}

}  // namespace Morrowfen::battle
