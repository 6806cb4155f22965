// Input vocabulary: touches with an id, a position and a phase; keys; and the raw events the window
// layer (or a script) feeds in. Positions are render pixels from the bottom-left, y up.
#pragma once
#include <cstdint>

#include <glm/vec2.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.f};
    glm::vec2 rawPosition{0.f};    // where it began
    glm::vec2 deltaPosition{0.f};  // since the last frame
    float deltaTime = 0.f;         // since the last change
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

enum class Key : uint16_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Escape, Return, Space, Backspace, Tab, Delete,
    Left, Right, Up, Down,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Back,  // the phone's back button
    Count
};

// One raw event. Pointers are identified by the source: kMousePointer for the mouse, any other
// value for a finger (the window layer passes SDL's finger ids). The input layer turns pointers
// into touches with small, reused finger ids (the mouse's left button is one touch).
struct InputEvent {
    static constexpr int64_t kMousePointer = -1;
    enum class Kind : uint8_t { PointerDown, PointerMove, PointerUp, PointerCancel, KeyDown, KeyUp, MouseMove, Wheel };
    Kind kind = Kind::PointerMove;
    int64_t pointer = kMousePointer;
    glm::vec2 position{0.f};
    Key key = Key::None;
    float wheel = 0.f;   // notches up (away from the user) are positive
    float wheelX = 0.f;  // sideways (a tilting wheel, a touchpad): to the right is positive
};

}  // namespace engine
