/*
 * Gives a reader typed access to one JSON object and remembers which keys it asked for. The typed
 * reads all reach the object through Field, which records the key and returns a pointer into the
 * caller's document; a value of the wrong kind ends in Fail, which throws with the file and JSON
 * pointer. Object and Objects wrap nested values in child views owned by this one. CheckAllUsed
 * must run after the reading is done, since it compares the object's keys with the recorded ones
 * and then descends into the children.
 */
#include "engine/resources/JsonView.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/HexColor.h"
#include "engine/resources/JsonText.h"
#include "engine/resources/PrefabError.h"

namespace engine {

namespace {
// Applies the JSON Pointer escapes in a single pass, so the '~' of an escape just written is not
// escaped again: "a/b~c" becomes "a~1b~0c".
std::string Escape(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// The names carry their article because they end sentences such as "expected a string, found an
// array". The default covers signed, unsigned and floating values alike.
const char* KindName(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::object: return "an object";
        case nlohmann::json::value_t::array: return "an array";
        case nlohmann::json::value_t::string: return "a string";
        case nlohmann::json::value_t::boolean: return "a boolean";
        case nlohmann::json::value_t::discarded: return "nothing";
        default: return "a number";
    }
}
}  // namespace

// Only the address of `object` is kept, so the JSON must outlive the view and must not be modified
// meanwhile.
JsonView::JsonView(const nlohmann::json& object, std::string file, std::string pointer)
    : object_(&object), file_(std::move(file)), pointer_(std::move(pointer)) {
    // Runs after the members are set, because Fail builds its error from file_ and pointer_.
    if (!object.is_object()) Fail("", std::string("expected an object, found ") + KindName(object));
}

JsonView::~JsonView() = default;

// An empty key stands for the object itself. With pointer_ "/children/2", the key "a/b" gives
// "/children/2/a~1b"; at the document root pointer_ is "", so "name" gives "/name".
std::string JsonView::PointerTo(std::string_view key) const {
    return key.empty() ? pointer_ : pointer_ + "/" + Escape(key);
}

void JsonView::Fail(std::string_view key, std::string_view message) const {
    throw PrefabError(file_, PointerTo(key), std::string(message));
}

// Does not mark the key: a field that is only tested here still counts as unread in CheckAllUsed.
bool JsonView::Has(std::string_view key) const { return object_->contains(key); }

// A field holding JSON null is present, so it yields a valid pointer and the typed reads reject
// its kind instead of treating it as absent.
const nlohmann::json* JsonView::Field(std::string_view key) {
    auto it = object_->find(key);
    if (it == object_->end()) return nullptr;
    // Readers may ask for the same key several times; it is recorded once.
    if (std::find(used_.begin(), used_.end(), key) == used_.end()) used_.emplace_back(key);
    return &*it;
}

void JsonView::Skip(std::string_view key) { Field(key); }
const nlohmann::json* JsonView::Raw(std::string_view key) { return Field(key); }

// No conversions: 0, 1 or "true" are refused. When the field is absent `out` keeps its value,
// which is how defaults survive.
bool JsonView::Get(std::string_view key, bool& out) {
    const auto* j = Field(key);
    if (!j) return false;
    if (!j->is_boolean()) Fail(key, std::string("expected true or false, found ") + KindName(*j));
    out = j->get<bool>();
    return true;
}

bool JsonView::Get(std::string_view key, int& out) {
    const auto* j = Field(key);
    if (!j) return false;
    if (j->is_number_integer()) {
        // The check must precede get<int>, which would narrow a larger integer silently.
        if (!FitsInt(*j)) Fail(key, "out of range for a whole number: " + j->dump());
        out = j->get<int>();
        return true;
    }
    if (j->is_number_float()) {
        const double d = j->get<double>();
        // A float with no fraction counts as whole: 3.0 and 1e3 are accepted, 2.5 is not. The 2e9
        // bound keeps the cast within a 32-bit int, whose maximum is 2147483647.
        if (std::floor(d) == d && std::abs(d) < 2e9) {
            out = static_cast<int>(d);
            return true;
        }
        Fail(key, "expected a whole number, found " + j->dump());
    }
    Fail(key, std::string("expected a whole number, found ") + KindName(*j));
}

// Integers are accepted as well as floats.
bool JsonView::Get(std::string_view key, double& out) {
    const auto* j = Field(key);
    if (!j) return false;
    if (!j->is_number()) Fail(key, std::string("expected a number, found ") + KindName(*j));
    out = j->get<double>();
    return true;
}

// Goes through the double overload so that the range is checked before narrowing. Raw cannot
// return null in the message, since the field was just read.
bool JsonView::Get(std::string_view key, float& out) {
    double d = 0.0;
    if (!Get(key, d)) return false;
    if (!FitsFloat(d)) Fail(key, "out of range for a number: " + Raw(key)->dump());
    out = static_cast<float>(d);
    return true;
}

bool JsonView::Get(std::string_view key, std::string& out) {
    const auto* j = Field(key);
    if (!j) return false;
    if (!j->is_string()) Fail(key, std::string("expected a string, found ") + KindName(*j));
    out = j->get<std::string>();
    return true;
}

namespace {
// Numbers of an array field, between `min` and `max` of them.
std::vector<float> Numbers(const JsonView& v, std::string_view key, const nlohmann::json& j, size_t min, size_t max) {
    if (!j.is_array()) v.Fail(key, std::string("expected an array of numbers, found ") + KindName(j));
    // Callers index the result up to `min` without checking again, so the length has to be settled
    // here.
    if (j.size() < min || j.size() > max) {
        v.Fail(key, min == max ? "expected " + std::to_string(min) + " numbers, found " + std::to_string(j.size())
                               : "expected " + std::to_string(min) + " to " + std::to_string(max) + " numbers, found " +
                                     std::to_string(j.size()));
    }
    std::vector<float> out;
    for (size_t i = 0; i < j.size(); ++i) {
        // The kind is tested before get<double>, which would otherwise throw nlohmann's own
        // exception, without the file and pointer.
        if (!j[i].is_number())
            v.Fail(key, "element " + std::to_string(i) + ": expected a number, found " + KindName(j[i]));
        if (!FitsFloat(j[i].get<double>()))
            v.Fail(key, "element " + std::to_string(i) + ": out of range for a number: " + j[i].dump());
        out.push_back(j[i].get<float>());
    }
    return out;
}
}  // namespace

// `out` is assigned only once Numbers has accepted the whole array, so a failing field leaves it
// untouched.
bool JsonView::Get(std::string_view key, glm::vec2& out) {
    const auto* j = Field(key);
    if (!j) return false;
    const auto n = Numbers(*this, key, *j, 2, 2);
    out = {n[0], n[1]};
    return true;
}

bool JsonView::Get(std::string_view key, glm::vec3& out) {
    const auto* j = Field(key);
    if (!j) return false;
    const auto n = Numbers(*this, key, *j, 2, 3);
    // [4, 5] gives (4, 5, 0). The scale field in the prefab loader relies on this and then sets z
    // itself.
    out = {n[0], n[1], n.size() > 2 ? n[2] : 0.f};
    return true;
}

bool JsonView::Get(std::string_view key, glm::vec4& out) {
    const auto* j = Field(key);
    if (!j) return false;
    if (j->is_string()) {
        const std::string s = j->get<std::string>();
        // The '#' is required and stripped before parsing; a string without it, or one that
        // ParseHexRgba refuses, falls through to the error below.
        if (!s.empty() && s[0] == '#')
            if (const auto c = ParseHexRgba(std::string_view(s).substr(1))) {
                out = *c;
                return true;
            }
        Fail(key, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"" + s + "\"");
    }
    // The array form needs all four numbers; no alpha is filled in.
    const auto n = Numbers(*this, key, *j, 4, 4);
    out = {n[0], n[1], n[2], n[3]};
    return true;
}

bool JsonView::Get(std::string_view key, std::vector<float>& out) {
    const auto* j = Field(key);
    if (!j) return false;
    // Any length will do, so an empty array is valid and empties `out`. Existing contents are
    // replaced, not extended.
    out = Numbers(*this, key, *j, 0, SIZE_MAX);
    return true;
}

bool JsonView::Get(std::string_view key, std::vector<int>& out) {
    const auto* j = Field(key);
    if (!j) return false;
    if (!j->is_array()) Fail(key, std::string("expected an array of whole numbers, found ") + KindName(*j));
    out.clear();
    for (size_t i = 0; i < j->size(); ++i) {
        // Stricter than the single int overload: an element written 3.0 is refused, because it is
        // stored as a float.
        if (!(*j)[i].is_number_integer())
            Fail(key, "element " + std::to_string(i) + ": expected a whole number, found " + KindName((*j)[i]));
        if (!FitsInt((*j)[i]))
            Fail(key, "element " + std::to_string(i) + ": out of range for a whole number: " + (*j)[i].dump());
        out.push_back((*j)[i].get<int>());
    }
    return true;
}

bool JsonView::Get(std::string_view key, std::vector<std::string>& out) {
    const auto* j = Field(key);
    if (!j) return false;
    if (!j->is_array()) Fail(key, std::string("expected an array of strings, found ") + KindName(*j));
    // Cleared only after the field proved to be an array. If a later element fails, `out` holds
    // the ones before it.
    out.clear();
    for (size_t i = 0; i < j->size(); ++i) {
        if (!(*j)[i].is_string())
            Fail(key, "element " + std::to_string(i) + ": expected a string, found " + KindName((*j)[i]));
        out.push_back((*j)[i].get<std::string>());
    }
    return true;
}

// The position in `names` is the result, so reordering that list changes what is stored: with
// {"Simple", "Filled"}, "Filled" gives 1. The comparison is exact, including case.
bool JsonView::GetEnum(std::string_view key, int& out, const std::vector<std::string_view>& names) {
    std::string s;
    if (!Get(key, s)) return false;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == s) {
            out = static_cast<int>(i);
            return true;
        }
    std::string list;
    for (auto n : names) list += (list.empty() ? "" : ", ") + std::string(n);
    Fail(key, "unknown value \"" + s + "\" (one of: " + list + ")");
}

