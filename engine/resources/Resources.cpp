/*
 * Locates assets in an ordered list of root folders and caches built prefabs for the whole
 * process. LoadPrefab normalises the path, answers from the cache or builds through a PrefabLoader
 * whose source searches the same roots. Roots, cache and replaced trees share one State without a
 * lock, so calls must not overlap between threads. Clearing or reloading moves old trees to a
 * retired list, which keeps node pointers handed out earlier valid.
 */
#include "engine/resources/Resources.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/resources/PrefabLoader.h"
#include "engine/scene/Node.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

struct CachedPrefab {
    std::unique_ptr<Node> root;
    std::vector<std::pair<fs::path, fs::file_time_type>> files;  // the prefab's and its templates'
};

// While `roots` is unset the defaults are worked out afresh on each call; an explicitly set empty
// list means no roots at all.
struct State {
    std::optional<std::vector<fs::path>> roots;
    std::map<std::string, CachedPrefab> prefabs;
    std::vector<std::unique_ptr<Node>> retired;  // replaced templates: callers may still hold them
};

State& S() {
    static State s;
    return s;
}

std::vector<fs::path> DefaultRoots() {
    std::vector<fs::path> out;
    // A non-empty variable replaces the built-in folders instead of adding to them.
    if (const char* env = std::getenv("MORROWFEN_ASSETS"); env && *env) {
        std::string list(env);
        size_t start = 0;
        // Empty parts are skipped, so "a::b" gives a and b. The <= lets a trailing colon end in
        // one last empty part.
        while (start <= list.size()) {
            const size_t end = list.find(':', start);
            const std::string part = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!part.empty()) out.emplace_back(part);
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return out;
    }
    for (const char* dir : {MORROWFEN_ASSETS_DIR, MORROWFEN_GEN_ASSETS_DIR})
        if (dir && *dir) out.emplace_back(dir);
    return out;
}

// A relative path that stays inside the folder it is joined to.
bool SafeRelative(std::string_view relative) {
    if (relative.empty()) return false;
    const fs::path p(relative);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    // Compares whole path components, so a name such as "a..b" is still accepted.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

// The error code overload makes a missing or inaccessible path count as "no file" instead of
// throwing.
bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

std::optional<std::string> ReadFile(const fs::path& p) {
    // Binary mode keeps the bytes as stored, so parser offsets match the file.
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

fs::file_time_type MTime(const fs::path& p) {
    std::error_code ec;
    const auto t = fs::last_write_time(p, ec);
    // The minimum time stands for a file that cannot be queried, so deleting a file shows up as a
    // change.
    return ec ? fs::file_time_type::min() : t;
}

PrefabLoader MakeLoader() {
    return PrefabLoader([](std::string_view path) -> std::optional<PrefabLoader::Document> {
        const std::string rel = "prefabs/" + std::string(path) + ".json";
        const auto found = Resources::Find(rel);
        if (!found) return std::nullopt;
        auto text = ReadFile(*found);
        if (!text) return std::nullopt;
        // The path found serves both as the name in errors and as the file whose time Build
        // records, so it has to remain one that can be opened.
        return PrefabLoader::Document{found->string(), std::move(*text)};
    });
}

CachedPrefab Build(const std::string& key) {
    PrefabLoader loader = MakeLoader();
    CachedPrefab c;
    c.root = loader.Build(key);
    for (const auto& f : loader.filesRead()) c.files.emplace_back(f, MTime(f));
    return c;
}

}  // namespace

std::vector<fs::path> Resources::Roots() { return S().roots ? *S().roots : DefaultRoots(); }

void Resources::SetRoots(std::vector<fs::path> roots) {
    S().roots = std::move(roots);
    // Cached prefabs may have come from the previous roots.
    ClearCache();
}

void Resources::ResetRoots() {
    S().roots.reset();
    ClearCache();
}

// Roots are tried in order and the first match wins, so an earlier folder shadows later ones.
std::optional<fs::path> Resources::Find(std::string_view relative) {
    if (!SafeRelative(relative)) return std::nullopt;
    for (const auto& root : Roots()) {
        fs::path p = root / fs::path(relative);
        if (IsFile(p)) return p;
    }
    return std::nullopt;
}

std::optional<fs::path> Resources::FindText(std::string_view bareName) {
    if (!SafeRelative(bareName)) return std::nullopt;
    const std::string name(bareName);
    static constexpr const char* kExt[] = {".csv", ".json", ".txt"};
    // One root is exhausted before the next is tried. Within it, data/ with an extension comes
    // first, then the root with an extension, then the exact name in both places: "items" finds
    // data/items.csv ahead of data/items.json.
    for (const auto& root : Roots()) {
        for (const char* ext : kExt)
            if (IsFile(root / "data" / (name + ext))) return root / "data" / (name + ext);
        for (const char* ext : kExt)
            if (IsFile(root / (name + ext))) return root / (name + ext);
        if (IsFile(root / "data" / name)) return root / "data" / name;
        if (IsFile(root / name)) return root / name;
    }
    return std::nullopt;
}

std::string Resources::LoadText(std::string_view bareName) {
    const auto p = FindText(bareName);
    // A missing file and an empty one both give an empty string; FindText tells them apart.
    if (!p) return {};
    return ReadFile(*p).value_or(std::string());
}

const Node* Resources::LoadPrefab(std::string_view path) {
    const std::string key = PrefabLoader::Normalise(path);
    auto& cache = S().prefabs;
    if (auto it = cache.find(key); it != cache.end()) return it->second.root.get();
    if (!SafeRelative(key)) throw PrefabError(std::string(path), "", "a prefab path stays inside the asset roots");
    // A failed build throws before anything is cached, so the next call tries again.
    CachedPrefab built = Build(key);
    // Taken before the move; the node itself stays at the same address when its owner moves into
    // the cache.
    const Node* root = built.root.get();
    cache.emplace(key, std::move(built));
    return root;
}

// Checks the cache and the file's presence only; the prefab may still fail to build.
bool Resources::PrefabExists(std::string_view path) {
    const std::string key = PrefabLoader::Normalise(path);
    return S().prefabs.count(key) > 0 || Find("prefabs/" + key + ".json").has_value();
}

void Resources::ClearCache() {
    auto& s = S();
    for (auto& [key, c] : s.prefabs) s.retired.push_back(std::move(c.root));
    s.prefabs.clear();
}

// Pointers from earlier LoadPrefab calls keep showing the old tree, so callers use the returned
// keys to fetch the new one.
std::vector<std::string> Resources::ReloadChanged() {
    std::vector<std::string> reloaded;
    auto& s = S();
    for (auto& [key, cached] : s.prefabs) {
        bool changed = false;
        // The list includes templates, so editing a shared one reloads each cached prefab built
        // from it.
        for (auto& [file, time] : cached.files)
            if (MTime(file) != time) changed = true;
        if (!changed) continue;
        try {
            // Built before the cached entry is touched: if this throws, the previous tree stays in
            // use.
            CachedPrefab fresh = Build(key);
            s.retired.push_back(std::move(cached.root));
            cached = std::move(fresh);
            reloaded.push_back(key);
        } catch (const std::exception& e) {
            LogError(std::string("prefab reload failed, keeping the previous one: ") + e.what());
            for (auto& [file, time] : cached.files) time = MTime(file);  // report once per change
        }
    }
    return reloaded;
}

}  // namespace engine
