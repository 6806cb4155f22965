// `--scene ui:UITutorial`: the overlay as the first run shows it, over the first level's team
// screen. MORROWFEN_PREVIEW_TUTORIAL picks the look: "circle" (the fight button, the default),
// "square" (a card of the team) or "drag" (from the first card of the team to the second).
#pragma once

namespace Morrowfen {

// False when the team screen or the overlay cannot be shown.
bool PreviewTutorial();

}  // namespace Morrowfen
