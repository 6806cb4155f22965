// The curves behind EaseValue, inline so the tween update evaluates them without a call.
// Internal to the tween layer.
#pragma once
#include <cmath>
#include <numbers>

#include "engine/tween/Ease.h"

namespace engine::ease_detail {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas that meet at height 1, since n is d squared. At t = 1 / d the first gives 1, and
// the second starts there with 0.25 + 0.75. Changing one constant alone opens a jump at a joint.
inline float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// For 0 < t < 1 only.
[[gnu::always_inline]] inline float EaseInside(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine: return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.f) * 0.5f;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.f - (1.f - t) * (1.f - t);
        case Ease::InOutQuad: {
            if (t < 0.5f) return 2.f * t * t;
            // u falls from 1 to 0 over the second half, mirroring the first. At t = 0.75, u is 0.5
            // and the result 0.875; both halves give 0.5 in the middle.
            const float u = -2.f * t + 2.f;
            return 1.f - u * u * 0.5f;
        }
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.f - t;
            return 1.f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.f * t * t * t;
            const float u = -2.f * t + 2.f;
            return 1.f - u * u * u * 0.5f;
        }
        // Negative until t is about 0.63, so callers must accept values outside 0..1.
        case Ease::InBack: return (kBack + 1.f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            // u runs from -1 to 0, which makes this the InBack curve turned around; it rises above
            // 1 before settling.
            const float u = t - 1.f;
            return 1.f + (kBack + 1.f) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            constexpr float c = kBackInOut;
            if (t < 0.5f) {
                const float u = 2.f * t;
                return u * u * ((c + 1.f) * u - c) * 0.5f;
            }
            const float u = 2.f * t - 2.f;
            return (u * u * ((c + 1.f) * u + c) + 2.f) * 0.5f;
        }
        case Ease::InElastic: {
            constexpr float c = 2.f * kPi / 3.f;
            // Near t = 0 this tends to about -0.0005 rather than 0, so the exact ends come from
            // EaseCurve.
            return -std::exp2(10.f * t - 10.f) * std::sin((10.f * t - 10.75f) * c);
        }
        case Ease::OutElastic: {
            constexpr float c = 2.f * kPi / 3.f;
            return std::exp2(-10.f * t) * std::sin((10.f * t - 0.75f) * c) + 1.f;
        }
        case Ease::InOutElastic: {
            constexpr float c = 2.f * kPi / 4.5f;
            if (t < 0.5f) return -(std::exp2(20.f * t - 10.f) * std::sin((20.f * t - 11.125f) * c)) * 0.5f;
            return std::exp2(-20.f * t + 10.f) * std::sin((20.f * t - 11.125f) * c) * 0.5f + 1.f;
        }
        // OutBounce reversed in both time and value.
        case Ease::InBounce: return 1.f - OutBounce(1.f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            // Each half runs a whole bounce at double speed and half height: t = 0.75 gives (1 +
            // OutBounce(0.5)) / 2, about 0.883.
            return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) * 0.5f : (1.f + OutBounce(2.f * t - 1.f)) * 0.5f;
        case Ease::Count: break;
    }
    // Reached by Count or a value outside the enum, which behave as Linear.
    return t;
}

// Answers the ends before the switch, so progress outside 0..1 is clamped and rounding in a curve
// cannot leave a finished tween slightly off its end value.
[[gnu::always_inline]] inline float EaseCurve(Ease ease, float t) {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    return EaseInside(ease, t);
}

}  // namespace engine::ease_detail
