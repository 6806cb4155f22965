#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
LogSink& Sink() {
    static LogSink sink;
    return sink;
}
}  // namespace

void Log(LogLevel level, std::string_view message) {
    if (auto& sink = Sink()) {
        sink(level, message);
        return;
    }
    const char* tag = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(message.size()), message.data());
}

void SetLogSink(LogSink sink) { Sink() = std::move(sink); }

}  // namespace engine
