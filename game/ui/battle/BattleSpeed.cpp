/*
 * Turns the stored speed choice into the engine's time scale, with the tutorial step overriding
 * the choice.
 */
#include "ui/battle/BattleSpeed.h"

#include "core/StaticVariable.h"
#include "engine/time/Time.h"
#include "persistence/PrefsMgr.h"

namespace Morrowfen::BattleSpeed {

using TalvexFramework::PrefsMgr;
using TalvexFramework::StaticVariable;

bool Available() { return StaticVariable::currentTutStep == TutorialStep::None; }

float Current() { return Available() ? static_cast<float>(PrefsMgr::BattleSpeed()) : 1.f; }

void Toggle() {
    if (!Available()) return;
    PrefsMgr::SetBattleSpeed(PrefsMgr::BattleSpeed() == 2 ? 1 : 2);
    // A scale of 0 means paused: only the choice is stored, and a later Apply brings it in.
    if (engine::Time::timeScale() > 0.f) Apply();
}

void Apply() { engine::Time::SetTimeScale(Current()); }

void Reset() { engine::Time::SetTimeScale(1.f); }

}  // namespace Morrowfen::BattleSpeed
