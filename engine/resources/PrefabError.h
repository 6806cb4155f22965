// The error of a prefab that cannot be built: which file, where in it (a JSON pointer such as
// /children/2/components/0/sprite, or line:column for a syntax error) and what is wrong.
#pragma once
#include <stdexcept>
#include <string>

namespace engine {

class PrefabError : public std::runtime_error {
public:
    // what(): "<file>:<line>:<column>: <message>" for syntax errors, "<file>: <pointer>: <message>"
    // otherwise, and "<file>:<line>:<column>: <pointer>: <message>" for a value the reader refused
    // (a number too large for a double).
    PrefabError(std::string file, std::string pointer, std::string message, int line = 0, int column = 0);

    const std::string& file() const { return file_; }
    const std::string& pointer() const { return pointer_; }  // "" for the document itself
    const std::string& message() const { return message_; }
    int line() const { return line_; }      // 0 unless a syntax error
    int column() const { return column_; }  // 0 unless a syntax error

private:
    std::string file_, pointer_, message_;
    int line_ = 0, column_ = 0;
};

}  // namespace engine
