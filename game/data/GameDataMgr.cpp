/*
 * Reads the tables into memory and answers lookups from them, so a load has to come before any
 * lookup. Loading gathers faults in one list, and LoadData turns a non-empty list into an
 * exception. Skill descriptions are filled in during the load, which makes later lookups plain
 * copies. Opponents of campaign levels come from the hand-made rows, then from the profile, then
 * from the generator, whose result is written to the profile so that the next request finds it.
 */
#include "data/GameDataMgr.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "core/StaticVariable.h"
#include "data/CSVSerializer.h"
#include "data/ChestReader.h"
#include "engine/core/Log.h"
#include "persistence/PrefsMgr.h"

namespace TalvexFramework {

// The catalogue receives this object while it is still being built: the members declared after
// dataCharacterMgr do not exist yet, so the catalogue's constructor may store the pointer but must
// not use the tables.
GameDataMgr::GameDataMgr(GameMgr* root)
    : gameMgr(root), dataCharacterMgr(std::make_unique<DataCharacterMgr>(this, root)) {}

GameDataMgr::~GameDataMgr() = default;

// The tables are filled before the faults are looked at, so after a throw the members hold
// whatever could be read.
void GameDataMgr::LoadData(const DataTextSource& source) {
    DataProblems problems = LoadDataCollect(source, false);
    if (!problems.empty()) throw DataLoadError(std::move(problems));
}

DataProblems GameDataMgr::LoadDataCollect(const DataTextSource& source, bool strict) {
    // One list goes to every reader in turn, so a fault in one table does not hide those in later
    // tables, and the faults stand in load order.
    DataProblems problems;
    const CSVSerializer::Options opt{strict};
    dataCharacterMgr->LoadData(source, problems, strict);

    dictSkillData.clear();
    {
        const std::string file = DataFileName("skillData");
        auto table = CSVSerializer::DeserializeTable<SkillData>(source("skillData"), file, problems, opt);
        const int keyColumn = table.ColumnOf("skillType");
        for (std::size_t i = 0; i < table.records.size(); ++i) {
            SkillData& s = table.records[i];
            s.spriteIcon = SpriteRef::FromCell(s.spritePath);
            // The finished text overwrites the template in the record. The placeholders are gone
            // after this, so filling must happen once per loaded row.
            s.skillDescription = GetDetailSkillDescription(s);
            // The first row of a skill wins; a later one is reported at its own line and dropped.
            if (dictSkillData.count(s.skillType)) {
                problems.push_back({file, table.lines[i], keyColumn,
                                    "skill " + std::string(EnumName(s.skillType)) + " appears twice"});
                continue;
            }
            dictSkillData.emplace(s.skillType, std::move(s));
        }
    }

    dataFixedLevelCampain = CSVSerializer::Deserialize<FixedCampainLevelData>(
        source("dataLevelFixed"), DataFileName("dataLevelFixed"), problems, opt);
    dataLevelCampains = CSVSerializer::Deserialize<DataLevelCampain>(source("dataCampain"),
                                                                     DataFileName("dataCampain"), problems, opt);
    // These statics are copies of the row counts, so they must be set again whenever the two
    // vectors change.
    StaticVariable::MaxLevelCampainFixed = MaxLevelCampainFixed();
    StaticVariable::maxLevelCampain = MaxLevelCampain();
    dataChest = ReadModelDataChest(source("dataChest"), DataFileName("dataChest"), problems);

    dictDataPackShops.clear();
    {
        const std::string file = DataFileName("dataShop");
        auto table = CSVSerializer::DeserializeTable<DataPackShop>(source("dataShop"), file, problems, opt);
        const int keyColumn = table.ColumnOf("idPack");
        for (std::size_t i = 0; i < table.records.size(); ++i) {
            DataPackShop& p = table.records[i];
            if (p.idPack.empty()) {
                problems.push_back({file, table.lines[i], keyColumn, "the pack has no idPack"});
                continue;
            }
            if (dictDataPackShops.count(p.idPack)) {
                problems.push_back({file, table.lines[i], keyColumn, "pack '" + p.idPack + "' appears twice"});
                continue;
            }
            // The key is copied first, so it does not depend on a record being moved in the same
            // call; the stored pack keeps its own idPack.
            std::string id = p.idPack;
            dictDataPackShops.emplace(std::move(id), std::move(p));
        }
    }
    return problems;
}

SkillData GameDataMgr::GetSkill(SkillType skillType) const {
    const auto it = dictSkillData.find(skillType);
    if (it == dictSkillData.end())
        throw std::out_of_range("no skill data for " + std::string(EnumName(skillType)));
    return it->second;
}

// The shortest decimal that reads back as the same fraction, with its point moved two places: a
// fraction 0.15 shows 15, 0.0000001 shows 0.00001 (never 0), and no float noise of x * 100 shows.
std::string FormatPercent(std::string_view para) {
    float x = 0.f;
    // Text that is not a number is shown unchanged.
    if (!csvcell::ParseFloat(para, x)) return std::string(para);
    char buf[64];
    // Fixed notation never yields an exponent, which the digit shifting below relies on.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::fixed);
    const std::string fraction(buf, res.ptr);
    const std::size_t dot = fraction.find('.');
    std::string whole = fraction.substr(0, dot);
    std::string decimals = dot == std::string::npos ? "" : fraction.substr(dot + 1);
    // Two digits must exist to move across the point. "0.035" splits into "0" and "035", then
    // becomes "003" and "5", and ends as "3.5". "1.5" is padded to "50" and gives "150".
    decimals.resize(std::max<std::size_t>(decimals.size(), 2), '0');
    whole += decimals.substr(0, 2);
    decimals.erase(0, 2);
    // The last digit is kept even when all are zeros, so "000" becomes "0" and not an empty
    // string.
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
    return decimals.empty() ? whole : whole + "." + decimals;
}

namespace {

std::string ReplaceAll(std::string text, std::string_view token, std::string_view value) {
    std::size_t at = 0;
    while ((at = text.find(token, at)) != std::string::npos) {
        text.replace(at, token.size(), value);
        // The search resumes behind the inserted value, so a value that contains the token cannot
        // cause an endless loop.
        at += value.size();
    }
    return text;
}

// Without a1, a "{1}" in the template stays in the text as it is.
std::string Fill(const std::string& tmpl, const std::string& a0, const std::string* a1 = nullptr) {
    std::string out = ReplaceAll(tmpl, "{0}", a0);
    if (a1) out = ReplaceAll(out, "{1}", *a1);
    return out;
}

}  // namespace

// The placeholders do not follow the parameter numbers; each case decides which parameter goes
// where and whether it is a fraction shown as a percentage or plain text. A skill type without a
// case keeps its template untouched, so a new skill with placeholders needs a case here.
std::string GameDataMgr::GetDetailSkillDescription(const SkillData& d) {
    const std::string& t = d.skillDescription;
    switch (d.skillType) {
        case SkillType::HitStun1:
        case SkillType::AirSlash:
        case SkillType::ThunderLink: return Fill(t, d.para1);
        // The order is swapped: with para1 "2" and para2 "0.25", {0} becomes 25 and {1} becomes 2.
        case SkillType::HitStun2: return Fill(t, FormatPercent(d.para2), &d.para1);
        case SkillType::KnockOut1:
        case SkillType::BonusDamageCaveman:
        case SkillType::BonusDamageDragon:
        case SkillType::BonusDamageForest:
        case SkillType::AttackUp1:
        case SkillType::AttackUp2:
        case SkillType::SpeedMoveUp1:
        case SkillType::SpeedMoveUp2:
        case SkillType::PrickleFang:
        case SkillType::BurnTarget1:
        case SkillType::Poison1:
        case SkillType::Poison2:
        case SkillType::Slow1:
        case SkillType::Slow2:
        case SkillType::SpeedAttackUp:
        case SkillType::Blood1:
        case SkillType::Blood2:
        case SkillType::FireBall: return Fill(t, FormatPercent(d.para1));
        case SkillType::Berserk1:
        case SkillType::Berserk2: {
            const std::string p2 = FormatPercent(d.para2);
            return Fill(t, FormatPercent(d.para1), &p2);
        }
        case SkillType::Enchance1: return Fill(t, FormatPercent(d.para1), &d.para2);
        // Unlike Enchance1, para1 is inserted as written, not as a percentage.
        case SkillType::Enchance2: return Fill(t, d.para1, &d.para2);
        case SkillType::ThunderShock: return Fill(t, d.para2);
        case SkillType::StaffStrike: return Fill(t, FormatPercent(d.para2));
        default: return t;
    }
}

DataPackShop GameDataMgr::GetDataPack(std::string_view idpack) const {
    const auto it = dictDataPackShops.find(idpack);
    if (it == dictDataPackShops.end()) throw std::out_of_range("no shop pack '" + std::string(idpack) + "'");
    return it->second;
}

std::optional<RewardList> GameDataMgr::GetDataChest(std::string_view id) const {
    static constexpr std::string_view shopChests[] = {"daily_chest", "common_chest", "rare_chest", "epic_chest",
                                                      "legendary_chest"};
    // An id outside the list gives nullopt before dataChest is consulted, even if a list exists
    // there under that id.
    if (std::find(std::begin(shopChests), std::end(shopChests), id) == std::end(shopChests)) return std::nullopt;
    return *dataChest.Find(id);
}

// Works on its own copy, and the caller does not save it, so the text in the profile keeps the old
// levels.
DataTeamSave GameDataMgr::ClampToTables(DataTeamSave team) const {
    for (DataSlotSave& s : team.slots) {
        if (s.charID == CharacterID::None) continue;
        const ModelDataCharacter* c = dataCharacterMgr->FindCharacter(s.charID);
        // A character the catalogue no longer knows empties its slot instead of failing the whole
        // team.
        if (!c) {
            s = DataSlotSave{};
            continue;
        }
        // Levels count from 0, so a maximum of 10 gives top 9 and a kept level of 12 becomes 9. A
        // maximum of 0 would give -1; raising it to 0 keeps the clamp bounds in order.
        const int top = dataCharacterMgr->GetMaxUpgradeCharacter(c->Rarity) - 1;
        s.level = std::clamp(s.level, 0, std::max(top, 0));
    }
    return team;
}

DataTeamSave GameDataMgr::GenerateAndKeep(int level) const {
    // Checked before the row is indexed, so a bad level throws and nothing is saved.
    if (level < 0 || level >= MaxLevelCampain())
        throw std::out_of_range("no campaign level " + std::to_string(level));
    const DataLevelCampain& row = dataLevelCampains[level];
    const auto picks = dataCharacterMgr->GenerateTeam(float(row.teamPower), row.difficultTeam);
    DataTeamSave team;
    // Fewer picks than slots leave the remaining slots at their defaults; surplus picks are
    // dropped.
    for (std::size_t k = 0; k < picks.size() && k < team.slots.size(); ++k)
        team.slots[k] = DataSlotSave{picks[k].first, picks[k].second};
    PrefsMgr::SaveTeamLevelCampain(team.ToJson(), level);
    return team;
}

DataTeamSave GameDataMgr::GetTeamLevelCampain(int level) const {
    // Hand-made rows take precedence over the profile and are returned without clamping.
    if (level >= 0 && level < MaxLevelCampainFixed()) {
        const FixedCampainLevelData& row = dataFixedLevelCampain[level];
        DataTeamSave team;
        for (int k = 0; k < DataTeamSave::SlotCount; ++k) team.slots[k] = DataSlotSave{row.CharSlot(k), row.LevelSlot(k)};
        return team;
    }
    const std::string kept = PrefsMgr::TeamCacheLevelCampain(level);
    if (!kept.empty()) {
        if (auto team = DataTeamSave::FromJson(kept)) return ClampToTables(*team);
        engine::LogWarning("the kept opponent of campaign level " + std::to_string(level) +
                           " does not read as a team; a new one is generated");
    }
    return GenerateAndKeep(level);
}

// Replaces the kept team without reading it. For a level below MaxLevelCampainFixed(),
// GetTeamLevelCampain still returns the hand-made row afterwards.
DataTeamSave GameDataMgr::ExChangeTeamLevel(int level) const { return GenerateAndKeep(level); }

}  // namespace TalvexFramework
