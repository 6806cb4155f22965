/*
 * Registers a global test environment during static initialization, so the quiet log sink is
 * installed before the first test runs.
 */
#include <gtest/gtest.h>

#include "QuietLog.h"

namespace {

struct QuietLogEnvironment : ::testing::Environment {
    void SetUp() override { InstallQuietLog(); }
    void TearDown() override { engine::SetLogSink({}); }
};

[[maybe_unused]] ::testing::Environment* const quiet = ::testing::AddGlobalTestEnvironment(new QuietLogEnvironment);

}  // namespace
