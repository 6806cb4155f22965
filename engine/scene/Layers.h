// Named layers (0..31). A node's layer is its physics category and what ray casts filter on.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr int Default = 0;
    static constexpr int UI = 5;
    static constexpr int PlayerArmy = 8;
    static constexpr int OpponentArmy = 9;

    // -1 when the name is unknown.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    // Gives a free layer index a name; returns the index (an existing name keeps its index).
    static int Define(std::string_view name, int layer = -1);
    // The mask of every named layer in the list, e.g. Mask({"PlayerArmy"}).
    static uint32_t Mask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
