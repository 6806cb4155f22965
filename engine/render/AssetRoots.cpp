#include "engine/render/AssetRoots.h"

#include <string>

namespace engine::AssetRoots {

namespace {
std::vector<std::filesystem::path> Defaults() {
    return {std::filesystem::path(MORROWFEN_ASSETS_DIR), std::filesystem::path(MORROWFEN_GEN_ASSETS_DIR)};
}
std::vector<std::filesystem::path>& Roots() {
    static std::vector<std::filesystem::path> roots = Defaults();
    return roots;
}
}  // namespace

const std::vector<std::filesystem::path>& All() { return Roots(); }
void Set(std::vector<std::filesystem::path> roots) { Roots() = std::move(roots); }
void AddFront(const std::filesystem::path& root) { Roots().insert(Roots().begin(), root); }
void Reset() { Roots() = Defaults(); }

std::optional<std::filesystem::path> Find(std::string_view folder, std::string_view path,
                                          std::initializer_list<std::string_view> extensions) {
    for (const auto& root : Roots())
        for (auto ext : extensions) {
            std::filesystem::path p = root / std::string(folder) / (std::string(path) + std::string(ext));
            std::error_code ec;
            if (std::filesystem::is_regular_file(p, ec)) return p;
        }
    return std::nullopt;
}

}  // namespace engine::AssetRoots
