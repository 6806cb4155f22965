/*
 * Loads the game's data and then tests what parsing alone does not: that values, names and
 * references fit what the behaviours, campaign, shop and tutorial need. CheckGameData loads first,
 * then passes the resulting problem list to a Checker, whose Run takes one subject after another
 * and appends its findings. The checks combine two views of the same data: the records held by the
 * managers, and the CSV text parsed a second time for its line and column numbers. Findings pass
 * through Add, which drops those that a load problem already explains. The summary is counted from
 * the loaded data, whether or not problems were found.
 */
#include "data/DataChecker.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <set>

#include "core/GameConfig.h"
#include "data/CSVSerializer.h"
#include "data/ChestReader.h"
#include "data/GameDataMgr.h"

namespace TalvexFramework {
namespace {

// What a skill parameter must be for the behaviour that reads it.
enum class Need { None, Number, NonNeg, Positive, Chance, Count };

// One skill's needs. p[k] applies to the column para(k+1), and entries left out of an initialiser
// become Need::None, so those columns go unchecked.
struct SkillNeeds {
    SkillType skill;
    std::array<Need, 5> p;
};

using N = Need;
// Slow1, for example, needs para1 and para2 in 0..1 and para3 above 0, while its para4 and para5
// accept any text. A skill without an entry gets no parameter check at all, so a new skill that
// reads parameters needs a line here.
const SkillNeeds kSkillNeeds[] = {
    {SkillType::AttackInRange, {N::Positive}},
    {SkillType::Knockback, {N::Positive}},
    {SkillType::HeadToss, {N::Positive}},
    {SkillType::HitStun1, {N::Positive}},
    {SkillType::HitStun2, {N::Positive, N::Chance}},
    {SkillType::StaffStrike, {N::Positive, N::Chance}},
    {SkillType::GiantStaffFall, {N::Positive, N::Chance}},
    {SkillType::ThunderShock, {N::Chance, N::Positive}},
    {SkillType::KnockOut1, {N::Chance, N::Chance}},
    {SkillType::AirSlash, {N::Number}},
    {SkillType::BonusDamageCaveman, {N::NonNeg}},
    {SkillType::BonusDamageDragon, {N::NonNeg}},
    {SkillType::BonusDamageForest, {N::NonNeg}},
    {SkillType::AttackUp1, {N::NonNeg}},
    {SkillType::AttackUp2, {N::NonNeg}},
    {SkillType::SpeedMoveUp1, {N::NonNeg}},
    {SkillType::SpeedMoveUp2, {N::NonNeg}},
    {SkillType::SpeedAttackUp, {N::NonNeg}},
    {SkillType::Berserk1, {N::NonNeg, N::NonNeg}},
    {SkillType::Berserk2, {N::NonNeg, N::NonNeg}},
    {SkillType::Poison1, {N::Chance, N::Positive}},
    {SkillType::Poison2, {N::Chance}},
    {SkillType::PrickleFang, {N::Chance, N::Positive}},
    {SkillType::Blood1, {N::Chance, N::Positive}},
    {SkillType::Blood2, {N::Chance, N::Positive}},
    {SkillType::BurnTarget1, {N::Chance, N::Positive}},
    {SkillType::BurningOnDead, {N::Positive, N::Positive}},
    {SkillType::Slow1, {N::Chance, N::Chance, N::Positive}},
    {SkillType::Slow2, {N::Chance, N::Chance, N::Positive}},
    {SkillType::Enchance1, {N::Chance, N::Positive}},
    {SkillType::Enchance2, {N::Count, N::Positive}},
    {SkillType::HealingSingle, {N::None, N::Chance, N::Count}},
    {SkillType::HealingDouble, {N::None, N::Chance, N::Count}},
    {SkillType::PoisonOnDead, {N::Positive, N::Positive}},
    {SkillType::StunOnDead, {N::Positive, N::Positive}},
    {SkillType::SlowOnDead, {N::Positive, N::Chance, N::Positive}},
    {SkillType::EnchanceOnDead, {N::Positive, N::Positive}},
    {SkillType::HealingOnDead, {N::Positive, N::Chance}},
    {SkillType::DragonFireThrower, {N::Positive}},
    {SkillType::ThunderLink, {N::Count, N::Positive}},
    {SkillType::ThunderStorm, {N::Positive, N::Positive, N::NonNeg}},
    {SkillType::GiantBodyFall, {N::Positive}},
    {SkillType::FireBall, {N::Chance, N::Positive}},
    {SkillType::Sunshine, {N::Count}},
    {SkillType::RevivalPower, {N::Count}},
};

// Skills read by one character's own behaviour, and who that is.
struct OwnSkill {
    SkillType skill;
    CharacterID owner;
};
// Read in both directions by CheckCharacters: a listed skill on another character is reported, and
// so is an owner that lacks it. A skill therefore fits one owner here; with two entries for the
// same skill, each owner would be reported because of the other's entry.
const OwnSkill kOwnSkills[] = {
    {SkillType::TornadoSort, CharacterID::CaptainOwl},     {SkillType::RollingBall, CharacterID::MarshalPig},
    {SkillType::GiantBodyFall, CharacterID::MarshalPig},   {SkillType::ThunderStorm, CharacterID::ThunderDragon},
    {SkillType::GiantStaffFall, CharacterID::Wukong},      {SkillType::FireBall, CharacterID::SunGod},
    {SkillType::Sunshine, CharacterID::SunGod},            {SkillType::RevivalPower, CharacterID::SunGod},
    {SkillType::HealingSingle, CharacterID::PixieDragon},  {SkillType::HealingDouble, CharacterID::PixieDragon},
    {SkillType::DragonFireThrower, CharacterID::FireDragon},
};

// Characters that fire projectiles at the speed of their Para1.
constexpr CharacterID kShooters[] = {CharacterID::CaveMan2,    CharacterID::HypnosisMushroom, CharacterID::CaptainOwl,
                                     CharacterID::PoisonDragon, CharacterID::PixieDragon,     CharacterID::SunGod};
// The first start gives these a card each.
constexpr CharacterID kStarters[] = {CharacterID::BoxingChicken, CharacterID::CaveMan2, CharacterID::BigFoot};
// Upper limit that CheckTutorial sets on the price of SugarBeet's first upgrade.
constexpr int kStartingGold = 1000;

// A pack the shop looks up by its id. A null productId means that the price column holds a number
// of gems; otherwise the price must repeat the product id exactly.
struct NeededPack {
    const char* id;
    PackShopType type;
    const char* productId;  // store product of a real-money pack
};
// CheckShop walks this table and not the shop data, so a pack in the data that is missing here is
// not examined.
const NeededPack kNeededPacks[] = {
    {"freeChest", PackShopType::PackChest, nullptr},   {"packChest1", PackShopType::PackChest, nullptr},
    {"packChest2", PackShopType::PackChest, nullptr},  {"packChest3", PackShopType::PackChest, nullptr},
    {"packChest4", PackShopType::PackChest, nullptr},  {"freeGold", PackShopType::PackGold, nullptr},
    {"packGold1", PackShopType::PackGold, nullptr},    {"packGold2", PackShopType::PackGold, nullptr},
    {"packGold3", PackShopType::PackGold, nullptr},    {"packGold4", PackShopType::PackGold, nullptr},
    {"freeGem", PackShopType::PackGem, nullptr},
    {"packGem1", PackShopType::PackGem, "com.morrowfen.packgem1"},
    {"packGem2", PackShopType::PackGem, "com.morrowfen.packgem2"},
    {"packGem3", PackShopType::PackGem, "com.morrowfen.packgem3"},
    {"packGem4", PackShopType::PackGem, "com.morrowfen.packgem4"},
    {"packSpecial1", PackShopType::PackSpecial, "com.morrowfen.specialpack1"},
    {"packSpecial2", PackShopType::PackSpecial, "com.morrowfen.specialpack2"},
    {"packSpecial3", PackShopType::PackSpecial, "com.morrowfen.specialpack3"},
};

// Reward lists the game reads by name: the result popups and the shop's chests.
std::vector<std::string> ListsTheGameReads() {
    std::vector<std::string> out = {"replayLevelCampain", "winLevelGem",  "loseLevel",       "daily_chest",
                                    "common_chest",       "rare_chest",   "epic_chest",      "legendary_chest"};
    // Adds wooden_chest_new1 to wooden_chest_new20 and the same for silver, 40 names on top of the
    // 8 above. CheckRewardLists compares these with the member names of ModelDataChest, so a
    // misspelt name here matches nothing and raises no problem.
    for (int n = 1; n <= 20; ++n) {
        out.push_back("wooden_chest_new" + std::to_string(n));
        out.push_back("silver_chest_new" + std::to_string(n));
    }
    return out;
}

// Keeps references to the data, the source and the problem list, so all three must outlive it. It
// must be built after the load, because the constructor takes the current length of the list as
// the number of load problems.
class Checker {
public:
    Checker(GameDataMgr& data, const DataTextSource& source, const std::filesystem::path& assets,
            DataProblems& problems)
        : data_(data), chars_(*data.dataCharacterMgr), source_(source), assets_(assets), problems_(problems),
          loadProblems_(problems.size()) {}

