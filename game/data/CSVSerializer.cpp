/*
 * Splits CSV text into cells that view the input where possible, and builds the lookup from header
 * text to column. ParseCSVCells makes the single scan: StopFinder jumps to the next separator,
 * quote or line break, plain cells become views at once, and CellBuffer gathers quoted ones,
 * copying only when an escape breaks the span. ParseCSVRows and ParseCSV repackage that result as
 * owned strings. The cells of ParseCSVCells borrow from the text, so the text must outlive them.
 */
#include "data/CSVSerializer.h"

#include <bit>
#include <cstring>

#include "data/ByteOrderMark.h"

namespace {

// The cell being read: a span of the text while it stays contiguous, else an owned copy.
class CellBuffer {
public:
    void Append(const char* p, std::size_t n) {
        if (n == 0) return;
        if (!owned_ && size_ == 0) {
            start_ = p;
            size_ = n;
        } else if (!owned_ && start_ + size_ == p) {
            size_ += n;
        } else {
            // The new piece does not follow the span directly, so the cell can no longer be one
            // view: what was gathered moves into `copy_` first, then the piece is added.
            if (!owned_) {
                copy_.assign(start_, size_);
                owned_ = true;
            }
            copy_.append(p, n);
        }
    }
    // `at` is where the decoded character may already stand in the text. In a cell that starts
    // with `""`, the second quote can begin the span without a copy; after `a""` the skipped first
    // quote leaves a gap, so the cell is copied. For the escape `\n`, `at` points to the letter n,
    // which is no line feed, so that is copied too.
    void Append(char c, const char* at) {
        if (!owned_ && (size_ == 0 || start_ + size_ == at) && *at == c) {
            Append(at, 1);
            return;
        }
        if (!owned_) {
            copy_.assign(start_, size_);
            owned_ = true;
        }
        copy_ += c;
    }
    bool empty() const { return owned_ ? copy_.empty() : size_ == 0; }
    // Hands the cell over; the buffer is empty afterwards.
    std::string_view Take(std::forward_list<std::string>& store) {
        std::string_view v;
        if (owned_) {
            // The view is taken from the stored node, not from `copy_`: a short string keeps its
            // characters inside the object, so a view made before the move would dangle.
            store.push_front(std::move(copy_));
            v = store.front();
            copy_.clear();
            owned_ = false;
        } else {
            v = std::string_view(start_, size_);
        }
        size_ = 0;
        return v;
    }

private:
    const char* start_ = nullptr;
    std::size_t size_ = 0;
    std::string copy_;
    bool owned_ = false;
};

// Finds the first of four characters from `p` on, eight bytes at a time where the text allows:
// cells are short, so a byte-by-byte loop spends its time on mispredicted exits.
class StopFinder {
public:
    StopFinder(char a, char b, char c, char d) : a_(Spread(a)), b_(Spread(b)), c_(Spread(c)), d_(Spread(d)) {
        table_[static_cast<unsigned char>(a)] = table_[static_cast<unsigned char>(b)] =
            table_[static_cast<unsigned char>(c)] = table_[static_cast<unsigned char>(d)] = true;
    }
    const char* Next(const char* p, const char* end) const {
        if constexpr (std::endian::native == std::endian::little) {
            while (end - p >= 8) {
                uint64_t w;
                std::memcpy(&w, p, 8);
                // A borrow in Match can set false bits only above a true match, so the lowest bit
                // of the combined masks is still a real hit.
                const uint64_t m = Match(w, a_) | Match(w, b_) | Match(w, c_) | Match(w, d_);
                // The first character sits in the lowest byte, hence the little-endian condition.
                // A match in byte 2 sets bit 23, and 23 >> 3 gives 2.
                if (m) return p + (std::countr_zero(m) >> 3);
                p += 8;
            }
        }
        while (p < end && !table_[static_cast<unsigned char>(*p)]) ++p;
        return p;
    }

private:
    static constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    static uint64_t Spread(char c) { return kOnes * static_cast<unsigned char>(c); }
    // High bit set in the byte where `w` holds the spread character; exact for the lowest match.
    static uint64_t Match(uint64_t w, uint64_t spread) {
        const uint64_t x = w ^ spread;
        return (x - kOnes) & ~x & kHighs;
    }
    uint64_t a_, b_, c_, d_;
    bool table_[256] = {};
};

}  // namespace

