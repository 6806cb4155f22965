// The game's data: creates the character catalogue, loads every shipped table once at start-up, and
// answers the lookups built on them: skills with their filled-in descriptions, shop packs, chest
// reward lists, and the opponent of a campaign level (hand-made, else kept in the profile, else
// generated and kept).
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enums.h"
#include "data/DataCharacterMgr.h"
#include "data/DataProblem.h"
#include "data/DataRecords.h"
#include "data/DataText.h"
#include "data/ModelDataChest.h"
#include "persistence/DataTeamSave.h"

namespace TalvexFramework {

class GameMgr;

class GameDataMgr {
public:
    explicit GameDataMgr(GameMgr* gameMgr = nullptr);
    ~GameDataMgr();

    GameMgr* gameMgr;
    std::unique_ptr<DataCharacterMgr> dataCharacterMgr;
    std::map<SkillType, SkillData> dictSkillData;
    std::vector<FixedCampainLevelData> dataFixedLevelCampain;
    std::vector<DataLevelCampain> dataLevelCampains;
    ModelDataChest dataChest;
    std::map<std::string, DataPackShop, std::less<>> dictDataPackShops;

    // Loads every table in order (characters first). Throws DataLoadError naming every fault; the
    // data is then unusable.
    void LoadData(const DataTextSource& source = LoadDataText);
    // The same, returning the faults instead of throwing; `strict` also reports headers that bind
    // no field and fields without a column (the data checker).
    DataProblems LoadDataCollect(const DataTextSource& source, bool strict = false);

    // Rows of "dataLevelFixed" (hand-made opponents) and of "dataCampain" (campaign levels).
    int MaxLevelCampainFixed() const { return static_cast<int>(dataFixedLevelCampain.size()); }
    int MaxLevelCampain() const { return static_cast<int>(dataLevelCampains.size()); }

    // An unknown skill type or pack id is a programming error (std::out_of_range).
    SkillData GetSkill(SkillType skillType) const;
    // The skill's description template with its parameters filled in.
    static std::string GetDetailSkillDescription(const SkillData& data);
    DataPackShop GetDataPack(std::string_view idpack) const;
    // The reward list of a shop chest id ("daily_chest", "common_chest", "rare_chest",
    // "epic_chest", "legendary_chest"); nullopt for any other id or an absent list.
    std::optional<RewardList> GetDataChest(std::string_view idChest) const;

    // The opponent of a campaign level index: the hand-made team below MaxLevelCampainFixed(),
    // else the team kept in the profile, else a generated one (then kept). A kept text that does
    // not read as a team is generated again; kept levels past a rarity's table read as its top.
    DataTeamSave GetTeamLevelCampain(int level) const;
    // Generates a new opponent from row `level` of "dataCampain" and keeps it, whatever the level.
    DataTeamSave ExChangeTeamLevel(int level) const;

private:
    DataTeamSave GenerateAndKeep(int level) const;
    DataTeamSave ClampToTables(DataTeamSave team) const;
};

// Formats a fraction parameter as the percentage a description shows: |x| x 100, in single
// precision, written plainly ("0.25" -> "25", "0.035" -> "3.5").
std::string FormatPercent(std::string_view para);

}  // namespace TalvexFramework
