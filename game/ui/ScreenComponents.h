// Registers every screen and scene-flow component under the name the templates give it.
#pragma once

namespace TalvexFramework {
void RegisterScreenComponents();
}
