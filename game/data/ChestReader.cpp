/*
 * Turns JSON text into a ModelDataChest and collects the faults it meets as DataProblems.
 * ReadModelDataChest turns away an empty text and hands any other to a Reader, whose Read walks
 * the outer object, ReadList one array and ReadReward one object, all moving the same cursor p_.
 * Two kinds of fault are kept apart: a wrong value is noted and reading goes on after it, while
 * broken JSON goes through Fail, which ends the whole read. Lists stored before a failure are
 * still returned, so a caller learns of faults from the problem list, not from the result.
 */
#include "data/ChestReader.h"

#include <charconv>
#include <cstring>
#include <cmath>
#include <cstdint>
#include <optional>

#include "data/ByteOrderMark.h"

namespace TalvexFramework {
namespace {

// A strict JSON reader for the one shape of this document (an object of arrays of flat objects),
// in a single pass that knows the line and column it is at. Anything that is not JSON is an error
// at its position; values of other shapes are read and skipped.
class Reader {
public:
    Reader(std::string_view text, const std::string& file, DataProblems& problems)
        : p_(text.data()), begin_(text.data()), end_(text.data() + text.size()), file_(file), problems_(problems) {
        // end_ needs no change, as dropping bytes from the front leaves the end where it was.
        begin_ = p_ = WithoutByteOrderMark(text).data();
    }

    // Each early return hands back the lists stored so far. A list goes into its slot after
    // ReadList has reached the closing bracket, so one cut short by broken JSON is left out whole.
    // A comma must be followed by another member: the loop then asks for a name, and a closing
    // brace there is a fault.
    ModelDataChest Read() {
        ModelDataChest chest;
        Skip();
        if (!Expect('{')) return chest;
        Skip();
        if (Peek() == '}') {
            ++p_;
            Finish();
            return chest;
        }
        for (;;) {
            Skip();
            // Saved before the name and value are read, since a value that spans several lines
            // moves line_ on.
            const int memberLine = line_;
            std::string name;
            if (!ReadString(name)) return chest;
            Skip();
            if (!Expect(':')) return chest;
            Skip();
            std::optional<RewardList>* slot = chest.Find(name, &hint_);
            if (!slot) {
                // The value of an unknown name is still skipped, which brings the cursor to the
                // next comma or brace.
                Problem(memberLine, 0, "'" + name + "' is no reward list of the game");
                if (!SkipValue()) return chest;
            } else if (Peek() != '[') {
                Problem(memberLine, 0, "list '" + name + "' is not an array");
                if (!SkipValue()) return chest;
            } else {
                // An empty array stores an empty list, which is not the same as an optional left
                // without a value.
                RewardList list;
                if (!ReadList(name, list)) return chest;
                *slot = std::move(list);
            }
            Skip();
            if (Peek() == ',') {
                ++p_;
                continue;
            }
            if (Expect('}')) Finish();
            return chest;
        }
    }

private:
    // Blanks after the last brace are allowed and anything else is a fault, but the lists already
    // read are kept.
    void Finish() {
        Skip();
        if (p_ != end_) Fail("text after the end of the document");
    }

    bool ReadList(const std::string& name, RewardList& list) {
        ++p_;  // '['
        Skip();
        if (Peek() == ']') {
            ++p_;
            return true;
        }
        list.reserve(8);
        for (int index = 1;; ++index) {
            Skip();
            const int itemLine = line_;
            if (Peek() != '{') {
                Problem(itemLine, Column(), "list '" + name + "' line " + std::to_string(index) + ": not an object");
                if (!SkipValue()) return false;
            } else {
                DataReward r;
                std::string err;
                if (!ReadReward(r, err)) return false;
                // An object with no members leaves err empty, so it is added with the DataReward
                // defaults.
                if (err.empty()) list.push_back(std::move(r));
                else Problem(itemLine, 0, "list '" + name + "' line " + std::to_string(index) + ": " + err);
            }
            Skip();
            if (Peek() == ',') {
                ++p_;
                continue;
            }
            return Expect(']');
        }
    }

