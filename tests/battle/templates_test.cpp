// The shipped battle templates: every character, pooled object, tower and the battlefield loads,
// carries the elements, colliders, states and events the battle uses, and each attack clip fits in
// its character's attack duration.
#include <gtest/gtest.h>

#include <set>

#include "BattleTemplates.h"
#include "battle/BaseAnimCharEvent.h"
#include "battle/BaseCharacter.h"
#include "battle/BaseProjectile.h"
#include "battle/BaseTower.h"
#include "battle/FlameGroundController.h"
#include "battle/GamePlayMgr.h"
#include "battle/SunProjectile.h"
#include "battle/TornadoController.h"
#include "battle/WukongStaffController.h"
#include "core/PrefabConfig.h"
#include "data/GameDataMgr.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Colliders2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "pool/AutoDeSpawn.h"

using namespace Morrowfen;
using namespace TalvexFramework;

namespace {

// Searches the layers in order and returns the first state of that name, or null when none has it.
// The pointer leads into the animator's own controller, so callers only read through it and need
// no cleanup.
const engine::AnimatorState* FindState(const engine::Animator& a, std::string_view name) {
    for (const auto& layer : a.controller()->layers)
        for (const auto& s : layer.states)
            if (s.name == name) return &s;
    return nullptr;
}

// An empty `arg` accepts the event whatever its argument, while a given one must match exactly:
// asking for "Attack" alone also finds an "Attack" event that carries an argument. The state's
// clip is dereferenced unchecked, so it must have one.
bool HasEvent(const engine::AnimatorState& s, std::string_view fn, std::string_view arg = {}) {
    for (const auto& e : s.clip->events)
        if (e.function == fn && (arg.empty() || e.argument == arg)) return true;
    return false;
}

// The event that lands each character's blow or shot.
std::vector<std::string> HitEvents(CharacterID id) {
    // The caller requires each listed event on the attack clip, so WildBoarWarrior must carry both
    // of its events. The first entry also decides whether the character counts as a shooter:
    // anything but "Attack" there forbids a plain "Attack" event on the clip. A new character that
    // isn't listed is held to the melee rule of the default case.
    switch (id) {
        case CharacterID::CaveMan2:
        case CharacterID::HypnosisMushroom:
        case CharacterID::CaptainOwl:
        case CharacterID::PoisonDragon:
        case CharacterID::PixieDragon: return {"SpawnProjectile"};
        case CharacterID::WildBoarWarrior: return {"PetAttack", "MainAttack"};
        case CharacterID::SunGod: return {"SpawnFireBall"};
        default: return {"Attack"};
    }
}

// Pairs of a state the character needs beyond the four common ones and an event its clip must
// fire. An empty event asks only that the state exists; characters without special states get an
// empty list, so the caller's loop does nothing for them.
std::vector<std::pair<std::string, std::string>> ExtraStates(CharacterID id) {
    switch (id) {
        case CharacterID::CaptainOwl: return {{"SpecialAttack", ""}};
        case CharacterID::ThunderDragon: return {{"SpecialAttack", "SummonStorm"}};
        case CharacterID::MarshalPig: return {{"SpecialAttack", "EndFalling"}, {"RollingBall", ""}, {"StandUp", ""}};
        case CharacterID::Wukong: return {{"SpecialAttack", "SummonBigStaff"}};
        case CharacterID::PixieDragon: return {{"HealingSingle", ""}, {"HealingDouble", ""}};
        case CharacterID::SunGod: return {{"SunShine", "SpawnCruseSun"}, {"ReviveAlly", "SummonAlly"}};
        default: return {};
    }
}

// Gives each test freshly loaded game data, since gtest builds a new fixture object per test; the
// component types are registered just once for the whole suite.
class Templates : public ::testing::Test {
protected:
    // gtest runs this before the first test of the suite, so the registration comes ahead of each
    // LoadPrefab call below.
    static void SetUpTestSuite() { battle_test::RegisterTemplateTypes(); }
    GameDataMgr data;
    void SetUp() override { data.LoadData(); }
};

}  // namespace

