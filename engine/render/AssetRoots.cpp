/*
 * Keeps one process-wide list of content folders and searches it for files. Each query rebuilds
 * the list from shared state: front folders, then the replacement list if one was set, otherwise
 * the resource roots. A lookup tries the extensions in order within one root before moving to the
 * next, so an earlier root wins whatever the extension.
 */
#include "engine/render/AssetRoots.h"

#include <string>

#include "engine/resources/Resources.h"

namespace engine::AssetRoots {

namespace {
struct State {
    std::vector<std::filesystem::path> front;
    // Unset means the resource roots; a set but empty vector means no base folders.
    std::optional<std::vector<std::filesystem::path>> replaced;
    std::vector<std::filesystem::path> all;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

// The vector is shared and refilled by the next call, so copy it to keep the result.
const std::vector<std::filesystem::path>& All() {
    State& s = S();
    s.all = s.front;
    const auto base = s.replaced ? *s.replaced : Resources::Roots();
    s.all.insert(s.all.end(), base.begin(), base.end());
    return s.all;
}

void Set(std::vector<std::filesystem::path> roots) {
    S().front.clear();
    S().replaced = std::move(roots);
}
void AddFront(const std::filesystem::path& root) { S().front.insert(S().front.begin(), root); }
void Reset() {
    S().front.clear();
    S().replaced.reset();
}

std::optional<std::filesystem::path> Find(std::string_view folder, std::string_view path,
                                          std::initializer_list<std::string_view> extensions) {
    // Resource paths stay inside their roots.
    const std::filesystem::path rel(path);
    // Joining an absolute path with / would discard the root and folder before it.
    if (rel.is_absolute()) return std::nullopt;
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    for (const auto& root : All())
        for (auto ext : extensions) {
            std::filesystem::path p = root / std::string(folder) / (std::string(path) + std::string(ext));
            std::error_code ec;
            if (std::filesystem::is_regular_file(p, ec)) return p;
        }
    return std::nullopt;
}

}  // namespace engine::AssetRoots
