/*
 * Sets up a complete battle for tests, from data tables that can be changed cell by cell.
 * DataPatch holds the tables as CSV text; the fixture loads its patched copy, then builds a small
 * node template for each character and pooled prefab, or registers the shipped types instead. The
 * order matters: the attack speeds in the loaded data time the animation events of the templates,
 * and the battle services must be set before the battlefield is instantiated and its manager
 * wakes. The towers join last, after which the manager is woken again. On the way out the world is
 * emptied before the services are cleared.
 */
#include "BattleFixture.h"

#include "BattleTemplates.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "battle/BaseAnimCharEvent.h"
#include "battle/BaseProjectile.h"
#include "battle/FlameGroundController.h"
#include "battle/SunProjectile.h"
#include "battle/TornadoController.h"
#include "battle/WukongStaffController.h"
#include "battle/roster/CharacterAnimEvents.h"
#include "battle/roster/MarshalPigController.h"
#include "battle/roster/MeleeControllers.h"
#include "battle/roster/ShooterControllers.h"
#include "battle/roster/SunGodRaController.h"
#include "battle/roster/ThunderDragonController.h"
#include "battle/roster/WukongController.h"
#include "core/StaticVariable.h"
#include "data/CSVSerializer.h"
#include "data/DataText.h"
#include "engine/anim/AnimLoader.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Colliders2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Layers.h"
#include "engine/time/Time.h"
#include "persistence/PrefsMgr.h"
#include "pool/AutoDeSpawn.h"
#include "pool/SimplePool.h"