// The character table drives the loop, so a new row is checked without touching this test. A
// failed ASSERT leaves the whole function and the remaining characters go unchecked, while a
// failed EXPECT only records the fault; ASSERT is used mainly where later lines dereference the
// result.
TEST_F(Templates, EveryCharacterHasItsElementsStatesAndEvents) {
    for (const auto& d : data.dataCharacterMgr->detailDataCharacters) {
        SCOPED_TRACE(d.Name);
        const engine::Node* t = engine::Resources::LoadPrefab(d.prefabPath);
        ASSERT_NE(t, nullptr);
        auto* c = t->GetComponent<BaseCharacter>();
        ASSERT_NE(c, nullptr);
        // The row names the prefab and the prefab carries its own id and side. Comparing them
        // catches a row whose path leads to another character's template.
        EXPECT_EQ(c->charID, d.Id);
        EXPECT_EQ(c->fraction, d.Fraction);
        for (const char* e : {"pointCenterBody", "containHealth", "containFlagEffect", "contain", "collider",
                              "pointSpawnProjectile"})
            EXPECT_NE(t->FindTransformRecursive(e), nullptr) << e;
        EXPECT_NE(t->FindTransformRecursive("collider")->GetComponent<engine::Collider2D>(), nullptr);
        const engine::Node* bar = t->FindTransformRecursive("containHealth")->FindTransformRecursive("healthBar");
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(bar->GetComponent<engine::Animator>(), nullptr);
        EXPECT_NE(FindState(*bar->GetComponent<engine::Animator>(), "Hide"), nullptr);
        const engine::Node* flags = t->FindTransformRecursive("containFlagEffect");
        for (const char* f : {"healing", "poison", "berserk", "freeze", "slow", "enchance", "burn", "stun", "attackUp",
                              "speedUp", "bleed"})
            EXPECT_NE(flags->Find(f), nullptr) << f;

        const engine::Node* model = t->FindTransformRecursive("contain");
        auto* anim = model->GetComponent<engine::Animator>();
        ASSERT_NE(anim, nullptr);
        ASSERT_NE(model->GetComponent<BaseAnimCharEvent>(), nullptr);
        for (const char* s : {"Idle", "Move", "Attack", "Dead"}) EXPECT_NE(FindState(*anim, s), nullptr) << s;
        // Looked up again with an ASSERT because the loop above only records a missing state, and
        // the next lines read the clip through this pointer.
        const auto* attack = FindState(*anim, "Attack");
        ASSERT_NE(attack, nullptr);
        // An equal length passes: with an interval of 1.5, a clip of 1.5 is accepted and one of
        // 1.6 fails.
        EXPECT_LE(attack->clip->length, d.AttackSpeed);  // the attack fits its interval
        for (const auto& e : HitEvents(d.Id)) EXPECT_TRUE(HasEvent(*attack, e)) << e;
        // For a melee character the first operand is false, so its "Attack" event is allowed. For
        // CaveMan2 the first entry is "SpawnProjectile", and an "Attack" event on the same clip
        // fails the check.
        EXPECT_FALSE(HitEvents(d.Id)[0] != "Attack" && HasEvent(*attack, "Attack"));  // no melee blow on a shooter
        // Calling back() on an empty vector is undefined, so this has to stop the test first.
        ASSERT_FALSE(attack->clip->events.empty());
        // The end marker must be the last entry in the event list as well as sit at the clip's
        // end. An event appended behind it fails here even if its time is earlier.
        EXPECT_EQ(attack->clip->events.back().function, "EndAnimEvent");
        EXPECT_EQ(attack->clip->events.back().argument, "Attack");
        EXPECT_FLOAT_EQ(attack->clip->events.back().time, attack->clip->length);
        const auto* dead = FindState(*anim, "Dead");
        ASSERT_NE(dead, nullptr);
        EXPECT_TRUE(HasEvent(*dead, "OnEndAnimDead"));
        for (const auto& [state, event] : ExtraStates(d.Id)) {
            const auto* s = FindState(*anim, state);
            ASSERT_NE(s, nullptr) << state;
            // HasEvent treats only an empty argument as a wildcard, not an empty function name, so
            // a pair without an event must skip the lookup.
            if (!event.empty()) {
                EXPECT_TRUE(HasEvent(*s, event)) << state << " " << event;
            }
        }
        if (d.Id == CharacterID::MarshalPig) {
            EXPECT_NE(t->FindTransformRecursive("particleRolling"), nullptr);
        }
        if (d.Id == CharacterID::Wukong) {
            EXPECT_NE(t->FindTransformRecursive("pointSpawnRealStaff"), nullptr);
        }
    }
}

