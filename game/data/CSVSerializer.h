// The CSV reader of the data tables: the dialect (ParseCSV) and the mapping of rows onto records by
// column name (Deserialize), with every fault reported as a DataProblem naming file, line, column
// and header.
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/CsvField.h"
#include "data/DataProblem.h"

// One parsed row with the 1-based line of the file it starts on.
struct CsvRow {
    std::vector<std::string> cells;
    int line = 0;
};

// Records of a table with where each came from, for checks that look past single cells.
template <class T>
struct CsvTable {
    std::vector<T> records;
    std::vector<int> lines;                       // file line of each record
    std::unordered_map<std::string, int> columns; // field name -> 1-based column it was read from
    int headerLine = 1;

    int ColumnOf(std::string_view field) const {
        const auto it = columns.find(std::string(field));
        return it == columns.end() ? 0 : it->second;
    }
};

class CSVSerializer {
public:
    // The rows of a CSV text. Outside quotes a line break ends a row (blank lines give none, and an
    // empty last cell of a line is dropped); inside quotes \" and "" give a quote, \n a line feed,
    // and line breaks are kept.
    static std::vector<std::vector<std::string>> ParseCSV(std::string_view text, char separator = ',');
    static std::vector<CsvRow> ParseCSVRows(std::string_view text, char separator = ',');

    // How strictly the header is checked: the game binds what it finds; the data checker also
    // reports columns that bind no field, fields without a column and cells past the header.
    struct Options {
        bool strict = false;
    };

    // Maps `text` onto records of T (row 0 is the header). Problems go to `problems` with `file`
    // as their file name; a row with a faulty cell still yields its record, with that field at its
    // default.
    template <class T>
    static std::vector<T> Deserialize(std::string_view text, const std::string& file,
                                      DataProblems& problems, Options options = {}) {
        return DeserializeTable<T>(text, file, problems, options).records;
    }
    template <class T>
    static CsvTable<T> DeserializeTable(std::string_view text, const std::string& file,
                                        DataProblems& problems, Options options = {});

    // The header form that binds to a field by name: a-z and 0-9 kept, A-Z lowered, all else dropped.
    static std::string NormaliseHeader(std::string_view header);

    // Column index of a header row; a repeated header is a problem.
    static std::unordered_map<std::string, int> BuildColumnIndex(const CsvRow& header,
                                                                 const std::string& file,
                                                                 DataProblems& problems);
};

template <class T>
CsvTable<T> CSVSerializer::DeserializeTable(std::string_view text, const std::string& file,
                                            DataProblems& problems, Options options) {
    CsvTable<T> table;
    const std::vector<CsvRow> rows = ParseCSVRows(text);
    if (rows.empty()) {
        problems.push_back({file, 0, 0, "the table is empty or missing (no header row)"});
        return table;
    }
    const CsvRow& header = rows[0];
    const auto index = BuildColumnIndex(header, file, problems);
    const auto& fields = T::CsvFields();

    struct Bound {
        const CsvField<T>* field;
        int column;
    };
    std::vector<Bound> bound;
    std::vector<bool> used(header.cells.size(), false);
    for (const CsvField<T>& f : fields) {
        const auto it = index.find(std::string(f.name));
        if (it != index.end()) {
            bound.push_back({&f, it->second});
            used[it->second] = true;
            table.columns[std::string(f.name)] = it->second + 1;
        } else if (options.strict) {
            problems.push_back({file, header.line, 0, "no column for the field '" + std::string(f.name) + "'"});
        }
    }
    if (options.strict)
        for (std::size_t c = 0; c < header.cells.size(); ++c)
            if (!used[c])
                problems.push_back({file, header.line, int(c) + 1,
                                    "header '" + header.cells[c] + "' binds no field"});

    table.headerLine = header.line;
    std::vector<T>& out = table.records;
    out.reserve(rows.size() - 1);
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const CsvRow& row = rows[r];
        T record{};
        for (const Bound& b : bound) {
            if (b.column >= int(row.cells.size())) continue;
            const std::string& cell = row.cells[b.column];
            if (cell.empty()) continue;
            if (std::string err = b.field->set(record, cell); !err.empty())
                problems.push_back({file, row.line, b.column + 1,
                                    "column '" + header.cells[b.column] + "': " + err});
        }
        if (options.strict && row.cells.size() > header.cells.size())
            problems.push_back({file, row.line, int(header.cells.size()) + 1,
                                "the row has " + std::to_string(row.cells.size()) + " cells, the header " +
                                    std::to_string(header.cells.size())});
        out.push_back(std::move(record));
        table.lines.push_back(row.line);
    }
    return table;
}
