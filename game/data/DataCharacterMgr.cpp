/*
 * Loads the player-level, rarity and character tables, then answers questions about characters
 * from them. LoadData has to run first; it fills the character records along with id lists by
 * rarity and by fraction, and an id enters a list only when its record is stored. Most getters go
 * through GetDetailDataCharacter to find the rarity, then use the level as an index into that
 * rarity's rows. Card counts and levels of the player come from PrefsMgr, and GenerateTeam draws
 * random teams from the rarity lists.
 */
#include "data/DataCharacterMgr.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/GameConfig.h"
#include "data/CSVSerializer.h"
#include "data/SkillList.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "persistence/PrefsMgr.h"

namespace TalvexFramework {

// nearbyint follows the current rounding mode, which by default sends halves to the even
// neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(float value) { return static_cast<int>(std::nearbyint(value)); }

namespace {

// Indexed by the numeric value of CharacterRarity, so the order must match the enumeration and a
// new rarity needs a name here.
constexpr const char* kRarityTables[] = {"common", "rare", "epic", "legendary", "unique"};

}  // namespace

DataCharacterMgr::DataCharacterMgr(GameDataMgr* owner, GameMgr* root) : gameDataMgr(owner), gameMgr(root) {}

// Records and id lists are emptied together; an id left behind would make GetCharacterFraction
// throw.
void DataCharacterMgr::Clear() {
    dataUser.clear();
    for (auto& t : baseDataCharacters.items) t.clear();
    detailDataCharacters.clear();
    for (auto& l : dictRarityCharacter.items) l.clear();
    for (auto& l : dictCharactersFraction.items) l.clear();
}

void DataCharacterMgr::LoadData(const DataTextSource& source, DataProblems& problems, bool strict) {
    Clear();
    const CSVSerializer::Options opt{strict};

    dataUser = CSVSerializer::Deserialize<DataUserProgression>(source("userProgression"),
                                                               DataFileName("userProgression"), problems, opt);
    for (const auto& e : EnumEntries<CharacterRarity>()) {
        const std::string name = kRarityTables[EnumValue(e.value)];
        baseDataCharacters[e.value] =
            CSVSerializer::Deserialize<BaseDataCharacter>(source(name), DataFileName(name), problems, opt);
    }

    const std::string file = DataFileName("dataCharacter");
    CsvTable<ModelDataCharacter> table =
        CSVSerializer::DeserializeTable<ModelDataCharacter>(source("dataCharacter"), file, problems, opt);
    const int skillColumn = table.ColumnOf("skillsLevelUnlock");
    const int idColumn = table.ColumnOf("Id");
    for (std::size_t i = 0; i < table.records.size(); ++i) {
        ModelDataCharacter& c = table.records[i];
        const int line = table.lines[i];
        std::string err;
        // A fault in the skills is reported, but the row goes on and can still be stored.
        c.skills = ParseSkillsLevelUnlock(c.skillsLevelUnlock, err);
        if (!err.empty()) problems.push_back({file, line, skillColumn, "skillsLevelUnlock: " + err});
        c.spriteIcon = SpriteRef::FromCell(c.spritePath);
        if (c.Id == CharacterID::None) {
            problems.push_back({file, line, idColumn, "the row names no character (Id None)"});
            continue;
        }
        // The first row of a character wins; a later one is reported and dropped, which keeps ids
        // unique in the lists.
        if (FindCharacter(c.Id)) {
            problems.push_back({file, line, idColumn, "character " + std::string(EnumName(c.Id)) + " appears twice"});
            continue;
        }
        // The ids are copied out before the record is moved from, as c must not be read after
        // that.
        dictRarityCharacter[c.Rarity].push_back(c.Id);
        dictCharactersFraction[c.Fraction].push_back(c.Id);
        detailDataCharacters.push_back(std::move(c));
    }
}

// The pointer refers to the stored record, so it is stale after the next Clear or LoadData. Null
// means there is no such character.
const ModelDataCharacter* DataCharacterMgr::FindCharacter(CharacterID id) const {
    for (const ModelDataCharacter& c : detailDataCharacters)
        if (c.Id == id) return &c;
    return nullptr;
}

ModelDataCharacter DataCharacterMgr::GetDetailDataCharacter(CharacterID id) const {
    if (const ModelDataCharacter* c = FindCharacter(id)) return *c;
    throw std::out_of_range("no character data for " + std::string(EnumName(id)));
}

// Level 0 is the first row. With 10 rows, level 12 reads row 9 and logs a warning. An unknown
// character or an empty table throws.
BaseDataCharacter DataCharacterMgr::GetBaseDataCharacter(CharacterID id, int level) const {
    const auto& rows = baseDataCharacters[GetDetailDataCharacter(id).Rarity];
    if (rows.empty()) throw std::out_of_range("no level table for " + std::string(EnumName(id)));
    // Levels come from the profile too, which a player can edit: one past the table reads the
    // nearest row rather than stopping the game.
    const int clamped = std::clamp(level, 0, int(rows.size()) - 1);
    if (clamped != level)
        engine::LogWarning("level " + std::to_string(level) + " of " + std::string(EnumName(id)) +
                           " is outside its table; using level " + std::to_string(clamped));
    return rows[clamped];
}

// This is the number of rows, so the highest usable level is one less.
int DataCharacterMgr::GetMaxUpgradeCharacter(CharacterRarity rarity) const {
    return static_cast<int>(baseDataCharacters[rarity].size());
}

int DataCharacterMgr::GetHealthUser(int level) const {
    if (dataUser.empty()) throw std::out_of_range("the player-level table is empty");
    return dataUser[std::clamp(level, 0, int(dataUser.size()) - 1)].useHealth;
}

FractionType DataCharacterMgr::GetFractionOfCharacter(CharacterID id) const {
    return GetDetailDataCharacter(id).Fraction;
}

std::vector<ModelDataCharacter> DataCharacterMgr::GetCharacterFraction(FractionType f) const {
    std::vector<ModelDataCharacter> out;
    for (CharacterID id : dictCharactersFraction[f]) out.push_back(GetDetailDataCharacter(id));
    return out;
}

std::string DataCharacterMgr::GetTotalCardUnlockedFraction(FractionType f) const {
    const auto& list = dictCharactersFraction[f];
    // Counts characters with at least one card, not the cards themselves: three owned out of eight
    // give "3/8".
    const auto owned = std::count_if(list.begin(), list.end(),
                                     [](CharacterID id) { return PrefsMgr::GetCardCharacter(id) > 0; });
    return std::to_string(owned) + "/" + std::to_string(list.size());
}

// The character's own factor scales the base value of its rarity and level: 1.5 times 200 gives
// 300.
float DataCharacterMgr::GetDamage(CharacterID id, int level) const {
    return GetDetailDataCharacter(id).Damage * static_cast<float>(GetBaseDataCharacter(id, level).baseDamage);
}

float DataCharacterMgr::GetHealth(CharacterID id, int level) const {
    return GetDetailDataCharacter(id).Health * static_cast<float>(GetBaseDataCharacter(id, level).baseHealth);
}

// Takes the cost of the levels already gained from the card count. At level 2, with rows costing 5
// and 10, 20 cards leave 5. The second loop bound covers a stored level past the table.
int DataCharacterMgr::GetTotalCardRemain(CharacterID id) const {
    const auto& rows = baseDataCharacters[GetDetailDataCharacter(id).Rarity];
    const int level = PrefsMgr::GetLevelCharacter(id);
    int used = 0;
    for (int i = 0; i < level && i < int(rows.size()); ++i) used += rows[i].copiesUpgrade;
    return PrefsMgr::GetCardCharacter(id) - used;
}

bool DataCharacterMgr::CanUpgrade(CharacterID id) const {
    const int level = PrefsMgr::GetLevelCharacter(id);
    const int max = GetMaxUpgradeCharacter(GetDetailDataCharacter(id).Rarity);
    // The last row has no level after it: with 10 rows, level 8 can still rise and level 9 cannot.
    // An empty table gives max - 1 = -1 and also stops here, before GetBaseDataCharacter could
    // throw.
    if (level < 0 || level >= max - 1) return false;
    return GetTotalCardRemain(id) >= GetBaseDataCharacter(id, level).copiesUpgrade;
}

bool DataCharacterMgr::IsLocked(CharacterID id) const {
    // Reaching the required level exactly is enough to unlock.
    return PrefsMgr::LevelCampain() < GetDetailDataCharacter(id).unlockRequire;
}

// Walks the levels while summing their cost. With needs of 100 and 150, 120 points give level 2
// with 20 of 150, and exactly 100 give level 2 with 0. Points past the last level, or an empty
// table, give nullopt.
std::optional<PlayerLevelInfo> DataCharacterMgr::GetPlayerLevel(int totalExp) const {
    long long threshold = 0;  // T(k-1)
    for (std::size_t k = 1; k <= dataUser.size(); ++k) {
        const int need = dataUser[k - 1].xpNeeded;
        if (totalExp < threshold + need)
            return PlayerLevelInfo{int(k), int(totalExp - threshold), need};
        threshold += need;
    }
    return std::nullopt;
}

CharacterID DataCharacterMgr::GetRandomCharacterRarity(CharacterRarity rarity) {
    const auto& list = dictRarityCharacter[rarity];
    if (list.empty()) return CharacterID::None;
    // The result is used as an index, so Range must exclude its upper bound.
    return list[engine::Random::Default().Range(0, int(list.size()))];
}

int DataCharacterMgr::GetLevelNearest(float powerScore, CharacterRarity rarity) {
    return RoundHalfEven(powerScore / GameConfig::dictPowerScore[rarity]);
}

std::vector<std::pair<CharacterID, int>> DataCharacterMgr::GenerateTeam(float totalPowerScore,
                                                                        DifficultTeamGenerate difficultTeam) const {
    engine::Random& rng = engine::Random::Default();
    // A copy, because picks are erased from it below so that a team holds no character twice.
    EnumArray<CharacterRarity, std::vector<CharacterID>> pool = dictRarityCharacter;
    const auto& odds = GameConfig::AiGenerateTeams[difficultTeam];
    const float share = totalPowerScore / 6.f;
    std::vector<std::pair<CharacterID, int>> team;

    for (int round = 0; round < 6; ++round) {
        const float r = rng.Range(0.f, 100.f);
        std::optional<CharacterRarity> chosen;
        int sum = 0;
        // Adds up the odds until they pass r: with 50, 30 and 20, a roll of 65 passes 50 but not
        // 80 and takes the second rarity. If the odds sum to less than 100, a high roll picks
        // nothing and the round adds no member.
        for (const auto& e : EnumEntries<CharacterRarity>()) {
            sum += odds[e.value];
            if (r < float(sum)) {
                chosen = e.value;
                break;
            }
        }
        if (!chosen) continue;
        if (pool[*chosen].empty()) {
            // The rolled rarity has run out, so the first rarity in enumeration order with
            // characters left takes its place.
            chosen.reset();
            for (const auto& e : EnumEntries<CharacterRarity>())
                if (!pool[e.value].empty()) {
                    chosen = e.value;
                    break;
                }
            if (!chosen) break;  // every pool is empty: no character is left to pick
        }
        const int nearest = GetLevelNearest(share, *chosen);
        const float f = rng.Range(-0.1f, 0.1f);
        // Shifts the level by up to a tenth: 20 can move by 2, while 4 stays as it is because 0.4
        // rounds to 0.
        const int delta = RoundHalfEven(f * float(nearest));
        auto& list = pool[*chosen];
        const int index = rng.Range(0, int(list.size()));
        const CharacterID pick = list[index];
        int level = std::max(nearest + delta, 1);
        // A power past the rarity's table would name a level no table has: use its top level.
        const int top = GetMaxUpgradeCharacter(*chosen) - 1;
        // With no rows or a single one, top is below 1 and the cap is left out, so the level stays
        // at least 1.
        if (top >= 1 && level > top) level = top;
        team.emplace_back(pick, level);
        list.erase(list.begin() + index);
    }
    return team;
}

}  // namespace TalvexFramework
