// What every benchmark program shares: a console reporter that keeps each benchmark's median, and
// the one-line BENCH verdict (name, value, floor, ratio, goal, pass or miss) that `make bench` prints.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

// Prints as usual and remembers the median real time (ns) and counters of every run, by function
// name ("BM_X") and by full benchmark name ("BM_X/60/..._median").
class MedianReporter : public benchmark::ConsoleReporter {
public:
    MedianReporter() : ConsoleReporter(OO_Tabular) {}  // no colour codes: BENCH lines start their line

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.aggregate_name != "median") continue;
            const double ns = r.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(r.time_unit);
            medianNs_[r.run_name.function_name] = ns;
            medianNs_[r.benchmark_name()] = ns;
            for (const auto& [key, counter] : r.counters) counters_[r.benchmark_name() + "." + key] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // 0 when the benchmark did not run (filtered out, or failed).
    double MedianNs(const std::string& name) const {
        const auto it = medianNs_.find(name);
        return it == medianNs_.end() ? 0.0 : it->second;
    }
    double Counter(const std::string& name) const {
        const auto it = counters_.find(name);
        return it == counters_.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> medianNs_;
    std::map<std::string, double> counters_;
};

// One goal's verdict. `atMost` goals want ratio <= goal, others ratio >= goal. A missing floor is a
// miss. Returns whether it passed.
inline bool PrintBench(const char* name, double value, const char* unit, double floor, bool atMost, double goal,
                       int ratioDigits = 2) {
    const double ratio = floor > 0 ? value / floor : 0.0;
    const bool pass = floor > 0 && (atMost ? ratio <= goal : ratio >= goal);
    std::printf("BENCH %s value=%.*f unit=%s floor=%.*f ratio=%.*f goal=%s%g %s\n", name, value < 100 ? 3 : 1, value,
                unit, floor < 100 ? 3 : 1, floor, ratioDigits, ratio, atMost ? "<=" : ">=", goal, pass ? "pass" : "miss");
    return pass;
}

// Runs every registered benchmark through the reporter.
inline void RunAll(int& argc, char** argv, MedianReporter& reporter) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}

}  // namespace bench
