// Checks the shipped data as a whole, beyond what loading checks cell by cell: every character and
// skill present, the skill parameters each battle behaviour reads, levels inside their tables,
// campaign rows whose generated opponents stay inside each rarity's table, reward lists that name
// known ids and fit the reward screens, the shop rows the screens and the store use, and the data
// the first-run tutorial needs.
#pragma once
#include <filesystem>
#include <string>

#include "data/DataProblem.h"
#include "data/DataText.h"

namespace TalvexFramework {

class GameDataMgr;

// Most cards one reward list the game reads may produce (character cards plus one per currency
// line): the reward screens' card containers are built to hold this many (the victory popup's
// "rewards" holds one more, its reserved last card).
constexpr int kMaxRewardCardsPerList = 6;

// Campaign level indices that pay a chest list reach 400 (silver_chest_new20).
constexpr int kMinCampaignLevels = 401;

struct DataCheckSummary {
    int characters = 0, skills = 0, fixedLevels = 0, campaignLevels = 0, rewardLists = 0, packs = 0;
    // "16 characters, 62 skills, 10 fixed levels, 401 campaign levels, 83 reward lists, 18 packs"
    std::string ToString() const;
};

struct DataCheckResult {
    DataProblems problems;
    DataCheckSummary summary;
    bool ok() const { return problems.empty(); }
};

// Loads every table from `source` (strictly) and checks it; `data` is left loaded with what could
// be read. With `assetsRoot` (a folder holding prefabs/), every character's battle template must
// be there too.
DataCheckResult CheckGameData(GameDataMgr& data, const DataTextSource& source,
                              const std::filesystem::path& assetsRoot = {});

}  // namespace TalvexFramework
