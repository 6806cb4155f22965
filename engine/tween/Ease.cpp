/*
 * Evaluates eases and converts them to and from their names, using the enum value as the index
 * into one name table.
 */
#include "engine/tween/Ease.h"

#include <cstring>

#include "engine/tween/EaseCurves.h"

namespace engine {

namespace {
// The order must match the Ease enum. The assert below catches a wrong count, not two swapped
// names.
constexpr const char* kNames[] = {"Linear",    "InSine",     "OutSine",      "InOutSine", "InQuad",
                                  "OutQuad",   "InOutQuad",  "InCubic",      "OutCubic",  "InOutCubic",
                                  "InBack",    "OutBack",    "InOutBack",    "InElastic", "OutElastic",
                                  "InOutElastic", "InBounce", "OutBounce",   "InOutBounce"};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<size_t>(Ease::Count));
}  // namespace

float EaseValue(Ease ease, float t) { return ease_detail::EaseCurve(ease, t); }

// The match is exact and case-sensitive. On failure `out` keeps its old value, so a caller can
// preset a default.
bool EaseFromName(const char* name, Ease& out) {
    if (!name) return false;
    for (size_t i = 0; i < static_cast<size_t>(Ease::Count); ++i)
        if (std::strcmp(name, kNames[i]) == 0) {
            out = static_cast<Ease>(i);
            return true;
        }
    return false;
}

const char* EaseName(Ease ease) {
    const auto i = static_cast<size_t>(ease);
    // Guards the table against Count and values cast from outside the enum.
    return i < static_cast<size_t>(Ease::Count) ? kNames[i] : "?";
}

}  // namespace engine
