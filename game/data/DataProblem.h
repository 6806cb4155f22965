// A fault found in the shipped data: where it is (file, line, column, header) and what is wrong.
// Loading collects them; the game stops on any, the checker prints them all.
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

struct DataProblem {
    std::string file;    // e.g. "dataCharacter.csv"
    int row = 0;         // 1-based line of the file (0: the file as a whole)
    int column = 0;      // 1-based column (0: the row as a whole)
    std::string message;

    // "file:row:column: message"
    std::string ToString() const;
};

using DataProblems = std::vector<DataProblem>;

// Thrown when the game data cannot be used; what() lists every problem, one per line.
class DataLoadError : public std::runtime_error {
public:
    explicit DataLoadError(DataProblems problems);
    const DataProblems& problems() const { return problems_; }

private:
    DataProblems problems_;
};
