// Physics layers of the two armies. A character searches for targets in the mask of the other side.
#pragma once
#include <cstdint>
#include <string_view>

#include "engine/scene/Layers.h"

namespace TalvexFramework {

struct LayermaskConfig {
    static constexpr std::string_view LayerPlayerArmy = "PlayerArmy";
    static constexpr std::string_view LayerOpponentArmy = "OpponentArmy";
    static constexpr uint32_t maskPlayerArmy = 1u << engine::Layers::PlayerArmy;
    static constexpr uint32_t maskOpponentArmy = 1u << engine::Layers::OpponentArmy;
};

}  // namespace TalvexFramework