    // The checks pass no results to each other and rely just on the finished load, so their order
    // decides the order of the findings and nothing else.
    void Run() {
        CheckPlayerLevels();
        CheckRarityTables();
        CheckCharacters();
        CheckSkills();
        CheckFixedLevels();
        CheckCampaign();
        CheckRewardLists();
        CheckShop();
        CheckTutorial();
    }

private:
    // Parses a table again because the managers' records carry no positions. In the result,
    // lines[i] is the file line of records[i], and ColumnOf gives the column to report for a
    // field.
    template <class T>
    CsvTable<T> Table(const std::string& name) {
        DataProblems ignored;  // already reported by the load
        return CSVSerializer::DeserializeTable<T>(source_(name), DataFileName(name), ignored);
    }
    // A cell that failed to load already has its problem; what follows from its default is noise.
    void Add(const std::string& name, int row, int column, std::string message) {
        // Problems store the file name and not the table name, so the name is converted before
        // comparing.
        const std::string file = DataFileName(name);
        for (std::size_t i = 0; i < loadProblems_ && row > 1; ++i) {  // not the header row
            const DataProblem& p = problems_[i];
            // Column 0 stands for the whole row. With a load problem at row 5, column 3, a finding
            // at (5, 3) or (5, 0) is dropped while one at (5, 4) is kept. The loop stops at
            // loadProblems_, so two findings of the checker itself on one cell are both reported.
            if (p.file == file && p.row == row && (p.column == column || column == 0)) return;
        }
        problems_.push_back({file, row, column, std::move(message)});
    }
    static bool Parse(const std::string& text, float& out) { return csvcell::ParseFloat(text, out); }

