/*
 * Sets up, steps and tears down whole battles without a display. Begin fills process-wide state
 * (static variables, saved team, services, stats sink) and enters the battlefield; Step advances
 * the harness by a frame until Decided says stop; End reads the result and undoes the wiring.
 * Because that state is shared by the process, only one battle can be live at a time, and each one
 * begun has to be passed to End.
 */
#include "battle/BattleSimulator.h"

#include <algorithm>

#include "battle/BattleAccess.h"
#include "battle/BattleComponents.h"
#include "battle/BattleStats.h"
#include "battle/BaseTower.h"
#include "battle/GamePlayMgr.h"
#include "battle/HeadlessPlayerDriver.h"
#include "core/GameEvents.h"
#include "core/StaticVariable.h"
#include "data/GameDataMgr.h"
#include "engine/anim/AnimComponents.h"
#include "engine/harness/Harness.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "persistence/PrefsMgr.h"
#include "pool/FrameworkComponents.h"
#include "assets/PrefabsMgr.h"

namespace Morrowfen::sim {

using namespace TalvexFramework;

uint64_t BattleSeed(uint64_t seed, int index) {
    // splitmix64 of the pair: neighbouring battles get unrelated streams.
    uint64_t z = seed * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(index) + 1;
    // Each step from here on is reversible in 64 bits (an xor with a right shift, a product with
    // an odd number), so under one seed two different indices never get the same result.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void RegisterBattleTemplateTypes() {
    // The static's initialiser runs on the first call only, which lets each simulator's
    // constructor call this freely.
    static const bool done = [] {
        engine::RegisterPhysicsComponents();
        engine::RegisterAnimComponents();
        RegisterFrameworkComponents();
        battle::RegisterBattleComponents();
        return true;
    }();
    (void)done;
}

namespace {

// Adds what the battle reports to the outcome's tallies.
class Tally final : public battle::IBattleStatsSink {
public:
    explicit Tally(BattleOutcome& out) : out_(out) {}
    void OnDamage(battle::DamageSource s, float amount, bool toTower) override {
        auto& t = At(s.id, s.playerSide);
        t.damage += amount;
        if (toTower) t.towerDamage += amount;
    }
    void OnKill(battle::DamageSource s, CharacterID) override { ++At(s.id, s.playerSide).kills; }
    void OnSummon(CharacterID id, bool playerSide) override { ++At(id, playerSide).summoned; }

private:
    // Row 0 is the player's side and row 1 the opponent's. The id must be a real enum entry, as
    // the index is dereferenced unchecked.
    CharacterTally& At(CharacterID id, bool playerSide) {
        return out_.tally[playerSide ? 0 : 1][static_cast<size_t>(*EnumIndex(id))];
    }
    BattleOutcome& out_;
};

constexpr CharacterID kRoster[] = {
    CharacterID::CaveMan1, CharacterID::CaveMan2, CharacterID::HypnosisMushroom, CharacterID::Chomper,
    CharacterID::WildBoarWarrior, CharacterID::CaptainOwl, CharacterID::SugarBeet, CharacterID::FireDragon,
    CharacterID::PoisonDragon, CharacterID::PixieDragon, CharacterID::ThunderDragon, CharacterID::BigFoot,
    CharacterID::BoxingChicken, CharacterID::MarshalPig, CharacterID::Wukong, CharacterID::SunGod,
};

}  // namespace

// Everything one battle owns. The tally writes into `outcome` by reference and the services point
// at `events`, so this stays at one heap address while its LivePtr is moved around.
struct BattleSimulator::Live {
    GameEvents events{nullptr};
    BattleOutcome outcome;
    std::unique_ptr<Tally> tally;
    std::unique_ptr<engine::Harness> harness;
    GamePlayMgr* gm = nullptr;
    HeadlessPlayerDriver* driver = nullptr;
    double maxSeconds = 0.0;
};

BattleSimulator::BattleSimulator(GameDataMgr& data) : data_(data) {
    RegisterBattleTemplateTypes();
    std::vector<std::pair<CharacterID, std::string>> paths;
    for (const auto& c : data.dataCharacterMgr->detailDataCharacters) paths.emplace_back(c.Id, c.prefabPath);
    prefabs_ = std::make_unique<PrefabsMgr>(nullptr, paths);
}

BattleSimulator::~BattleSimulator() = default;

// The templates returned are dropped here; the calls are made only for the loading they cause.
void BattleSimulator::Preload() {
    engine::Resources::LoadPrefab("Battle/Battlefield");
    for (const auto& c : data_.dataCharacterMgr->detailDataCharacters) prefabs_->GetPrefab(c.Id);
    for (const auto& e : EnumEntries<PrefabName>()) prefabs_->GetPrefab(e.value);
}

void BattleSimulator::LiveDeleter::operator()(Live* l) const { delete l; }

BattleSimulator::LivePtr BattleSimulator::Begin(const SimOptions& o, uint64_t seed) {
    LivePtr live(new Live());
    live->maxSeconds = o.maxSeconds;
    live->tally = std::make_unique<Tally>(live->outcome);
    live->harness = std::make_unique<engine::Harness>(seed, o.dt);

    StaticVariable::Reset();
    StaticVariable::currentLevelCampain = o.level;
    StaticVariable::isInBattle = true;
    StaticVariable::MaxLevelCampainFixed = data_.MaxLevelCampainFixed();
    StaticVariable::maxLevelCampain = data_.MaxLevelCampain();

    PrefsMgr::SetTeamUsing(0);
    // Every slot is written, also those beyond the given team, so nothing of the previous battle's
    // team remains: with two entries in `o.team`, slots 2 and up become None. Levels are stored
    // only for real characters.
    for (int slot = 0; slot < DataTeamSave::SlotCount; ++slot) {
        const TeamSlot s = slot < static_cast<int>(o.team.size()) ? o.team[slot] : TeamSlot{};
        PrefsMgr::SetTeam(0, slot, s.id);
        if (s.id != CharacterID::None) PrefsMgr::SetLevelCharacter(s.id, s.level);
    }

    battle::BattleServices svc;
    svc.events = &live->events;
    svc.data = &data_;
    svc.prefabs = prefabs_.get();
    battle::SetServices(svc);
    battle::SetStatsSink(live->tally.get());

    engine::Node* field = engine::World::Instantiate(*engine::Resources::LoadPrefab("Battle/Battlefield"));
    live->gm = field->GetComponent<GamePlayMgr>();
    // This has to wait until now because the gameplay object is a component of the field just
    // instantiated.
    battle::Services().gameplay = live->gm;
    live->gm->teamOpponent = o.opponent;
    live->driver = field->AddComponent<HeadlessPlayerDriver>();
    live->gm->EnterGame(false);
    live->driver->StartBattle();

    if (o.stress > 0) {
        auto& rng = engine::Random::Default();
        // Keeps the spawned characters two units clear of both towers; the ranges below also leave
        // the strip from -1 to 1 empty between the sides.
        const float left = live->gm->TowerX(true) + 2.f, right = live->gm->TowerX(false) - 2.f;
        for (int i = 0; i < o.stress; ++i) {
            const bool player = i % 2 == 0;
            // Halving `i` gives both sides the same line-up: 0 and 1 are both CaveMan1, 2 and 3
            // both CaveMan2. After the 16 roster entries, at i = 32, it starts over.
            const CharacterID id = kRoster[(i / 2) % std::size(kRoster)];
            const float x = player ? rng.Range(left, -1.f) : rng.Range(1.f, right);
            live->gm->SpawnCharacter(id, 0, player, {x, 0.f, rng.Range(-2.f, -0.5f)}, 1.f, true);
        }
    }
    return live;
}

void BattleSimulator::Step(Live& live) {
    live.harness->Step();
    ++live.outcome.frames;
}

// Run asks this before each step, so a timed-out battle can pass the limit by at most a frame.
bool BattleSimulator::Decided(const Live& live) const {
    return StaticVariable::isEndGame || engine::Time::timeAsDouble() >= live.maxSeconds;
}

BattleOutcome BattleSimulator::End(LivePtr live) {
    // Copied out first, since the live battle is freed when this function returns. The result
    // stays Timeout unless the game has ended.
    BattleOutcome out = live->outcome;
    out.seconds = engine::Time::timeAsDouble();
    if (StaticVariable::isEndGame) {
        // A win needs an enemy tower that is present with no health left; any other ended game
        // counts as a loss, and if both towers were down it would still be a win.
        const auto* enemy = live->gm->trTowerEnemy ? live->gm->trTowerEnemy->GetComponent<BaseTower>() : nullptr;
        out.result = enemy && enemy->health() <= 0.f ? BattleOutcome::Result::Win : BattleOutcome::Result::Loss;
    }
    // The order matters. The sink goes first, so nothing that happens during teardown is tallied;
    // the services stay set while the world is destroyed, so code running then can still reach
    // them, and are cleared before the events they point to are freed.
    battle::SetStatsSink(nullptr);
    live->harness->world().DestroyAll();
    live->harness.reset();
    battle::SetServices({});
    StaticVariable::isInBattle = false;
    return out;
}

BattleOutcome BattleSimulator::Run(const SimOptions& options, uint64_t seed, const std::function<void(int64_t)>& perFrame) {
    auto live = Begin(options, seed);
    while (!Decided(*live)) {
        Step(*live);
        // Step has already counted the frame, so the first call receives 1.
        if (perFrame) perFrame(live->outcome.frames);
    }
    return End(std::move(live));
}

}  // namespace Morrowfen::sim
