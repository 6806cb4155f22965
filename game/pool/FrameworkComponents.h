// Makes the framework's components known to prefab files by type name, with their tuning fields:
// "AutoDeSpawn" (timeDelay, ignoreTimescale, probalityNoDespawn) and "AutoDisable" (timeDelay,
// ignoreTimescale). The root registers them at start-up; registering again is harmless.
#pragma once

namespace TalvexFramework {

void RegisterFrameworkComponents();

}  // namespace TalvexFramework