namespace battle_test {

using namespace Morrowfen;
using namespace TalvexFramework;

// ---------------------------------------------------------------- data

namespace {
// These names are both the source names and the keys of the patch's texts. A table missing from
// this list cannot be patched, because Set looks it up with at, which throws.
const char* kTables[] = {"userProgression", "common", "rare", "epic", "legendary", "unique", "dataCharacter",
                         "skillData", "dataLevelFixed", "dataCampain", "dataChest", "dataShop"};

// Wraps a cell only if it holds a comma, a quote or a line break, and doubles the quotes inside:
// a,b becomes "a,b" and a"b becomes "a""b". Without this a skill list, which contains commas,
// would split into several columns when it is read again.
std::string Quote(const std::string& cell) {
    if (cell.find_first_of(",\"\n") == std::string::npos) return cell;
    std::string out = "\"";
    for (char c : cell) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// Rows keep their own lengths, so a short row stays short. The result can be parsed again, which
// lets one edit follow another on the same table.
std::string WriteCsv(const std::vector<std::vector<std::string>>& rows) {
    std::string out;
    for (const auto& r : rows) {
        for (size_t i = 0; i < r.size(); ++i) out += (i ? "," : "") + Quote(r[i]);
        out += "\n";
    }
    return out;
}
}  // namespace

// Reads every table anew from the assets folder, so each patch starts from the game's own values
// and its edits stay in memory.
DataPatch::DataPatch() {
    const auto source = DataTextFromFolder(MORROWFEN_ASSETS_DIR);
    for (const char* t : kTables) texts[t] = source(t);
}

// Changes one column in every row that matches the key. A key such as #0 picks a row by its
// position under the header; any other key is compared with the row's first cell. An unknown
// column or row throws, so a misspelt patch stops the test instead of letting it run on unchanged
// data.
void DataPatch::Set(const std::string& table, const std::string& key, const std::string& column,
                    const std::string& value) {
    auto rows = CSVSerializer::ParseCSV(texts.at(table));
    int col = -1;
    for (size_t i = 0; i < rows[0].size(); ++i)
        if (rows[0][i] == column) col = static_cast<int>(i);
    if (col < 0) throw std::invalid_argument("no column " + column + " in " + table);
    bool found = false;
    for (size_t r = 1; r < rows.size(); ++r) {
        // Row 0 of the parsed text is the header, so r - 1 counts the data rows from zero: #0 is r
        // = 1 and #1 is r = 2.
        const bool match = key.rfind('#', 0) == 0 ? std::to_string(r - 1) == key.substr(1) : rows[r][0] == key;
        if (!match) continue;
        // A row may end before the column. It grows with empty cells just far enough: with 3 cells
        // and column 5 it becomes 6 cells long.
        if (rows[r].size() <= static_cast<size_t>(col)) rows[r].resize(col + 1);
        rows[r][col] = value;
        found = true;
    }
    if (!found) throw std::invalid_argument("no row " + key + " in " + table);
    // Stored only when a row was changed, so a call that throws leaves the table as it was.
    texts[table] = WriteCsv(rows);
}

DataPatch& DataPatch::Character(const std::string& id, const std::string& column, const std::string& value) {
    Set("dataCharacter", id, column, value);
    return *this;
}

DataPatch& DataPatch::Skill(const std::string& skill, const std::string& column, const std::string& value) {
    Set("skillData", skill, column, value);
    return *this;
}

// Rows are addressed by position here, so row 0 is the first line under the header whatever its
// first cell says.
DataPatch& DataPatch::Rarity(const std::string& table, int row, const std::string& column, const std::string& value) {
    Set(table, "#" + std::to_string(row), column, value);
    return *this;
}

// Every skill gets unlock level 1: the skills A and B give the cell (A:1),(B:1). The new list
// replaces the character's own skills and is not added to them.
DataPatch& DataPatch::Skills(const std::string& id, const std::vector<std::string>& skills) {
    std::string cell;
    for (const auto& s : skills) cell += (cell.empty() ? "" : ",") + ("(" + s + ":1)");
    if (cell.empty()) cell = "(BonusDamageTank:99)";  // a skill with no behaviour, locked
    return Character(id, "skillsLevelUnlock", cell);
}

// ---------------------------------------------------------------- templates

namespace {

// One animation event: its time in seconds from the start of the clip, the function it calls and
// an optional argument.
struct Ev {
    float t;
    std::string fn, arg;
};

// Writes a clip as JSON. Names and arguments go in without escaping, so they must not contain
// quotes or backslashes. An empty argument is left out altogether.
std::string Clip(float length, const std::vector<Ev>& events) {
    std::ostringstream o;
    o << "{\"length\":" << length << ",\"events\":[";
    for (size_t i = 0; i < events.size(); ++i) {
        o << (i ? "," : "") << "{\"t\":" << events[i].t << ",\"function\":\"" << events[i].fn << "\"";
        if (!events[i].arg.empty()) o << ",\"arg\":\"" << events[i].arg << "\"";
        o << "}";
    }
    o << "]}";
    return o.str();
}

// The clip is inserted as raw JSON, so it has to be an object made by Clip and not a clip's name.
std::string State(const std::string& name, const std::string& clip, bool loop = false) {
    return "{\"name\":\"" + name + "\",\"loop\":" + (loop ? "true" : "false") + ",\"clip\":" + clip + "}";
}

// The model's controller: the attack fits in 90% of the attack duration, its hit or shot at 45%.
std::string CharacterController(CharacterID id, float attackSpeed) {
    // The speed is used as a length in seconds, so a larger value means a slower attack: 2 gives a
    // clip of 1.8 s with its hit at 0.81 s. The spare tenth lets the clip finish before the next
    // attack is due.
    const float a = attackSpeed * 0.9f;
    std::vector<Ev> attack;
    // The function names here have to be ones that the relay picked by AddRelay for the same
    // character can receive, so the two switches change together.
    switch (id) {
        case CharacterID::CaveMan2:
        case CharacterID::HypnosisMushroom:
        case CharacterID::CaptainOwl:
        case CharacterID::PoisonDragon:
        case CharacterID::PixieDragon: attack.push_back({a * 0.45f, "SpawnProjectile", ""}); break;
        // Two blows in one attack, at 35% and 55% of the clip, instead of the single one at 45%.
        case CharacterID::WildBoarWarrior:
            attack.push_back({a * 0.35f, "PetAttack", ""});
            attack.push_back({a * 0.55f, "MainAttack", ""});
            break;
        case CharacterID::SunGod: attack.push_back({a * 0.45f, "SpawnFireBall", ""}); break;
        default: attack.push_back({a * 0.45f, "Attack", ""}); break;
    }
    // Added last and timed at the very end of the clip, so the attack is reported as over only
    // after its hits.
    attack.push_back({a, "EndAnimEvent", "Attack"});
    // Three characters act in the middle of their special attack. For the others the clip only
    // runs its length and reports its end, with the same argument as a normal attack.
    std::vector<Ev> special;
    if (id == CharacterID::ThunderDragon) special.push_back({a * 0.5f, "SummonStorm", ""});
    if (id == CharacterID::MarshalPig) special.push_back({a * 0.6f, "EndFalling", ""});
    if (id == CharacterID::Wukong) special.push_back({a * 0.4f, "SummonBigStaff", ""});
    special.push_back({a, "EndAnimEvent", "Attack"});
    // Every character gets the full set of states, whether or not its controller plays them, so
    // the templates need no state list of their own. Apart from the looping ones, each state ends
    // with an event at the last moment of its clip.
    std::string states = State("Idle", Clip(1.f, {}), true) + "," + State("Move", Clip(1.f, {}), true) + "," +
                         State("Attack", Clip(a, attack)) + "," +
                         State("Dead", Clip(0.6f, {{0.6f, "OnEndAnimDead", ""}})) + "," +
                         State("SpecialAttack", Clip(a, special)) + "," + State("RollingBall", Clip(0.5f, {}), true) +
                         "," + State("StandUp", Clip(0.5f, {{0.5f, "EndAnimEvent", "Attack"}})) + "," +
                         State("HealingSingle", Clip(0.6f, {{0.6f, "EndAnimEvent", "Attack"}})) + "," +
                         State("HealingDouble", Clip(0.6f, {{0.6f, "EndAnimEvent", "Attack"}})) + "," +
                         State("SunShine", Clip(1.f, {{0.5f, "SpawnCruseSun", ""}, {1.f, "EndAnimEvent", "Attack"}})) +
                         "," +
                         State("ReviveAlly", Clip(1.2f, {{0.6f, "SummonAlly", ""}, {1.2f, "EndAnimEvent", "Attack"}}));
    return "{\"default\":\"Idle\",\"states\":[" + states + "]}";
}

engine::Animator* AddAnimator(engine::Node* n, const std::string& json, const std::string& source) {
    return n->AddComponent<engine::Animator>(engine::ParseAnimatorController(json, source));
}

// The switch has no default label, so a compiler can warn when a new character is added and
// forgotten here. Such a character, like None, would fall through to the plain BaseCharacter.
BaseCharacter* AddController(engine::Node* n, CharacterID id) {
    switch (id) {
        case CharacterID::CaveMan1: return n->AddComponent<Caveman1Controller>();
        case CharacterID::CaveMan2: return n->AddComponent<Caveman2Controller>();
        case CharacterID::HypnosisMushroom: return n->AddComponent<HypnosisMushroomController>();
        case CharacterID::Chomper: return n->AddComponent<ChomperController>();
        case CharacterID::WildBoarWarrior: return n->AddComponent<WildboarWarriorController>();
        case CharacterID::CaptainOwl: return n->AddComponent<CaptainOwlController>();
        case CharacterID::SugarBeet: return n->AddComponent<SugarBeetController>();
        case CharacterID::FireDragon: return n->AddComponent<FireDragonController>();
        case CharacterID::PoisonDragon: return n->AddComponent<PoisonDragonController>();
        case CharacterID::PixieDragon: return n->AddComponent<PixieDragonController>();
        case CharacterID::ThunderDragon: return n->AddComponent<ThunderDragonController>();
        case CharacterID::BigFoot: return n->AddComponent<BigFootController>();
        case CharacterID::BoxingChicken: return n->AddComponent<BoxingChickenController>();
        case CharacterID::MarshalPig: return n->AddComponent<MarshalPigController>();
        case CharacterID::Wukong: return n->AddComponent<WukongController>();
        case CharacterID::SunGod: return n->AddComponent<SunGodRaController>();
        case CharacterID::None: break;
    }
    return n->AddComponent<BaseCharacter>();
}

// Characters whose clips call functions of their own need their own relay; the rest share the base
// one.
void AddRelay(engine::Node* n, CharacterID id) {
    switch (id) {
        case CharacterID::WildBoarWarrior: n->AddComponent<WildboarAnimEvent>(); break;
        case CharacterID::CaptainOwl: n->AddComponent<CaptainOwiAnimEvent>(); break;
        case CharacterID::MarshalPig: n->AddComponent<MarshalPigAnimEvent>(); break;
        case CharacterID::ThunderDragon: n->AddComponent<ThunderDragonAnimEvent>(); break;
        case CharacterID::Wukong: n->AddComponent<WukongAnimEvent>(); break;
        case CharacterID::SunGod: n->AddComponent<SunGodAnimEvent>(); break;
        default: n->AddComponent<BaseAnimCharEvent>(); break;
    }
}

// The parent owns the new node, so the returned pointer lasts only as long as the parent does. The
// position is relative to that parent.
engine::Node* Child(engine::Node* parent, const std::string& name, glm::vec3 local = glm::vec3(0.f)) {
    engine::Node* n = engine::Node::Create(name, parent);
    n->SetLocalPosition(local);
    return n;
}

}  // namespace

// Builds the character outside the world, as a model to copy. The caller owns it and must keep it
// alive while the prefab manager points at it.
std::unique_ptr<engine::Node> BuildCharacterTemplate(CharacterID id, float attackSpeed) {
    auto root = engine::Node::NewDetached(std::string(EnumName(id)));
    BaseCharacter* c = AddController(root.get(), id);
    c->charID = id;
    engine::Node* col = Child(root.get(), "collider");
    // Two units high and centred at 0.5, so the box reaches from -0.5 to 1.5 and a character
    // standing at height 0 dips slightly below the ground line.
    col->AddComponent<engine::BoxCollider2D>(glm::vec2(0.8f, 2.f))->SetOffset({0.f, 0.5f});
    Child(root.get(), "pointCenterBody", {0.f, 0.8f, 0.f});
    Child(root.get(), "pointSpawnProjectile", {0.f, 0.8f, 0.6f});
    engine::Node* contain = Child(root.get(), "contain");
    AddAnimator(contain, CharacterController(id, attackSpeed), std::string(EnumName(id)));
    // The relay goes on the same node as the animator, whose clips name the functions to call.
    AddRelay(contain, id);
    engine::Node* health = Child(root.get(), "containHealth", {0.f, 2.2f, 0.f});
    engine::Node* bar = Child(health, "healthBar");
    AddAnimator(bar, "{\"states\":[" + State("Hide", Clip(1.5f, {})) + "]}", "healthBar");
    engine::Node* flags = Child(root.get(), "containFlagEffect", {0.f, 2.6f, 0.f});
    // All the flags start hidden, so a test that finds one active knows that an effect turned it
    // on.
    for (const char* f : {"healing", "poison", "berserk", "freeze", "slow", "enchance", "burn", "stun", "attackUp",
                          "speedUp", "bleed"})
        Child(flags, f, {0.f, 0.f, 0.f})->SetActive(false);
    // Raised above the other flags, to 2.6 + 0.9 = 3.5 over the character's root.
    flags->Find("stun")->SetLocalPosition({0.f, 0.9f, 0.f});
    if (id == CharacterID::MarshalPig) Child(root.get(), "particleRolling")->SetActive(false);
    if (id == CharacterID::Wukong) Child(root.get(), "pointSpawnRealStaff", {0.f, 0.f, 1.f});
    return root;
}

// Gives each pooled object the least it needs to work and to leave the field: a timer, a
// controller of its own, or nothing where other code returns it. There is no default label, so a
// name not handled here would become a bare node.
std::unique_ptr<engine::Node> BuildPooledTemplate(PrefabName name) {
    auto root = engine::Node::NewDetached(std::string(EnumName(name)));
    // Adds a new timer component at each call, so it is used at most once per template.
    auto despawnAfter = [&](float t) { root->AddComponent<AutoDeSpawn>()->timeDelay = t; };
    switch (name) {
        case PrefabName::EffectFreeze: break;  // its freeze returns it
        case PrefabName::EffectHealing:
        case PrefabName::EffectExplosionFire:
        case PrefabName::EffectExplosionPoison:
        case PrefabName::SummonEffect: despawnAfter(0.8f); break;
        case PrefabName::LightningBolt: despawnAfter(0.3f); break;
        case PrefabName::ProjectileAirSlash:
        case PrefabName::ProjectileMushroom:
        case PrefabName::ProjectilePixie:
        case PrefabName::ProjectilePoison:
        case PrefabName::ProjectileStone:
        case PrefabName::FireBall: root->AddComponent<BaseProjectile>(); break;
        case PrefabName::CruseSun: root->AddComponent<SunProjectile>(); break;
        case PrefabName::TornadoOwl: {
            auto* t = root->AddComponent<TornadoController>();
            t->distanceRaycast = 1.5f;
            t->timeActive = 2.5f;
            t->speed = 3.f;
            Child(root.get(), "pointRaycast");
            break;
        }
        case PrefabName::WukongStaff:
            root->AddComponent<WukongStaffController>();
            Child(root.get(), "model");
            Child(root.get(), "impactEffect")->SetActive(false);
            Child(root.get(), "smoke")->SetActive(false);
            Child(root.get(), "endStaff", {0.f, 6.f, 0.f});
            break;
        case PrefabName::FlameGround: {
            root->AddComponent<FlameGroundController>();
            // Kinematic, so gravity does not pull the flames down, while the trigger box notices
            // whoever stands in it without pushing them.
            root->AddComponent<engine::Rigidbody2D>(engine::RigidbodyType2D::Kinematic);
            root->AddComponent<engine::BoxCollider2D>(glm::vec2(3.f, 1.f))->SetTrigger(true);
            despawnAfter(4.f);
            break;
        }
    }
    return root;
}

namespace {

// Builds either side's tower from one description; only the name, the side flag, the collider's
// layer and the direction of the two points differ.
std::unique_ptr<engine::Node> BuildTower(bool player) {
    auto root = engine::Node::NewDetached(player ? "TowerPlayer" : "TowerEnemy");
    root->AddComponent<BaseTower>()->isPlayerSide = player;
    const int layer = player ? engine::Layers::PlayerArmy : engine::Layers::OpponentArmy;
    engine::Node* col = Child(root.get(), "towerCollider");
    col->SetLayer(layer);
    // Six units high and centred at 2, so the box spans -1 to 5 and the commander, at 5.5, stands
    // clear above it.
    col->AddComponent<engine::BoxCollider2D>(glm::vec2(2.f, 6.f))->SetOffset({0.f, 2.f});
    engine::Node* commander = Child(root.get(), "Commander", {0.f, 5.5f, 0.f});
    commander->AddComponent<engine::Rigidbody2D>(engine::RigidbodyType2D::Kinematic);
    engine::Node* model = Child(commander, "model");
    AddAnimator(model,
                "{\"default\":\"Idle\",\"states\":[" + State("Idle", Clip(1.f, {}), true) + "," +
                    State("Summon", Clip(0.6f, {})) + "," + State("Dead", Clip(1.f, {})) + "]}",
                "commander");
    // Points towards the middle of the field. With the towers at -10 and 10, the player's points
    // fall at x = -8.5 and -7.5 and the enemy's at 8.5 and 7.5.
    const float inward = player ? 1.f : -1.f;
    Child(root.get(), "trPoint1", {inward * 1.5f, 0.f, -0.5f});
    Child(root.get(), "trPoint2", {inward * 2.5f, 0.f, -1.5f});
    Child(root.get(), "fixedTower");
    engine::Node* depart = Child(root.get(), "towerDepart");
    for (int i = 0; i < 3; ++i) {
        // The parts stand at heights 1, 2.5 and 4. Each box is 1 high, which leaves half a unit
        // between neighbours so that they do not start out overlapping.
        engine::Node* part = Child(depart, "part" + std::to_string(i), {0.f, 1.f + 1.5f * i, 0.f});
        part->AddComponent<engine::Rigidbody2D>(engine::RigidbodyType2D::Kinematic);
        part->AddComponent<engine::BoxCollider2D>(glm::vec2(1.5f, 1.f));
    }
    // Switched off after its parts are built, which hides all three through their parent.
    depart->SetActive(false);
    return root;
}

// Holds the manager and four maps, all switched off. The towers are not part of it; the fixture
// adds them to the copy afterwards.
std::unique_ptr<engine::Node> BuildBattlefield() {
    auto root = engine::Node::NewDetached("Battlefield");
    root->AddComponent<GamePlayMgr>();
    engine::Node* maps = Child(root.get(), "containBgMap");
    for (const char* m : {"mapGrass", "mapDark", "mapIce", "mapDesert"}) Child(maps, m)->SetActive(false);
    return root;
}

}  // namespace

// ---------------------------------------------------------------- the fixture

BattleFixture::BattleFixture(const DataPatch& patchIn, const FixtureOptions& o) : h(o.seed) {
    // The reset has to come first, since it would wipe the level and the battle flag set just
    // below.
    StaticVariable::Reset();
    StaticVariable::currentLevelCampain = o.levelCampain;
    StaticVariable::isInBattle = true;
    // Patched in a copy, so the caller can use the same patch for another fixture.
    DataPatch patch = patchIn;
    const std::string hp = std::to_string(static_cast<long long>(o.towerHealth));
    // Puts the tower health into the first two rows of the table, replacing whatever the caller's
    // patch had set there. The text is a whole number, so 1500.7 becomes 1500.
    patch.Rarity("userProgression", 0, "useHealth", hp).Rarity("userProgression", 1, "useHealth", hp);
    data.LoadData(DataTextFromMap(patch.texts));
    std::vector<std::pair<CharacterID, std::string>> paths;
    for (const auto& c : data.dataCharacterMgr->detailDataCharacters) paths.emplace_back(c.Id, c.prefabPath);
    prefabs = std::make_unique<PrefabsMgr>(nullptr, paths);
    if (o.shipped) {
        RegisterTemplateTypes();
    } else {
        for (const auto& c : data.dataCharacterMgr->detailDataCharacters) {
            // The speed comes from the patched data, so a test that changes it also gets an attack
            // clip of the new length.
            templates.push_back(BuildCharacterTemplate(c.Id, c.AttackSpeed));
            // The manager gets a plain pointer while the list keeps ownership. The list may grow
            // and move its entries, but the nodes themselves stay where they are.
            prefabs->dictPrefabs[EnumKey::Of(c.Id)]._prefab = templates.back().get();
        }
        for (const auto& e : EnumEntries<PrefabName>()) {
            templates.push_back(BuildPooledTemplate(e.value));
            prefabs->dictPrefabs[EnumKey::Of(e.value)]._prefab = templates.back().get();
        }
    }
    battle::BattleServices svc;
    svc.events = &events;
    svc.data = &data;
    svc.prefabs = prefabs.get();
    // Counts the calls and keeps the last amount, so tests can check energy gains without a
    // player's energy bar.
    svc.fillPlayerEnergy = [this](int e) {
        ++fillEnergyCalls;
        lastFillEnergy = e;
    };
    svc.analytics = [this](std::string_view ev, std::string_view p, int v) {
        // Kept as readable text: event win with parameter level and value 3 is stored as "win
        // level=3".
        analytics.push_back(std::string(ev) + " " + std::string(p) + "=" + std::to_string(v));
    };
    // Has to come before the battlefield is instantiated, because the manager wakes at that point.
    // The callbacks capture this fixture, so they must not outlive it.
    battle::SetServices(svc);

    // These templates are only needed during construction: the world keeps the copies, and the
    // originals go when the constructor ends.
    auto fieldTpl = BuildBattlefield();
    auto towerP = BuildTower(true), towerE = BuildTower(false);
    field = engine::World::Instantiate(*fieldTpl);
    engine::Node* tp = engine::World::Instantiate(*towerP, field);
    engine::Node* te = engine::World::Instantiate(*towerE, field);
    tp->SetPosition({-10.f, 0.f, 0.f});
    te->SetPosition({10.f, 0.f, 0.f});
    gm = field->GetComponent<GamePlayMgr>();
    // The towers joined after the manager woke: let it find them again.
    gm->trTowerPlayer = tp;
    gm->trTowerEnemy = te;
    gm->Awake();
    // The manager did not exist when the services were set, so it is added to them now.
    battle::Services().gameplay = gm;
    towerPlayer = tp->GetComponent<BaseTower>();
    towerEnemy = te->GetComponent<BaseTower>();
    // Without a started battle the towers still get their health and side, so a test can place
    // characters and watch them while the manager's own opening is left out.
    if (o.startBattle) {
        gm->EnterGame(false);
    } else {
        towerPlayer->StartBattle(o.towerHealth, true);
        towerEnemy->StartBattle(o.towerHealth, false);
    }
}

// The world is emptied while the services still stand, since objects may use them as they go. The
// services are cleared next, before the members they point to are destroyed.
BattleFixture::~BattleFixture() {
    h.world().DestroyAll();
    battle::SetServices({});
}

// Places the character on the ground line at height and depth 0. The result is null when the
// manager makes no node, so a test should check it before use.
BaseCharacter* BattleFixture::Spawn(CharacterID id, bool playerSide, float x, int level, float percent) {
    engine::Node* n = gm->SpawnCharacter(id, level, playerSide, {x, 0.f, 0.f}, percent, true);
    return n ? n->GetComponent<BaseCharacter>() : nullptr;
}

double BattleFixture::Now() const { return engine::Time::timeAsDouble(); }

// Checks before every step and once more after the last one. The time is rounded up to whole
// frames: 0.04 s at 60 frames a second is 2.4 frames, so up to 3 steps and 4 checks. With 0
// seconds it checks once and does not step.
bool BattleFixture::StepUntil(const std::function<bool()>& pred, double seconds) {
    const int frames = static_cast<int>(std::ceil(seconds / h.dt()));
    for (int i = 0; i < frames; ++i) {
        if (pred()) return true;
        Step();
    }
    return pred();
}

// Counts copies by name: for a template called FireBall, a root named "FireBall (1)" counts, while
// "FireBall" or "FireBallBig (1)" does not. Inactive copies are left out, and so are copies placed
// under another node, because only the world's roots are searched.
int BattleFixture::ActiveCount(PrefabName name) const {
    const engine::Node* tpl = prefabs->GetPrefab(name);
    int n = 0;
    for (const auto& r : engine::World::Current().roots())
        if (r->activeSelf() && r->name().rfind(tpl->name() + " (", 0) == 0) ++n;
    return n;
}

}  // namespace battle_test