    void CheckPlayerLevels() {
        const auto t = Table<DataUserProgression>("userProgression");
        if (t.records.size() != 100)
            Add("userProgression", t.headerLine, 0,
                "the settings tab shows \"Level {0}/100\": the table needs 100 rows, it has " +
                    std::to_string(t.records.size()));
        // Tested per row even when the row count is wrong, so one run shows both kinds of problem.
        for (std::size_t i = 0; i < t.records.size(); ++i) {
            if (t.records[i].xpNeeded <= 0)
                Add("userProgression", t.lines[i], t.ColumnOf("xpNeeded"), "xpNeeded must be above 0");
            if (t.records[i].useHealth <= 0)
                Add("userProgression", t.lines[i], t.ColumnOf("useHealth"), "useHealth must be above 0");
        }
    }

    void CheckRarityTables() {
        // Indexed by the numeric value of CharacterRarity, so the order must follow the enum. A
        // new rarity needs its table name here and in the similar list in CheckTutorial.
        static constexpr const char* names[] = {"common", "rare", "epic", "legendary", "unique"};
        for (const auto& e : EnumEntries<CharacterRarity>()) {
            const std::string name = names[EnumValue(e.value)];
            const auto t = Table<BaseDataCharacter>(name);
            if (t.records.size() < 2)
                Add(name, t.headerLine, 0, "a rarity needs at least 2 levels (generated opponents start at level 1)");
            for (std::size_t i = 0; i < t.records.size(); ++i) {
                const BaseDataCharacter& r = t.records[i];
                // The last row has no level above it, so its upgrade cost is never paid and its
                // copiesUpgrade and priceUpgrade may be 0.
                const bool last = i + 1 == t.records.size();
                if (r.baseDamage <= 0) Add(name, t.lines[i], t.ColumnOf("baseDamage"), "baseDamage must be above 0");
                if (r.baseHealth <= 0) Add(name, t.lines[i], t.ColumnOf("baseHealth"), "baseHealth must be above 0");
                if (!last && r.copiesUpgrade <= 0)
                    Add(name, t.lines[i], t.ColumnOf("copiesUpgrade"), "an upgrade must use at least one card");
                if (!last && r.priceUpgrade <= 0)
                    Add(name, t.lines[i], t.ColumnOf("priceUpgrade"), "an upgrade must have a gold price above 0");
                // Equal values pass; a drop in either damage or health is reported once for the
                // row. Damage of 10, 12, 11 reports the third row. The finding uses column 0, so a
                // cell that failed to load and fell back to a low default does not also show up as
                // a weaker level.
                if (i > 0 && (r.baseDamage < t.records[i - 1].baseDamage || r.baseHealth < t.records[i - 1].baseHealth))
                    Add(name, t.lines[i], 0, "a level must not be weaker than the level before it");
            }
        }
    }

