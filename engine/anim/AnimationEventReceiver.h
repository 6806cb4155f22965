// Receives the events of an animator's clips. Implemented by the event-relay components on the
// animator's own node (a component derives from both Component and this interface).
#pragma once
#include <string>

namespace engine {

class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    // One call per event, in clip order; `function` and `arg` are the event's name and argument.
    virtual void OnAnimationEvent(const std::string& function, const std::string& arg) = 0;
};

}  // namespace engine
