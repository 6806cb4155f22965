/*
 * Runs a battle from setup to teardown. EnterGame shows a map, rebuilds the opponent's cards,
 * starts the energy and card-playing coroutines and readies the towers; ExitGame stops all that
 * and deactivates the node. The opponent's turn runs from ieSpawnEnemy through OnClickCard, which
 * pays the energy and starts the cooldown, to SpawnCharacter. Summoned objects join alliesAlive or
 * enemiesAlive, leave on the death event, and feed the target queries in between. Energy lives in
 * currentFillProgress as a fraction; currentEnergy is its whole tenths, so spending has to lower
 * the fraction.
 */
#include "battle/GamePlayMgr.h"

#include <algorithm>
#include <cmath>

#include "battle/BaseCharacter.h"
#include "battle/BaseTower.h"
#include "battle/BattleAccess.h"
#include "battle/BattleSprites.h"
#include "battle/BattleComponents.h"
#include "battle/BattleLog.h"
#include "battle/BattleQueries.h"
#include "battle/BattleStats.h"
#include "core/GameEvents.h"
#include "core/StaticVariable.h"
#include "data/DataRecords.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "persistence/PrefsMgr.h"

using namespace TalvexFramework;
namespace battle = Morrowfen::battle;

namespace {
// Wherever the battle is linked in, its templates can name its component types.
const bool kBattleTypesRegistered = (Morrowfen::battle::RegisterBattleComponents(), true);

engine::Random& Rng() { return engine::Random::Default(); }

// The upper bound is excluded, so the result is a valid index for `count` elements. Callers check
// for an empty container first.
int RandomIndex(size_t count) { return Rng().Range(0, static_cast<int>(count)); }

// The commander's animation: on the first child of "Commander".
engine::Animator* CommanderAnimator(engine::Node* tower) {
    if (!tower) return nullptr;
    engine::Node* commander = tower->FindTransformRecursive("Commander");
    if (!commander || commander->childCount() == 0) return nullptr;
    engine::Node* model = commander->GetChild(0);
    if (auto* a = model->GetComponent<engine::Animator>()) return a;
    return model->GetComponentInChildren<engine::Animator>(true);
}
}  // namespace

// ---------------------------------------------------------------- creation

void GamePlayMgr::FindSceneParts() {
    engine::Node* self = node();
    // A reference that is already set is kept; only a missing one is searched for by name.
    if (!trContainBgMap) trContainBgMap = self->FindTransformRecursive("containBgMap");
    if (!trTowerPlayer) trTowerPlayer = self->FindTransformRecursive("TowerPlayer");
    if (!trTowerEnemy) trTowerEnemy = self->FindTransformRecursive("TowerEnemy");
    commanderPlayer = CommanderAnimator(trTowerPlayer);
    commanderOpponent = CommanderAnimator(trTowerEnemy);
    dictMaps.clear();
    if (trContainBgMap) {
        const std::pair<MapTheme, const char*> maps[] = {{MapTheme::Grass, "mapGrass"},
                                                         {MapTheme::Dark, "mapDark"},
                                                         {MapTheme::Ice, "mapIce"},
                                                         {MapTheme::Desert, "mapDesert"}};
        for (auto [theme, name] : maps)
            if (engine::Node* m = trContainBgMap->FindTransformRecursive(name)) dictMaps.emplace_back(theme, m);
    }
}

void GamePlayMgr::Awake() {
    FindSceneParts();
    if (auto* ev = battle::Events(); ev && !subscribed_) {
        ev->onEndGame.Add(this, &GamePlayMgr::OnEndGame);
        ev->onExitGameplay.Add(this, &GamePlayMgr::ExitGame);
        ev->onCharacterDead.Add(this, &GamePlayMgr::OnCharacterDead);
        subscribed_ = true;
    }
}

void GamePlayMgr::OnDestroy() {
    if (auto* ev = battle::Events(); ev && subscribed_) {
        ev->onEndGame.Remove(this, &GamePlayMgr::OnEndGame);
        ev->onExitGameplay.Remove(this, &GamePlayMgr::ExitGame);
        ev->onCharacterDead.Remove(this, &GamePlayMgr::OnCharacterDead);
    }
    subscribed_ = false;
    // The cooldown tweens call back into this object, so they must not outlive it.
    for (auto& [id, card] : dictCardStatus) card.tweenCoolDown.Kill(false);
}

void GamePlayMgr::RemapReferences(const engine::CloneMap& m) {
    // Only these three pointers are remapped to the clone's own nodes. The commanders and dictMaps
    // are derived from them by FindSceneParts.
    trContainBgMap = m.Remap(trContainBgMap);
    trTowerPlayer = m.Remap(trTowerPlayer);
    trTowerEnemy = m.Remap(trTowerEnemy);
}

