/*
 * Composes the full error text once, at construction, and keeps its parts for separate access.
 */
#include "engine/resources/PrefabError.h"

namespace engine {

namespace {
std::string Compose(const std::string& file, const std::string& pointer, const std::string& message, int line,
                    int column) {
    if (line > 0)
        return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
               (pointer.empty() ? "" : pointer + ": ") + message;
    // An empty pointer means the whole document: "a.json: (document): message".
    return file + ": " + (pointer.empty() ? std::string("(document)") : pointer) + ": " + message;
}
}  // namespace

// The base is initialised before the members, so Compose reads the strings before they are moved
// away.
PrefabError::PrefabError(std::string file, std::string pointer, std::string message, int line, int column)
    : std::runtime_error(Compose(file, pointer, message, line, column)),
      file_(std::move(file)),
      pointer_(std::move(pointer)),
      message_(std::move(message)),
      line_(line),
      column_(column) {}

}  // namespace engine
