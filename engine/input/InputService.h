// Per-world input: a queue of raw events (from the window layer or a script), turned into touches,
// mouse and key state once a frame in the Input phase. Sources are polled first each frame.
#pragma once
#include <array>
#include <deque>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/input/InputTypes.h"
#include "engine/scene/World.h"

namespace engine {

class InputSource {
public:
    virtual ~InputSource() = default;
    // Pushes this frame's events into the service.
    virtual void Poll(class InputService& service) = 0;
};

class InputService : public WorldService {
public:
    explicit InputService(World& world);
    ~InputService() override;
    static InputService& Of(World& world) { return world.Service<InputService>(); }
    // The service of the current world (made on first use).
    static InputService& Current();

    void Push(const InputEvent& e) { queue_.push_back(e); }
    void AddSource(InputSource* s);
    void RemoveSource(InputSource* s);
    // Drops every touch as cancelled and releases keys (focus lost).
    void CancelAll();

    // Runs once a frame in the Input phase (tests may call it to step input alone).
    void Update();

    const std::vector<Touch>& touches() const { return touches_; }
    glm::vec2 mousePosition() const { return mouse_; }
    bool mousePresent() const { return mousePresent_; }
    bool mouseHeld() const { return mouseHeld_; }
    bool mouseDown() const { return mouseDown_; }
    bool mouseUp() const { return mouseUp_; }
    float wheel() const { return wheel_; }
    float wheelX() const { return wheelX_; }
    bool key(Key k) const { return keys_[static_cast<size_t>(k)]; }
    bool keyDown(Key k) const { return keysDown_[static_cast<size_t>(k)]; }
    bool keyUp(Key k) const { return keysUp_[static_cast<size_t>(k)]; }
    bool anyKeyDown() const;

private:
    struct Pointer {
        int finger;
        bool changed;  // phase changed this frame already
    };
    int FreeFinger() const;
    Touch* FindTouch(int finger);
    bool Apply(const InputEvent& e);  // false: the event must wait for the next frame

    World& world_;
    World::SystemId system_;
    std::deque<InputEvent> queue_;
    std::vector<InputSource*> sources_;
    std::vector<Touch> touches_;
    std::unordered_map<int64_t, Pointer> pointers_;
    std::vector<double> lastChange_;
    glm::vec2 mouse_{0.f};
    bool mousePresent_ = false, mouseHeld_ = false, mouseDown_ = false, mouseUp_ = false;
    float wheel_ = 0.f;
    float wheelX_ = 0.f;
    std::array<bool, static_cast<size_t>(Key::Count)> keys_{}, keysDown_{}, keysUp_{};
};

}  // namespace engine
