// Input played from a script, for tests and the autoplay bot: presses, moves, releases and keys,
// each on the frame it is scheduled for (frame 0 is the next frame polled).
//
//   ScriptedInput script(world);
//   script.Tap({200, 300});                 // down on the next frame, up on the one after
//   script.Drag({100, 100}, {400, 100}, 10); // press, 10 frames of moves, release
#pragma once
#include <vector>

#include "engine/input/InputService.h"

namespace engine {

class ScriptedInput final : public InputSource {
public:
    explicit ScriptedInput(World& world);
    ~ScriptedInput() override;
    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;

    // Low-level: an event `frame` frames after the next poll.
    void At(int frame, const InputEvent& e);
    void Press(glm::vec2 pos, int64_t pointer = 0, int frame = 0);
    void Move(glm::vec2 pos, int64_t pointer = 0, int frame = 0);
    void Release(glm::vec2 pos, int64_t pointer = 0, int frame = 0);
    void Cancel(int64_t pointer = 0, int frame = 0);
    // Press on the next frame, release `holdFrames` later. Returns the frame after the release.
    int Tap(glm::vec2 pos, int64_t pointer = 0, int frame = 0, int holdFrames = 1);
    // Press at `from`, move in `steps` frames to `to`, release there. Returns the frame after it.
    int Drag(glm::vec2 from, glm::vec2 to, int steps, int64_t pointer = 0, int frame = 0);
    void KeyPress(Key k, int frame = 0);
    bool idle() const { return events_.empty(); }

    void Poll(InputService& service) override;

private:
    struct Scheduled {
        long frame;
        InputEvent e;
    };
    World& world_;
    std::vector<Scheduled> events_;
    long polled_ = 0;  // polls done
};

}  // namespace engine
