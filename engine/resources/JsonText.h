// Reads JSON text into a document for the loaders of content (prefabs, animations, the mixer).
// Every fault of the text, a number too large for a double included, comes back as one error that
// says where: the byte, line and column, and the JSON pointer of the value being read.
#pragma once
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class JsonTextError : public std::runtime_error {
public:
    JsonTextError(std::string detail, std::string pointer, std::size_t byte, int line, int column);
    const std::string& detail() const { return detail_; }    // "number overflow parsing '1e400'"
    const std::string& pointer() const { return pointer_; }  // "/children/0/scale"; "" at the top
    std::size_t byte() const { return byte_; }                // one past the offending token
    int line() const { return line_; }      // where the offending token starts
    int column() const { return column_; }

private:
    std::string detail_, pointer_;
    std::size_t byte_;
    int line_, column_;
};

nlohmann::json ParseJsonText(std::string_view text);

// A finite double beyond the float range has no float value.
bool FitsFloat(double v);
// A whole number of the document that an int holds (nlohmann reads non-negative ones as unsigned).
bool FitsInt(const nlohmann::json& j);

}  // namespace engine
