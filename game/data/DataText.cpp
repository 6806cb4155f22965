/*
 * Supplies table texts by bare name from the engine, a folder or a map. Both factories return a
 * function that owns its data, so it may outlive the arguments.
 */
#include "data/DataText.h"

#include <fstream>
#include <sstream>

#include "engine/resources/Resources.h"

namespace TalvexFramework {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
    // Binary mode keeps line endings as they are in the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

std::string DataFileName(const std::string& name) {
    return name == "dataChest" ? name + ".json" : name + ".csv";
}

std::string LoadDataText(const std::string& name) { return engine::Resources::LoadText(name); }

DataTextSource DataTextFromFolder(const std::filesystem::path& dir) {
    // The data/ subfolder is looked for once, when the source is made, not at each read.
    const std::filesystem::path base =
        std::filesystem::exists(dir / "data") && std::filesystem::is_directory(dir / "data") ? dir / "data" : dir;
    return [base](const std::string& name) { return ReadFile(base / DataFileName(name)); };
}

DataTextSource DataTextFromMap(std::map<std::string, std::string> texts) {
    return [texts = std::move(texts)](const std::string& name) {
        const auto it = texts.find(name);
        return it == texts.end() ? std::string() : it->second;
    };
}

}  // namespace TalvexFramework