// False also for a field that is present with another kind. The key is not marked, so a reader
// that then passes it over gets an unknown field error.
bool JsonView::HasObject(std::string_view key) const {
    auto it = object_->find(key);
    return it != object_->end() && it->is_object();
}

// The kind check happens in the child's constructor, whose error already carries the child's
// pointer. The returned reference stays valid as children_ grows, because the vector holds
// pointers. Each call makes a new view with its own record of used keys.
JsonView& JsonView::Object(std::string_view key) {
    const auto* j = Field(key);
    if (!j) Fail(key, "missing object");
    children_.push_back(std::make_unique<JsonView>(*j, file_, PointerTo(key)));
    return *children_.back();
}

std::vector<JsonView*> JsonView::Objects(std::string_view key) {
    std::vector<JsonView*> out;
    const auto* j = Field(key);
    if (!j) return out;
    if (!j->is_array()) Fail(key, std::string("expected an array of objects, found ") + KindName(*j));
    for (size_t i = 0; i < j->size(); ++i) {
        // The index becomes part of the pointer, such as "/items/0"; an element that is not an
        // object throws from the constructor.
        children_.push_back(std::make_unique<JsonView>((*j)[i], file_, PointerTo(key) + "/" + std::to_string(i)));
        out.push_back(children_.back().get());
    }
    return out;
}

void JsonView::CheckAllUsed(const std::vector<std::string_view>& allowed) const {
    for (auto it = object_->begin(); it != object_->end(); ++it) {
        const std::string& k = it.key();
        // A field fetched with Raw or Skip passes here as a whole; nothing inside it is examined.
        if (std::find(used_.begin(), used_.end(), k) != used_.end()) continue;
        if (std::find(allowed.begin(), allowed.end(), k) != allowed.end()) continue;
        Fail(k, "unknown field \"" + k + "\"");
    }
    // `allowed` applies to this level only; children are checked without exceptions.
    for (const auto& c : children_) c->CheckAllUsed();
}

}  // namespace engine
