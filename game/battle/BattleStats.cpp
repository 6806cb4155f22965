/*
 * Credits damage and kills to whoever is acting by keeping one current source beside the installed
 * sink. A DamageScope saves the source it replaces and restores it when it ends, so nested scopes
 * unwind in order.
 */
#include "battle/BattleStats.h"

#include "battle/BaseCharacter.h"

namespace Morrowfen::battle {

namespace {
IBattleStatsSink* g_sink = nullptr;
DamageSource g_current;
}  // namespace

void SetStatsSink(IBattleStatsSink* sink) {
    g_sink = sink;
    g_current = {};
}

IBattleStatsSink* StatsSink() { return g_sink; }

DamageSource CurrentSource() { return g_current; }

DamageScope::DamageScope(const BaseCharacter* actor) {
    if (!g_sink || !actor) return;
    previous_ = g_current;
    g_current = DamageSource{actor->charID, actor->isApearPlayerSide};
    active_ = true;
}

DamageScope::DamageScope(CharacterID id, bool playerSide) {
    if (!g_sink) return;
    previous_ = g_current;
    g_current = DamageSource{id, playerSide};
    active_ = true;
}

DamageScope::~DamageScope() {
    // A scope that never became active saved nothing, and restoring from it would wipe the source
    // of the scope around it.
    if (active_) g_current = previous_;
}

void RecordDamage(float amount, bool toTower) {
    if (g_sink && g_current && amount > 0.f) g_sink->OnDamage(g_current, amount, toTower);
}

void RecordKill(CharacterID victim) {
    if (g_sink && g_current) g_sink->OnKill(g_current, victim);
}

}  // namespace Morrowfen::battle
