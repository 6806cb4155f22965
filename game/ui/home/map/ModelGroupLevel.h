// One part of the campaign map: its island decorations (five levels each) and its level buttons,
// both in child order.
#pragma once
#include <vector>

namespace engine {
class Node;
}

struct ModelGroupLevel {
    std::vector<engine::Node*> trIslands;
    std::vector<engine::Node*> btLevels;
};
