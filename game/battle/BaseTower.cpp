/*
 * Keeps the tower's health, ends the battle when it runs out, and swaps the intact model for loose
 * physics pieces and back. Awake records the resting pose of the commander and the pieces;
 * ResetTower restores it and BreakTower sets them loose. StartBattle resets and fills the tower,
 * after which both damage methods go through SetHealth, which raises the events and detects
 * defeat. StaticVariable::isEndGame is shared between towers: once one falls, SetHealth ignores
 * further changes until StartBattle or a restart clears the flag.
 */
#include "battle/BaseTower.h"

#include <algorithm>

#include "battle/BattleAccess.h"
#include "battle/BattleObjects.h"
#include "battle/BattleStats.h"
#include "core/GameEvents.h"
#include "core/StaticVariable.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Node.h"
#include "persistence/PrefsMgr.h"

namespace Morrowfen {

using TalvexFramework::PrefsMgr;
using TalvexFramework::StaticVariable;

void BaseTower::Awake() {
    engine::Node* self = node();
    trCommander = self->FindTransformRecursive("Commander");
    if (trCommander) {
        defLocalPosCharacter = trCommander->localPosition();
        defLocalRotCharacter = trCommander->localRotation();
    }
    trContainTowerBreak = self->FindTransformRecursive("towerDepart");
    // Emptied first so that a repeated Awake does not append a second set; entry i must belong to
    // child i, because ResetTower pairs them by index.
    defPosPartTower.clear();
    defRotPartTower.clear();
    if (trContainTowerBreak)
        for (size_t i = 0; i < trContainTowerBreak->childCount(); ++i) {
            engine::Node* part = trContainTowerBreak->GetChild(i);
            defPosPartTower.push_back(part->localPosition());
            defRotPartTower.push_back(part->localRotation());
        }
    goFixedTower = self->FindTransformRecursive("fixedTower");
    // The same object is handed over under several interfaces; OnDestroy unregisters it by its
    // node.
    battle::RegisterBattleObject({self, this, this, nullptr, nullptr, this});
}

void BaseTower::OnDestroy() { battle::UnregisterBattleObject(node()); }

void BaseTower::OnEnable() {
    if (auto* ev = battle::Events(); ev && !subscribed_) {
        ev->onRestart.Add(this, &BaseTower::ResetPara);
        subscribed_ = true;
    }
}

void BaseTower::OnDisable() {
    if (auto* ev = battle::Events(); ev && subscribed_) ev->onRestart.Remove(this, &BaseTower::ResetPara);
    subscribed_ = false;
}

glm::vec2 BaseTower::GetCenterObjectPos() {
    const glm::vec3 p = trCommander ? trCommander->position() : node()->position();
    return {p.x, p.y};
}

engine::Animator* BaseTower::CommanderAnimator() const {
    if (!trCommander) return nullptr;
    return trCommander->GetComponentInChildren<engine::Animator>(true);
}

void BaseTower::StartBattle(float startHealth, bool _isPlayerSide) {
    // Must come before SetHealth below, which returns at once while the flag is still set from the
    // last battle.
    StaticVariable::isEndGame = false;
    ResetTower();
    // Set before SetHealth, which divides by it for the health event.
    maxHealth = startHealth;
    SetHealth(startHealth);
    isPlayerSide = _isPlayerSide;
    if (isPlayerSide && StaticVariable::currentTutStep != TutorialStep::None) maxHealth = 100000.f;
}

void BaseTower::SetHealth(float v) {
    if (StaticVariable::isEndGame) return;
    // Overkill is not counted: with 50 health left and a hit of 80, v is -30 and the recorded
    // damage is 50 - 0 = 50.
    if (v < currentHealth && currentHealth > 0.f) battle::RecordDamage(currentHealth - std::max(v, 0.f), true);
    currentHealth = v;
    auto* ev = battle::Events();
    if (ev && !ev->onHealthChange.empty()) ev->onHealthChange.Raise(isPlayerSide, v / maxHealth);
    if (v > 0.f) return;
    BreakTower();
    // Set before onEndGame is raised, so a listener that damages a tower cannot end the battle a
    // second time.
    StaticVariable::isEndGame = true;
    currentHealth = 0.f;
    const bool isVictory = !isPlayerSide;
    if (ev && !ev->onEndGame.empty()) ev->onEndGame.Raise(isVictory);
    battle::LogAnalytics(isPlayerSide ? "LoseCampain" : "WinCampain", "Level", StaticVariable::currentLevelCampain + 1);
    if (!isPlayerSide) PrefsMgr::SetLevelCampain(PrefsMgr::LevelCampain() + 1);
    // Captures only the result by value, so the delayed call does not depend on this tower still
    // existing.
    battle::DelayRealTime(3.f, [isVictory] {
        battle::ShowPopup(isVictory ? UIName::PopupVictory : UIName::PopupFailed, CanvasType::CanvasPopupGameplay);
    });
}

void BaseTower::TakeDamage(float _damage) { SetHealth(currentHealth - _damage); }

// The argument is a fraction of maxHealth, not of what is left: 0.25 with a maximum of 400 takes
// 100.
void BaseTower::TakeDamagePercent(float _percentLost) { SetHealth(currentHealth - maxHealth * _percentLost); }

void BaseTower::RestoreHealth(float) {}

void BaseTower::ResetTower() {
    if (trCommander) {
        // Made kinematic before it is moved back, so physics no longer drives the commander while
        // it stands in its resting pose.
        if (auto* body = trCommander->GetComponent<engine::Rigidbody2D>()) body->SetKinematic(true);
        trCommander->SetLocalPosition(defLocalPosCharacter);
        trCommander->SetLocalRotation(defLocalRotCharacter);
        if (auto* a = CommanderAnimator()) a->Play("Idle", -1, 0.f);
    }
    if (trContainTowerBreak) {
        // The second bound covers children added after Awake, which have no recorded pose.
        for (size_t i = 0; i < trContainTowerBreak->childCount() && i < defPosPartTower.size(); ++i) {
            engine::Node* part = trContainTowerBreak->GetChild(i);
            if (auto* body = part->GetComponent<engine::Rigidbody2D>()) body->SetKinematic(true);
            part->SetLocalPosition(defPosPartTower[i]);
            part->SetLocalRotation(defRotPartTower[i]);
        }
        trContainTowerBreak->SetActive(false);
    }
    if (goFixedTower) goFixedTower->SetActive(true);
}

void BaseTower::BreakTower() {
    if (goFixedTower) goFixedTower->SetActive(false);
    if (trContainTowerBreak) {
        trContainTowerBreak->SetActive(true);
        auto& rng = engine::Random::Default();
        for (size_t i = 0; i < trContainTowerBreak->childCount(); ++i)
            if (auto* body = trContainTowerBreak->GetChild(i)->GetComponent<engine::Rigidbody2D>()) {
                body->SetKinematic(false);
                // The random vector is at most 1 long, so the factor of 3 to 8 is an upper limit
                // on a piece's speed, not the speed itself.
                body->SetVelocity(rng.InsideUnitSphere() * rng.Range(3.f, 8.f));
            }
    }
    if (trCommander) {
        if (auto* body = trCommander->GetComponent<engine::Rigidbody2D>()) body->SetKinematic(false);
        if (auto* a = CommanderAnimator()) a->Play("Dead", -1, 0.f);
    }
}

void BaseTower::ResetPara() { StaticVariable::isEndGame = false; }

}  // namespace Morrowfen
