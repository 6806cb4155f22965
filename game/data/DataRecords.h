// The plain records read from the shipped tables: player levels, character levels per rarity,
// characters, skills, hand-made and generated campaign levels, shop packs. Copied when handed out.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "core/Enums.h"
#include "data/CsvField.h"

namespace TalvexFramework {

// A picture named by a table: a sprite at `path`, or the sprite `subSprite` of the sheet at `path`
// (the cell "sheet,name"). The sprite registry turns it into pixels.
struct SpriteRef {
    std::string path;
    std::string subSprite;
    static SpriteRef FromCell(std::string_view cell);
    bool empty() const { return path.empty(); }
};

struct DataUserProgression {
    int xpNeeded = 0;   // experience to pass this player level
    int useHealth = 0;  // tower health at this player level
    static const std::vector<CsvField<DataUserProgression>>& CsvFields();
};

// One character level of one rarity.
struct BaseDataCharacter {
    int baseDamage = 0;
    int baseHealth = 0;
    int copiesUpgrade = 0;  // cards used by the upgrade from this level to the next
    int star = 0;
    int priceUpgrade = 0;   // gold charged for the upgrade from this level
    int xp = 0;
    static const std::vector<CsvField<BaseDataCharacter>>& CsvFields();
};

struct ModelDataCharacter {
    CharacterID Id = CharacterID::None;
    std::string Name;
    std::string spritePath;
    std::string prefabPath;
    std::string defAnimUI;
    std::string clickAnimUI;
    FractionType Fraction = FractionType::CaveMan;
    ClassType Class = ClassType::Fighter;
    CharacterRarity Rarity = CharacterRarity::Common;
    CharacterSize Size = CharacterSize::Small;
    bool IsRange = false;
    bool IsMainCharacter = false;
    float Damage = 0.f;         // multiplies baseDamage
    float Health = 0.f;         // multiplies baseHealth
    float AttackSpeed = 0.f;    // seconds per attack
    float MovementSpeed = 0.f;
    float Range = 0.f;
    int EnergyCost = 0;
    int Cooldown = 0;
    float PowerScore = 0.f;
    std::string ConditionUnlocked;
    std::string skillsLevelUnlock;  // "(HitStun1:1),(Poison1:3)": skill and 1-based unlock level
    bool isReflection = false;
    float Para1 = 0.f;
    int unlockRequire = 0;          // campaign levels to complete before the character unlocks

    // Filled after reading: the skills with their 0-based unlock level, and the card picture.
    std::vector<std::pair<SkillType, int>> skills;
    SpriteRef spriteIcon;

    static const std::vector<CsvField<ModelDataCharacter>>& CsvFields();
};

struct SkillData {
    SkillType skillType = SkillType::AttackInRange;
    std::string skillName;
    std::string skillDescription;  // filled in from the template at load
    std::string spritePath;
    std::string para1, para2, para3, para4, para5;  // numbers as text, parsed where used
    SpriteRef spriteIcon;

    static const std::vector<CsvField<SkillData>>& CsvFields();
};

struct FixedCampainLevelData {
    CharacterID charSlot1 = CharacterID::None, charSlot2 = CharacterID::None,
                charSlot3 = CharacterID::None, charSlot4 = CharacterID::None,
                charSlot5 = CharacterID::None, charSlot6 = CharacterID::None;
    int levelSlot1 = 0, levelSlot2 = 0, levelSlot3 = 0, levelSlot4 = 0, levelSlot5 = 0, levelSlot6 = 0;

    CharacterID CharSlot(int k) const;   // k = 0..5
    int LevelSlot(int k) const;
    static const std::vector<CsvField<FixedCampainLevelData>>& CsvFields();
};

struct DataLevelCampain {
    int teamPower = 0;
    DifficultTeamGenerate difficultTeam = DifficultTeamGenerate::VeryEasy;
    int rewardXP = 0;
    int rewardGold = 0;
    int rewardGem = 0;
    static const std::vector<CsvField<DataLevelCampain>>& CsvFields();
};

struct DataPackShop {
    std::string idPack;
    PackShopType packType = PackShopType::PackSpecial;
    std::string packName;
    std::string price;       // gems as text (chests, gold) or the store product id (gems, offers)
    std::string rewardCard;  // chest id of a chest
    int rewardGold = 0;
    int rewardGem = 0;
    std::string specialReward;
    bool isPriceIAP = false;
    int para1 = 0;  // cards of an offer's fixed character
    int para2 = 0;  // random cards of an offer
    static const std::vector<CsvField<DataPackShop>>& CsvFields();
};

}  // namespace TalvexFramework
