// The one way a screen brings up the tutorial overlay: shown through the popup manager in the
// general layer (so the pool always knows it is out), and answered as the pointing interface.
#pragma once

namespace engine {
class Node;
}

namespace Morrowfen {
class ITutorialFocus;
}

namespace TalvexFramework::ui {

// Shows the overlay if it is not up already and returns it; null (logged, overlay hidden again)
// when the template is missing or is not a tutorial overlay, so the caller runs on untutored.
Morrowfen::ITutorialFocus* ShowTutorialOverlay();

// Shows the overlay now and points it at `focus` (and `target`, for a drag) after `delay` seconds of
// real time, as long as the overlay still exists then. False when there is no overlay.
bool PointTutorialAfter(float delay, engine::Node* focus, engine::Node* target = nullptr);

}  // namespace TalvexFramework::ui