// ---------------------------------------------------------------- a battle

MapTheme GamePlayMgr::ThemeForLevel(int levelCampain) {
    // Blocks of five levels in a cycle of 45; the last block is Dark.
    static constexpr MapTheme blocks[9] = {MapTheme::Grass, MapTheme::Dark,   MapTheme::Ice,
                                           MapTheme::Desert, MapTheme::Grass, MapTheme::Dark,
                                           MapTheme::Ice,   MapTheme::Desert, MapTheme::Dark};
    // Level 47 gives 47 % 45 = 2 and block 2 / 5 = 0, Grass; level 44 gives block 8, Dark.
    int m = levelCampain % 45;
    // The remainder keeps the sign of the level in C++, so level -1 would index below the table;
    // here it becomes 44.
    if (m < 0) m += 45;
    return blocks[m / 5];
}

float GamePlayMgr::SpawnDelayForLevel(int levelCampain) {
    // ieSpawnEnemy adds up to 1.5 s at random to this delay, so at level 3 the opponent waits
    // between 3.6 and 5.1 s.
    if (levelCampain <= 0) return 5.0f;
    if (levelCampain <= 4) return 3.6f;
    return 2.0f;
}

void GamePlayMgr::EnterGame(bool isRandomMap) {
    // Characters of an earlier battle are back in the pool: the queries must not aim at them.
    alliesAlive.clear();
    enemiesAlive.clear();
    if (trContainBgMap) {
        // Every map is switched off first so that at most one shows. When no map matches the
        // theme, the background stays empty.
        for (size_t i = 0; i < trContainBgMap->childCount(); ++i) trContainBgMap->GetChild(i)->SetActive(false);
        engine::Node* chosen = nullptr;
        if (isRandomMap) {
            if (trContainBgMap->childCount() > 0)
                chosen = trContainBgMap->GetChild(static_cast<size_t>(RandomIndex(trContainBgMap->childCount())));
        } else {
            const MapTheme theme = ThemeForLevel(StaticVariable::currentLevelCampain);
            for (auto& [t, n] : dictMaps)
                if (t == theme) chosen = n;
        }
        if (chosen) chosen->SetActive(true);
    }

    // The tween callbacks find their card by id, so one left running could change the cooldown of
    // the same character's new card in the next battle.
    for (auto& [id, card] : dictCardStatus) card.tweenCoolDown.Kill(false);
    dictCardStatus.clear();
    for (const auto& slot : teamOpponent.slots)
        if (slot.charID != CharacterID::None) dictCardStatus.emplace_back(slot.charID, ModelCardStatus(slot.level));

    // Stopping first keeps a repeated EnterGame from running two fill loops, which would double
    // the refill rate. The cards are already in place because both coroutines work on them.
    fillRoutine_.Stop();
    spawnRoutine_.Stop();
    fillRoutine_ = StartCoroutine(ieAutoFillEnergy());
    spawnRoutine_ = StartCoroutine(ieSpawnEnemy(SpawnDelayForLevel(StaticVariable::currentLevelCampain)));

    const int playerLevel = PrefsMgr::LevelPlayer();
    if (trTowerPlayer)
        if (auto* t = trTowerPlayer->GetComponent<Morrowfen::BaseTower>())
            t->StartBattle(battle::HealthUser(playerLevel), true);
    // The offset is 0 or 1, so the enemy tower gets the health of the player's level or of the
    // next one.
    if (trTowerEnemy)
        if (auto* t = trTowerEnemy->GetComponent<Morrowfen::BaseTower>())
            t->StartBattle(battle::HealthUser(playerLevel + Rng().Range(0, 2)), false);
    // The first frames of the battle draw what is rasterised here, and stall on nothing.
    battle::PrepareBattleSprites(*this);
}

void GamePlayMgr::ExitGame() {
    for (auto& [id, card] : dictCardStatus) card.tweenCoolDown.Kill(false);
    fillRoutine_.Stop();
    spawnRoutine_.Stop();
    if (trContainBgMap)
        for (size_t i = 0; i < trContainBgMap->childCount(); ++i) trContainBgMap->GetChild(i)->SetActive(false);
    dictCardStatus.clear();
    // Every character goes back to the pool with the battle: none of them is alive any more.
    alliesAlive.clear();
    enemiesAlive.clear();
    node()->SetActive(false);
}

// ---------------------------------------------------------------- the opponent's cards

