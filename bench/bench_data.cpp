// Cost of loading the game data and of committing profile writes.
// 1. Every shipped table parsed from text into records (what start-up does), against the floor of a
//    plain line-splitting pass over the same bytes, side by side in one run.
// 2. A frame of 100 profile writes committed together, against the same 100 writes each committed
//    alone (what a store without batching would do): the ratio shows why the store batches.
#include <benchmark/benchmark.h>

#include "BenchReport.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

#include "data/GameDataMgr.h"
#include "engine/platform/SettingsStore.h"

namespace {

constexpr double kLoadGoal = 4.0;
constexpr double kBatchGoal = 0.1;  // a frame's writes together cost at most a tenth of committing each
constexpr int kWrites = 100;

const char* const kTables[] = {"userProgression", "common", "rare", "epic", "legendary", "unique",
                               "dataCharacter",   "skillData", "dataLevelFixed", "dataCampain", "dataChest",
                               "dataShop"};

const std::map<std::string, std::string>& ShippedTexts() {
    static const std::map<std::string, std::string> texts = [] {
        std::map<std::string, std::string> t;
        for (const char* name : kTables) t[name] = TalvexFramework::LoadDataText(name);
        return t;
    }();
    return texts;
}

void BM_LineSplit(benchmark::State& state) {
    const auto& texts = ShippedTexts();
    for (auto _ : state) {
        std::size_t cells = 0;
        for (const auto& [name, text] : texts) {
            std::vector<std::string_view> lines;
            std::size_t start = 0;
            for (std::size_t i = 0; i < text.size(); ++i)
                if (text[i] == '\n') {
                    lines.emplace_back(text.data() + start, i - start);
                    start = i + 1;
                }
            cells += lines.size();
            benchmark::DoNotOptimize(lines.data());
        }
        benchmark::DoNotOptimize(cells);
    }
}

// Loading only: the loaded data is torn down outside the measured time, as the game never does it.
void BM_LoadAllTables(benchmark::State& state) {
    const auto source = TalvexFramework::DataTextFromMap(ShippedTexts());
    std::vector<std::unique_ptr<TalvexFramework::GameDataMgr>> loaded;
    loaded.reserve(32);
    for (auto _ : state) {
        auto data = std::make_unique<TalvexFramework::GameDataMgr>();
        data->LoadData(source);
        benchmark::DoNotOptimize(data->dictSkillData.size());
        loaded.push_back(std::move(data));
        if (loaded.size() == loaded.capacity()) {
            state.PauseTiming();
            loaded.clear();
            state.ResumeTiming();
        }
    }
}

struct Profile {
    std::filesystem::path dir;
    std::unique_ptr<engine::SettingsStore> store;
    Profile() {
        dir = std::filesystem::temp_directory_path() / ("morrowfen-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        store = std::make_unique<engine::SettingsStore>(dir / "profile.db");
    }
    ~Profile() {
        store.reset();
        std::filesystem::remove_all(dir);
    }
};

void BM_FrameCommittedTogether(benchmark::State& state) {
    Profile p;
    int v = 0;
    for (auto _ : state) {
        for (int i = 0; i < kWrites; ++i) p.store->SetInt("Card_" + std::to_string(i), ++v);
        p.store->Commit();
    }
}

void BM_WritesCommittedAlone(benchmark::State& state) {
    Profile p;
    int v = 0;
    for (auto _ : state) {
        for (int i = 0; i < kWrites; ++i) {
            p.store->SetInt("Card_" + std::to_string(i), ++v);
            p.store->Commit();
        }
    }
}

}  // namespace

BENCHMARK(BM_LineSplit)->Repetitions(9)->ReportAggregatesOnly(true)->MinTime(0.05)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadAllTables)->Repetitions(9)->ReportAggregatesOnly(true)->MinTime(0.05)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameCommittedTogether)->Repetitions(5)->ReportAggregatesOnly(true)->MinTime(0.05)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WritesCommittedAlone)->Repetitions(5)->ReportAggregatesOnly(true)->MinTime(0.05)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    bench::MedianReporter reporter;
    bench::RunAll(argc, argv, reporter);
    const double load = reporter.MedianNs("BM_LoadAllTables") / 1e3, split = reporter.MedianNs("BM_LineSplit") / 1e3;
    bench::PrintBench("data.load_tables", load, "us", split, true, kLoadGoal);
    const double together = reporter.MedianNs("BM_FrameCommittedTogether") / 1e3;
    const double alone = reporter.MedianNs("BM_WritesCommittedAlone") / 1e3;
    bench::PrintBench("settings.frame_of_100_writes", together, "us", alone, true, kBatchGoal, 3);
    return 0;
}
