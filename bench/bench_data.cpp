// Cost of loading the game data and of committing profile writes.
// 1. Every shipped table read from its file and converted into records (what start-up does),
//    against what one would write by hand: the same files read, a one-pass CSV tokenizer that
//    converts each cell with std::from_chars into plain structs (the one JSON table by the same
//    measure: one pass, its strings and numbers kept). Both sides read the files inside the timed
//    region.
// 2. A frame of 100 profile writes committed together through the settings store, against raw
//    sqlite3 on a database of the same schema and settings (WAL, synchronous=FULL) doing the same
//    100 upserts in one transaction with a prepared statement.
#include <benchmark/benchmark.h>

#include "BenchReport.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "data/DataText.h"
#include "data/GameDataMgr.h"
#include "engine/platform/SettingsStore.h"
#include "engine/resources/Resources.h"

namespace {

constexpr double kLoadGoal = 2.0;
constexpr double kBatchGoal = 1.5;
constexpr int kWrites = 100;

const char* const kTables[] = {"userProgression", "common", "rare", "epic", "legendary", "unique",
                               "dataCharacter",   "skillData", "dataLevelFixed", "dataCampain", "dataChest",
                               "dataShop"};

// Where each shipped table lives (found once, outside the timed region).
const std::vector<std::filesystem::path>& TableFiles() {
    static const std::vector<std::filesystem::path> files = [] {
        std::vector<std::filesystem::path> f;
        for (const char* name : kTables) {
            const auto p = engine::Resources::FindText(name);
            if (!p) throw std::runtime_error(std::string("no table ") + name);
            f.push_back(*p);
        }
        return f;
    }();
    return files;
}

std::string ReadWhole(const std::filesystem::path& p) {
    std::string out;
    if (FILE* f = std::fopen(p.c_str(), "rb")) {
        std::fseek(f, 0, SEEK_END);
        out.resize(static_cast<size_t>(std::max(0L, std::ftell(f))));
        std::fseek(f, 0, SEEK_SET);
        out.resize(std::fread(out.data(), 1, out.size(), f));
        std::fclose(f);
    }
    return out;
}

// A row as a hand-written loader would keep it: numbers converted, everything else as text.
struct Cell {
    double number = 0.0;
    bool isNumber = false;
    std::string text;
};
struct Table {
    std::vector<std::string> header;
    std::vector<std::vector<Cell>> rows;
};

// Text kept, numbers converted: the cell of a plain struct.
Cell MakeCell(std::string_view field, bool quoted) {
    Cell c;
    const char* b = field.data();
    const char* e = b + field.size();
    const auto r = std::from_chars(b, e, c.number);
    c.isNumber = !quoted && !field.empty() && r.ec == std::errc() && r.ptr == e;
    if (!c.isNumber) c.text.assign(field);
    return c;
}

// One pass over the bytes: fields split on commas outside double quotes, rows on newlines.
Table TokenizeCsv(std::string_view text) {
    Table t;
    t.rows.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    std::vector<Cell>* row = nullptr;
    bool headerDone = false;
    std::string unquoted;
    size_t i = 0;
    while (i < text.size()) {
        std::string_view field;
        bool quoted = false;
        if (text[i] == '"') {
            quoted = true;
            unquoted.clear();
            for (++i; i < text.size(); ++i) {
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        unquoted += '"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                unquoted += text[i];
            }
            field = unquoted;
        } else {
            const size_t start = i;
            while (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r') ++i;
            field = text.substr(start, i - start);
        }
        if (!headerDone) {
            t.header.emplace_back(field);
        } else {
            if (!row) {
                row = &t.rows.emplace_back();
                row->reserve(t.header.size());
            }
            row->push_back(MakeCell(field, quoted));
        }
        if (i < text.size() && text[i] == ',') {
            ++i;
            continue;
        }
        while (i < text.size() && (text[i] == '\r' || text[i] == '\n')) ++i;
        headerDone = true;
        row = nullptr;
    }
    return t;
}

// The JSON table by the same measure: one pass, every string and number token kept as a cell.
Table TokenizeJson(std::string_view text) {
    Table t;
    std::vector<Cell>& cells = t.rows.emplace_back();
    cells.reserve(text.size() / 8);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            const size_t start = ++i;
            while (i < text.size() && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
            cells.push_back(MakeCell(text.substr(start, i - start), true));
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            const size_t start = i;
            while (i + 1 < text.size() && (text[i + 1] == '.' || text[i + 1] == 'e' || text[i + 1] == '-' ||
                                           (text[i + 1] >= '0' && text[i + 1] <= '9')))
                ++i;
            cells.push_back(MakeCell(text.substr(start, i + 1 - start), false));
        }
    }
    return t;
}

void BM_HandWrittenLoad(benchmark::State& state) {
    const auto& files = TableFiles();
    for (auto _ : state) {
        size_t cells = 0;
        for (const auto& f : files) {
            const std::string text = ReadWhole(f);
            const Table t = f.extension() == ".json" ? TokenizeJson(text) : TokenizeCsv(text);
            for (const auto& row : t.rows) cells += row.size();
        }
        benchmark::DoNotOptimize(cells);
    }
}

// Loading from the files, as start-up does; the loaded data is torn down outside the measured time,
// as the game never does it.
void BM_LoadAllTables(benchmark::State& state) {
    std::vector<std::unique_ptr<TalvexFramework::GameDataMgr>> loaded;
    loaded.reserve(32);
    for (auto _ : state) {
        auto data = std::make_unique<TalvexFramework::GameDataMgr>();
        data->LoadData();
        benchmark::DoNotOptimize(data->dictSkillData.size());
        loaded.push_back(std::move(data));
        if (loaded.size() == loaded.capacity()) {
            state.PauseTiming();
            loaded.clear();
            state.ResumeTiming();
        }
    }
}

std::vector<std::string> Keys() {
    std::vector<std::string> k;
    for (int i = 0; i < kWrites; ++i) k.push_back("Card_" + std::to_string(i));
    return k;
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
    const auto keys = Keys();
    int v = 0;
    for (auto _ : state) {
        for (const auto& k : keys) p.store->SetInt(k, ++v);
        p.store->Commit();
    }
}

// The same frame written straight to SQLite: the store's schema and settings, one transaction.
void BM_RawSqliteUpserts(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("morrowfen-bench-raw-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    sqlite3* db = nullptr;
    sqlite3_open_v2((dir / "raw.db").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_exec(db,
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                       "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                       -1, &upsert, nullptr);
    const auto keys = Keys();
    int v = 0;
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const auto& k : keys) {
            sqlite3_reset(upsert);
            sqlite3_bind_text(upsert, 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
            sqlite3_bind_int(upsert, 2, 0);
            sqlite3_bind_int(upsert, 3, ++v);
            if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError("upsert failed");
        }
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) state.SkipWithError("commit failed");
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
    std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_HandWrittenLoad)->Repetitions(9)->ReportAggregatesOnly(true)->MinTime(0.05)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadAllTables)->Repetitions(9)->ReportAggregatesOnly(true)->MinTime(0.05)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameCommittedTogether)->Repetitions(5)->ReportAggregatesOnly(true)->MinTime(0.05)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawSqliteUpserts)->Repetitions(5)->ReportAggregatesOnly(true)->MinTime(0.05)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    bench::MedianReporter reporter;
    bench::RunAll(argc, argv, reporter);
    const double load = reporter.MedianNs("BM_LoadAllTables") / 1e3;
    const double hand = reporter.MedianNs("BM_HandWrittenLoad") / 1e3;
    bench::PrintBench("data.load_tables", load, "us", hand, true, kLoadGoal);
    const double together = reporter.MedianNs("BM_FrameCommittedTogether") / 1e3;
    const double raw = reporter.MedianNs("BM_RawSqliteUpserts") / 1e3;
    bench::PrintBench("settings.frame_of_100_writes", together, "us", raw, true, kBatchGoal);
    return 0;
}
