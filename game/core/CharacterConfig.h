// Constants of fighting characters: animator state names and the tick of health-over-time conditions.
#pragma once
#include <string_view>

namespace TalvexFramework {

struct CharacterConfig {
    static constexpr std::string_view KeyAnimator_Idle = "Idle";
    static constexpr std::string_view KeyAnimator_Move = "Move";
    static constexpr std::string_view KeyAnimator_Attack = "Attack";
    static constexpr std::string_view KeyAnimator_Dead = "Dead";
    static constexpr float deltaTimeEffect = 0.1f;  // seconds between ticks of poison, burn, healing ...
};

}  // namespace TalvexFramework
