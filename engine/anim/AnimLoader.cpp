/*
 * Turns JSON text into shared, read-only animation clips and animator controllers. A load
 * normalises the path, looks in a cache, reads the text and hands it to a parser, which checks the
 * document strictly while building the result. Controllers may name clip files, which go through
 * the same clip cache, or hold clips inline. Faults found in a document are thrown as
 * AnimLoadError with the source and the JSON location, and a result is cached only after it has
 * parsed completely.
 */
#include "engine/anim/AnimLoader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/resources/JsonText.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

using json = nlohmann::json;

// While this is empty, text comes from the resource roots.
AnimTextReader g_reader;
// Both caches are keyed by normalised path. They hold shared pointers, so clearing them does not
// destroy a clip or controller that someone still holds.
std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> g_clips;
std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> g_controllers;

// Makes "anim/run" and "anim/run.json" one cache key. The size test must come first: for a shorter
// string, size() - 5 would wrap round and compare would throw. Nothing else is unified, so paths
// that differ in case or slashes are cached separately.
std::string NormalisePath(std::string_view path) {
    std::string p(path);
    if (p.size() < 5 || p.compare(p.size() - 5, 5, ".json") != 0) p += ".json";
    return p;
}

// The first file at the path under the resource roots.
std::optional<std::string> ReadFromRoots(std::string_view path) {
    const auto file = Resources::Find(path);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// An installed reader replaces the resource roots entirely; when it finds nothing, the roots are
// not tried.
std::optional<std::string> ReadText(std::string_view path) { return g_reader ? g_reader(path) : ReadFromRoots(path); }

// Walks a document, keeping the JSON location of the value in hand for messages.
struct Ctx {
    std::string source;
    // Being noreturn matters to the callers: they dereference a pointer straight after a failed
    // null check, and functions such as Stepped end in Fail without returning a value. An empty
    // location means the document's root and is printed as "/".
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw AnimLoadError(source + ": " + (where.empty() ? "/" : where) + ": " + what);
    }
};

// Escapes a key for use in a JSON pointer, so that a slash inside a key is not taken for a
// separator: "a/b" becomes "a~1b". Working character by character keeps the "~" of an inserted
// "~1" from being escaped again.
std::string Escape(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}
// Locations are built by appending, so At(At("", "tracks"), 2) gives "/tracks/2".
std::string At(const std::string& where, std::string_view key) { return where + "/" + Escape(key); }
std::string At(const std::string& where, size_t i) { return where + "/" + std::to_string(i); }

const char* TypeName(const json& j) {
    if (j.is_null()) return "null";
    if (j.is_boolean()) return "a boolean";
    if (j.is_number()) return "a number";
    if (j.is_string()) return "a string";
    if (j.is_array()) return "an array";
    return "an object";
}

// Unknown keys are errors, so a misspelt optional field is reported instead of silently taking its
// default. A new field must therefore also be added to the allowed list at the call that checks
// its object.
void ExpectObject(const Ctx& c, const json& j, const std::string& where,
                  std::initializer_list<std::string_view> allowed) {
    if (!j.is_object()) c.Fail(where, std::string("expected an object, found ") + TypeName(j));
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (std::find(allowed.begin(), allowed.end(), k) == allowed.end()) c.Fail(At(where, k), "unknown field");
    }
}

// The range is checked on the double, before narrowing, because converting a value beyond float's
// range, such as 1e40, is undefined.
float Number(const Ctx& c, const json& j, const std::string& where) {
    if (!j.is_number()) c.Fail(where, std::string("expected a number, found ") + TypeName(j));
    const double v = j.get<double>();
    if (!FitsFloat(v)) c.Fail(where, "out of range for a number: " + j.dump());
    return static_cast<float>(v);
}

