// A JSON object as a component reader sees it. Reading a field marks it used; after the reader is done
// the loader rejects every field nobody read, so a misspelt field fails loudly instead of being
// ignored. Every error names the prefab file and the JSON pointer of the field.
//
//   void ReadImage(Image& img, engine::JsonView& v, engine::PrefabContext& ctx) {
//       v.Get("color", img.color);          // absent: the field keeps its default
//       v.Get("fillAmount", img.fillAmount);
//       std::string mode;
//       if (v.Get("type", mode) && mode != "Simple" && mode != "Filled") v.Fail("type", "unknown image type");
//   }
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

namespace engine {

class JsonView {
public:
    // `pointer` is the JSON pointer of this object inside `file`.
    JsonView(const nlohmann::json& object, std::string file, std::string pointer);
    ~JsonView();
    JsonView(const JsonView&) = delete;
    JsonView& operator=(const JsonView&) = delete;

    bool Has(std::string_view key) const;

    // Each Get reads the field into `out` and returns true when it is present; a value of the wrong
    // kind is an error. Numbers: int fields refuse fractions. vec2/3/4 take arrays of that length
    // (vec4 also a colour "#rrggbb" or "#rrggbbaa"; vec3 also [x, y] with z = 0).
    bool Get(std::string_view key, bool& out);
    bool Get(std::string_view key, int& out);
    bool Get(std::string_view key, float& out);
    bool Get(std::string_view key, double& out);
    bool Get(std::string_view key, std::string& out);
    bool Get(std::string_view key, glm::vec2& out);
    bool Get(std::string_view key, glm::vec3& out);
    bool Get(std::string_view key, glm::vec4& out);
    bool Get(std::string_view key, std::vector<float>& out);
    bool Get(std::string_view key, std::vector<int>& out);
    bool Get(std::string_view key, std::vector<std::string>& out);
    // A string naming one of `names`; `out` becomes its index. Unknown names are an error listing them.
    bool GetEnum(std::string_view key, int& out, const std::vector<std::string_view>& names);

    // A nested object (a sub-record of a component): its fields are checked the same way. Object()
    // of an absent or non-object field is an error (ask HasObject first for optional ones).
    bool HasObject(std::string_view key) const;
    JsonView& Object(std::string_view key);
    // The objects of an array field, in order (empty when absent).
    std::vector<JsonView*> Objects(std::string_view key);

    // The raw value, for readers that parse something special (include <nlohmann/json.hpp> to use it).
    // Marks the field used; null when absent.
    const nlohmann::json* Raw(std::string_view key);
    // Marks a field used without reading it.
    void Skip(std::string_view key);

    // Throws a PrefabError located at this object's field `key` (or at the object with an empty key).
    [[noreturn]] void Fail(std::string_view key, std::string_view message) const;
    std::string PointerTo(std::string_view key) const;
    const std::string& file() const { return file_; }
    const std::string& pointer() const { return pointer_; }

    // Loader side: throws for the first field nobody read (fields in `allowed` excepted); nested
    // views taken with Object()/Objects() are checked too.
    void CheckAllUsed(const std::vector<std::string_view>& allowed = {}) const;

private:
    const nlohmann::json* Field(std::string_view key);
    const nlohmann::json* object_;
    std::string file_, pointer_;
    std::vector<std::string> used_;
    std::vector<std::unique_ptr<JsonView>> children_;
};

}  // namespace engine
