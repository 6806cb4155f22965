// Where the renderer finds its content: sprite files under <root>/sprites, fonts under
// <root>/fonts, material files under <root>/materials. The source assets come first, then the
// assets generated at build time (the copied font); tests may add a fixture folder in front.
#pragma once
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace engine::AssetRoots {

const std::vector<std::filesystem::path>& All();
void Set(std::vector<std::filesystem::path> roots);
void AddFront(const std::filesystem::path& root);
void Reset();  // the source and generated asset folders of the build

// The first existing <root>/<folder>/<path><ext> for the roots in order and the extensions in order.
std::optional<std::filesystem::path> Find(std::string_view folder, std::string_view path,
                                          std::initializer_list<std::string_view> extensions);

}  // namespace engine::AssetRoots
