// What the screens ask of the tutorial overlay ("UI/UITutorial"): point the player at an element
// (and, for a drag, at where to drop it). The overlay's screen implements it; a screen that finds
// no overlay simply shows no pointer.
#pragma once

namespace engine {
class Node;
}

namespace Morrowfen {

class ITutorialFocus {
public:
    virtual ~ITutorialFocus() = default;
    virtual void ShowTut(engine::Node* focus, engine::Node* target = nullptr) = 0;
};

}  // namespace Morrowfen
