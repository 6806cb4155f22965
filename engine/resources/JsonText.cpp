/*
 * Parses JSON through nlohmann's SAX events so that a failure can be located. Builder grows the
 * document and keeps a stack of open containers; from that stack it can name the value being read
 * when parsing stops. ParseJsonText returns the finished document or turns the recorded failure
 * into a JsonTextError with line, column and pointer. The two range checks at the end test numbers
 * before they are narrowed.
 */
#include "engine/resources/JsonText.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <vector>

namespace engine {
namespace {

using json = nlohmann::json;

// nlohmann's own SAX events, building the document while knowing where in it each value goes.
class Builder {
public:
    bool null() { return Put(nullptr); }
    bool boolean(bool v) { return Put(v); }
    bool number_integer(json::number_integer_t v) { return Put(v); }
    bool number_unsigned(json::number_unsigned_t v) { return Put(v); }
    bool number_float(json::number_float_t v, const std::string&) { return Put(v); }
    bool string(std::string& v) { return Put(std::move(v)); }
    bool binary(json::binary_t& v) { return Put(json::binary(std::move(v))); }
    bool start_object(std::size_t) { return Open(json::object(), false); }
    // The key waits in the object's frame until its value arrives, and stays there afterwards, so
    // Pointer can name it if that value fails.
    bool key(std::string& k) {
        frames_.back().key = k;
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(json::array(), true); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t byte, const std::string& token, const nlohmann::detail::exception& e) {
        errorByte = byte;
        // A refused number is a whole token, named from its start; a syntax error is where the
        // reading stopped.
        const bool outOfRange = e.id >= 400 && e.id < 500;
        // For "[1e400]" the number ends at byte 6 and is 5 long, so it starts at offset 1. The
        // size check keeps the unsigned subtraction from wrapping, as does the test for byte 0.
        tokenStart = outOfRange && byte >= token.size() ? byte - token.size() : byte > 0 ? byte - 1 : 0;
        error = e.what();
        return false;
    }

    // Where the value being read goes, as a JSON pointer (RFC 6901 escapes).
    std::string Pointer() const {
        std::string p;
        for (std::size_t i = 0; i < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            p += '/';
            if (f.array) {
                // An open container inside is already the array's last element; a value being
                // read is not in it yet.
                const std::size_t n = f.value->size();
                // In "[[1],[x" the outer array already holds its second, open element, giving 2 -
                // 1 = 1, while the innermost one is empty and gives 0: "/1/0".
                p += std::to_string(i + 1 < frames_.size() && n > 0 ? n - 1 : n);
                continue;
            }
            for (char c : f.key) p += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
        }
        return p;
    }

    json root;
    std::string error;
    std::size_t errorByte = 0, tokenStart = 0;

private:
    // Points into the parent container. This stays valid because a container gains elements only
    // while its frame is on top, so no parent's storage moves under an open child.
    struct Frame {
        json* value;
        bool array;
        std::string key;
    };

    json* Place(json v) {
        if (frames_.empty()) {
            root = std::move(v);
            return &root;
        }
        Frame& f = frames_.back();
        if (f.array) {
            f.value->push_back(std::move(v));
            return &f.value->back();
        }
        // A repeated key finds the existing slot and overwrites it, so the last value wins.
        json& slot = (*f.value)[f.key];
        slot = std::move(v);
        return &slot;
    }
    bool Put(json v) {
        Place(std::move(v));
        return true;
    }
    bool Open(json v, bool array) {
        // The container is placed in its parent before its frame is pushed; Place looks at the top
        // frame, which must still be the parent's.
        frames_.push_back({Place(std::move(v)), array, {}});
        return true;
    }
    bool Close() {
        frames_.pop_back();
        return true;
    }

    std::vector<Frame> frames_;
};

// "[json.exception.parse_error.101] parse error at line 1, column 4: syntax error ..." -> from
// "syntax error"; "[json.exception.out_of_range.406] number overflow ..." -> from "number".
std::string Detail(std::string what) {
    if (what.starts_with("[json.exception.")) {
        const auto close = what.find("] ");
        if (close != std::string::npos) what.erase(0, close + 2);
    }
    // This test relies on the bracketed prefix being gone already. A message of another form
    // passes through unchanged.
    if (what.starts_with("parse error")) {
        const auto colon = what.find(": ");
        if (colon != std::string::npos) what.erase(0, colon + 2);
    }
    return what;
}

}  // namespace

// The base class is initialized before the members, so the message is built from detail and
// pointer before they are moved away.
JsonTextError::JsonTextError(std::string detail, std::string pointer, std::size_t byte, int line, int column)
    : std::runtime_error("line " + std::to_string(line) + ", column " + std::to_string(column) +
                         (pointer.empty() ? "" : " (" + pointer + ")") + ": " + detail),
      detail_(std::move(detail)),
      pointer_(std::move(pointer)),
      byte_(byte),
      line_(line),
      column_(column) {}

json ParseJsonText(std::string_view text) {
    Builder b;
    // Only parse_error returns false among Builder's events, so past this line the error fields
    // are filled in.
    if (json::sax_parse(text.begin(), text.end(), &b)) return std::move(b.root);
    const std::size_t at = std::min(b.tokenStart, text.size());
    int line = 1, column = 1;
    for (std::size_t i = 0; i < at; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    throw JsonTextError(Detail(b.error), b.Pointer(), b.errorByte, line, column);
}

// Tests magnitude only: 1e39 is refused, while 1e-60 passes although it becomes 0 as a float.
bool FitsFloat(double v) { return std::isfinite(v) && std::fabs(v) <= static_cast<double>(FLT_MAX); }

bool FitsInt(const nlohmann::json& j) {
    // Compared as unsigned, so a value above the signed 64-bit range cannot wrap to a negative and
    // pass.
    if (j.is_number_unsigned()) return j.get<json::number_unsigned_t>() <= static_cast<json::number_unsigned_t>(INT_MAX);
    // A number written as 1.0 is stored as floating point and is refused here, whole or not.
    if (!j.is_number_integer()) return false;
    const auto v = j.get<json::number_integer_t>();
    return v >= INT_MIN && v <= INT_MAX;
}

}  // namespace engine