CsvCells CSVSerializer::ParseCSVCells(std::string_view text, char sep) {
    text = TalvexFramework::WithoutByteOrderMark(text);
    CsvCells out;
    out.cells.reserve(text.size() / 3 + 8);
    out.rows.reserve(text.size() / 16 + 4);
    // Characters that end a run of ordinary ones outside quotes.
    const StopFinder stops(sep, '"', '\n', '\r');
    CellBuffer cell;
    uint32_t rowFirst = 0;
    int line = 1, rowLine = 1;
    const char* p = text.data();
    const char* const end = p + text.size();

    auto pushCell = [&] { out.cells.push_back(cell.Take(out.owned)); };
    // Closes the row as the cells added since `rowFirst`. A blank line added none and so yields no
    // row.
    auto endRow = [&] {
        if (!cell.empty()) pushCell();
        const uint32_t count = static_cast<uint32_t>(out.cells.size()) - rowFirst;
        if (count > 0) out.rows.push_back({rowFirst, count, rowLine});
        rowFirst = static_cast<uint32_t>(out.cells.size());
        cell.Take(out.owned);
    };

    auto lineBreak = [&](char c) {
        // In a CR LF pair the CR is not counted; the LF then closes an empty row, which is
        // dropped, and counts the line once. `rowLine` changes only here, so a row with line
        // breaks inside quotes keeps the line it started on.
        if (c == '\n' || p + 1 >= end || p[1] != '\n') ++line;
        rowLine = line;
        ++p;
    };
    while (p < end) {
        // Outside quotes: take the run of ordinary characters at once.
        const char* run = p;
        p = stops.Next(p, end);
        if (cell.empty() && (p >= end || *p != '"')) {
            // The usual cell: an unquoted run ending at a separator, a line break or the end.
            const std::string_view v(run, static_cast<std::size_t>(p - run));
            if (p < end && *p == sep) {
                // A separator ends a cell even when the run is empty: `a,,b` gives three cells,
                // while `a,b,` gives two because nothing follows the last separator.
                out.cells.push_back(v);
                ++p;
                continue;
            }
            if (!v.empty()) out.cells.push_back(v);
            if (p >= end) break;
            endRow();
            lineBreak(*p);
            continue;
        }
        cell.Append(run, static_cast<std::size_t>(p - run));
        if (p >= end) break;
        const char c = *p;
        if (c == '\n' || c == '\r') {
            endRow();
            lineBreak(c);
        } else if (c == sep) {
            pushCell();
            ++p;
        } else {  // an opening quote
            ++p;
            while (p < end) {
                const char* q = p;
                while (p < end && *p != '"' && *p != '\\') {
                    if (*p == '\n') ++line;
                    ++p;
                }
                cell.Append(q, static_cast<std::size_t>(p - q));
                if (p >= end) break;
                const char next = p + 1 < end ? p[1] : '\0';
                if (*p == '\\' && next == '"') {
                    cell.Append('"', p + 1);
                    p += 2;
                } else if (*p == '\\' && next == 'n') {
                    cell.Append('\n', p + 1);
                    p += 2;
                } else if (*p == '\\') {
                    // A backslash before any other character stays as text, and the character
                    // after it is read normally in the next round.
                    cell.Append(p, 1);
                    ++p;
                } else if (next == '"') {  // a doubled quote
                    cell.Append('"', p + 1);
                    p += 2;
                } else {  // the closing quote ends the cell, even an empty one
                    // Pushed without an emptiness test, so `a,""` keeps its second cell where `a,`
                    // has only one. The separator after the quote is skipped here, or it would add
                    // another empty cell.
                    pushCell();
                    ++p;
                    if (p < end && *p == sep) ++p;
                    break;
                }
            }
        }
    }
    endRow();
    return out;
}

std::vector<CsvRow> CSVSerializer::ParseCSVRows(std::string_view text, char sep) {
    const CsvCells parsed = ParseCSVCells(text, sep);
    std::vector<CsvRow> rows;
    rows.reserve(parsed.rows.size());
    for (const CsvCells::Row& r : parsed.rows) {
        CsvRow row;
        row.line = r.line;
        row.cells.reserve(r.count);
        // Copies each cell, because views into `parsed.owned` end with this function.
        for (uint32_t i = 0; i < r.count; ++i) row.cells.emplace_back(parsed.cells[r.first + i]);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::vector<std::string>> CSVSerializer::ParseCSV(std::string_view text, char separator) {
    std::vector<std::vector<std::string>> out;
    for (CsvRow& r : ParseCSVRows(text, separator)) out.push_back(std::move(r.cells));
    return out;
}

// `Max HP (%)` becomes `maxhp`; a header without ASCII letters or digits becomes empty.
std::string CSVSerializer::NormaliseHeader(std::string_view header) {
    std::string out;
    for (char c : header) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out += c;
        else if (c >= 'A' && c <= 'Z') out += char(c - 'A' + 'a');
    }
    return out;
}

// Two lists are kept so that the repeat test compares only headers as written. With `Max HP` and
// `maxhp`, the name `maxhp` finds the second column, since its exact text beats the first one's
// normalised form. A repeated header is reported and its first column stays bound.
CSVSerializer::ColumnIndex CSVSerializer::BuildColumnIndex(const std::vector<std::string_view>& header, int headerLine,
                                                           const std::string& file, DataProblems& problems) {
    ColumnIndex exact, normalised;
    exact.entries.reserve(header.size());
    normalised.entries.reserve(header.size());
    for (int i = 0; i < int(header.size()); ++i) {
        if (exact.Find(header[i]) >= 0) {
            problems.push_back({file, headerLine, i + 1, "header '" + std::string(header[i]) + "' appears twice"});
            continue;
        }
        exact.entries.emplace_back(std::string(header[i]), i);
        std::string norm = NormaliseHeader(header[i]);
        if (normalised.Find(norm) < 0) normalised.entries.emplace_back(std::move(norm), i);
    }
    // A header's own text wins over another header's normalised form.
    for (auto& [key, column] : normalised.entries)
        if (exact.Find(key) < 0) exact.entries.emplace_back(std::move(key), column);
    return exact;
}
