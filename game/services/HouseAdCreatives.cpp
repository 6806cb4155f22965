#include "services/HouseAdCreatives.h"

namespace TalvexFramework {

// A character is its rig's parts (torso, head, prop), which share one canvas and pivot; a shop
// offer is its pack from the shop's sheet.
const std::vector<HouseAdCreative>& HouseAdCreatives() {
    static const std::vector<HouseAdCreative> creatives = {
        {"Fire Dragon", "Burn down the whole lane. Find him in the chests of the shop!", {"battle/char/FireDragon_torso", "battle/char/FireDragon_head", "battle/char/FireDragon_prop"},
         "#f59a23"},
        {"Sack of Gold", "7000 gold for your upgrades, in the shop now.", {"UI/shoppack2#gold_pack_4"}, "#ffd23f"},
        {"Free Gems", "Watch, tap, collect: free gems wait in the shop.", {"UI/shoppack2#gem_pack_3"}, "#3b8fe8"},
        {"Thunder Dragon", "Strike first, strike twice. Add him to your team!", {"battle/char/ThunderDragon_torso", "battle/char/ThunderDragon_head", "battle/char/ThunderDragon_prop"},
         "#a25bd0"},
        {"Captain Owl", "Sharp eyes, sharper arrows. Level up your owl today.", {"battle/char/CaptainOwl_torso", "battle/char/CaptainOwl_head", "battle/char/CaptainOwl_prop"},
         "#58c236"},
        {"Wukong", "The legend swings into battle. Open a Legendary Chest!", {"battle/char/Wukong_torso", "battle/char/Wukong_head", "battle/char/Wukong_prop"}, "#ff3c3c"},
    };
    return creatives;
}

}  // namespace TalvexFramework
