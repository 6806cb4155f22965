// Animation data as loaded from JSON: a clip (length, keyframe tracks on named descendants, timed
// events) and a controller (layers of states: name, clip, speed, loop). See AnimLoader.h for the
// file format.
#pragma once
#include <cstdint>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What a track drives on its target node. Position, rotation (Euler degrees) and scale are local;
// colour, alpha and sprite go through the target's IAnimatable component.
enum class AnimProperty : uint8_t { Position, Rotation, Scale, Color, Alpha, Sprite, Active };

struct AnimKey {
    float time = 0.f;
    glm::vec4 value{0.f};   // xyz for position/rotation/scale, rgba for colour, x for alpha/active
    int32_t sprite = -1;    // index into AnimationClip::sprites for sprite keys
    bool stepped = false;   // hold this key's value until the next key instead of blending to it
};

struct AnimTrack {
    std::string target;     // "" = the animator's own node; "a/b" = a path of children; "a" = a
                            // direct child, else the first descendant of that name
    AnimProperty property = AnimProperty::Position;
    uint8_t dims = 3;           // components the keys give (position [x, y] keeps z; colour
                                // [r, g, b] keeps alpha); the rest keep the node's value
    std::vector<AnimKey> keys;  // sorted by time

    // The value at `time` (clamped to the first and last key). For stepped keys and for sprite and
    // active tracks, the value of the last key at or before `time`. A caller that samples one track
    // over and over (an animator, frame after frame) passes a cursor of its own: the key found last
    // time, tried with the key after it before the keys are searched. The cursor only saves the
    // search; any value of it gives the same result.
    glm::vec4 Sample(float time, uint32_t* cursor = nullptr) const;
    // Index of the key in force at `time` (the last key at or before it, 0 before the first).
    size_t KeyAt(float time) const;
};

struct AnimEvent {
    float time = 0.f;
    std::string function;
    std::string argument;
};

struct AnimationClip {
    std::string name;
    std::string source;  // the file it came from, for messages
    float length = 0.f;  // seconds
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events;  // sorted by time (file order among equal times)
    std::vector<std::string> sprites;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // never null once loaded (an empty clip if none)
    float speed = 1.f;
    bool loop = false;
};

struct AnimatorLayer {
    std::string name;
    std::vector<AnimatorState> states;
    int defaultState = 0;  // played when the animator is first enabled; -1 = none
    int FindState(std::string_view name) const;
};

struct AnimatorController {
    std::string source;
    std::vector<AnimatorLayer> layers;  // later layers override earlier ones on the same property
};

}  // namespace engine
