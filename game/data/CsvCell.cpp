/*
 * Converts a CSV cell to an int, float, bool or text without using the locale. Parse answers yes
 * or no, while Convert does the same work and words the reason for a failure; CsvField::Set calls
 * Convert after Parse has failed. The number and bool forms write out on success alone, so a
 * failed cell leaves it unchanged.
 */
#include "data/CsvCell.h"

#include <charconv>
#include <cmath>

namespace csvcell {

// Nine characters hold at most 999999999, which fits an int, so the loop needs no overflow check.
// "-42" gives first = 1 and v = 42, then -42. Longer cells, a leading '+' and a lone "-" go on to
// Convert.
bool Parse(std::string_view cell, int& out) {
    // The common case, a short run of digits with an optional minus, read directly.
    if (!cell.empty() && cell.size() <= 9) {
        const std::size_t first = cell[0] == '-' ? 1 : 0;
        if (first < cell.size()) {
            int v = 0;
            std::size_t k = first;
            for (; k < cell.size(); ++k) {
                const char c = cell[k];
                if (c < '0' || c > '9') break;
                v = v * 10 + (c - '0');
            }
            if (k == cell.size()) {
                out = first ? -v : v;
                return true;
            }
        }
    }
    return Convert(cell, out).empty();
}
bool Parse(std::string_view cell, float& out) { return ParseFloat(cell, out); }
bool Parse(std::string_view cell, bool& out) { return Convert(cell, out).empty(); }

std::string Convert(std::string_view cell, int& out) {
    // The common case, a short run of digits with an optional minus, read directly.
    if (!cell.empty() && cell.size() <= 9) {
        std::size_t i = cell[0] == '-' ? 1 : 0;
        int v = 0;
        bool digits = i < cell.size();
        for (std::size_t k = i; k < cell.size() && digits; ++k) {
            const char c = cell[k];
            if (c < '0' || c > '9') digits = false;
            else v = v * 10 + (c - '0');
        }
        if (digits) {
            out = i ? -v : v;
            return {};
        }
    }
    // At most one sign: from_chars takes a '-' itself, so a '+' is stripped only when no other
    // sign follows it ("+-5" is no number).
    std::string_view s = cell;
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s.front() == '-') return "'" + std::string(cell) + "' is not an integer";
    }
    // Refuses an empty cell, a lone sign and "++5" before from_chars sees them.
    if (s.empty() || s.front() == '+' || (s.front() == '-' && s.size() == 1))
        return "'" + std::string(cell) + "' is not an integer";
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec == std::errc::result_out_of_range) return "'" + std::string(cell) + "' is out of the int range";
    // from_chars may stop early, so "12abc" and "3.0" are caught by the end test. Leading blanks
    // are not skipped either.
    if (ec != std::errc{} || end != s.data() + s.size()) return "'" + std::string(cell) + "' is not an integer";
    out = v;
    return {};
}

// The whole cell must be used: "1.5e3" gives 1500, while "1,5" stops at the comma and fails.
// from_chars also accepts "inf" and "nan", which the isfinite test turns away.
bool ParseFloat(std::string_view s, float& out) {
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s.front() == '-') return false;  // at most one sign
    }
    if (s.empty() || s.front() == '+') return false;
    float v = 0.f;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

std::string Convert(std::string_view cell, float& out) {
    if (!ParseFloat(cell, out)) return "'" + std::string(cell) + "' is not a number";
    return {};
}

std::string Convert(std::string_view cell, bool& out) {
    // Folds A to Z in the cell alone, so the words passed in must be lower case. "TRUE" matches,
    // "1" does not.
    auto eq = [&](std::string_view word) {
        if (cell.size() != word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            char c = cell[i];
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
            if (c != word[i]) return false;
        }
        return true;
    };
    if (eq("true")) out = true;
    else if (eq("false")) out = false;
    else return "'" + std::string(cell) + "' is not true or false";
    return {};
}

// Copies the characters, so out does not depend on the table's buffer. Any cell is accepted, even
// an empty one.
std::string Convert(std::string_view cell, std::string& out) {
    out.assign(cell);
    return {};
}

std::string EnumFailure(std::string_view cell, std::string_view typeName) {
    return "'" + std::string(cell) + "' is no " + std::string(typeName) + " (names are case-sensitive)";
}

}  // namespace csvcell
