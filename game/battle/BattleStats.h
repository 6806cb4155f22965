// Who dealt the damage: the battle marks the character acting (its hit, its projectile, its hazard,
// its timed damage) while the damage lands, and a statistics sink, when one is installed (the
// simulator), adds the health taken and the kills to that character. Costs nothing without a sink.
#pragma once
#include "core/Enums.h"

namespace Morrowfen {

class BaseCharacter;

namespace battle {

struct DamageSource {
    CharacterID id = CharacterID::None;
    bool playerSide = false;
    explicit operator bool() const { return id != CharacterID::None; }
};

class IBattleStatsSink {
public:
    virtual ~IBattleStatsSink() = default;
    // `amount` is the health actually taken (no more than the target had).
    virtual void OnDamage(DamageSource source, float amount, bool toTower) = 0;
    virtual void OnKill(DamageSource source, CharacterID victim) = 0;
    virtual void OnSummon(CharacterID id, bool playerSide) = 0;
};

void SetStatsSink(IBattleStatsSink* sink);
IBattleStatsSink* StatsSink();
DamageSource CurrentSource();

// Marks `actor` as the source of the damage dealt while the scope lives (scopes nest).
class DamageScope {
public:
    explicit DamageScope(const BaseCharacter* actor);
    DamageScope(CharacterID id, bool playerSide);
    ~DamageScope();
    DamageScope(const DamageScope&) = delete;
    DamageScope& operator=(const DamageScope&) = delete;

private:
    DamageSource previous_;
    bool active_ = false;
};

void RecordDamage(float amount, bool toTower);
void RecordKill(CharacterID victim);

}  // namespace battle
}  // namespace Morrowfen
