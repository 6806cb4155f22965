// The character catalogue: each character's fixed data and its values at a level, the player-level
// table, free cards and the upgrade rule, characters by rarity and by faction, and the opponent
// team generator. The player's card counts and levels are read from the profile on every call.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Enums.h"
#include "data/DataProblem.h"
#include "data/DataRecords.h"
#include "data/DataText.h"

namespace engine {
class Random;
}

namespace TalvexFramework {

class GameDataMgr;
class GameMgr;

// The player level shown for a total experience: level (from 1), progress into it and its need.
struct PlayerLevelInfo {
    int level = 1;
    int progress = 0;
    int needed = 0;
    float Fraction() const { return needed > 0 ? float(progress) / float(needed) : 0.f; }
};

class DataCharacterMgr {
public:
    explicit DataCharacterMgr(GameDataMgr* gameDataMgr = nullptr, GameMgr* gameMgr = nullptr);

    GameDataMgr* gameDataMgr;
    GameMgr* gameMgr;

    std::vector<DataUserProgression> dataUser;
    EnumArray<CharacterRarity, std::vector<BaseDataCharacter>> baseDataCharacters;
    std::vector<ModelDataCharacter> detailDataCharacters;  // in character-table order

    // Characters of each rarity and of each faction, in character-table order. Shared by the whole
    // process (the reward roll shuffles the rarity lists in place).
    static inline EnumArray<CharacterRarity, std::vector<CharacterID>> dictRarityCharacter{};
    static inline EnumArray<FractionType, std::vector<CharacterID>> dictCharactersFraction{};

    // Reads "userProgression", the five rarity tables and "dataCharacter"; faults go to `problems`.
    void LoadData(const DataTextSource& source, DataProblems& problems, bool strict = false);

    // Fixed data. An id that is not in the table is a programming error (std::out_of_range).
    ModelDataCharacter GetDetailDataCharacter(CharacterID id) const;
    const ModelDataCharacter* FindCharacter(CharacterID id) const;
    // Row `level` of the character's rarity table; a level past the table reads its nearest row.
    BaseDataCharacter GetBaseDataCharacter(CharacterID id, int level) const;
    int GetMaxUpgradeCharacter(CharacterRarity rarity) const;
    // Tower health of a player-level row; a row past the table reads its last row.
    int GetHealthUser(int level) const;
    FractionType GetFractionOfCharacter(CharacterID id) const;
    std::vector<ModelDataCharacter> GetCharacterFraction(FractionType fractionType) const;
    // "{0}/{1}": characters of the faction with at least one card / all of the faction.
    std::string GetTotalCardUnlockedFraction(FractionType fractionType) const;

    // Values at a level: the character's multiplier times its rarity row, unrounded.
    float GetDamage(CharacterID id, int level) const;
    float GetHealth(CharacterID id, int level) const;

    // Cards of the character still free for upgrades: received minus those used by its level.
    int GetTotalCardRemain(CharacterID id) const;
    // An owned character below its top level with enough free cards for the next level.
    bool CanUpgrade(CharacterID id) const;
    // Locked while the campaign progress is below its unlockRequire.
    bool IsLocked(CharacterID id) const;

    // The level shown for a total experience; nullopt when it is past the table.
    std::optional<PlayerLevelInfo> GetPlayerLevel(int totalExp) const;

    // A character of that rarity, uniformly; None when the rarity has none.
    static CharacterID GetRandomCharacterRarity(CharacterRarity rarity);

    // Opponent generation.
    static int GetLevelNearest(float powerScore, CharacterRarity rarity);
    std::vector<std::pair<CharacterID, int>> GenerateTeam(float totalPowerScore,
                                                          DifficultTeamGenerate difficultTeam) const;

private:
    void Clear();
};

// Rounds to the nearest integer, halves to even, as every displayed number is.
int RoundHalfEven(float value);

}  // namespace TalvexFramework
