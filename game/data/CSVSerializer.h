// The CSV reader of the data tables: the dialect (ParseCSV) and the mapping of rows onto records by
// column name (Deserialize), with every fault reported as a DataProblem naming file, line, column
// and header.
#pragma once
#include <cstdint>
#include <forward_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/CsvField.h"
#include "data/DataProblem.h"

// One parsed row with the 1-based line of the file it starts on.
struct CsvRow {
    std::vector<std::string> cells;
    int line = 0;
};

// A parsed text as spans: the cells of every row, in order, viewing the text (or, for quoted cells
// with escapes, strings kept in `owned`). What the record mapping reads without copying.
struct CsvCells {
    struct Row {
        uint32_t first = 0, count = 0;
        int line = 0;
    };
    std::vector<std::string_view> cells;
    std::vector<Row> rows;
    std::forward_list<std::string> owned;  // nodes never move, so views into them stay valid
    std::string_view Cell(const Row& r, std::size_t i) const { return cells[r.first + i]; }
};

// Records of a table with where each came from, for checks that look past single cells.
template <class T>
struct CsvTable {
    std::vector<T> records;
    std::vector<int> lines;                                  // file line of each record
    std::vector<std::pair<std::string_view, int>> columns;   // field name -> 1-based column read from
    int headerLine = 1;

    int ColumnOf(std::string_view field) const {
        for (const auto& [name, column] : columns)
            if (name == field) return column;
        return 0;
    }
};

// How a table is mapped: strictly (the checker), every header must bind to a field and every
// field have a column. (Outside the class: a default argument `Options{}` inside it would need
// the member initializers before the class is complete.)
struct CsvOptions {
    bool strict = false;
};

class CSVSerializer {
public:
    // The rows of a CSV text. Outside quotes a line break ends a row (blank lines give none, and an
    // empty last cell of a line is dropped); inside quotes \" and "" give a quote, \n a line feed,
    // and line breaks are kept.
    static std::vector<std::vector<std::string>> ParseCSV(std::string_view text, char separator = ',');
    static std::vector<CsvRow> ParseCSVRows(std::string_view text, char separator = ',');
    static CsvCells ParseCSVCells(std::string_view text, char separator = ',');

    // How strictly the header is checked: the game binds what it finds; the data checker also
    // reports columns that bind no field, fields without a column and cells past the header.
    using Options = CsvOptions;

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

    // Column index of a header row: each header's own text, and its normalised form unless another
    // header has that text or form first. A repeated header is a problem.
    struct ColumnIndex {
        std::vector<std::pair<std::string, int>> entries;
        int Find(std::string_view name) const {
            for (const auto& [key, column] : entries)
                if (key == name) return column;
            return -1;
        }
    };
    static ColumnIndex BuildColumnIndex(const std::vector<std::string_view>& header, int headerLine,
                                        const std::string& file, DataProblems& problems);
};

template <class T>
CsvTable<T> CSVSerializer::DeserializeTable(std::string_view text, const std::string& file,
                                            DataProblems& problems, Options options) {
    CsvTable<T> table;
    const CsvCells parsed = ParseCSVCells(text);
    if (parsed.rows.empty()) {
        problems.push_back({file, 0, 0, "the table is empty or missing (no header row)"});
        return table;
    }
    const CsvCells::Row& headerRow = parsed.rows[0];
    const std::vector<std::string_view> header(parsed.cells.begin() + headerRow.first,
                                               parsed.cells.begin() + headerRow.first + headerRow.count);
    const auto index = BuildColumnIndex(header, headerRow.line, file, problems);
    const auto& fields = T::CsvFields();

    struct Bound {
        const CsvField<T>* field;
        uint32_t column;
    };
    std::vector<Bound> bound;
    std::vector<bool> used(header.size(), false);
    for (const CsvField<T>& f : fields) {
        const int column = index.Find(f.name);
        if (column >= 0) {
            bound.push_back({&f, uint32_t(column)});
            used[column] = true;
            table.columns.emplace_back(f.name, column + 1);
        } else if (options.strict) {
            problems.push_back({file, headerRow.line, 0, "no column for the field '" + std::string(f.name) + "'"});
        }
    }
    if (options.strict)
        for (std::size_t c = 0; c < header.size(); ++c)
            if (!used[c])
                problems.push_back({file, headerRow.line, int(c) + 1,
                                    "header '" + std::string(header[c]) + "' binds no field"});

    table.headerLine = headerRow.line;
    std::vector<T>& out = table.records;
    out.reserve(parsed.rows.size() - 1);
    table.lines.reserve(parsed.rows.size() - 1);
    for (std::size_t r = 1; r < parsed.rows.size(); ++r) {
        const CsvCells::Row& row = parsed.rows[r];
        T& record = out.emplace_back();
        for (const Bound& b : bound) {
            if (b.column >= row.count) continue;
            const std::string_view cell = parsed.Cell(row, b.column);
            if (cell.empty()) continue;
            std::string err;
            if (!b.field->Set(record, cell, err))
                problems.push_back({file, row.line, int(b.column) + 1,
                                    "column '" + std::string(header[b.column]) + "': " + err});
        }
        if (options.strict && row.count > header.size())
            problems.push_back({file, row.line, int(header.size()) + 1,
                                "the row has " + std::to_string(row.count) + " cells, the header " +
                                    std::to_string(header.size())});
        table.lines.push_back(row.line);
    }
    return table;
}
