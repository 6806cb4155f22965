#include "core/GameEvents.h"

#include "engine/time/Time.h"

namespace TalvexFramework {

GameEvents::GameEvents(GameMgr* gameMgr) : gameMgr(gameMgr) {
    // Installed first, so they run before any later listener of the same slot.
    onPauseGame.Add(this, &GameEvents::PauseGame);
    onResumeGame.Add(this, &GameEvents::ResumeGame);
}

void GameEvents::PauseGame() { engine::Time::SetTimeScale(0.f); }

void GameEvents::ResumeGame() { engine::Time::SetTimeScale(1.f); }

}  // namespace TalvexFramework
