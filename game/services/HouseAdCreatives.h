// What the house adverts show: the game's own art and offers (shop packs, characters to collect).
#pragma once
#include <string_view>
#include <vector>

namespace TalvexFramework {

struct HouseAdCreative {
    std::string_view headline;
    std::string_view line;
    std::vector<std::string_view> art;  // sprites by name ("path" or "sheet#sprite"), drawn over each other in one box
    std::string_view accent;  // hex colour of the art's halo
};

const std::vector<HouseAdCreative>& HouseAdCreatives();

}  // namespace TalvexFramework
