/*
 * Joins collected data faults into one exception text, read from the list before the member takes
 * it over, because the base class is initialised first.
 */
#include "data/DataProblem.h"

namespace {
std::string Join(const DataProblems& problems) {
    std::string out = "the game data cannot be loaded:";
    for (const DataProblem& p : problems) {
        out += '\n';
        out += p.ToString();
    }
    return out;
}
}  // namespace

std::string DataProblem::ToString() const {
    return file + ":" + std::to_string(row) + ":" + std::to_string(column) + ": " + message;
}

DataLoadError::DataLoadError(DataProblems problems)
    : std::runtime_error(Join(problems)), problems_(std::move(problems)) {}