// Returns a pointer into the document, valid only as long as that document lives. An explicit null
// in the file counts as present and gives a non-null pointer, so "speed": null fails as a wrong
// type and does not fall back to the default.
const json* Field(const json& obj, std::string_view key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// A fallback of nullopt marks the field as required. The fallback covers only absence; a value of
// the wrong type fails either way.
float NumberField(const Ctx& c, const json& obj, const std::string& where, std::string_view key,
                  std::optional<float> fallback) {
    const json* f = Field(obj, key);
    if (!f) {
        if (!fallback) c.Fail(At(where, key), "missing (required)");
        return *fallback;
    }
    return Number(c, *f, At(where, key));
}

std::string StringField(const Ctx& c, const json& obj, const std::string& where, std::string_view key,
                        std::optional<std::string> fallback) {
    const json* f = Field(obj, key);
    if (!f) {
        if (!fallback) c.Fail(At(where, key), "missing (required)");
        return *fallback;
    }
    if (!f->is_string()) c.Fail(At(where, key), std::string("expected a string, found ") + TypeName(*f));
    return f->get<std::string>();
}

bool BoolField(const Ctx& c, const json& obj, const std::string& where, std::string_view key, bool fallback) {
    const json* f = Field(obj, key);
    if (!f) return fallback;
    if (!f->is_boolean()) c.Fail(At(where, key), std::string("expected true or false, found ") + TypeName(*f));
    return f->get<bool>();
}

// The fallback carries the setting inherited from the level above: clip to track to key, with
// linear at the top. In a stepped clip, a track marked "linear" is linear again, apart from those
// of its keys that say "stepped".
bool Stepped(const Ctx& c, const json& obj, const std::string& where, bool fallback) {
    const json* f = Field(obj, "interpolation");
    if (!f) return fallback;
    const std::string w = At(where, "interpolation");
    if (!f->is_string()) c.Fail(w, "expected \"linear\" or \"stepped\"");
    const std::string s = f->get<std::string>();
    if (s == "linear") return false;
    if (s == "stepped") return true;
    c.Fail(w, "unknown interpolation \"" + s + "\" (linear, stepped)");
}

// Both spellings of colour map to the same property. The error message lists the names by hand, so
// it has to be extended together with the table.
AnimProperty ParseProperty(const Ctx& c, const std::string& s, const std::string& where) {
    static const std::pair<const char*, AnimProperty> names[] = {
        {"position", AnimProperty::Position}, {"rotation", AnimProperty::Rotation},
        {"scale", AnimProperty::Scale},       {"color", AnimProperty::Color},
        {"colour", AnimProperty::Color},      {"alpha", AnimProperty::Alpha},
        {"sprite", AnimProperty::Sprite},     {"active", AnimProperty::Active}};
    for (auto& [n, p] : names)
        if (s == n) return p;
    c.Fail(where, "unknown property \"" + s + "\" (position, rotation, scale, color, alpha, sprite, active)");
}

// Reads one key's value; returns the number of components given.
int KeyValue(const Ctx& c, const json& v, const std::string& where, AnimTrack& track, AnimKey& key,
             AnimationClip& clip) {
    switch (track.property) {
        case AnimProperty::Position:
        case AnimProperty::Rotation:
        case AnimProperty::Scale:
        case AnimProperty::Color: {
            const bool colour = track.property == AnimProperty::Color;
            // Colour takes 3 or 4 numbers, rotation exactly 3, position and scale 2 or 3.
            const size_t lo = colour ? 3 : (track.property == AnimProperty::Rotation ? 3 : 2);
            const size_t hi = colour ? 4 : 3;
            if (!v.is_array() || v.size() < lo || v.size() > hi)
                c.Fail(where, "expected an array of " + std::to_string(lo) +
                                  (lo == hi ? std::string() : " or " + std::to_string(hi)) + " numbers");
            for (size_t i = 0; i < v.size(); ++i) key.value[static_cast<int>(i)] = Number(c, v[i], At(where, i));
            // A colour without alpha is opaque. The count returned is still 3, so the track
            // remembers that no alpha was given.
            if (colour && v.size() == 3) key.value.a = 1.f;
            return static_cast<int>(v.size());
        }
        case AnimProperty::Alpha:
            key.value.x = Number(c, v, where);
            return 1;
        case AnimProperty::Active:
            if (!v.is_boolean()) c.Fail(where, std::string("expected true or false, found ") + TypeName(v));
            key.value.x = v.get<bool>() ? 1.f : 0.f;
            // On and off have nothing in between, so this overrides whatever interpolation the
            // file asked for. It relies on the caller having set key.stepped before this call.
            key.stepped = true;
            return 1;
        case AnimProperty::Sprite: {
            if (!v.is_string()) c.Fail(where, std::string("expected a sprite name, found ") + TypeName(v));
            const std::string name = v.get<std::string>();
            // Sprite names are stored once per clip and shared by its tracks; keys hold an index.
            // The index is taken before push_back, which may invalidate the iterator. With two
            // names stored, a third new one finds end(), gets index 2 and then lands in that slot.
            auto it = std::find(clip.sprites.begin(), clip.sprites.end(), name);
            key.sprite = static_cast<int32_t>(it - clip.sprites.begin());
            if (it == clip.sprites.end()) clip.sprites.push_back(name);
            key.value.x = static_cast<float>(key.sprite);
            key.stepped = true;
            return 1;
        }
    }
    return 0;
}

std::shared_ptr<AnimationClip> ClipFromJson(const Ctx& c, const json& j, const std::string& where,
                                            std::string name) {
    ExpectObject(c, j, where, {"length", "interpolation", "tracks", "events"});
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->source = c.source;
    // Length is read first because the times of keys and events are checked against it. Zero is
    // allowed.
    clip->length = NumberField(c, j, where, "length", std::nullopt);
    if (clip->length < 0.f) c.Fail(At(where, "length"), "must not be negative");
    const bool clipStepped = Stepped(c, j, where, false);

    if (const json* tracks = Field(j, "tracks")) {
        const std::string tw = At(where, "tracks");
        if (!tracks->is_array()) c.Fail(tw, std::string("expected an array, found ") + TypeName(*tracks));
        for (size_t i = 0; i < tracks->size(); ++i) {
            const json& tj = (*tracks)[i];
            const std::string w = At(tw, i);
            ExpectObject(c, tj, w, {"target", "property", "interpolation", "keys"});
            AnimTrack track;
            // An empty string is passed as the fallback, not nullopt, so the target may be left
            // out.
            track.target = StringField(c, tj, w, "target", std::string());
            track.property = ParseProperty(c, StringField(c, tj, w, "property", std::nullopt), At(w, "property"));
            const bool trackStepped = Stepped(c, tj, w, clipStepped);
            const json* keys = Field(tj, "keys");
            const std::string kw = At(w, "keys");
            if (!keys) c.Fail(kw, "missing (required)");
            if (!keys->is_array() || keys->empty()) c.Fail(kw, "expected a non-empty array of keys");
            int dims = -1;
            for (size_t k = 0; k < keys->size(); ++k) {
                const json& kj = (*keys)[k];
                const std::string w2 = At(kw, k);
                ExpectObject(c, kj, w2, {"t", "v", "interpolation"});
                AnimKey key;
                key.time = NumberField(c, kj, w2, "t", std::nullopt);
                // The small tolerance lets through an end time that rounding pushed just past the
                // length: in a clip of 0.5, a key at 0.500005 passes and keeps its time.
                if (key.time < 0.f || key.time > clip->length + 1e-5f)
                    c.Fail(At(w2, "t"), "time " + std::to_string(key.time) + " lies outside the clip (0 to " +
                                            std::to_string(clip->length) + ")");
                // Equal times are refused too, so two neighbouring keys always have a time span
                // above zero between them. The first key need not be at 0.
                if (!track.keys.empty() && key.time <= track.keys.back().time)
                    c.Fail(At(w2, "t"), "keys must be in increasing time order");
                // Must run before KeyValue, which forces stepping for sprite and active keys.
                key.stepped = Stepped(c, kj, w2, trackStepped);
                const json* v = Field(kj, "v");
                if (!v) c.Fail(At(w2, "v"), "missing (required)");
                const int n = KeyValue(c, *v, At(w2, "v"), track, key, *clip);
                // A colour track cannot mix [1, 1, 1] with [1, 1, 1, 0.5]: the first gives 3
                // components and the second 4. The first key, met while dims is -1, sets the
                // count.
                if (dims >= 0 && n != dims)
                    c.Fail(At(w2, "v"), "every key of a track gives the same number of components");
                dims = n;
                track.keys.push_back(key);
            }
            // The key list is not empty, so dims has been set by now and lies between 1 and 4.
            track.dims = static_cast<uint8_t>(dims);
            clip->tracks.push_back(std::move(track));
        }
    }

    if (const json* events = Field(j, "events")) {
        const std::string ew = At(where, "events");
        if (!events->is_array()) c.Fail(ew, std::string("expected an array, found ") + TypeName(*events));
        for (size_t i = 0; i < events->size(); ++i) {
            const json& e = (*events)[i];
            const std::string w = At(ew, i);
            ExpectObject(c, e, w, {"t", "function", "arg"});
            AnimEvent ev;
            ev.time = NumberField(c, e, w, "t", std::nullopt);
            if (ev.time < 0.f || ev.time > clip->length + 1e-5f)
                c.Fail(At(w, "t"), "time " + std::to_string(ev.time) + " lies outside the clip (0 to " +
                                       std::to_string(clip->length) + ")");
            // Unlike key times, an event time within the tolerance is pulled back, so no event
            // lies beyond the clip's end.
            ev.time = std::min(ev.time, clip->length);
            ev.function = StringField(c, e, w, "function", std::nullopt);
            if (ev.function.empty()) c.Fail(At(w, "function"), "must not be empty");
            ev.argument = StringField(c, e, w, "arg", std::string());
            clip->events.push_back(std::move(ev));
        }
        // Events may be listed in any order in the file. The sort is stable, so events at the same
        // time keep their order from the file.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
    }
    return clip;
}

// Translates syntax errors into AnimLoadError, so callers have one exception type to catch for
// both bad JSON and bad content.
json ParseDocument(std::string_view text, const std::string& source) {
    try {
        return ParseJsonText(text);
    } catch (const JsonTextError& e) {
        throw AnimLoadError(source + ": " + e.what());  // "line 3, column 7 (/states/0): ..."
    }
}

// One shared clip serves every state without a clip, so such a state still has a non-null clip
// pointer.
std::shared_ptr<const AnimationClip> EmptyClip() {
    static const auto empty = std::make_shared<const AnimationClip>();
    return empty;
}

// Differs from LoadAnimationClip in how a missing file is reported: at the field of the controller
// that names it. Faults inside the clip file are reported against the clip file itself.
std::shared_ptr<const AnimationClip> LoadClipReferenced(const Ctx& c, const std::string& where, std::string_view path) {
    const std::string norm = NormalisePath(path);
    if (auto it = g_clips.find(norm); it != g_clips.end()) return it->second;
    auto text = ReadText(norm);
    if (!text) c.Fail(where, "clip file '" + norm + "' not found");
    auto clip = ParseAnimationClip(*text, norm);
    g_clips.emplace(norm, clip);
    return clip;
}

void LayerFromJson(const Ctx& c, const json& j, const std::string& where, AnimatorLayer& layer,
                   bool topLevel) {
    // A top-level layer is the whole document and has no "name" field; the caller has already
    // named it.
    if (topLevel)
        ExpectObject(c, j, where, {"states", "default"});
    else
        ExpectObject(c, j, where, {"name", "states", "default"});
    if (!topLevel) layer.name = StringField(c, j, where, "name", std::string("Base Layer"));
    const json* states = Field(j, "states");
    const std::string sw = At(where, "states");
    if (!states) c.Fail(sw, "missing (required)");
    if (!states->is_array()) c.Fail(sw, std::string("expected an array, found ") + TypeName(*states));
    for (size_t i = 0; i < states->size(); ++i) {
        const json& s = (*states)[i];
        const std::string w = At(sw, i);
        ExpectObject(c, s, w, {"name", "clip", "speed", "loop"});
        AnimatorState st;
        st.name = StringField(c, s, w, "name", std::nullopt);
        if (st.name.empty()) c.Fail(At(w, "name"), "must not be empty");
        // The state is not in the layer yet, so any match is an earlier state. Unique names keep
        // the lookup of "default" unambiguous.
        if (layer.FindState(st.name) >= 0) c.Fail(At(w, "name"), "a second state named \"" + st.name + "\"");
        st.speed = NumberField(c, s, w, "speed", 1.f);
        st.loop = BoolField(c, s, w, "loop", false);
        if (const json* clip = Field(s, "clip")) {
            // A referenced clip is cached and shared under its path. An inline one belongs to this
            // controller alone, takes the state's name and reports errors at its place inside the
            // controller document.
            if (clip->is_string())
                st.clip = LoadClipReferenced(c, At(w, "clip"), clip->get<std::string>());
            else if (clip->is_object())
                st.clip = ClipFromJson(c, *clip, At(w, "clip"), st.name);
            else
                c.Fail(At(w, "clip"), std::string("expected a clip path or an inline clip, found ") + TypeName(*clip));
        } else {
            st.clip = EmptyClip();
        }
        layer.states.push_back(std::move(st));
    }
    // Without a "default" field the first state is the default; -1 stands for none, which an
    // explicit null also selects.
    layer.defaultState = layer.states.empty() ? -1 : 0;
    if (const json* d = Field(j, "default")) {
        const std::string dw = At(where, "default");
        if (d->is_null()) {
            layer.defaultState = -1;
        } else {
            if (!d->is_string()) c.Fail(dw, std::string("expected a state name or null, found ") + TypeName(*d));
            // The lookup needs the complete list of states, so "default" is handled after the loop
            // wherever it stands in the file.
            layer.defaultState = layer.FindState(d->get<std::string>());
            if (layer.defaultState < 0) c.Fail(dw, "no state named \"" + d->get<std::string>() + "\"");
        }
    }
}

// Drops folders and extension: "anim/caveman/run.json" gives "run".
std::string ClipNameFromPath(const std::string& path) {
    std::string n = std::filesystem::path(path).stem().string();
    return n;
}

}  // namespace