    // A member name: a span of the text when it has no escapes (the usual case), else decoded.
    bool ReadKey(std::string_view& key, std::string& storage) {
        // key ends up pointing into the document or into storage, so storage must outlive its use,
        // and the next escaped name overwrites it.
        if (Peek() != '"') return Fail("a text in double quotes was expected");
        const char* start = p_ + 1;
        const char* q = start;
        while (q < end_ && *q != '"' && *q != '\\' && static_cast<unsigned char>(*q) >= 0x20) ++q;
        if (q < end_ && *q == '"') {
            key = std::string_view(start, static_cast<std::size_t>(q - start));
            p_ = q + 1;
            return true;
        }
        // A backslash, a control character or the end of the text stopped the scan. p_ is still on
        // the opening quote, so ReadString starts over and either decodes the name or reports the
        // fault.
        if (!ReadString(storage)) return false;
        key = storage;
        return true;
    }

    // Reads one reward line; a wrong value type goes to `err`, broken JSON returns false.
    bool ReadReward(DataReward& r, std::string& err) {
        ++p_;  // '{'
        Skip();
        if (Peek() == '}') {
            ++p_;
            return true;
        }
        std::string storage;
        // The six members of a reward line, quotes included: matched in place before scanning.
        static constexpr std::string_view known[] = {"\"IncludeChance\"", "\"ItemList\"",    "\"MinAmount\"",
                                                     "\"MaxAmount\"",     "\"MinDistinct\"", "\"MaxDistinct\""};
        for (;;) {
            Skip();
            std::string_view key;
            bool matched = false;
            // Comparing with the quotes included makes a match cover the whole name: "MinAmountX"
            // differs where the closing quote should be. A name written with escapes misses here,
            // but ReadKey decodes it and it reaches the same branch below.
            for (std::string_view k : known)
                if (static_cast<std::size_t>(end_ - p_) >= k.size() && std::memcmp(p_, k.data(), k.size()) == 0) {
                    // Drops both quotes: the 11 characters of "MinAmount" with quotes become the 9
                    // of the bare name.
                    key = k.substr(1, k.size() - 2);
                    p_ += k.size();
                    matched = true;
                    break;
                }
            if (!matched && !ReadKey(key, storage)) return false;
            Skip();
            if (!Expect(':')) return false;
            Skip();
            // ok speaks of JSON syntax alone. A wrong type is left in err and the loop goes on, so
            // broken JSON later in the object is still found. A repeated member overwrites the
            // earlier value.
            bool ok = true;
            if (key.size() == 8 && key == "ItemList") {
                if (Peek() == '"') ok = ReadString(r.ItemList);
                else {
                    if (err.empty()) err = "'ItemList' is not text";
                    ok = SkipValue();
                }
            } else if (key == "IncludeChance") {
                ok = ReadNumberField(key, r.IncludeChance, err);
            } else if (key == "MinAmount") {
                ok = ReadNumberField(key, r.MinAmount, err);
            } else if (key == "MaxAmount") {
                ok = ReadNumberField(key, r.MaxAmount, err);
            } else if (key == "MinDistinct") {
                ok = ReadNumberField(key, r.MinDistinct, err);
            } else if (key == "MaxDistinct") {
                ok = ReadNumberField(key, r.MaxDistinct, err);
            } else {
                ok = SkipValue();  // a member the record does not have is ignored
            }
            if (!ok) return false;
            Skip();
            if (Peek() == ',') {
                ++p_;
                continue;
            }
            return Expect('}');
        }
    }