    // Values come from the loaded characters, while the table parsed here supplies the positions.
    // The two are joined by character id and not by index.
    void CheckCharacters() {
        const std::string name = "dataCharacter";
        const auto t = Table<ModelDataCharacter>(name);
        std::map<CharacterID, std::size_t> rowOf;
        // emplace keeps the first row of a repeated id, so findings for that character point to
        // its first line.
        for (std::size_t i = 0; i < t.records.size(); ++i) rowOf.emplace(t.records[i].Id, i);
        // Falls back to the header line when the id has no row in the parsed table.
        auto line = [&](CharacterID id) { return rowOf.count(id) ? t.lines[rowOf[id]] : t.headerLine; };

        for (const auto& e : EnumEntries<CharacterID>())
            if (e.value != CharacterID::None && !chars_.FindCharacter(e.value))
                Add(name, t.headerLine, 0, "no row for character " + std::string(e.name));

        for (const ModelDataCharacter& c : chars_.detailDataCharacters) {
            const int row = line(c.Id);
            const std::string who = std::string(EnumName(c.Id)) + ": ";
            auto positive = [&](float v, const char* field) {
                // Written as a negated comparison so that NaN is reported too; v <= 0 would let it
                // through.
                if (!(v > 0.f)) Add(name, row, t.ColumnOf(field), who + field + " must be above 0");
            };
            positive(c.Damage, "Damage");
            positive(c.Health, "Health");
            positive(c.AttackSpeed, "AttackSpeed");
            positive(c.MovementSpeed, "MovementSpeed");
            positive(c.Range, "Range");
            if (c.EnergyCost < 1 || c.EnergyCost > 10)
                Add(name, row, t.ColumnOf("EnergyCost"), who + "EnergyCost must be 1 to 10 (the meter holds 10)");
            if (c.Cooldown < 0) Add(name, row, t.ColumnOf("Cooldown"), who + "Cooldown must not be negative");
            if (c.spritePath.empty()) Add(name, row, t.ColumnOf("spritePath"), who + "no card picture");
            // An empty path is reported by itself. The file is looked for when an assets root was
            // given and it has a prefabs directory, so the data can also be checked without the
            // assets at hand.
            if (c.prefabPath.empty()) Add(name, row, t.ColumnOf("prefabPath"), who + "no battle template");
            else if (!assets_.empty() && std::filesystem::is_directory(assets_ / "prefabs") &&
                     !std::filesystem::exists(assets_ / "prefabs" / (c.prefabPath + ".json")))
                Add(name, row, t.ColumnOf("prefabPath"), who + "no prefab at prefabs/" + c.prefabPath + ".json");
            if (c.unlockRequire < 0) Add(name, row, t.ColumnOf("unlockRequire"), who + "unlockRequire is negative");
            // Progress counts from 0: if MaxLevelCampain() is 500, then 499 passes and 500 is
            // reported. The second condition keeps an empty campaign table from producing this
            // message for each character.
            if (c.unlockRequire >= data_.MaxLevelCampain() && data_.MaxLevelCampain() > 0)
                Add(name, row, t.ColumnOf("unlockRequire"), who + "unlockRequire lies past the last campaign level");
            // Para1 means something else, or nothing, for other characters, so it is tested for
            // the shooters alone.
            if (std::find(std::begin(kShooters), std::end(kShooters), c.Id) != std::end(kShooters) && !(c.Para1 > 0.f))
                Add(name, row, t.ColumnOf("Para1"), who + "a shooter needs its projectile speed in Para1");
            if (std::find(std::begin(kStarters), std::end(kStarters), c.Id) != std::end(kStarters) && c.unlockRequire != 0)
                Add(name, row, t.ColumnOf("unlockRequire"), who + "a starting card must be unlocked from the start");

            // The number of rows of the rarity's table. Levels in the data count from 0, so the
            // highest valid one is levels - 1.
            const int levels = chars_.GetMaxUpgradeCharacter(c.Rarity);
            std::set<SkillType> seen;
            for (const auto& [skill, unlock] : c.skills) {
                const std::string s(EnumName(skill));
                if (!seen.insert(skill).second)
                    Add(name, row, t.ColumnOf("skillsLevelUnlock"), who + "skill " + s + " is listed twice");
                // unlock counts from 0 and the message shows it from 1. With 10 levels, 9 passes
                // as the tenth level, while 10 is reported as level 11. Such a skill could never
                // be reached by upgrading.
                if (unlock >= levels)
                    Add(name, row, t.ColumnOf("skillsLevelUnlock"),
                        who + "skill " + s + " unlocks at level " + std::to_string(unlock + 1) + ", past the " +
                            std::to_string(levels) + " levels of its rarity");
                // Skills that are not in kOwnSkills match no entry and may be listed by any
                // character.
                for (const OwnSkill& o : kOwnSkills)
                    if (o.skill == skill && o.owner != c.Id)
                        Add(name, row, t.ColumnOf("skillsLevelUnlock"),
                            who + "skill " + s + " only works for " + std::string(EnumName(o.owner)));
            }
        }
        // Each behaviour's own skills must be on its owner.
        for (const OwnSkill& o : kOwnSkills) {
            const ModelDataCharacter* c = chars_.FindCharacter(o.owner);
            // An owner without a row has already been reported by the enum loop above, so its
            // missing skills would add nothing.
            if (!c) continue;
            const bool has = std::any_of(c->skills.begin(), c->skills.end(), [&](const auto& p) { return p.first == o.skill; });
            if (!has)
                Add(name, line(o.owner), t.ColumnOf("skillsLevelUnlock"),
                    std::string(EnumName(o.owner)) + ": its behaviour needs the skill " + std::string(EnumName(o.skill)));
        }
    }