GamePlayMgr::ModelCardStatus* GamePlayMgr::Card(CharacterID id) {
    // The pointer is good only until dictCardStatus is cleared or refilled, which is why the tween
    // callbacks look the card up again instead of keeping it.
    for (auto& [k, c] : dictCardStatus)
        if (k == id) return &c;
    return nullptr;
}

void GamePlayMgr::ActiveCard(CharacterID id) {
    if (auto* c = Card(id)) c->isActived = true;
}

void GamePlayMgr::DeactiveCard(CharacterID id) {
    if (auto* c = Card(id)) c->isActived = false;
}

void GamePlayMgr::SetTotalEnergy(int v) {
    // The fill loop calls this every frame, so the cards are revisited only when the whole number
    // changes. With 4 energy a card costing 5 is switched off; a cooling card that is affordable
    // is left for its tween to switch on.
    if (v != currentEnergy) {
        battle::Diag([&] { return "currentEnergy " + std::to_string(currentEnergy); });
        for (auto& [id, card] : dictCardStatus) {
            if (v < battle::CharacterData(id).EnergyCost)
                DeactiveCard(id);
            else if (!card.isCooldowing)
                ActiveCard(id);
        }
    }
    currentEnergy = v;
}

engine::Routine GamePlayMgr::ieAutoFillEnergy() {
    currentEnergy = 10;
    currentFillProgress = 1.f;
    SetTotalEnergy(10);
    for (auto& [id, card] : dictCardStatus) {
        card.isCooldowing = false;
        card.isActived = true;
        card.remainCooldown = 0.f;
    }
    for (;;) {
        // Filling pauses once the fraction passes 1. The last step may overshoot, say to 1.002,
        // which still truncates to 10 energy. At speed 1 the bar gains one energy per second.
        if (currentFillProgress <= 1.f) {
            currentFillProgress += fillEnergySpeed * 0.1f * engine::Time::deltaTime();
            SetTotalEnergy(static_cast<int>(currentFillProgress * 10.f));
        }
        co_await engine::NextFrame();
    }
}

void GamePlayMgr::OnClickCard(CharacterID id, int level) {
    const auto& d = battle::CharacterData(id);
    // A cost of 3 takes 0.3 from the fraction: 0.85 becomes 0.55, and the whole energy drops from
    // 8 to 5. The part below one whole energy is kept.
    currentFillProgress -= static_cast<float>(d.EnergyCost) * 0.1f;
    SetTotalEnergy(static_cast<int>(currentFillProgress * 10.f));
    if (ModelCardStatus* card = Card(id)) {
        const float cooldown = static_cast<float>(d.Cooldown);
        card->remainCooldown = cooldown;
        // isActived follows the energy and may stay true here; this flag is what makes IsPlayable
        // refuse the card until the cooldown ends.
        card->isCooldowing = true;
        card->tweenCoolDown.Kill(false);
        // Being speed based, the tween takes fillEnergySpeed as units per second, not as a
        // duration: a cooldown of 6 lasts 6 s at speed 1 and 3 s at speed 2. Faster energy
        // therefore also means faster cards.
        card->tweenCoolDown = engine::Tweens::Value(0.f, cooldown, fillEnergySpeed,
                                                    [this, id, cooldown](float v) {
                                                        if (auto* c = Card(id)) c->remainCooldown = cooldown - v;
                                                    })
                                  .SetSpeedBased()
                                  .SetEase(engine::Ease::Linear)
                                  .SetTarget(this)
                                  .OnComplete([this, id] {
                                      ModelCardStatus* c = Card(id);
                                      if (!c) return;
                                      c->isCooldowing = false;
                                      // If the energy is too low at this moment, SetTotalEnergy
                                      // switches the card on later, when the energy reaches its
                                      // cost.
                                      if (currentEnergy >= battle::CharacterData(id).EnergyCost) ActiveCard(id);
                                  });
    }
    // An x of -1000 lies below the -500 limit in SpawnCharacter, which then picks a random point
    // by the tower.
    SpawnCharacter(id, level, false, glm::vec3(-1000.f), 1.f, false);
}

engine::Routine GamePlayMgr::ieSpawnEnemy(float timeDelaySpawnNext) {
    battle::Diag([] { return std::string("ie spawn enempy"); });
    co_await engine::Seconds(0.05);
    if (dictCardStatus.empty()) co_return;  // no cards: the opponent plays nothing
    CharacterID target = dictCardStatus[static_cast<size_t>(RandomIndex(dictCardStatus.size()))].first;
    for (;;) {
        // The target is kept until it can be played. A card that is too dear or still cooling is
        // tried again after the next wait, so the opponent saves up for it instead of switching to
        // a cheaper one.
        if (ModelCardStatus* card = Card(target); card && card->IsPlayable()) {
            OnClickCard(target, card->level);
            // Chosen after the play, so the card just used already counts with its full cooldown
            // and sorts towards the back.
            target = FindNextCardSpawn();
        }
        co_await engine::Seconds(Rng().Range(timeDelaySpawnNext, timeDelaySpawnNext + 1.5f));
    }
}

