/*
 * Loads every sprite, animation, mixer and prefab file under a folder and gathers the failures
 * instead of stopping at the first. CheckAssets points the engine's shared resource roots at that
 * folder, empties the caches, walks one kind of file after another, then puts the roots back and
 * empties the caches again. Files supplies the paths, and Try turns a thrown error into a line of
 * the report. Because roots and caches are global, other code should not be loading assets while a
 * check runs.
 */
#include "core/AssetCheck.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/GameMgr.h"
#include "data/DataCharacterMgr.h"
#include "data/GameDataMgr.h"
#include "engine/anim/AnimLoader.h"
#include "engine/audio/AudioMixer.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"

namespace TalvexFramework {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives empty text rather than an error, so it is left to the parser
// to report it. Binary mode keeps line endings as they are.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Files under `dir` with one of `extensions`, as paths relative to `dir` without the extension,
// in name order so that the report reads the same every time.
std::vector<std::pair<std::string, fs::path>> Files(const fs::path& dir, std::initializer_list<std::string_view> extensions) {
    std::vector<std::pair<std::string, fs::path>> out;
    std::error_code ec;
    // A missing folder gives an empty list, so its kind counts as zero and adds no problem.
    if (!fs::is_directory(dir, ec)) return out;
    for (const auto& e : fs::recursive_directory_iterator(dir, ec)) {
        if (!e.is_regular_file()) continue;
        const std::string name = e.path().filename().string();
        for (std::string_view ext : extensions) {
            // The name must be longer than the extension, so a file called just ".json" is
            // skipped. For a match, "ui/card.png" under the folder becomes "ui/card", with forward
            // slashes on every platform.
            if (name.size() > ext.size() && name.ends_with(ext)) {
                std::string rel = fs::relative(e.path(), dir).generic_string();
                rel.resize(rel.size() - ext.size());
                out.emplace_back(std::move(rel), e.path());
                break;
            }
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Runs one load; a failure becomes a problem line, prefixed with `where` unless the error names
// its file already.
template <class F>
bool Try(std::vector<std::string>& problems, const std::string& where, F&& load) {
    // Only errors derived from std::exception are caught; anything else leaves the check.
    try {
        load();
        return true;
    } catch (const std::exception& e) {
        const std::string what = e.what();
        // With where = "anim/a.json", the error "bad key" becomes "anim/a.json: bad key", while a
        // message that already contains that path stays unchanged.
        problems.push_back(what.rfind(where, 0) == 0 || what.find(where) != std::string::npos ? what : where + ": " + what);
        return false;
    }
}

// A picture cell of a table: "path", or "sheet,sprite" for a sprite of a sheet.
void LoadPicture(const std::string& cell) {
    // The cell is split at its first comma and nothing is trimmed, so a space after the comma
    // becomes part of the sprite name.
    const auto comma = cell.find(',');
    if (comma == std::string::npos) {
        engine::Sprites::Load(cell);
        return;
    }
    // A sprite absent from its sheet comes back as an empty result, so it is thrown here for Try
    // to record like any other failure.
    if (!engine::Sprites::LoadSubSprite(cell.substr(0, comma), cell.substr(comma + 1)))
        throw std::runtime_error("no sprite \"" + cell.substr(comma + 1) + "\" in the sheet " + cell.substr(0, comma));
}

}  // namespace

std::string AssetCheckSummary::ToString() const {
    auto n = [](int k, const char* one, const char* many) { return std::to_string(k) + " " + (k == 1 ? one : many); };
    return n(prefabs, "prefab", "prefabs") + ", " + n(animations, "animation", "animations") + ", " +
           n(sprites, "sprite", "sprites") + ", " + n(mixers, "mixer", "mixers") + ", " +
           n(pictures, "picture", "pictures") + " of the tables";
}

AssetCheckResult CheckAssets(const fs::path& assetsRoot, const GameDataMgr* data) {
    AssetCheckResult r;
    auto& problems = r.problems;
    RegisterPrefabTypes();
    // What is checked is read from `assetsRoot` afresh; the build's generated assets stay found.
    engine::Resources::SetRoots({assetsRoot, MORROWFEN_GEN_ASSETS_DIR});
    // Without this, an asset loaded earlier would be answered from a cache and its file never
    // read.
    engine::Resources::ClearCache();
    engine::Sprites::ClearCache();
    engine::ClearAnimationCache();

    for (const auto& [path, file] : Files(assetsRoot / "sprites", {".svg", ".png"})) {
        // Counted before loading, here and in the loops below, so the summary tells how many were
        // tried: three files with one broken still read "3 sprites".
        ++r.summary.sprites;
        Try(problems, "sprites/" + path, [&, p = path] { engine::Sprites::Load(p); });
    }
    for (const auto& [path, file] : Files(assetsRoot / "anim", {".json"})) {
        ++r.summary.animations;
        const std::string where = "anim/" + path + ".json";
        Try(problems, where, [&, f = file] {
            // A clip file has a length at its top; everything else is a controller.
            const std::string text = ReadAll(f);
            // The words are searched for in the whole text, so a controller that also contains
            // "length" is still recognised by its "states" or "layers".
            const bool clip = text.find("\"length\"") != std::string::npos && text.find("\"states\"") == std::string::npos &&
                              text.find("\"layers\"") == std::string::npos;
            if (clip) engine::ParseAnimationClip(text, where);
            else engine::ParseAnimatorController(text, where);
        });
    }
    for (const auto& [path, file] : Files(assetsRoot / "audio", {".json"})) {
        ++r.summary.mixers;
        std::string error;
        // The mixer parser reports through its return value and an error string, so it needs no
        // Try.
        if (!engine::AudioMixer::FromJsonText(ReadAll(file), "audio/" + path + ".json", error)) problems.push_back(error);
    }
    for (const auto& [path, file] : Files(assetsRoot / "prefabs", {".json"})) {
        ++r.summary.prefabs;
        Try(problems, "prefabs/" + path + ".json", [&, p = path] { engine::Resources::LoadPrefab(p); });
    }
    // Without tables the picture checks are skipped and their count stays 0.
    if (data) {
        for (const auto& c : data->dataCharacterMgr->detailDataCharacters) {
            ++r.summary.pictures;
            // These failures go to pictureWarnings, so ok() can still be true when a picture does
            // not load.
            Try(r.pictureWarnings, "dataCharacter.csv: " + std::string(EnumName(c.Id)) + ": spritePath",
                [&] { LoadPicture(c.spritePath); });
        }
        for (const auto& entry : data->dictSkillData) {
            ++r.summary.pictures;
            Try(r.pictureWarnings, "skillData.csv: " + std::string(EnumName(entry.first)) + ": spritePath",
                [&] { LoadPicture(entry.second.spritePath); });
        }
    }
    // Later loads must not be served what was cached from the checked folder, so the caches are
    // emptied once the roots are back.
    engine::Resources::ResetRoots();
    engine::Resources::ClearCache();
    engine::Sprites::ClearCache();
    engine::ClearAnimationCache();
    return r;
}

}  // namespace TalvexFramework