    // Three things are compared: the SkillType enum, the loaded skill dictionary and the skills
    // that characters list. After that, the text and parameters of each skill row are tested.
    void CheckSkills() {
        const std::string name = "skillData";
        const auto t = Table<SkillData>(name);
        std::map<SkillType, std::size_t> rowOf;
        // The first row of a skill wins. A later row for the same skill is not examined in the
        // loop over rowOf, which runs in SkillType order and not in file order.
        for (std::size_t i = 0; i < t.records.size(); ++i) rowOf.emplace(t.records[i].skillType, i);

        for (const auto& e : EnumEntries<SkillType>())
            if (!data_.dictSkillData.count(e.value)) Add(name, t.headerLine, 0, "no row for skill " + std::string(e.name));

        // Reported at row 0, which Add never silences, so the message appears once for each
        // character that lists the skill.
        for (const ModelDataCharacter& c : chars_.detailDataCharacters)
            for (const auto& [skill, unlock] : c.skills)
                if (!data_.dictSkillData.count(skill))
                    Add("dataCharacter", 0, 0,
                        std::string(EnumName(c.Id)) + " lists " + std::string(EnumName(skill)) + ", which has no skill row");

        for (const auto& [type, i] : rowOf) {
            const SkillData& s = t.records[i];
            const int row = t.lines[i];
            const std::string who = std::string(EnumName(type)) + ": ";
            // Pointers to the five fields, so that index k picks the text, the column name
            // para(k+1) and the need n.p[k] together. A new parameter must extend all three.
            const std::string* paras[] = {&s.para1, &s.para2, &s.para3, &s.para4, &s.para5};
            for (const SkillNeeds& n : kSkillNeeds) {
                if (n.skill != type) continue;
                for (int k = 0; k < 5; ++k) Check(name, row, t.ColumnOf("para" + std::to_string(k + 1)), who, k, *paras[k], n.p[k]);
            }
            if (s.skillName.empty()) Add(name, row, t.ColumnOf("skillName"), who + "no skill name");
            if (s.spritePath.empty()) Add(name, row, t.ColumnOf("spritePath"), who + "no icon");
            // Runs the same filling the game uses and looks for placeholders left over. If {2} is
            // still in the result, the description refers to a value that the filling does not
            // supply for this skill.
            const std::string filled = GameDataMgr::GetDetailSkillDescription(s);
            for (const char* token : {"{0}", "{1}", "{2}", "{3}", "{4}"})
                if (filled.find(token) != std::string::npos)
                    Add(name, row, t.ColumnOf("skillDescription"),
                        who + "the description's " + token + " is never filled in for this skill");
        }
    }

    // Tests one parameter cell against its need. k counts from 0, and the message shows it as
    // para1 to para5.
    void Check(const std::string& name, int row, int column, const std::string& who, int k, const std::string& text,
               Need need) {
        // Comes before parsing, so an unused parameter may be empty or hold any text.
        if (need == Need::None) return;
        const std::string label = who + "para" + std::to_string(k + 1) + " ";
        float v = 0.f;
        if (!Parse(text, v)) {
            Add(name, row, column, label + (text.empty() ? "is missing" : "'" + text + "' is not a number"));
            // Stops here because v holds no usable number; the range tests below would otherwise
            // judge a value that is not in the table.
            return;
        }
        switch (need) {
            case Need::NonNeg:
                if (v < 0.f) Add(name, row, column, label + "must not be negative");
                break;
            case Need::Positive:
                if (!(v > 0.f)) Add(name, row, column, label + "must be above 0");
                break;
            case Need::Chance:
                // Both ends are allowed: 0 never happens and 1 is certain. A chance of 25 percent
                // is written 0.25; 25 is reported.
                if (v < 0.f || v > 1.f) Add(name, row, column, label + "is a fraction and must lie in 0..1");
                break;
            // Converts the original text to int rather than rounding v, so the cell has to be a
            // valid integer in its own right. Convert returns an error text, and an empty one
            // means success.
            case Need::Count: {
                int n = 0;
                if (!csvcell::Convert(text, n).empty() || n < 1)
                    Add(name, row, column, label + "is a whole count and must be at least 1");
                break;
            }
            // Need::Number ends up here: parsing was its whole test, and negative values are
            // allowed.
            default: break;
        }
    }

