#include "data/CSVSerializer.h"

std::vector<CsvRow> CSVSerializer::ParseCSVRows(std::string_view text, char sep) {
    std::vector<CsvRow> result;
    CsvRow row;
    std::string cell;
    bool inQuotes = false;
    int line = 1;
    int rowLine = 1;

    auto endRow = [&] {
        if (!cell.empty()) row.cells.push_back(cell);
        if (!row.cells.empty()) {
            row.line = rowLine;
            result.push_back(std::move(row));
            row = CsvRow{};
        }
        cell.clear();
    };
    auto appendCell = [&] {
        if (row.cells.empty()) row.line = rowLine;
        row.cells.push_back(cell);
        cell.clear();
    };

    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (!inQuotes) {
            if (c == '\r' || c == '\n') {
                endRow();
                if (c == '\n' || (c == '\r' && (i + 1 >= n || text[i + 1] != '\n'))) ++line;
                rowLine = line;
            } else if (c == sep) {
                appendCell();
            } else if (c == '"') {
                inQuotes = true;
            } else {
                cell += c;
            }
            continue;
        }
        const char next = i + 1 < n ? text[i + 1] : '\0';
        if (c == '\\' && next == '"') {
            cell += '"';
            ++i;
        } else if (c == '"' && next == '"') {
            cell += '"';
            ++i;
        } else if (c == '\\' && next == 'n') {
            cell += '\n';
            ++i;
        } else if (c == '"') {
            appendCell();
            inQuotes = false;
            if (next == sep) ++i;
        } else {
            if (c == '\n') ++line;
            cell += c;
        }
    }
    endRow();
    return result;
}

std::vector<std::vector<std::string>> CSVSerializer::ParseCSV(std::string_view text, char separator) {
    std::vector<std::vector<std::string>> out;
    for (CsvRow& r : ParseCSVRows(text, separator)) out.push_back(std::move(r.cells));
    return out;
}

std::string CSVSerializer::NormaliseHeader(std::string_view header) {
    std::string out;
    for (char c : header) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out += c;
        else if (c >= 'A' && c <= 'Z') out += char(c - 'A' + 'a');
    }
    return out;
}

std::unordered_map<std::string, int> CSVSerializer::BuildColumnIndex(const CsvRow& header,
                                                                     const std::string& file,
                                                                     DataProblems& problems) {
    std::unordered_map<std::string, int> index;
    std::unordered_map<std::string, bool> exact;  // which entries come from a header's own text
    for (int i = 0; i < int(header.cells.size()); ++i) {
        const std::string& h = header.cells[i];
        if (exact.count(h)) {
            problems.push_back({file, header.line, i + 1, "header '" + h + "' appears twice"});
            continue;
        }
        // A header's own text wins over another header's normalised form.
        index[h] = i;
        exact[h] = true;
        const std::string norm = NormaliseHeader(h);
        if (!index.count(norm)) index[norm] = i;
    }
    return index;
}