    // Reads a number into an int or float field. A readable value of the wrong type, or an int out
    // of range, sets err unless an earlier fault is there, leaves out as it was and still returns
    // true, since the document can be read on. False means broken syntax.
    template <class V>
    bool ReadNumberField(std::string_view key, V& out, std::string& err) {
        const char c = Peek();
        if (c != '-' && (c < '0' || c > '9')) {
            if (err.empty()) err = "'" + std::string(key) + "' is not a number";
            return SkipValue();
        }
        const char* start = p_;
        if constexpr (std::is_same_v<V, int>) {
            // The common case, a short whole number, read in the same pass.
            const char* q = p_ + (c == '-');
            // At most ten digits are taken, so v stays below 10,000,000,000 and cannot overflow a
            // long long. -2147483648 passes because the sign is applied before the range test.
            long long v = 0;
            const char* digits = q;
            while (q < end_ && *q >= '0' && *q <= '9' && q - digits < 10) v = v * 10 + (*q++ - '0');
            // A point, an exponent or an eleventh digit after the run means the number is not
            // finished. p_ has not moved, so the general scan below starts again from the first
            // character.
            if (q > digits && (q >= end_ || (*q != '.' && *q != 'e' && *q != 'E' && (*q < '0' || *q > '9')))) {
                v = c == '-' ? -v : v;
                if (v >= INT32_MIN && v <= INT32_MAX) {
                    out = static_cast<int>(v);
                    p_ = q;
                    return true;
                }
            }
        }
        bool integral = true;
        // Gathers the characters a number may hold without checking their order. from_chars must
        // then use them all, which makes 1.2.3 malformed.
        while (p_ < end_ && (*p_ == '-' || *p_ == '+' || *p_ == '.' || *p_ == 'e' || *p_ == 'E' ||
                             (*p_ >= '0' && *p_ <= '9'))) {
            if (*p_ == '.' || *p_ == 'e' || *p_ == 'E') integral = false;
            ++p_;
        }
        if constexpr (std::is_same_v<V, int>) {
            if (integral) {
                int v = 0;
                const auto [ptr, ec] = std::from_chars(start, p_, v);
                if (ec == std::errc::result_out_of_range) {
                    if (err.empty()) err = "'" + std::string(key) + "' is out of the int range";
                    return true;
                }
                if (ec != std::errc{} || ptr != p_) return Fail("malformed number");
                out = v;
                return true;
            }
        }
        double v = 0.0;
        const auto [ptr, ec] = std::from_chars(start, p_, v);
        if (ec != std::errc{} || ptr != p_ || !std::isfinite(v)) return Fail("malformed number");
        if constexpr (std::is_same_v<V, int>) {
            // The text is a proper number, such as 2.5 or 1e3, but an int field takes no point or
            // exponent, even when the value is whole.
            if (err.empty()) err = "'" + std::string(key) + "' is not an integer";
        } else {
            out = static_cast<float>(v);
        }
        return true;
    }

    // Copies runs of plain characters in one go and decodes the escapes between them. out is
    // cleared first, and after a failure it may hold part of the text.
    bool ReadString(std::string& out) {
        if (Peek() != '"') return Fail("a text in double quotes was expected");
        ++p_;
        out.clear();
        for (;;) {
            const char* run = p_;
            while (p_ < end_ && *p_ != '"' && *p_ != '\\' && static_cast<unsigned char>(*p_) >= 0x20) ++p_;
            out.append(run, static_cast<std::size_t>(p_ - run));
            if (p_ >= end_) return Fail("unterminated text");
            if (*p_ == '"') {
                ++p_;
                return true;
            }
            // A raw line break is refused here too, so Skip is the one place that has to count
            // lines.
            if (*p_ != '\\') return Fail("control character inside a text");
            // A backslash as the last character has nothing to escape, and p_[1] would read past
            // the end.
            if (p_ + 1 >= end_) return Fail("unterminated text");
            const char e = p_[1];
            p_ += 2;
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    if (end_ - p_ < 4) return Fail("short \\u escape");
                    unsigned code = 0;
                    const auto [ptr, ec] = std::from_chars(p_, p_ + 4, code, 16);
                    if (ec != std::errc{} || ptr != p_ + 4) return Fail("bad \\u escape");
                    p_ += 4;
                    AppendUtf8(out, code);
                    break;
                }
                default: return Fail("unknown escape in a text");
            }
        }
    }