// The source serves both as the prefix of error messages and as the origin of the clip's name.
// Nothing is cached here.
std::shared_ptr<const AnimationClip> ParseAnimationClip(std::string_view text, std::string_view source) {
    Ctx c{std::string(source)};
    const json j = ParseDocument(text, c.source);
    return ClipFromJson(c, j, "", ClipNameFromPath(c.source));
}

std::shared_ptr<const AnimatorController> ParseAnimatorController(std::string_view text, std::string_view source) {
    Ctx c{std::string(source)};
    const json j = ParseDocument(text, c.source);
    auto ctl = std::make_shared<AnimatorController>();
    ctl->source = c.source;
    // Two layouts are accepted: an object with "layers", or a single layer written directly at the
    // root. A root that is not an object takes the second branch, where ExpectObject rejects it.
    if (j.is_object() && j.contains("layers")) {
        ExpectObject(c, j, "", {"layers"});
        const json& layers = j["layers"];
        if (!layers.is_array() || layers.empty()) c.Fail("/layers", "expected a non-empty array of layers");
        for (size_t i = 0; i < layers.size(); ++i) {
            AnimatorLayer layer;
            LayerFromJson(c, layers[i], At("/layers", i), layer, false);
            ctl->layers.push_back(std::move(layer));
        }
    } else {
        AnimatorLayer layer;
        layer.name = "Base Layer";
        LayerFromJson(c, j, "", layer, true);
        ctl->layers.push_back(std::move(layer));
    }
    return ctl;
}

