// The battle speed the player picks on the HUD (x1 or x2): kept in the profile and applied to the
// game's time scale while a battle runs. The tutorial always runs at x1; pause (time scale 0)
// wins over it, and resuming comes back to the chosen speed.
#pragma once

namespace Morrowfen::BattleSpeed {

// Whether the player may choose (not during the tutorial).
bool Available();
// The speed in force: the stored choice, or 1 during the tutorial.
float Current();
// Flips the stored choice between 1 and 2 and applies it unless the game is paused.
void Toggle();
// Sets the time scale to the speed in force.
void Apply();
// Back to normal time (the battle ended or was left).
void Reset();

}  // namespace Morrowfen::BattleSpeed
