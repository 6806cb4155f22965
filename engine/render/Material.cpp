/*
 * Resolves material paths to shared, read-only materials. Load asks one process-wide table first,
 * which holds both what Register put there and what earlier loads parsed; only a miss finds,
 * parses and checks a JSON file. The table changes only after every check has passed, so a bad
 * file leaves no entry and is read again on the next request.
 */
#include "engine/render/Material.h"

#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/render/AssetError.h"
#include "engine/render/AssetRoots.h"
#include "engine/resources/JsonText.h"

namespace engine {

const MaterialRef& Material::GrayScale() {
    static const MaterialRef m = std::make_shared<Material>(Material{"GrayScale", Shader::GrayScale, false});
    return m;
}

const MaterialRef& Material::OnTop() {
    static const MaterialRef m = std::make_shared<Material>(Material{"OnTop", Shader::Default, true});
    return m;
}

namespace {
// Created on first use, so it is ready whichever code registers first. std::less<> lets find take
// a string_view without building a string.
std::map<std::string, MaterialRef, std::less<>>& Registry() {
    static std::map<std::string, MaterialRef, std::less<>> r;
    return r;
}
}  // namespace

namespace Materials {

// Replaces an entry already under that path; holders of the old material keep it alive through
// their own reference.
void Register(std::string path, MaterialRef material) { Registry()[std::move(path)] = std::move(material); }

MaterialRef Load(std::string_view path) {
    auto& reg = Registry();
    if (auto it = reg.find(path); it != reg.end()) return it->second;
    auto file = AssetRoots::Find("materials", path, {".json"});
    if (!file) throw AssetError("materials/" + std::string(path), "no such material");
    const std::string name = file->string();
    std::ifstream in(*file);
    std::ostringstream ss;
    ss << in.rdbuf();
    nlohmann::json j;
    try {
        j = ParseJsonText(ss.str());
    } catch (const JsonTextError& e) {
        throw AssetError(name, std::string("malformed material: ") + e.what());
    }
    if (!j.is_object()) throw AssetError(name, "a material is a JSON object");
    // value() further down would throw the JSON library's own type error on a wrong type; checking
    // first gives an AssetError that names the field.
    if (j.contains("shader") && !j["shader"].is_string()) throw AssetError(name, "/shader: expected a shader name");
    if (j.contains("drawOnTop") && !j["drawOnTop"].is_boolean()) throw AssetError(name, "/drawOnTop: expected true or false");
    auto m = std::make_shared<Material>();
    m->name = std::string(path);
    const std::string shader = j.value("shader", std::string("Default"));
    if (shader == "GrayScale")
        m->shader = Shader::GrayScale;
    else if (shader != "Default")
        throw AssetError(name, "unknown shader \"" + shader + "\" (Default or GrayScale)");
    m->drawOnTop = j.value("drawOnTop", false);
    reg.emplace(std::string(path), m);
    return m;
}

// Drops registered materials as well as loaded ones, so a path that was only registered has to be
// registered again. References already handed out stay valid.
void ClearCache() { Registry().clear(); }

}  // namespace Materials

}  // namespace engine
