/*
 * Static access to the input of the current world: each call looks up that world's InputService
 * again and returns its present state, so results follow a change of current world.
 */
#include "engine/input/Input.h"

#include "engine/input/InputService.h"

namespace engine {

namespace {
InputService& S() { return InputService::Current(); }
}  // namespace

int Input::touchCount() { return static_cast<int>(S().touches().size()); }

// An index out of range gives a default Touch, which reads as finger 0 in phase Began, so check
// touchCount first.
Touch Input::GetTouch(int index) {
    const auto& t = S().touches();
    return index >= 0 && static_cast<size_t>(index) < t.size() ? t[index] : Touch{};
}

const std::vector<Touch>& Input::touches() { return S().touches(); }
glm::vec2 Input::mousePosition() { return S().mousePosition(); }
bool Input::mousePresent() { return S().mousePresent(); }
bool Input::GetMouseButton(int b) { return b == 0 && S().mouseHeld(); }
bool Input::GetMouseButtonDown(int b) { return b == 0 && S().mouseDown(); }
bool Input::GetMouseButtonUp(int b) { return b == 0 && S().mouseUp(); }
float Input::mouseScrollDelta() { return S().wheel(); }
float Input::mouseScrollDeltaX() { return S().wheelX(); }
bool Input::GetKey(Key k) { return S().key(k); }
bool Input::GetKeyDown(Key k) { return S().keyDown(k); }
bool Input::GetKeyUp(Key k) { return S().keyUp(k); }
bool Input::anyKeyDown() { return S().anyKeyDown(); }

}  // namespace engine
