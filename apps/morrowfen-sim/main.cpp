// morrowfen-sim: plays campaign battles headless, as fast as the machine allows, and reports wins,
// losses, battle times, and damage and kills per character. Battles are independent (each has its
// own world and seed), so the report depends only on the options, whatever the number of jobs.
// The report goes to stdout; timing and memory, which vary from run to run, go to stderr.
#include <CLI/CLI.hpp>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "SimReport.h"
#include "battle/BattleSimulator.h"
#include "core/StaticVariable.h"
#include "data/GameDataMgr.h"
#include "engine/core/CliNumbers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace {

constexpr int kMaxBattles = 100000;  // each outcome is kept until the report (a few KB each)
constexpr int kMaxStress = 1000;

using Morrowfen::sim::BattleOutcome;
using Morrowfen::sim::TeamSlot;

// "BoxingChicken:0,CaveMan2:2": character names and stored levels (0 = level 1 on screen).
std::vector<TeamSlot> ParseTeam(const std::string& text) {
    std::vector<TeamSlot> team;
    std::stringstream ss(text);
    std::string item;
    while (std::getline(ss, item, ',')) {
        // Empty items are passed over, so "A:0,,B:1" is read as two characters.
        if (item.empty()) continue;
        const auto colon = item.find(':');
        // Without a colon, find returns npos and substr takes the whole item as the name; the
        // level then stays 0.
        const std::string name = item.substr(0, colon);
        const auto id = TryParseEnumIgnoreCase<CharacterID>(name);
        if (!id || *id == CharacterID::None) throw CLI::ValidationError("--team", "unknown character \"" + name + "\"");
        int level = 0;
        if (colon != std::string::npos) {
            try {
                size_t used = 0;
                level = std::stoi(item.substr(colon + 1), &used);
                // stoi stops at the first character it can't use, so the count it read must cover
                // all the text after the colon: "CaveMan2:2x" uses 1 of 2 characters and is
                // refused. No digits or an overflow throw inside stoi and end in the same message.
                if (used != item.size() - colon - 1 || level < 0) throw std::invalid_argument("level");
            } catch (const std::exception&) {
                throw CLI::ValidationError("--team", "bad level in \"" + item + "\" (a whole number from 0)");
            }
        }
        team.push_back({*id, level});
    }
    if (team.empty()) throw CLI::ValidationError("--team", "no characters");
    // Repeated characters are not merged, so each repeat takes one of the six places.
    if (team.size() > 6) throw CLI::ValidationError("--team", "a team has at most 6 characters");
    return team;
}

// Peak resident memory of this process, in megabytes.
double PeakMegabytes() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    // Reached when the status file can't be opened or has no VmHWM line; 0 then never wins the
    // maximum taken in main.
    return 0.0;
}

// Crosses the pipe from worker to parent as raw bytes. Both ends are the same forked program, so
// the layouts match, but BattleOutcome has to be plain data: a pointer or a container that owns
// memory would mean nothing in the other process.
struct Record {
    int32_t index;  // -1: the worker's trailer (its peak memory in `peak`)
    double peak;
    BattleOutcome outcome;
};

// Repeats write until all n bytes are out, since a pipe may take only part of them at once. It
// gives up with false on any error, an interrupted call included, and part of the data may have
// gone out by then.
bool WriteAll(int fd, const void* data, size_t n) {
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

}  // namespace

