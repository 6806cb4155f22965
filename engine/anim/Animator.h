// Plays the states of an animator controller on a node's descendants. Each layer plays one state at
// a time; the animation phase of the frame advances it by scaled time x speed x the state's speed,
// applies its tracks and delivers the events playback passed, in clip order, to the
// AnimationEventReceiver components on this node.
//
// Event timing: a state started at clip time t fires its events at times >= t on the first update
// after Play; later updates fire the events in (previous time, new time]. A looping state fires each
// lap's events again; a non-looping state stops at its end and fires nothing more. A Play made while
// events are being delivered (an event that switches state) ends delivery for the replaced state.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

struct AnimatorController;
struct AnimatorState;
struct AnimationClip;
class Node;

struct AnimatorStateInfo {
    std::string name;             // empty when the layer plays nothing
    float normalizedTime = 0.f;   // 0 at the start, 1 at the end; a looping state counts laps (2.5 =
                                  // half way through the third lap)
    float length = 0.f;           // seconds
    float speed = 1.f;            // the state's own speed
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
};

class Animator : public Component {
public:
    ENGINE_COMPONENT(Animator)
    Animator();
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    Animator(const Animator& other);  // copies the set-up; playback starts afresh
    ~Animator() override;

    void SetController(std::shared_ptr<const AnimatorController> controller);
    // Loads the controller by asset path (throws AnimLoadError on bad content).
    void SetControllerPath(std::string_view path);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    const std::string& controllerPath() const { return controllerPath_; }

    // Restarts `state` at `normalizedTime` (0 = start, 1 = end) on `layer`; layer -1 = the first
    // layer that has the state. The pose is applied at once; events fire from the next update. An
    // unknown state is reported in the log and changes nothing.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0.f);
    bool HasState(std::string_view state, int layer = -1) const;

    // Multiplies every state's playback rate (0 holds the pose; no events fire).
    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s; }
    // Advance on unscaled time (screens that animate while the game is paused).
    bool updateUnscaled() const { return updateUnscaled_; }
    void SetUpdateUnscaled(bool u) { updateUnscaled_ = u; }

    AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
    const std::string& currentStateName(int layer = 0) const;
    float normalizedTime(int layer = 0) const;
    bool IsPlaying(std::string_view state, int layer = 0) const { return currentStateName(layer) == state; }
    int layerCount() const;

    // Advances playback by `dt` seconds of animator time (before speed) and applies the pose; the
    // animation phase calls it with the frame's time step. Public for tools and benchmarks.
    void Advance(float dt);
    // Re-finds the track targets (after the node's children were replaced).
    void Rebind();

    void OnEnable() override;
    void OnDisable() override;

private:
    struct LayerRun;
    struct Binding;
    struct BindingRest;
    struct StateBindings;
    void EnsureLayers();
    void ApplyPose(LayerRun& run);
    void DeliverEvents(size_t layer, double fromTime, double toTime, bool inclusiveStart, uint64_t playId);
    // Run time of the first event at or after `time` (infinity: none to come).
    static double NextEventAt(const AnimationClip& clip, bool loop, double time);
    void Bind(LayerRun& run);
    // Clears the bindings whose node was freed (see Binding::node).
    void DropFreedTargets();

    std::shared_ptr<const AnimatorController> controller_;
    std::string controllerPath_;
    float speed_ = 1.f;
    bool updateUnscaled_ = false;

    std::vector<LayerRun> runs_;  // playback state: not copied
    bool registered_ = false;
    bool defaultPlayed_ = false;
    uint64_t playCounter_ = 0;
    uint64_t checkedFreed_ = ~uint64_t{0};  // Node::freedCount() when the bindings were last checked
    friend class AnimatorSystem;
};

}  // namespace engine
