/*
 * Feeds fuzzer bytes to the game's parsers and loaders, one entry function per input format. Each
 * entry silences the log, runs its parser on the raw bytes and throws the result away; what counts
 * is that nothing crashes or throws something unexpected. Loaders that report bad input by
 * exception run inside Rejecting, while the others are called bare, so an exception escaping those
 * ends the run. State that outlives a call is either set up once or cleared, so that inputs do not
 * affect each other.
 */
#include "FuzzTargets.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/GameMgr.h"
#include "data/CSVSerializer.h"
#include "data/ChestReader.h"
#include "data/DataRecords.h"
#include "engine/anim/AnimLoader.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/StoreUnavailable.h"
#include "engine/resources/PrefabError.h"
#include "engine/resources/PrefabLoader.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"
#include "persistence/DataTeamSave.h"

namespace fuzz_targets {
namespace {

// A view, not a copy: it is valid only while the fuzzer's buffer is, and it is not
// null-terminated.
std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// Rejected input is the expected outcome; the log would only slow the fuzzer down.
void Quiet() {
    // The static's initialiser runs once per process, so later inputs pay only for a check.
    static const bool once = [] {
        engine::SetLogSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)once;
}

// Every failure a loader may report: anything else escaping it (or a crash) is a finding.
template <class F>
void Rejecting(F&& f) {
    try {
        f();
    } catch (const engine::PrefabError&) {
    } catch (const engine::AnimLoadError&) {
    } catch (const engine::StoreUnavailable&) {
    } catch (const DataLoadError&) {
    }
}

}  // namespace

void CsvTable(const uint8_t* data, size_t size) {
    Quiet();
    const std::string_view text = Text(data, size);
    CSVSerializer::ParseCSV(text);
    DataProblems problems;
    CSVSerializer::Deserialize<TalvexFramework::ModelDataCharacter>(text, "fuzz.csv", problems);
    CSVSerializer::Deserialize<TalvexFramework::SkillData>(text, "fuzz.csv", problems, {true});
    // Formats each problem too, since the messages are built while handling malformed input.
    for (const DataProblem& p : problems) (void)p.ToString();
}

void RewardLists(const uint8_t* data, size_t size) {
    Quiet();
    DataProblems problems;
    TalvexFramework::ReadModelDataChest(Text(data, size), "dataChest.json", problems);
}

void Prefab(const uint8_t* data, size_t size) {
    Quiet();
    // Both are static, so the world is built once. The clock comes first because the world is
    // given its address, and statics are destroyed in reverse order, so the clock outlives the
    // world.
    static engine::VirtualClock clock;
    static engine::World world(&clock);  // nodes are made in the current world
    (void)world;
    static const bool types = [] {
        TalvexFramework::RegisterPrefabTypes();
        return true;
    }();
    (void)types;
    // The input is the prefab, and also the only template it can name ("Fuzz/Self" is a cycle).
    const std::string text(Text(data, size));
    engine::PrefabLoader loader([&](std::string_view path) -> std::optional<engine::PrefabLoader::Document> {
        if (path == "Fuzz/Root" || path == "Fuzz/Self") return engine::PrefabLoader::Document{"fuzz.json", text};
        return std::nullopt;
    });
    Rejecting([&] { loader.Build("Fuzz/Root"); });  // the detached tree is freed with its owner
}

void Animation(const uint8_t* data, size_t size) {
    Quiet();
    // Answers each request for another file with nothing, so the result depends on the input bytes
    // alone.
    engine::SetAnimTextReader([](std::string_view) { return std::optional<std::string>(); });
    Rejecting([&] { engine::ParseAnimatorController(Text(data, size), "fuzz.json"); });
    Rejecting([&] { engine::ParseAnimationClip(Text(data, size), "fuzz_clip.json"); });
    // Empties the cache, so nothing parsed from this input is found by the next one.
    engine::ClearAnimationCache();
}

void Mixer(const uint8_t* data, size_t size) {
    Quiet();
    std::string error;
    engine::AudioMixer::FromJsonText(std::string(Text(data, size)), "fuzz.json", error);
}

void SavedTeam(const uint8_t* data, size_t size) {
    Quiet();
    // Only a team that parsed is written back, which also tests saving whatever odd values got
    // through.
    if (auto team = TalvexFramework::DataTeamSave::FromJson(Text(data, size))) (void)team->ToJson();
}

void ProfileOpen(const uint8_t* data, size_t size) {
    Quiet();
    // The process id keeps fuzzers running side by side out of each other's directory.
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("morrowfen-fuzz-profile-" + std::to_string(::getpid()));
    std::error_code ec;
    // Starts from an empty directory, so no file left by the previous input is opened with this
    // one. The error_code overloads report failure without throwing.
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    const auto file = dir / "profile.db";
    // The stream is a temporary, destroyed at the end of this statement, so the bytes are flushed
    // and the file closed before the store opens it.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Rejecting([&] {
        engine::SettingsStore::OpenOptions o;
        // Returns at once without sleeping, so a busy file does not stall the fuzzer.
        o.waitWhileBusy = [](std::chrono::milliseconds) { return false; };
        engine::SettingsStore store(file, o);
        // Reads come before the write, so they see the fuzzed contents; Commit then exercises
        // saving into such a file.
        store.GetInt("gold");
        store.GetString("Team_0_slot_0");
        store.SetInt("gold", 1);
        store.Commit();
    });
}

}  // namespace fuzz_targets
