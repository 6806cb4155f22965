// Loads animator controllers and clips from JSON assets, by path relative to the asset root
// ("anim/caveman/controller", ".json" optional). Loaded assets are cached for the run.
//
// Clip file:
//   {
//     "length": 0.8,                               seconds, >= 0 (required)
//     "interpolation": "linear",                   default for every track: "linear" | "stepped"
//     "tracks": [
//       { "target": "body/armL",                   "" = the animator's node; "a/b" = path of
//                                                  children; "a" = direct child, else first
//                                                  descendant named "a"
//         "property": "rotation",                  position | rotation | scale (local; rotation in
//                                                  Euler degrees, blended per axis, so 0 -> 270 turns
//                                                  the long way) | color (rgba 0..1) | alpha |
//                                                  sprite | active
//         "interpolation": "stepped",              optional, overrides the clip's default
//         "keys": [ { "t": 0,   "v": [0, 0, 0] },
//                   { "t": 0.4, "v": [0, 0, -35], "interpolation": "linear" } ] }
//     ],                                           position/scale take [x, y] or [x, y, z];
//                                                  color [r, g, b] or [r, g, b, a]; alpha a number;
//                                                  sprite a sprite name; active true/false (sprite and
//                                                  active keys are always stepped)
//     "events": [ { "t": 0.35, "function": "Attack" },
//                 { "t": 0.8, "function": "EndAnimEvent", "arg": "Attack" } ]
//   }
// Key and event times lie in [0, length]; keys of a track are in increasing time order.
//
// Controller file:
//   {
//     "layers": [
//       { "name": "Base", "default": "Idle",       default = first state; null = none
//         "states": [
//           { "name": "Idle", "clip": "anim/caveman/idle", "speed": 1, "loop": true },
//           { "name": "Hide", "clip": { ...an inline clip... } } ] } ]
//   }
// A controller with one layer may leave out "layers" and put "states" and "default" at the top.
// A state without "clip" plays an empty clip of length 0. "speed" defaults to 1, "loop" to false.
//
// Any fault (bad JSON, a missing or mistyped field, an unknown field, an unknown property, a key out
// of order or out of range, a missing clip file) throws AnimLoadError naming the file and the JSON
// location, e.g. "anim/caveman/controller.json: /layers/0/states/2/speed: expected a number".
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/anim/AnimationClip.h"

namespace engine {

class AnimLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::shared_ptr<const AnimatorController> LoadAnimatorController(std::string_view path);
std::shared_ptr<const AnimationClip> LoadAnimationClip(std::string_view path);

// From text already in memory; `source` names it in messages.
std::shared_ptr<const AnimatorController> ParseAnimatorController(std::string_view json, std::string_view source);
std::shared_ptr<const AnimationClip> ParseAnimationClip(std::string_view json, std::string_view source);

// Forgets cached assets (hot reload, tests).
void ClearAnimationCache();

// Where asset text comes from: by default the resource roots (Resources::Find); tests may point it
// at fixtures.
// The reader answers nullopt for a missing file. An empty function restores the default.
using AnimTextReader = std::function<std::optional<std::string>(std::string_view path)>;
void SetAnimTextReader(AnimTextReader reader);

}  // namespace engine
