// Checks the content beside the data tables as the game will use it: every prefab (built with its
// templates, so every sprite, material and animation it names loads too), every animation file,
// every sprite file, the mixer, and the card pictures and skill icons the tables name. A fault
// found here would otherwise surface in the middle of a battle.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace TalvexFramework {

class GameDataMgr;

struct AssetCheckSummary {
    int prefabs = 0, animations = 0, sprites = 0, mixers = 0, pictures = 0;
    // "40 prefabs, 20 animations, 180 sprites, 1 mixer, 78 pictures of the tables"
    std::string ToString() const;
};

struct AssetCheckResult {
    std::vector<std::string> problems;  // "<file>: <where>: <what>", one fault each
    // Pictures the tables name that do not load: the screens showing them are still being built
    // and draw nothing in their place, so they are told but do not fail the check.
    std::vector<std::string> pictureWarnings;
    AssetCheckSummary summary;
    bool ok() const { return problems.empty(); }
};

// `assetsRoot` holds prefabs/, anim/, sprites/ and audio/; the generated assets of the build (the
// font, the sounds) are found as usual. `data` (already loaded) names the pictures of the tables.
AssetCheckResult CheckAssets(const std::filesystem::path& assetsRoot, const GameDataMgr* data);

}  // namespace TalvexFramework
