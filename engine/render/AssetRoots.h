// Where the renderer finds its content: sprite files under <root>/sprites, fonts under
// <root>/fonts, material files under <root>/materials. The roots are the resource roots
// (Resources::Roots: the source assets, then the build's generated assets such as the copied font,
// or the MORROWFEN_ASSETS folders); tests may put a fixture folder in front or replace them.
#pragma once
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace engine::AssetRoots {

const std::vector<std::filesystem::path>& All();
void Set(std::vector<std::filesystem::path> roots);
void AddFront(const std::filesystem::path& root);
void Reset();  // the resource roots again

// The first existing <root>/<folder>/<path><ext> for the roots in order and the extensions in order.
std::optional<std::filesystem::path> Find(std::string_view folder, std::string_view path,
                                          std::initializer_list<std::string_view> extensions);

}  // namespace engine::AssetRoots
