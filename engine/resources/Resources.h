// Content lookup: the asset roots, text resources by bare name, and prefab templates by path.
//
// Asset roots are searched in order. By default they are the environment variable MORROWFEN_ASSETS
// (one or more folders separated by ':') when it is set, otherwise the source assets folder and the
// folder of generated assets of the build (MORROWFEN_ASSETS_DIR, MORROWFEN_GEN_ASSETS_DIR).
//
// Text by bare name ("dataCharacter"): in each root in turn, data/<name>.csv, data/<name>.json,
// data/<name>.txt, then <name>.csv, <name>.json, <name>.txt at the root, then data/<name> and <name>
// as given (for names that carry their extension). The first file found wins; none reads as "".
//
// Prefabs by path ("UI/UIHome" -> prefabs/UI/UIHome.json in the first root that has it) are built
// once into a detached template tree and kept; instantiate copies with World::Instantiate. The JSON
// schema is in engine/resources/PrefabLoader.h. A prefab that cannot be built throws PrefabError.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/PrefabError.h"

namespace engine {

class Node;

class Resources {
public:
    static std::vector<std::filesystem::path> Roots();
    // Replaces the roots (tests point them at their fixtures); forgets cached prefabs.
    static void SetRoots(std::vector<std::filesystem::path> roots);
    // Back to the default roots.
    static void ResetRoots();

    // The first file at `relative` under the roots. Paths that climb out of a root ("..", absolute)
    // are refused.
    static std::optional<std::filesystem::path> Find(std::string_view relative);

    static std::string LoadText(std::string_view bareName);
    static std::optional<std::filesystem::path> FindText(std::string_view bareName);

    // The cached template of a prefab path (with or without ".json"); throws PrefabError.
    static const Node* LoadPrefab(std::string_view path);
    static bool PrefabExists(std::string_view path);
    // Forgets every cached template. Templates handed out earlier stay valid until exit.
    static void ClearCache();

    // Debug hot reload: rebuilds every cached prefab whose file (or a template it uses) changed on
    // disk since it was loaded. Later LoadPrefab calls return the new template; one that fails to
    // build keeps the old one and logs the error. Returns the paths rebuilt.
    static std::vector<std::string> ReloadChanged();
};

}  // namespace engine
