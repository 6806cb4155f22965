// Opening one screen on its own, for looking at it and taking screenshots (`morrowfen --scene
// ui:<UIName>`): a sample profile (cards of every rarity, three teams, gold and gems), then the
// screen in the layer the game shows it in, with whatever it needs around it (a battle under the
// HUD and the battle popups, a campaign level for the team screen).
#pragma once
#include <string>

#include "core/Enums.h"

namespace TalvexFramework {

// Writes the sample profile into the current settings store.
// A first-run tutorial already under way is ended, since the sample player is a returning one.
void SeedSampleProfile();
// The layer a screen is shown in by the game's own flow.
CanvasType PreviewLayer(UIName name);
// Shows the screen as the game would; false (with the reason logged) when it cannot be shown.
bool PreviewScreen(UIName name);
// The campaign map under the home screen's map tab (`--scene ui:CampainMap`), at the progress of
// 7 levels beaten,
// centred on the level MORROWFEN_PREVIEW_MAP_LEVEL names (0-based, or "last"; the next level to
// play when unset) as far as the first and the last page let it.
// False (logged) when the root has no map.
bool PreviewCampainMap();

}  // namespace TalvexFramework