    void CheckFixedLevels() {
        const std::string name = "dataLevelFixed";
        const auto t = Table<FixedCampainLevelData>(name);
        if (int(t.records.size()) != GameConfig::LevelFixedData)
            Add(name, t.headerLine, 0,
                "the game has " + std::to_string(GameConfig::LevelFixedData) + " hand-made levels; the table has " +
                    std::to_string(t.records.size()));
        for (std::size_t i = 0; i < t.records.size(); ++i) {
            // Created anew for each row, so a character may return in other levels but not twice
            // in the same team.
            std::set<CharacterID> seen;
            int count = 0;
            for (int k = 0; k < 6; ++k) {
                const CharacterID id = t.records[i].CharSlot(k);
                const int level = t.records[i].LevelSlot(k);
                const int column = t.ColumnOf("levelSlot" + std::to_string(k + 1));
                // None marks an unused slot. Its level is ignored, and gaps between used slots are
                // allowed.
                if (id == CharacterID::None) continue;
                ++count;
                if (!seen.insert(id).second)
                    Add(name, t.lines[i], t.ColumnOf("charSlot" + std::to_string(k + 1)),
                        std::string(EnumName(id)) + " appears twice in one team");
                const ModelDataCharacter* c = chars_.FindCharacter(id);
                // The level range depends on the rarity, which is unknown without a character row.
                // CheckCharacters reports the missing row.
                if (!c) continue;
                const int levels = chars_.GetMaxUpgradeCharacter(c->Rarity);
                // Levels count from 0 here: a rarity with 10 rows accepts 0 to 9.
                if (level < 0 || level >= levels)
                    Add(name, t.lines[i], column,
                        "level " + std::to_string(level) + " of " + std::string(EnumName(id)) + " lies outside its " +
                            std::to_string(levels) + " levels");
            }
            // count includes repeated and unknown characters, so such a team gets their own
            // messages and not this one as well.
            if (count == 0) Add(name, t.lines[i], 0, "the team is empty");
        }
    }

    // Estimates the strongest card that each campaign row can generate and reports rows whose
    // teamPower would ask for a level beyond the rarity's table. The rarity lists it reads are
    // static and filled by the load.
    void CheckCampaign() {
        const std::string name = "dataCampain";
        const auto t = Table<DataLevelCampain>(name);
        if (int(t.records.size()) < kMinCampaignLevels)
            Add(name, t.headerLine, 0,
                "chest rewards reach level index 400: the table needs at least " + std::to_string(kMinCampaignLevels) +
                    " rows, it has " + std::to_string(t.records.size()));
        // A rarity is reached by its odds, or by falling back once all rarities before it are empty,
        // which needs more picks (6 at most) than they hold.
        std::array<bool, 5> fallback{};
        // Running total of the characters in the rarities already passed. With 4 common and 5
        // rare, common (0 before) and rare (4 before) can be fallbacks, but epic (9 before)
        // cannot, since 6 picks never use up 9 characters.
        int before = 0;
        for (const auto& e : EnumEntries<CharacterRarity>()) {
            fallback[EnumValue(e.value)] = before < 6;
            before += int(DataCharacterMgr::dictRarityCharacter[e.value].size());
        }
        for (std::size_t i = 0; i < t.records.size(); ++i) {
            const DataLevelCampain& r = t.records[i];
            if (r.teamPower <= 0) {
                Add(name, t.lines[i], t.ColumnOf("teamPower"), "teamPower must be above 0");
                // Without a positive power there is no sensible share per card, so the level
                // estimate is skipped for this row.
                continue;
            }
            // A team has six cards and each gets an equal part: a teamPower of 600 gives 100 per
            // card.
            const float share = float(r.teamPower) / 6.f;
            const auto& odds = GameConfig::AiGenerateTeams[r.difficultTeam];
            for (const auto& e : EnumEntries<CharacterRarity>()) {
                const bool reached = odds[e.value] > 0 || fallback[EnumValue(e.value)];
                // A rarity without characters can give no card, and one that is not reached cannot
                // exceed its table, so neither limits teamPower.
                if (!reached || DataCharacterMgr::dictRarityCharacter[e.value].empty()) continue;
                const int nearest = DataCharacterMgr::GetLevelNearest(share, e.value);
                // The upper end of the level spread: the nearest level plus a tenth of it,
                // rounded, and at least 1. A nearest level of 12 gives 12 + 1 = 13, and 0 gives 1.
                // The minimum of 1 is why CheckRarityTables asks for two rows per rarity. The
                // formula must stay in step with the team generator.
                const int highest = std::max(nearest + RoundHalfEven(0.1f * float(nearest)), 1);
                // Level indices start at 0, so the top one is the row count minus 1.
                const int top = chars_.GetMaxUpgradeCharacter(e.value) - 1;
                if (highest > top)
                    Add(name, t.lines[i], t.ColumnOf("teamPower"),
                        "level index " + std::to_string(i) + ": teamPower " + std::to_string(r.teamPower) +
                            " can generate " + std::string(e.name) + " level " + std::to_string(highest) +
                            ", past its top level " + std::to_string(top));
            }
        }
    }