// Checks the options against the loaded data, fixes the opponent, then plays the battles here or
// in forked workers and reports from the outcomes in index order. Exit code 2 means unusable data,
// level or team level, 3 that a pipe, a fork, a worker or a battle failed; option errors use
// CLI11's own codes.
int main(int argc, char** argv) {
    CLI::App app{"morrowfen-sim: headless campaign battles for balancing"};
    int level = 0, battles = 1, jobs = 1, stress = 0;
    uint64_t seed = 1;
    double maxSeconds = 1800.0;
    std::string teamText = "BoxingChicken:0,CaveMan2:0,BigFoot:0";  // the first-run team
    // Every number is bounded: a run that asks for more than a machine holds fails at once with a
    // message instead of aborting or running for ever.
    app.add_option("--level", level, "Campaign level index (0 = the first level)")->check(engine::WholeNumber(0, 1000000));
    app.add_option("--team", teamText, "The player's team: ID:LEVEL,... (stored levels, 0 = level 1)");
    app.add_option("--battles", battles, "Battles to play")->check(engine::WholeNumber(1, kMaxBattles));
    app.add_option("--seed", seed, "Seed of the run: the same seed gives the same report");
    app.add_option("--jobs", jobs, "Worker processes")->check(engine::WholeNumber(1, 64));
    app.add_option("--stress", stress, "Characters put on the lane at the start of each battle")
        ->check(engine::WholeNumber(0, kMaxStress));
    app.add_option("--max-seconds", maxSeconds, "Game seconds after which a battle counts as a timeout")
        ->check(engine::FiniteNumber(1.0 / 60.0, 86400.0));
    CLI11_PARSE(app, argc, argv);

    // Only problems reach the console: the battle's diagnostics would drown the report.
    engine::SetLogSink([](engine::LogLevel l, std::string_view m) {
        // A string_view need not end in a zero byte, so its length is passed along with the
        // pointer.
        if (l != engine::LogLevel::Info) std::fprintf(stderr, "%.*s\n", static_cast<int>(m.size()), m.data());
    });

    Morrowfen::sim::SimOptions options;
    TalvexFramework::GameDataMgr data(nullptr);
    try {
        options.team = ParseTeam(teamText);
        data.LoadData();
    } catch (const CLI::Error& e) {
        // ParseTeam runs after CLI11_PARSE has returned, so its errors are handed to CLI11 here to
        // be reported like any other option error. This handler must stay before the general one,
        // which would also match them.
        return app.exit(e);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "morrowfen-sim: %s\n", e.what());
        return 2;
    }
    if (level >= data.MaxLevelCampain()) {
        std::fprintf(stderr, "morrowfen-sim: --level %d: the campaign has levels 0 to %d\n", level,
                     data.MaxLevelCampain() - 1);
        return 2;
    }
    for (const auto& s : options.team) {
        const auto* c = data.dataCharacterMgr->FindCharacter(s.id);
        const int max = c ? data.dataCharacterMgr->GetMaxUpgradeCharacter(c->Rarity) : 0;
        // The maximum is a count of levels, so a character with 10 of them accepts 0 to 9.
        if (!c || s.level >= max) {
            std::fprintf(stderr, "morrowfen-sim: --team: %s has levels 0 to %d\n", std::string(EnumName(s.id)).c_str(),
                         max - 1);
            return 2;
        }
    }
    options.level = level;
    options.stress = stress;
    options.maxSeconds = maxSeconds;
    {
        // The opponent of the level, generated once from the run's seed (generated levels draw it).
        engine::Random rng(seed);
        engine::Random::SetDefault(&rng);
        TalvexFramework::StaticVariable::MaxLevelCampainFixed = data.MaxLevelCampainFixed();
        // With 50 fixed levels, index 49 still takes the first branch and index 50 is the first to
        // go through ExChangeTeamLevel.
        options.opponent = level < data.MaxLevelCampainFixed() ? data.GetTeamLevelCampain(level)
                                                                : data.ExChangeTeamLevel(level);
        // rng ends with this block, so the default must stop pointing at it first.
        engine::Random::SetDefault(nullptr);
    }

    Morrowfen::sim::BattleSimulator simulator(data);
    // Done before any fork, so workers start with whatever this loads already in memory instead of
    // each loading it again.
    simulator.Preload();
    // Sized in advance so that each result can be stored under its battle's index, in whatever
    // order the workers deliver.
    std::vector<BattleOutcome> outcomes(static_cast<size_t>(battles));
    double workerPeak = 0.0;
    const auto start = std::chrono::steady_clock::now();

    if (jobs == 1 || battles == 1) {
        for (int i = 0; i < battles; ++i)
            outcomes[static_cast<size_t>(i)] = simulator.Run(options, Morrowfen::sim::BattleSeed(seed, i));
    } else {
        // A child inherits a copy of unwritten stdio buffers; emptying them first keeps pending
        // output from appearing twice.
        std::fflush(nullptr);
        std::vector<int> fds;
        std::vector<pid_t> pids;
        for (int k = 0; k < jobs; ++k) {
            int p[2];
            if (::pipe(p) != 0) {
                std::perror("morrowfen-sim: pipe");
                return 3;
            }
            const pid_t pid = ::fork();
            if (pid < 0) {
                std::perror("morrowfen-sim: fork");
                return 3;
            }
            if (pid == 0) {
                ::close(p[0]);
                // Battles are dealt out in strides: with 3 jobs and 8 battles, worker 0 plays 0, 3
                // and 6, worker 1 plays 1, 4 and 7, worker 2 plays 2 and 5. The seed comes from
                // the index, not the worker, so the split doesn't change any result. A worker with
                // no battles sends only its trailer.
                for (int i = k; i < battles; i += jobs) {
                    Record r{i, 0.0, simulator.Run(options, Morrowfen::sim::BattleSeed(seed, i))};
                    // _exit skips the exit handlers and static destructors copied from the parent,
                    // which are the parent's to run.
                    if (!WriteAll(p[1], &r, sizeof r)) ::_exit(4);
                }
                Record trailer{-1, PeakMegabytes(), {}};
                ::_exit(WriteAll(p[1], &trailer, sizeof trailer) ? 0 : 4);
            }
            ::close(p[1]);
            // The parent's write end is closed by now, before the next fork. Were it left open
            // here or inherited by a later worker, this pipe would not report its end when its own
            // worker exits.
            fds.push_back(p[0]);
            pids.push_back(pid);
        }
        std::vector<std::string> buffers(fds.size());
        size_t open = fds.size();
        std::vector<bool> done(static_cast<size_t>(battles), false);
        // Reads all pipes as data arrives, before waiting for any worker: a pipe holds little, and
        // a worker facing a full one would block and never exit.
        while (open > 0) {
            std::vector<pollfd> polls;
            std::vector<size_t> which;
            for (size_t k = 0; k < fds.size(); ++k)
                if (fds[k] >= 0) {
                    polls.push_back({fds[k], POLLIN, 0});
                    // Closed pipes are left out of the poll list, so its positions differ from
                    // worker numbers; this maps them back.
                    which.push_back(k);
                }
            // A failed poll, for example one interrupted by a signal, is tried again with a fresh
            // list.
            if (::poll(polls.data(), polls.size(), -1) < 0) continue;
            for (size_t j = 0; j < polls.size(); ++j) {
                // A hang-up counts too: once a finished worker's pipe is drained, the read returns
                // 0 and the pipe is closed below.
                if (!(polls[j].revents & (POLLIN | POLLHUP))) continue;
                const size_t k = which[j];
                char chunk[65536];
                const ssize_t n = ::read(fds[k], chunk, sizeof chunk);
                if (n <= 0) {
                    ::close(fds[k]);
                    fds[k] = -1;
                    --open;
                    continue;
                }
                buffers[k].append(chunk, static_cast<size_t>(n));
                // Reads don't stop at record boundaries. If a Record took 3000 bytes, a full chunk
                // of 65536 would give 21 of them and leave 2536 bytes waiting for the next read.
                while (buffers[k].size() >= sizeof(Record)) {
                    Record r;
                    std::memcpy(&r, buffers[k].data(), sizeof r);
                    buffers[k].erase(0, sizeof r);
                    if (r.index < 0) {
                        workerPeak = std::max(workerPeak, r.peak);
                    } else if (r.index < battles) {
                        outcomes[static_cast<size_t>(r.index)] = r.outcome;
                        done[static_cast<size_t>(r.index)] = true;
                    }
                }
            }
        }
        int failed = 0;
        for (pid_t pid : pids) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
        }
        // Counts battles whose record never came on top of the workers that ended badly: one
        // worker that dies with 3 battles unsent adds 4.
        for (bool d : done) failed += d ? 0 : 1;
        if (failed) {
            std::fprintf(stderr, "morrowfen-sim: %d worker%s or battles did not finish\n", failed, failed == 1 ? "" : "s");
            return 3;
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    morrowfen_sim::Totals totals;
    // Adding in index order, not arrival order, keeps the floating-point sums identical for any
    // number of jobs.
    for (const auto& o : outcomes) totals.Add(o);
    morrowfen_sim::PrintReport(stdout, totals, level, seed, morrowfen_sim::TeamText(options.team),
                               morrowfen_sim::TeamText(options.opponent), stress);
    // Sends the report out before the timing lines, so they follow it when both streams share a
    // terminal.
    std::fflush(stdout);
    std::fprintf(stderr, "simulated %lld frames (%.0f s of battle) in %.2f s: %.0f frames/s, %.0fx real time, %d job%s\n",
                 static_cast<long long>(totals.frames), totals.seconds, wall, wall > 0 ? totals.frames / wall : 0.0,
                 wall > 0 ? totals.seconds / wall : 0.0, jobs, jobs == 1 ? "" : "s");
    // The highest peak of any single process, not the sum over the workers.
    std::fprintf(stderr, "peak memory: %.1f MB\n", std::max(PeakMegabytes(), workerPeak));
    return 0;
}
