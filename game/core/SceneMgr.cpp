#include "core/SceneMgr.h"

namespace TalvexFramework {

// The home and battle objects, the camera poses and the music switch join here with the scene
// content; until then both states are empty.
void SceneMgr::LoadSceneHome() {}

void SceneMgr::LoadGameplay() {}

}  // namespace TalvexFramework