    // Walks the members of ModelDataChest, so lists outside it are not seen. Findings point to the
    // line where the list's member is found in the text, with the entry number in the message,
    // because entries have no position of their own.
    void CheckRewardLists() {
        const std::string name = "dataChest";
        const std::string text = source_(name);
        const std::vector<std::string> read = ListsTheGameReads();
        for (std::string_view member : ModelDataChest::MemberNames()) {
            const auto& list = *data_.dataChest.Find(member);
            const std::string m(member);
            const int line = LineOfMember(text, member);
            // An absent list and an empty one are different cases: absence is reported for any
            // member, while an empty list is a problem only if the game reads it by name.
            if (!list) {
                Add(name, 0, 0, "reward list '" + m + "' is missing");
                continue;
            }
            const bool isRead = std::find(read.begin(), read.end(), m) != read.end();
            int cards = 0;
            for (std::size_t k = 0; k < list->size(); ++k) {
                const DataReward& r = (*list)[k];
                const std::string where = "list '" + m + "' line " + std::to_string(k + 1) + ": ";
                const RewardKey* kind = GameConfig::dictIdRewardType.find(r.ItemList);
                if (!kind) {
                    Add(name, line, 0, where + "unknown reward id '" + r.ItemList + "'");
                    // The kind of reward decides the remaining tests, so an unknown id ends the
                    // entry here and adds nothing to the card count.
                    continue;
                }
                if (r.IncludeChance < 0.f || r.IncludeChance > 1.f) Add(name, line, 0, where + "IncludeChance must lie in 0..1");
                if (r.MinAmount < 0 || r.MinAmount > r.MaxAmount)
                    Add(name, line, 0, where + "needs 0 <= MinAmount <= MaxAmount");
                // A rarity as the key means the entry deals character cards. Other kinds, such as
                // currency, have no distinct count to check.
                if (kind->Is<CharacterRarity>()) {
                    if (r.MinAmount < 1) Add(name, line, 0, where + "a card line must give at least one card");
                    if (r.MinDistinct < 0 || r.MinDistinct > r.MaxDistinct)
                        Add(name, line, 0, where + "needs 0 <= MinDistinct <= MaxDistinct");
                    // Counts the worst case, as if each entry were included: up to MaxDistinct
                    // cards for a rarity entry and one for any other. Two currency entries and a
                    // rarity entry with MaxDistinct 3 give 1 + 1 + 3 = 5. max keeps a negative
                    // value from lowering the total.
                    cards += std::max(r.MaxDistinct, 0);
                } else {
                    cards += 1;
                }
            }
            if (isRead && list->empty()) Add(name, line, 0, "list '" + m + "' pays nothing, but the game uses it");
            if (isRead && cards > kMaxRewardCardsPerList)
                Add(name, line, 0,
                    "list '" + m + "' can produce " + std::to_string(cards) + " cards; the reward screens hold " +
                        std::to_string(kMaxRewardCardsPerList));
        }
    }

    // Checks each needed pack in two steps: how it is sold, by comparing it with kNeededPacks, and
    // then what it gives, by its own type.
    void CheckShop() {
        const std::string name = "dataShop";
        const auto t = Table<DataPackShop>(name);
        std::map<std::string, std::size_t> rowOf;
        for (std::size_t i = 0; i < t.records.size(); ++i) rowOf.emplace(t.records[i].idPack, i);
        for (const NeededPack& need : kNeededPacks) {
            const auto it = data_.dictDataPackShops.find(need.id);
            if (it == data_.dictDataPackShops.end()) {
                Add(name, t.headerLine, 0, std::string("the shop needs the pack '") + need.id + "'");
                continue;
            }
            const DataPackShop& p = it->second;
            // Row 0 is used when the dictionary has the pack but the parsed table does not; the
            // finding is then reported without a line.
            const int row = rowOf.count(need.id) ? t.lines[rowOf[need.id]] : 0;
            const std::string who = std::string(need.id) + ": ";
            if (p.packType != need.type)
                Add(name, row, t.ColumnOf("packType"), who + "must be a " + std::string(EnumName(need.type)));
            if (need.productId) {
                if (p.price != need.productId)
                    Add(name, row, t.ColumnOf("price"), who + "the price of a store pack is its product id " + need.productId);
                if (!p.isPriceIAP) Add(name, row, t.ColumnOf("isPriceIAP"), who + "is sold through the store");
            } else {
                // A price of 0 passes, which leaves room for the free packs. The column is text
                // because store packs keep a product id in it.
                int gems = 0;
                if (!csvcell::Convert(p.price, gems).empty() || gems < 0)
                    Add(name, row, t.ColumnOf("price"), who + "the price must be a number of gems");
            }
            // Switches on the type in the data and not on the needed one. A pack with the wrong
            // type is thus reported above and also tested by the rules of the type it claims.
            switch (p.packType) {
                case PackShopType::PackChest: {
                    const auto list = data_.GetDataChest(p.rewardCard);
                    if (!list || list->empty())
                        Add(name, row, t.ColumnOf("rewardCard"), who + "rewardCard '" + p.rewardCard + "' opens no chest list");
                    break;
                }
                case PackShopType::PackGold:
                    if (p.rewardGold <= 0) Add(name, row, t.ColumnOf("rewardGold"), who + "a gold pack must give gold");
                    break;
                case PackShopType::PackGem:
                    if (p.rewardGem <= 0) Add(name, row, t.ColumnOf("rewardGem"), who + "a gem pack must give gems");
                    break;
                case PackShopType::PackSpecial:
                    if (p.para1 <= 0) Add(name, row, t.ColumnOf("para1"), who + "an offer must give its character's cards");
                    // The first offer is exempt: it may leave para2 at 0, while the other two must
                    // fill it.
                    if (std::string_view(need.id) != "packSpecial1" && p.para2 <= 0)
                        Add(name, row, t.ColumnOf("para2"), who + "this offer also gives random epic cards");
                    break;
            }
        }
    }

