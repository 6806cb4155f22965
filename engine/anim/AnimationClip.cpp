#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {

size_t AnimTrack::KeyAt(float time) const {
    // The last key whose time is <= time (0 before the first key).
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimKey& k) { return t < k.time; });
    return it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin()) - 1;
}

glm::vec4 AnimTrack::Sample(float time) const {
    if (keys.empty()) return glm::vec4(0.f);
    if (keys.size() == 1 || time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    const size_t i = KeyAt(time);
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
