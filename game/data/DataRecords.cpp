/*
 * Binds the columns of each shipped table to the members of its record, so that one generic reader
 * can fill them all. Each CsvFields builds its list once, on the first call, and hands out the
 * same list by reference afterwards. Members left out of a list keep their defaults until other
 * code fills them. The rest splits picture cells and gives indexed access to the numbered slots of
 * a hand-made level.
 */
#include "data/DataRecords.h"

// The column name is the member's own spelling, odd spellings included, so renaming a member also
// changes the header its table must carry.
#define F(T, name) MakeCsvField(#name, &T::name)

namespace TalvexFramework {

// Only the first comma splits: "sheet,a,b" gives path "sheet" and subSprite "a,b". Spaces around
// the comma are kept, and an empty cell gives a reference whose empty() is true.
SpriteRef SpriteRef::FromCell(std::string_view cell) {
    const std::size_t comma = cell.find(',');
    if (comma == std::string_view::npos) return SpriteRef{std::string(cell), {}};
    return SpriteRef{std::string(cell.substr(0, comma)), std::string(cell.substr(comma + 1))};
}

const std::vector<CsvField<DataUserProgression>>& DataUserProgression::CsvFields() {
    using T = DataUserProgression;
    static const std::vector<CsvField<T>> f{F(T, xpNeeded), F(T, useHealth)};
    return f;
}

const std::vector<CsvField<BaseDataCharacter>>& BaseDataCharacter::CsvFields() {
    using T = BaseDataCharacter;
    static const std::vector<CsvField<T>> f{F(T, baseDamage),    F(T, baseHealth), F(T, copiesUpgrade),
                                            F(T, star),          F(T, priceUpgrade), F(T, xp)};
    return f;
}

const std::vector<CsvField<ModelDataCharacter>>& ModelDataCharacter::CsvFields() {
    using T = ModelDataCharacter;
    static const std::vector<CsvField<T>> f{
        F(T, Id),          F(T, Name),           F(T, spritePath),        F(T, prefabPath),
        F(T, defAnimUI),   F(T, clickAnimUI),    F(T, Fraction),          F(T, Class),
        F(T, Rarity),      F(T, Size),           F(T, IsRange),           F(T, IsMainCharacter),
        F(T, Damage),      F(T, Health),         F(T, AttackSpeed),       F(T, MovementSpeed),
        F(T, Range),       F(T, EnergyCost),     F(T, Cooldown),          F(T, PowerScore),
        F(T, ConditionUnlocked), F(T, skillsLevelUnlock), F(T, isReflection), F(T, Para1),
        F(T, unlockRequire)};
    return f;
}

const std::vector<CsvField<SkillData>>& SkillData::CsvFields() {
    using T = SkillData;
    // spriteIcon has no column: GameDataMgr::LoadDataCollect derives it from spritePath once the
    // row is read.
    static const std::vector<CsvField<T>> f{F(T, skillType), F(T, skillName), F(T, skillDescription),
                                            F(T, spritePath), F(T, para1),     F(T, para2),
                                            F(T, para3),      F(T, para4),     F(T, para5)};
    return f;
}

// k counts from 0 while the members count from 1, so k = 2 reads charSlot3. k is not checked here;
// the caller must keep it within 0..5.
CharacterID FixedCampainLevelData::CharSlot(int k) const {
    const CharacterID s[] = {charSlot1, charSlot2, charSlot3, charSlot4, charSlot5, charSlot6};
    return s[k];
}
int FixedCampainLevelData::LevelSlot(int k) const {
    const int s[] = {levelSlot1, levelSlot2, levelSlot3, levelSlot4, levelSlot5, levelSlot6};
    return s[k];
}

const std::vector<CsvField<FixedCampainLevelData>>& FixedCampainLevelData::CsvFields() {
    using T = FixedCampainLevelData;
    static const std::vector<CsvField<T>> f{
        F(T, charSlot1),  F(T, charSlot2),  F(T, charSlot3),  F(T, charSlot4),
        F(T, charSlot5),  F(T, charSlot6),  F(T, levelSlot1), F(T, levelSlot2),
        F(T, levelSlot3), F(T, levelSlot4), F(T, levelSlot5), F(T, levelSlot6)};
    return f;
}

const std::vector<CsvField<DataLevelCampain>>& DataLevelCampain::CsvFields() {
    using T = DataLevelCampain;
    static const std::vector<CsvField<T>> f{F(T, teamPower), F(T, difficultTeam), F(T, rewardXP),
                                            F(T, rewardGold), F(T, rewardGem)};
    return f;
}

const std::vector<CsvField<DataPackShop>>& DataPackShop::CsvFields() {
    using T = DataPackShop;
    static const std::vector<CsvField<T>> f{F(T, idPack),     F(T, packType),   F(T, packName),
                                            F(T, price),      F(T, rewardCard), F(T, rewardGold),
                                            F(T, rewardGem),  F(T, specialReward), F(T, isPriceIAP),
                                            F(T, para1),      F(T, para2)};
    return f;
}

}  // namespace TalvexFramework