    // Looks at two links of the tutorial: a card that the first victory is certain to grant, and
    // an upgrade of SugarBeet that the player can then pay for.
    void CheckTutorial() {
        // The first victory pays replayLevelCampain at campaign progress 1; the tutorial turns each
        // character card into two SugarBeet cards, which must pay the first upgrade.
        const auto& list = data_.dataChest.replayLevelCampain;
        const int line = LineOfMember(source_("dataChest"), "replayLevelCampain");
        bool grantsCard = false;
        if (list)
            for (const DataReward& r : *list) {
                const RewardKey* kind = GameConfig::dictIdRewardType.find(r.ItemList);
                const auto rarity = kind ? kind->As<CharacterRarity>() : std::nullopt;
                // Counts only entries that cannot fail to give a card: an IncludeChance of 0.9 or
                // a MinDistinct of 0 could leave the player without one, and the tutorial would
                // have nothing to turn into SugarBeet cards.
                if (!rarity || r.IncludeChance < 1.f || r.MinDistinct < 1) continue;
                for (CharacterID id : DataCharacterMgr::dictRarityCharacter[*rarity]) {
                    const ModelDataCharacter* c = chars_.FindCharacter(id);
                    // One unlocked character in the rarity is enough. The limit is 1 and not 0
                    // because the progress is already 1 when this reward is paid.
                    if (c && c->unlockRequire <= 1) grantsCard = true;
                }
            }
        if (!grantsCard)
            Add("dataChest", line, 0,
                "the tutorial's first victory must grant a character card: replayLevelCampain needs a sure card line "
                "of a rarity with a character unlocked at campaign progress 1");
        if (const ModelDataCharacter* beet = chars_.FindCharacter(CharacterID::SugarBeet)) {
            const auto& rows = chars_.baseDataCharacters[beet->Rarity];
            const std::string table = std::array{"common", "rare", "epic", "legendary", "unique"}[EnumValue(beet->Rarity)];
            // rows[0] holds the cost of the first upgrade. The limit is 2 because one granted card
            // becomes two SugarBeet cards. Tables with fewer than two rows are left to
            // CheckRarityTables, and row 2 is the first data line below the header.
            if (rows.size() >= 2 && rows[0].copiesUpgrade > 2)
                Add(table, 2, 0, "the tutorial upgrades SugarBeet with 2 cards: level 1 may ask for at most 2");
            if (rows.size() >= 2 && rows[0].priceUpgrade > kStartingGold)
                Add(table, 2, 0, "the tutorial's upgrade must cost no more than the starting gold");
        }
    }

    GameDataMgr& data_;
    DataCharacterMgr& chars_;
    const DataTextSource& source_;
    // Kept as a copy, unlike the references around it. An empty path turns the prefab test off.
    std::filesystem::path assets_;
    // The caller's list, which grows during the checks, so positions in it are kept as indices; a
    // push_back may invalidate iterators and references.
    DataProblems& problems_;
    std::size_t loadProblems_;  // problems_[0, loadProblems_) came from loading
};

}  // namespace

std::string DataCheckSummary::ToString() const {
    return std::to_string(characters) + " characters, " + std::to_string(skills) + " skills, " +
           std::to_string(fixedLevels) + " fixed levels, " + std::to_string(campaignLevels) + " campaign levels, " +
           std::to_string(rewardLists) + " reward lists, " + std::to_string(packs) + " packs";
}

// Fills data as a side effect and leaves it loaded, including the static lists by rarity and
// faction, which are shared by the whole process. The result holds the load problems first and
// then the checker's findings.
DataCheckResult CheckGameData(GameDataMgr& data, const DataTextSource& source,
                              const std::filesystem::path& assetsRoot) {
    DataCheckResult result;
    result.problems = data.LoadDataCollect(source, true);
    // Must follow the load: the checks read the loaded records, and the length of the list at this
    // point separates load problems from new findings.
    Checker(data, source, assetsRoot, result.problems).Run();
    result.summary.characters = int(data.dataCharacterMgr->detailDataCharacters.size());
    result.summary.skills = int(data.dictSkillData.size());
    result.summary.fixedLevels = data.MaxLevelCampainFixed();
    result.summary.campaignLevels = data.MaxLevelCampain();
    // Counts the lists that are present, empty ones included, so a missing list shows up as a
    // lower number.
    for (std::string_view m : ModelDataChest::MemberNames())
        if (*data.dataChest.Find(m)) ++result.summary.rewardLists;
    result.summary.packs = int(data.dictDataPackShops.size());
    return result;
}

}  // namespace TalvexFramework
