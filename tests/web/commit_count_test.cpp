// The store's count of commits that wrote to the file, which the browser build's copy to persistent
// storage follows: commits with nothing to write and commits that failed do not count.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/platform/SettingsStore.h"

namespace {

TEST(CommitCount, CountsOnlyCommitsThatWrote) {
    const auto dir = std::filesystem::temp_directory_path() / ("morrowfen-commit-count-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        engine::SettingsStore store(dir / "profile.db");
        EXPECT_EQ(store.CommitCount(), 0u);
        EXPECT_TRUE(store.Commit());  // nothing pending
        EXPECT_EQ(store.CommitCount(), 0u);
        store.SetInt("levelcampain", 1);
        store.SetString("name", "Commander");
        EXPECT_TRUE(store.Commit());
        EXPECT_EQ(store.CommitCount(), 1u) << "one commit for all the writes of a frame";
        store.SetInt("levelcampain", 2);
        EXPECT_TRUE(store.Commit());
        EXPECT_EQ(store.CommitCount(), 2u);
    }
    std::filesystem::remove_all(dir);
}

TEST(CommitCount, AStoreInMemoryCountsNothing) {
    engine::SettingsStore store;
    store.SetInt("a", 1);
    EXPECT_TRUE(store.Commit());
    EXPECT_EQ(store.CommitCount(), 0u) << "no file was written";
}

}  // namespace