std::shared_ptr<const AnimationClip> LoadAnimationClip(std::string_view path) {
    const std::string norm = NormalisePath(path);
    if (auto it = g_clips.find(norm); it != g_clips.end()) return it->second;
    auto text = ReadText(norm);
    if (!text) throw AnimLoadError(norm + ": animation clip not found");
    auto clip = ParseAnimationClip(*text, norm);
    g_clips.emplace(norm, clip);
    return clip;
}

// Parsing may load the clips that the states name. If a later state then fails, the controller is
// not cached, but the clips already loaded stay in their cache.
std::shared_ptr<const AnimatorController> LoadAnimatorController(std::string_view path) {
    const std::string norm = NormalisePath(path);
    if (auto it = g_controllers.find(norm); it != g_controllers.end()) return it->second;
    auto text = ReadText(norm);
    if (!text) throw AnimLoadError(norm + ": animator controller not found");
    auto ctl = ParseAnimatorController(*text, norm);
    g_controllers.emplace(norm, ctl);
    return ctl;
}

// Objects already handed out live on unchanged; the next load of the same path parses again and
// gives a different object.
void ClearAnimationCache() {
    g_clips.clear();
    g_controllers.clear();
}

// Cached entries came from the previous reader, so they are dropped with it. Passing an empty
// reader goes back to the resource roots.
void SetAnimTextReader(AnimTextReader reader) {
    g_reader = std::move(reader);
    ClearAnimationCache();
}

}  // namespace engine