    // Four hex digits give at most 0xFFFF, so three bytes are enough. For 0xE9 the two-byte branch
    // writes C3 A9: 0xC0 | 3, then 0x80 | 0x29.
    static void AppendUtf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }

    // Skips any JSON value.
    bool SkipValue(int depth = 0) {
        // Bounds the recursion, so deeply nested brackets end in an error instead of using up the
        // stack. The depth counts from the value being skipped, not from the top of the document.
        if (depth > 64) return Fail("nesting too deep");
        Skip();
        const char c = Peek();
        if (c == '"') {
            // Decoded and dropped, so a bad escape is found in a skipped text as well.
            std::string ignored;
            return ReadString(ignored);
        }
        if (c == '{' || c == '[') {
            const char close = c == '{' ? '}' : ']';
            ++p_;
            Skip();
            if (Peek() == close) {
                ++p_;
                return true;
            }
            for (;;) {
                Skip();
                if (c == '{') {
                    std::string key;
                    if (!ReadString(key)) return false;
                    Skip();
                    if (!Expect(':')) return false;
                }
                if (!SkipValue(depth + 1)) return false;
                Skip();
                if (Peek() == ',') {
                    ++p_;
                    continue;
                }
                return Expect(close);
            }
        }
        // Matches a prefix: in truex the word is accepted, and the caller then fails on the x.
        for (std::string_view word : {"true", "false", "null"})
            if (std::string_view(p_, static_cast<std::size_t>(end_ - p_)).substr(0, word.size()) == word) {
                p_ += word.size();
                return true;
            }
        if (c == '-' || (c >= '0' && c <= '9')) {
            float ignored = 0.f;
            std::string err;
            return ReadNumberField("value", ignored, err);
        }
        return Fail("a JSON value was expected");
    }

    // Keeps line_ and lineStart_ in step with p_. A carriage return counts as a blank, so a CR LF
    // pair is one line.
    void Skip() {
        while (p_ < end_) {
            const char c = *p_;
            if (c == '\n') {
                ++line_;
                lineStart_ = p_ + 1;
            } else if (c != ' ' && c != '\t' && c != '\r') {
                return;
            }
            ++p_;
        }
    }
    // The '\0' given at the end differs from the characters callers look for, so their tests fail
    // there without a separate check.
    char Peek() const { return p_ < end_ ? *p_ : '\0'; }
    bool Expect(char c) {
        if (Peek() != c) return Fail(std::string("'") + c + "' was expected");
        ++p_;
        return true;
    }
    // Counts bytes from 1, so a two-byte character before p_ moves the column by two.
    int Column() const { return static_cast<int>(p_ - lineStart_) + 1; }
    // The problem is recorded before p_ moves, as Column depends on it. Jumping to end_ leaves
    // nothing more to read, and the false result lets callers report and return in one statement.
    bool Fail(const std::string& message) {
        Problem(line_, Column(), "not JSON: " + message);
        p_ = end_;
        return false;
    }
    void Problem(int line, int column, std::string message) {
        problems_.push_back({file_, line, column, std::move(message)});
    }

    const char* p_;
    const char* begin_;
    const char* end_;
    // Initialised from begin_, so it has to be declared after it.
    const char* lineStart_ = begin_;
    int line_ = 1;
    std::size_t hint_ = 0;  // the list expected next, in document order
    // Held by reference, so the file name and the problem list must outlive the Reader.
    const std::string& file_;
    DataProblems& problems_;
};

}  // namespace

int LineOfMember(std::string_view text, std::string_view name) {
    const std::string quoted = "\"" + std::string(name) + "\"";
    const std::size_t at = text.find(quoted);
    if (at == std::string_view::npos) return 0;
    int line = 1;
    for (std::size_t i = 0; i < at; ++i) line += text[i] == '\n';
    return line;
}

ModelDataChest ReadModelDataChest(std::string_view text, const std::string& file, DataProblems& problems) {
    if (text.empty()) {
        // Line and column 0 point at no place in the text. A text of blanks alone passes this test
        // and fails in Read at the missing brace.
        problems.push_back({file, 0, 0, "the document is empty or missing"});
        return {};
    }
    return Reader(text, file, problems).Read();
}

}  // namespace TalvexFramework
