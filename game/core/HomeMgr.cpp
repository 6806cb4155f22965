/*
 * Finds the home object's two anchor nodes by name when it wakes, and redirects both pointers
 * through the clone map when it is copied.
 */
#include "core/HomeMgr.h"

#include "engine/scene/Node.h"

namespace TalvexFramework {

void HomeMgr::Awake() {
    trContainCharacterUI = node()->Find("containCharacterUI");
    trContainPlayerCharacter = node()->Find("containPlayerCharacter");
}

void HomeMgr::RemapReferences(const engine::CloneMap& map) {
    trContainCharacterUI = map.Remap(trContainCharacterUI);
    trContainPlayerCharacter = map.Remap(trContainPlayerCharacter);
}

}  // namespace TalvexFramework
