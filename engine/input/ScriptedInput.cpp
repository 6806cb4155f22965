/*
 * Plays scheduled input events into an InputService as one of its sources. The helpers build on
 * At, which stores each event under an absolute poll number, and each Poll pushes the events that
 * are due and then counts itself.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>

namespace engine {

ScriptedInput::ScriptedInput(World& world) : world_(world) { InputService::Of(world).AddSource(this); }

// Unregisters so the service keeps no dangling pointer; the world must still be alive here.
ScriptedInput::~ScriptedInput() {
    if (auto* s = world_.FindService<InputService>()) s->RemoveSource(this);
}

// With polled_ at 5, frame 2 is stored as 7 and plays on the third poll from now.
void ScriptedInput::At(int frame, const InputEvent& e) { events_.push_back({polled_ + frame, e}); }

void ScriptedInput::Press(glm::vec2 pos, int64_t pointer, int frame) {
    At(frame, {InputEvent::Kind::PointerDown, pointer, pos});
}
void ScriptedInput::Move(glm::vec2 pos, int64_t pointer, int frame) {
    At(frame, {InputEvent::Kind::PointerMove, pointer, pos});
}
void ScriptedInput::Release(glm::vec2 pos, int64_t pointer, int frame) {
    At(frame, {InputEvent::Kind::PointerUp, pointer, pos});
}
void ScriptedInput::Cancel(int64_t pointer, int frame) { At(frame, {InputEvent::Kind::PointerCancel, pointer, {}}); }

// With the defaults, the press is on frame 0, the release on 1, and 2 is returned.
int ScriptedInput::Tap(glm::vec2 pos, int64_t pointer, int frame, int holdFrames) {
    Press(pos, pointer, frame);
    Release(pos, pointer, frame + std::max(1, holdFrames));
    return frame + std::max(1, holdFrames) + 1;
}

int ScriptedInput::Drag(glm::vec2 from, glm::vec2 to, int steps, int64_t pointer, int frame) {
    steps = std::max(1, steps);
    Press(from, pointer, frame);
    // From x 100 to 400 in 10 steps, each move adds 30; the last lands on `to` before the release
    // on frame 11.
    for (int i = 1; i <= steps; ++i) Move(from + (to - from) * (float(i) / steps), pointer, frame + i);
    Release(to, pointer, frame + steps + 1);
    return frame + steps + 2;
}

void ScriptedInput::KeyPress(Key k, int frame) {
    InputEvent down;
    down.kind = InputEvent::Kind::KeyDown;
    down.key = k;
    InputEvent up = down;
    up.kind = InputEvent::Kind::KeyUp;
    At(frame, down);
    At(frame + 1, up);
}

void ScriptedInput::Poll(InputService& service) {
    // Stable: events of one frame go in the order they were scheduled.
    std::stable_sort(events_.begin(), events_.end(), [](const Scheduled& a, const Scheduled& b) { return a.frame < b.frame; });
    // Counts the due events at the front, including those scheduled for a frame already past.
    size_t n = 0;
    while (n < events_.size() && events_[n].frame <= polled_) service.Push(events_[n++].e);
    events_.erase(events_.begin(), events_.begin() + static_cast<long>(n));
    ++polled_;
}

}  // namespace engine