int GamePlayMgr::CompareCharCooldown(const ModelCardStatus& a, const ModelCardStatus& b) {
    if (a.remainCooldown > b.remainCooldown) return 1;
    if (a.remainCooldown < b.remainCooldown) return -1;
    return 0;
}

CharacterID GamePlayMgr::FindNextCardSpawn() {
    if (dictCardStatus.empty()) return CharacterID::None;
    std::vector<std::pair<CharacterID, const ModelCardStatus*>> sorted;
    sorted.reserve(dictCardStatus.size());
    for (auto& [id, c] : dictCardStatus) sorted.emplace_back(id, &c);
    // Stability matters because several cards often share a remaining cooldown of 0; they then
    // keep the order of the opponent's slots.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return CompareCharCooldown(*a.second, *b.second) < 0; });
    if (sorted.size() == 1) return sorted[0].first;
    if (sorted.size() == 2) return dictCardStatus[static_cast<size_t>(Rng().Range(0, 2))].first;
    // r runs from 0 to 99, so the card nearest to ready has a 75% chance, the second 15% and the
    // third 10%. Cards further back are not picked until they move up.
    const int r = Rng().Range(0, 100);
    if (r <= 74) return sorted[0].first;
    if (r <= 89) return sorted[1].first;
    return sorted[2].first;
}

// ---------------------------------------------------------------- summoning

engine::Node* GamePlayMgr::SpawnCharacter(CharacterID id, int level, bool isPlayerTeam, glm::vec3 posSpawm,
                                          float percentHealth, bool isSkipAnimCaption) {
    // The roar and the commander's animation come before the template lookup, so they play even
    // when the call ends up returning null.
    battle::PlaySound(Rng().Range(0, 100) < 50 ? SoundID::CaptainRoar1 : SoundID::CaptainRoar2, true);
    if (!isSkipAnimCaption)
        if (engine::Animator* commander = isPlayerTeam ? commanderPlayer : commanderOpponent)
            commander->Play(KeyAnim_Summon, -1, 0.f);
    const engine::Node* tpl = battle::Prefab(id);
    if (!tpl) return nullptr;
    if (posSpawm.x < -500.f) posSpawm = GetRandomPosSpawn(isPlayerTeam);
    engine::Node* obj = battle::Spawn(tpl, posSpawm, engine::EulerToQuat({0.f, 90.f, 0.f}));
    if (!obj) return nullptr;
    if (isPlayerTeam) {
        // The object is listed before SpawnWithHealth runs, so a target query made during that
        // call already sees it.
        alliesAlive.push_back(obj);
        obj->SetLocalScale({1.f, 1.f, 1.f});
    } else {
        enemiesAlive.push_back(obj);
        // A character marked isReflection is turned to face the other way instead of being
        // mirrored. The others are mirrored by a negative z scale: after the 90 degree turn their
        // local z axis lies along the lane.
        if (battle::CharacterData(id).isReflection) {
            obj->SetLocalScale({1.f, 1.f, 1.f});
            obj->SetLocalEulerAngles({0.f, -90.f, 0.f});
        } else {
            obj->SetLocalScale({1.f, 1.f, -1.f});
        }
    }
    // Multiplying the scale already set keeps the mirroring: (1, 1, -1) becomes (1.2, 1.2, -1.2).
    obj->SetLocalScale(obj->localScale() * 1.2f);
    if (isPlayerTeam) battle::Diag([] { return std::string("player team"); });
    if (auto* sink = battle::StatsSink()) sink->OnSummon(id, isPlayerTeam);
    if (auto* enter = obj->GetComponent<Morrowfen::IEnterBattle>())
        enter->SpawnWithHealth(percentHealth, level, isPlayerTeam);
    return obj;
}

glm::vec3 GamePlayMgr::GetRandomPosSpawn(bool isTeamPlayer) {
    const float t = Rng().Range(0.f, 1.f);
    engine::Node* tower = isTeamPlayer ? trTowerPlayer : trTowerEnemy;
    engine::Node* a = tower ? tower->Find("trPoint1") : nullptr;
    engine::Node* b = tower ? tower->Find("trPoint2") : nullptr;
    // Without both points the tower's own position serves, and without a tower the origin.
    if (!a || !b) return tower ? tower->position() : glm::vec3(0.f);
    const glm::vec3 pa = a->position(), pb = b->position();
    return pa + (pb - pa) * t;
}

