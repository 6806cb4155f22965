#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {
LogSink& Sink() {
    static LogSink sink;
    return sink;
}
// Worker threads (downloads, the analytics writer) log too: lines never interleave and a sink is
// never swapped while it runs.
std::recursive_mutex& SinkMutex() {
    static std::recursive_mutex m;
    return m;
}
}  // namespace

void Log(LogLevel level, std::string_view message) {
    std::lock_guard lock(SinkMutex());
    if (auto& sink = Sink()) {
        sink(level, message);
        return;
    }
    const char* tag = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(message.size()), message.data());
}

void SetLogSink(LogSink sink) {
    std::lock_guard lock(SinkMutex());
    Sink() = std::move(sink);
}

}  // namespace engine
