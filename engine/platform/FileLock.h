// An exclusive advisory lock on a small file beside the profile, held for as long as the profile is
// open, so that a second copy of the game on the same profile is refused at once instead of both
// writing it. The lock file itself is never removed: removing it would race with a copy starting.
#pragma once
#include <filesystem>
#include <string>

namespace engine {

class FileLock {
public:
    enum class Result { Locked, HeldElsewhere, CannotCreate };

    FileLock() = default;
    ~FileLock() { Release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock without waiting. On failure `error` says why (errno's text).
    Result Acquire(const std::filesystem::path& file, std::string& error);
    void Release();
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace engine
