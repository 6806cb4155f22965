// Start-up progress is logged at info level on every root a test builds; test output keeps only
// warnings and errors, and a test that reads the log captures it instead (LogCapture).
#pragma once
#include <cstdio>
#include <string_view>

#include "engine/core/Log.h"

inline void InstallQuietLog() {
    engine::SetLogSink([](engine::LogLevel level, std::string_view m) {
        if (level != engine::LogLevel::Info) std::fprintf(stderr, "%.*s\n", static_cast<int>(m.size()), m.data());
    });
}
