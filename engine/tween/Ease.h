// Easing curves: how a tween's progress (0..1 in time) maps to progress in value. The default ease of
// a tween that is given none is OutQuad (fast start, soft landing), as in common tween libraries.
#pragma once
#include <cstdint>

namespace engine {

enum class Ease : uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InBack, OutBack, InOutBack,        // overshoot 1.70158 (InOutBack: 1.70158 x 1.525)
    InElastic, OutElastic, InOutElastic,  // amplitude 1, period 0.3 of the time (0.45 of each half for InOut)
    InBounce, OutBounce, InOutBounce,
    Count
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for time progress t in [0, 1]; every ease maps 0 -> 0 and 1 -> 1 exactly.
float EaseValue(Ease ease, float t);

// "OutQuad" -> Ease::OutQuad; false for an unknown name (data files name eases).
bool EaseFromName(const char* name, Ease& out);
const char* EaseName(Ease ease);

}  // namespace engine
