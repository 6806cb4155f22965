// Making tweens, and stopping them by target. Every tween runs in the current world (World::Current())
// and its tween phase; a new tween takes its first step in the frame after the one it was made in, so
// a 1 s tween made now lasts 1 s of frames from here.
//
//   Tweens::Move(node, target, 0.4f).SetEase(Ease::Linear);
//   Tweens::LocalRotate(staff, {0, 0, -90}, 0.5f, RotateMode::FastBeyond360).SetEase(Ease::InBack);
//   Tweens::To([img] { return img->fillAmount(); }, [img](float v) { img->SetFillAmount(v); }, 1.f, 0.3f)
//       .SetTarget(img);
//   Tweens::DelayedCall(3.f, [] { ... }).SetUnscaled();
//   Tweens::Kill(node);   // every tween of that node
//
// Colours are glm::vec4 RGBA values tweened through a getter and a setter. Node tweens target their
// node and stop silently when it is destroyed.
#pragma once
#include <functional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/tween/Tween.h"

namespace engine {

class Node;
class World;

// Samples per curve segment of path tweens.
inline constexpr int kPathSamplesPerSegment = 10;

enum class PathType : uint8_t { CatmullRom, Linear };

struct Tweens {
    // --- node transforms (world space unless Local...) ---
    static Tween Move(Node* node, const glm::vec3& to, float duration);
    static Tween MoveX(Node* node, float to, float duration);
    static Tween MoveY(Node* node, float to, float duration);
    static Tween MoveZ(Node* node, float to, float duration);
    static Tween LocalMove(Node* node, const glm::vec3& to, float duration);
    static Tween LocalMoveX(Node* node, float to, float duration);
    static Tween LocalMoveY(Node* node, float to, float duration);
    static Tween LocalMoveZ(Node* node, float to, float duration);
    static Tween Scale(Node* node, const glm::vec3& to, float duration);  // local scale
    static Tween Scale(Node* node, float to, float duration);
    static Tween ScaleX(Node* node, float to, float duration);
    static Tween ScaleY(Node* node, float to, float duration);
    static Tween ScaleZ(Node* node, float to, float duration);
    static Tween Rotate(Node* node, const glm::vec3& eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Node* node, const glm::vec3& eulerDegrees, float duration,
                             RotateMode mode = RotateMode::Fast);
    // Along a path from the node's position at start through the waypoints, at constant speed along
    // the sampled curve (10 samples per segment). Speed-based paths take the curve length as distance.
    static Tween Path(Node* node, std::vector<glm::vec3> waypoints, float duration,
                      PathType type = PathType::CatmullRom);
    static Tween LocalPath(Node* node, std::vector<glm::vec3> waypoints, float duration,
                           PathType type = PathType::CatmullRom);

    // --- plain values through a getter and a setter (fill amounts, colours, counters, ...) ---
    static Tween To(std::function<float()> get, std::function<void(float)> set, float to, float duration);
    static Tween To(std::function<int()> get, std::function<void(int)> set, int to, float duration);  // rounded
    static Tween To(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 to, float duration);
    static Tween To(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 to, float duration);
    static Tween To(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, glm::vec4 to, float duration);
    // A value from -> to handed to a callback each update (no getter needed).
    static Tween Value(float from, float to, float duration, std::function<void(float)> onValue);
    // Calls fn once after `delay` seconds (scaled time unless SetUnscaled).
    static Tween DelayedCall(float delay, std::function<void()> fn);
    static Sequence NewSequence();

    // --- by target (a Node, a component, any pointer given to SetTarget) ---
    // Kills every tween of the target (and every sequence holding one); returns how many.
    template <class T>
    static int Kill(T* target, bool complete = false) {
        return KillKey(tween_detail::TargetKey(target), complete);
    }
    template <class T>
    static bool IsTweening(T* target) {
        return CountKey(tween_detail::TargetKey(target)) > 0;
    }
    template <class T>
    static int Pause(T* target) {
        return PauseKey(tween_detail::TargetKey(target), true);
    }
    template <class T>
    static int Play(T* target) {
        return PauseKey(tween_detail::TargetKey(target), false);
    }
    static int KillAll(bool complete = false);
    // Active top-level tweens and sequences of the current world.
    static int ActiveCount();

    static int KillKey(const void* key, bool complete);
    static int CountKey(const void* key);
    static int PauseKey(const void* key, bool pause);
};

}  // namespace engine
