#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {

size_t AnimTrack::KeyAt(float time) const {
    // The last key whose time is <= time (0 before the first key).
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimKey& k) { return t < k.time; });
    return it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin()) - 1;
}

namespace {
// KeyAt for a time strictly between the first and the last key, trying `cursor` and the key after it
// first. Key k is the one in force exactly when keys[k].time <= time < keys[k + 1].time (so a run of
// keys at one time is passed to its last, as the search does).
size_t KeyFrom(const AnimTrack& track, float time, uint32_t& cursor) {
    const auto& keys = track.keys;
    for (size_t k = cursor; k + 1 < keys.size() && k <= size_t{cursor} + 1; ++k)
        if (keys[k].time <= time && time < keys[k + 1].time) {
            cursor = static_cast<uint32_t>(k);
            return k;
        }
    const size_t k = track.KeyAt(time);
    cursor = static_cast<uint32_t>(k);
    return k;
}
}  // namespace

glm::vec4 AnimTrack::Sample(float time, uint32_t* cursor) const {
    if (keys.empty()) return glm::vec4(0.f);
    if (keys.size() == 1 || time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    const size_t i = cursor ? KeyFrom(*this, time, *cursor) : KeyAt(time);
    const AnimKey& a = keys[i];
    if (a.stepped || property == AnimProperty::Sprite || property == AnimProperty::Active) return a.value;
    const AnimKey& b = keys[i + 1];
    const float span = b.time - a.time;
    const float u = span > 0.f ? (time - a.time) / span : 1.f;
    return a.value + (b.value - a.value) * u;
}

int AnimatorLayer::FindState(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
