// Every kept fuzz input (the regressions, and the seeds) runs through its target without a crash,
// a hang or an exception escaping; under `make asan-test` also without a memory fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzTargets.h"

namespace {

std::vector<std::filesystem::path> Inputs(const char* root, const char* target) {
    std::vector<std::filesystem::path> out;
    const std::filesystem::path dir = std::filesystem::path(root) / target;
    if (!std::filesystem::is_directory(dir)) return out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.is_regular_file()) out.push_back(e.path());
    return out;
}

class Replay : public ::testing::TestWithParam<fuzz_targets::Target> {};

TEST_P(Replay, EveryKeptInputIsHandled) {
    const fuzz_targets::Target t = GetParam();
    for (const char* root : {FUZZ_REGRESSIONS_DIR, FUZZ_SEEDS_DIR}) {
        for (const auto& file : Inputs(root, t.name)) {
            SCOPED_TRACE(file.string());
            std::ifstream in(file, std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), {}};
            EXPECT_NO_THROW(t.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, Replay, ::testing::ValuesIn(fuzz_targets::kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
