// The input of the current frame, read anywhere (like the engine's time): touches, the mouse, keys.
// The state is filled in the Input phase of the current world from the events queued since the last
// frame; each touch changes phase at most once a frame, so a press and release arriving in the same
// frame still show Began, then Ended on the next.
#pragma once
#include <vector>

#include "engine/input/InputTypes.h"

namespace engine {

class Input {
public:
    static int touchCount();
    static Touch GetTouch(int index);  // index in 0..touchCount-1
    static const std::vector<Touch>& touches();
    static bool touchSupported() { return true; }

    static glm::vec2 mousePosition();
    static bool mousePresent();
    static bool GetMouseButton(int button);  // 0: left (the only button tracked)
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static float mouseScrollDelta();   // this frame's wheel notches, up positive
    static float mouseScrollDeltaX();  // this frame's sideways scroll, right positive

    static bool GetKey(Key k);
    static bool GetKeyDown(Key k);
    static bool GetKeyUp(Key k);
    static bool anyKeyDown();
};

}  // namespace engine
