// Why a settings store could not be opened. The store refuses instead of guessing: every file is
// left exactly as it was, and what() is a sentence for the player that names the file.
#pragma once
#include <stdexcept>
#include <string>

namespace engine {

class StoreUnavailable : public std::runtime_error {
public:
    enum class Reason {
        InUse,         // another copy of the game has the profile open
        Busy,          // another program held the database locked for longer than we wait
        ReadOnly,      // the folder or the file cannot be written
        NewerVersion,  // written by a newer version of the game
        DiskFull,
        Unreadable,    // any other failure of the file system
    };
    StoreUnavailable(Reason reason, const std::string& message) : std::runtime_error(message), reason_(reason) {}
    Reason reason() const { return reason_; }

private:
    Reason reason_;
};

}  // namespace engine
