#include "engine/platform/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

FileLock::Result FileLock::Acquire(const std::filesystem::path& file, std::string& error) {
    Release();
    // Read-only is enough for flock, so an existing lock file in a read-only folder still opens
    // (the store then reports the folder itself).
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return Result::CannotCreate;
    }
    // flock belongs to the open file description, so a second open in this very process conflicts
    // too, and a lock dies with its process (kill -9 included).
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        error = std::strerror(err);
        ::close(fd);
        return err == EWOULDBLOCK ? Result::HeldElsewhere : Result::CannotCreate;
    }
    fd_ = fd;
    return Result::Locked;
}

void FileLock::Release() {
    if (fd_ < 0) return;
    ::close(fd_);  // closing drops the lock
    fd_ = -1;
}

}  // namespace engine
