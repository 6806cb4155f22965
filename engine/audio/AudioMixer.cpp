/*
 * Builds mixers from JSON or from code and works out the gain of their groups. LoadResource finds
 * and caches, Load reads the file and logs faults, and FromJsonText parses and hands back the
 * error text. The mixer owns its groups, which point at their parent and at the mixer with raw
 * pointers, so a group is usable only while its mixer lives; GroupHandle ties the two lifetimes
 * together.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/resources/JsonText.h"

namespace engine {

float DecibelsToLinear(float decibels) {
    // Written as a negated comparison so that NaN also ends up as silence. Above the floor, 20 dB
    // is a factor of ten: -20 gives 0.1, 0 gives 1, +20 gives 10.
    if (!(decibels > kSilentDecibels)) return 0.f;
    return std::pow(10.f, decibels / 20.f);
}

float LinearToDecibels(float gain) {
    if (!(gain > 0.f)) return kSilentDecibels;
    // A tiny gain is held at the floor: 0.00001 would be -100 dB and comes back as -80.
    return std::max(kSilentDecibels, 20.f * std::log10(gain));
}

float AudioMixerGroup::EffectiveGain() const {
    float g = 1.f;
    // Each level is converted on its own and then multiplied: two groups at -20 dB give 0.1 x 0.1
    // = 0.01, and one ancestor at -80 dB makes the product exactly 0.
    for (const AudioMixerGroup* p = this; p; p = p->parent_) g *= DecibelsToLinear(p->volumeDb_);
    return g;
}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {}

AudioMixerGroup* AudioMixer::AddGroup(const std::string& name, AudioMixerGroup* parent) {
    // An existing group is answered as it stands; `parent` is not applied to it.
    if (auto* g = FindGroup(name)) return g;
    auto g = std::make_unique<AudioMixerGroup>();
    g->name_ = name;
    g->parent_ = parent;
    g->mixer_ = this;
    // Each group has its own heap allocation, so pointers held by children, by exposed_ and by
    // callers stay valid as the vector grows.
    groups_.push_back(std::move(g));
    ++version_;
    return groups_.back().get();
}

AudioMixerGroup* AudioMixer::FindGroup(const std::string& name) const {
    for (auto& g : groups_)
        if (g->name_ == name) return g.get();
    return nullptr;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::GroupHandle(const std::string& name) {
    auto* g = FindGroup(name);
    if (!g) return nullptr;
    // Shares the mixer's reference count while pointing at the group; shared_from_this requires
    // that a shared_ptr already owns the mixer.
    return std::shared_ptr<AudioMixerGroup>(shared_from_this(), g);
}

void AudioMixer::ExposeParameter(const std::string& parameter, AudioMixerGroup* group) {
    // Ignoring null here lets SetFloat and GetFloat use the pointer unchecked.
    if (group) exposed_[parameter] = group;
}

bool AudioMixer::SetFloat(const std::string& parameter, float decibels) {
    auto it = exposed_.find(parameter);
    // NaN is refused because it compares unequal even to itself: once stored, it would make the
    // next call count as a change whatever its value.
    if (it == exposed_.end() || std::isnan(decibels)) return false;
    if (it->second->volumeDb_ != decibels) {
        it->second->volumeDb_ = decibels;
        ++version_;
    }
    return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& decibels) const {
    auto it = exposed_.find(parameter);
    if (it == exposed_.end()) return false;
    decibels = it->second->volumeDb_;
    return true;
}

std::shared_ptr<AudioMixer> AudioMixer::FromJsonText(const std::string& text, const std::string& origin,
                                                     std::string& error) {
    using nlohmann::json;
    json doc;
    try {
        doc = ParseJsonText(text);
    } catch (const JsonTextError& e) {
        error = origin + ": " + e.what();
        return nullptr;
    }
    auto fail = [&](const std::string& where, const std::string& what) {
        error = origin + ": " + where + ": " + what;
        return nullptr;
    };
    if (!doc.is_object()) return fail("/", "expected an object");
    auto mixer = std::make_shared<AudioMixer>(std::filesystem::path(origin).stem().string());
    // A missing key counts as an empty list, so an empty object is a valid mixer without groups.
    const auto groups = doc.value("groups", json::array());
    if (!groups.is_array()) return fail("/groups", "expected an array");
    for (size_t i = 0; i < groups.size(); ++i) {
        const auto& g = groups[i];
        const std::string at = "/groups/" + std::to_string(i);
        if (!g.is_object() || !g.contains("name") || !g["name"].is_string())
            return fail(at, "a group needs a \"name\"");
        AudioMixerGroup* parent = nullptr;
        if (g.contains("parent")) {
            if (!g["parent"].is_string()) return fail(at + "/parent", "expected a group name");
            // Only groups already added are found, so a parent must come earlier in the array;
            // this also rules out cycles, on which EffectiveGain would never end.
            parent = mixer->FindGroup(g["parent"].get<std::string>());
            if (!parent) return fail(at + "/parent", "no group \"" + g["parent"].get<std::string>() + "\" before it");
        }
        auto* group = mixer->AddGroup(g["name"].get<std::string>(), parent);
        if (g.contains("volume")) {
            if (!g["volume"].is_number()) return fail(at + "/volume", "expected decibels");
            if (!FitsFloat(g["volume"].get<double>())) return fail(at + "/volume", "out of range: " + g["volume"].dump());
            group->volumeDb_ = g["volume"].get<float>();
        }
    }
    const auto exposed = doc.value("exposed", json::array());
    if (!exposed.is_array()) return fail("/exposed", "expected an array");
    for (size_t i = 0; i < exposed.size(); ++i) {
        const auto& p = exposed[i];
        const std::string at = "/exposed/" + std::to_string(i);
        if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || !p.contains("group") ||
            !p["group"].is_string())
            return fail(at, "a parameter needs a \"name\" and a \"group\"");
        auto* group = mixer->FindGroup(p["group"].get<std::string>());
        if (!group) return fail(at + "/group", "no group \"" + p["group"].get<std::string>() + "\"");
        mixer->ExposeParameter(p["name"].get<std::string>(), group);
    }
    return mixer;
}

std::shared_ptr<AudioMixer> AudioMixer::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        LogError("audio: cannot open mixer " + file.string());
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    auto mixer = FromJsonText(ss.str(), file.string(), error);
    if (!mixer) LogError("audio: bad mixer: " + error);
    return mixer;
}

std::shared_ptr<AudioMixer> AudioMixer::LoadResource(const std::string& resourcePath) {
    static std::map<std::string, std::shared_ptr<AudioMixer>> cache;
    if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
    const auto file = AudioClip::Resolve(resourcePath, ".json");
    std::shared_ptr<AudioMixer> mixer;
    if (file.empty())
        LogError("audio: missing mixer \"" + resourcePath + "\"");
    else
        mixer = Load(file);
    // Null is cached as well: a missing or bad mixer is logged once and not looked up again.
    cache.emplace(resourcePath, mixer);
    return mixer;
}

}  // namespace engine