// ---------------------------------------------------------------- end and deaths

void GamePlayMgr::OnEndGame(bool) {
    // Only refilling and card playing stop here. The characters, their lists and running cooldowns
    // stay until ExitGame.
    fillRoutine_.Stop();
    spawnRoutine_.Stop();
}

void GamePlayMgr::OnCharacterDead(engine::Node* goChar) {
    // The event does not tell the side, so both lists are searched. The lists hold plain pointers,
    // so a dead character left in them would still be handed out as a target.
    if (auto it = std::find(enemiesAlive.begin(), enemiesAlive.end(), goChar); it != enemiesAlive.end())
        enemiesAlive.erase(it);
    if (auto it = std::find(alliesAlive.begin(), alliesAlive.end(), goChar); it != alliesAlive.end())
        alliesAlive.erase(it);
}

// ---------------------------------------------------------------- queries

engine::Node* GamePlayMgr::GetRandomCharAlive(bool isPlayerSide) {
    const auto& list = SideList(isPlayerSide);
    if (list.empty()) return nullptr;
    return list[static_cast<size_t>(RandomIndex(list.size()))];
}

engine::Node* GamePlayMgr::GetLowestHpChar(bool isPlayerSide) {
    engine::Node* best = nullptr;
    // Only a value below 100 can win, so the result is null when no character is under it as well
    // as when the side is empty. On a tie the one summoned earlier stays.
    float bestValue = 100.f;
    for (engine::Node* n : SideList(isPlayerSide)) {
        auto* c = n->GetComponent<Morrowfen::ICharacter>();
        if (!c) continue;
        const float v = c->GetPercentHealth();
        if (v < bestValue) {
            bestValue = v;
            best = n;
        }
    }
    return best;
}

glm::vec3 GamePlayMgr::GetRandomCharTeam(glm::vec3 posCheck, bool isPlayerSide, bool isFront) {
    if (isFront) {
        // The ray runs 30 units towards positive x for the player's side and negative x for the
        // other, so only targets ahead of posCheck count. The origin is returned when there is no
        // target.
        const auto hits = battle::RayAll({posCheck.x, posCheck.y}, {isPlayerSide ? 1.f : -1.f, 0.f}, 30.f,
                                         battle::EnemyMaskOf(isPlayerSide));
        for (engine::Node* h : hits) battle::Diag([h] { return h->name(); });
        if (!hits.empty()) return hits[static_cast<size_t>(RandomIndex(hits.size()))]->position();
        return glm::vec3(0.f);
    }
    // isPlayerSide is the side that asks, so the opposite list is used. GetRandomCharAlive and
    // GetLowestHpChar take the side to pick from instead.
    const auto& list = SideList(!isPlayerSide);
    if (list.empty()) return glm::vec3(0.f);
    return list[static_cast<size_t>(RandomIndex(list.size()))]->position();
}

std::optional<std::pair<CharacterID, int>> GamePlayMgr::GetRandomCharacter(bool isPlayerTeam, CharacterID excludeID) {
    if (isPlayerTeam) {
        std::vector<CharacterID> pick;
        for (CharacterID id : PrefsMgr::GetCurrentTeam())
            if (id != CharacterID::None && id != excludeID) pick.push_back(id);
        if (pick.empty()) return std::nullopt;
        const CharacterID id = pick[static_cast<size_t>(RandomIndex(pick.size()))];
        return std::make_pair(id, PrefsMgr::GetLevelCharacter(id));
    }
    // A draw that lands on an empty slot gives no character, so callers must handle nullopt even
    // when other slots are filled.
    const auto& slot = teamOpponent.slots[static_cast<size_t>(Rng().Range(0, DataTeamSave::SlotCount))];
    if (slot.charID == CharacterID::None) return std::nullopt;
    return std::make_pair(slot.charID, slot.level);
}

// ---------------------------------------------------------------- lane

float GamePlayMgr::TowerX(bool isPlayerSide) const {
    engine::Node* t = isPlayerSide ? trTowerPlayer : trTowerEnemy;
    // A missing tower counts as a million units away on its own side, which leaves the lane
    // practically unbounded there.
    return t ? t->position().x : (isPlayerSide ? -1e6f : 1e6f);
}

std::pair<float, float> GamePlayMgr::LaneBounds() const {
    const float a = TowerX(true), b = TowerX(false);
    // Sorted, so the pair works as a clamp range whichever tower stands further left.
    return {std::min(a, b), std::max(a, b)};
}