// Walks the enumeration itself, so a newly added pooled object is loaded and checked at once.
// Unless it gets a case of its own, it falls to the default and must carry an AutoDeSpawn.
TEST_F(Templates, EveryPooledObjectLoadsWithItsBehaviour) {
    for (const auto& e : EnumEntries<PrefabName>()) {
        SCOPED_TRACE(e.name);
        const engine::Node* t = engine::Resources::LoadPrefab(PrefabConfig::PrefabPath[e.value]);
        ASSERT_NE(t, nullptr);
        switch (e.value) {
            case PrefabName::ProjectileAirSlash:
            case PrefabName::ProjectileMushroom:
            case PrefabName::ProjectilePixie:
            case PrefabName::ProjectilePoison:
            case PrefabName::ProjectileStone:
            case PrefabName::FireBall: EXPECT_NE(t->GetComponent<BaseProjectile>(), nullptr); break;
            case PrefabName::CruseSun: EXPECT_NE(t->GetComponent<SunProjectile>(), nullptr); break;
            // The controller alone isn't enough here: the tornado's template must also hold the
            // node "pointRaycast", at whatever depth the recursive search finds it.
            case PrefabName::TornadoOwl:
                EXPECT_NE(t->GetComponent<TornadoController>(), nullptr);
                EXPECT_NE(t->FindTransformRecursive("pointRaycast"), nullptr);
                break;
            case PrefabName::WukongStaff:
                EXPECT_NE(t->GetComponent<WukongStaffController>(), nullptr);
                for (const char* n : {"impactEffect", "smoke", "model", "endStaff"})
                    EXPECT_NE(t->FindTransformRecursive(n), nullptr) << n;
                break;
            case PrefabName::FlameGround:
                EXPECT_NE(t->GetComponent<FlameGroundController>(), nullptr);
                ASSERT_NE(t->GetComponent<engine::Collider2D>(), nullptr);
                // A collider that isn't a trigger would push bodies apart instead of only
                // reporting the overlap.
                EXPECT_TRUE(t->GetComponent<engine::Collider2D>()->isTrigger());
                EXPECT_NE(t->GetComponent<engine::Rigidbody2D>(), nullptr);  // its sensor needs a body
                // It returns itself to the pool: a long battle does not collect burning areas.
                ASSERT_NE(t->GetComponent<AutoDeSpawn>(), nullptr);
                // The component's presence isn't enough; a delay of zero or less fails too.
                EXPECT_GT(t->GetComponent<AutoDeSpawn>()->timeDelay, 0.f);
                break;
            // The one effect held to the opposite rule: it must not carry an AutoDeSpawn, so it
            // needs its own case ahead of the default.
            case PrefabName::EffectFreeze: EXPECT_EQ(t->GetComponent<AutoDeSpawn>(), nullptr); break;
            default: EXPECT_NE(t->GetComponent<AutoDeSpawn>(), nullptr); break;  // effects leave on their own
        }
    }
}

TEST_F(Templates, BattlefieldHasTowersBackgroundsAndSpawnSegments) {
    const engine::Node* field = engine::Resources::LoadPrefab("Battle/Battlefield");
    ASSERT_NE(field, nullptr);
    auto* gm = field->GetComponent<GamePlayMgr>();
    ASSERT_NE(gm, nullptr);
    // The map lookups on the next line go through this pointer, so a missing container ends the
    // test here.
    ASSERT_NE(gm->trContainBgMap, nullptr);
    for (const char* m : {"mapGrass", "mapDark", "mapIce", "mapDesert"}) EXPECT_NE(gm->trContainBgMap->Find(m), nullptr) << m;
    // Both towers pass through the same checks; only the side flag and the army layer differ
    // between them.
    for (engine::Node* tower : {gm->trTowerPlayer, gm->trTowerEnemy}) {
        ASSERT_NE(tower, nullptr);
        auto* bt = tower->GetComponent<BaseTower>();
        ASSERT_NE(bt, nullptr);
        // The comparison gives true for the player's tower and false for the enemy's, so swapped
        // or equal flags fail on at least one pass.
        EXPECT_EQ(bt->isPlayerSide, tower == gm->trTowerPlayer);
        for (const char* n : {"trPoint1", "trPoint2"}) EXPECT_NE(tower->Find(n), nullptr) << n;
        for (const char* n : {"Commander", "fixedTower", "towerDepart"}) EXPECT_NE(tower->FindTransformRecursive(n), nullptr) << n;
        EXPECT_NE(tower->FindTransformRecursive("Commander")->GetComponent<engine::Rigidbody2D>(), nullptr);
        EXPECT_NE(tower->FindTransformRecursive("Commander")->GetChild(0)->GetComponent<engine::Animator>(), nullptr);
        const engine::Node* depart = tower->FindTransformRecursive("towerDepart");
        // With no children the loop below would check nothing and pass, so at least one part is
        // required.
        ASSERT_GT(depart->childCount(), 0u);
        for (size_t i = 0; i < depart->childCount(); ++i)
            EXPECT_NE(depart->GetChild(i)->GetComponent<engine::Rigidbody2D>(), nullptr);
        // The probe finds the tower on its side's army layer.
        bool onArmyLayer = false;
        const int layer = bt->isPlayerSide ? engine::Layers::PlayerArmy : engine::Layers::OpponentArmy;
        // Layer and collider must sit on the same direct child: a collider on one child and the
        // right layer on another don't count. One match is enough, and `|=` keeps it while the
        // remaining children are visited.
        for (size_t i = 0; i < tower->childCount(); ++i)
            onArmyLayer |= tower->GetChild(i)->layer() == layer && tower->GetChild(i)->GetComponent<engine::Collider2D>();
        EXPECT_TRUE(onArmyLayer);
    }
    // Strictly less: the player's tower stands to the left, and two towers at the same x fail.
    EXPECT_LT(gm->trTowerPlayer->position().x, gm->trTowerEnemy->position().x);
}
