// A SQLite file system over the real one whose writes can be made to fail as a full disk does.
// Installed as the default while it lives, so the code under test opens its files through it.
#pragma once
#include <sqlite3.h>

class FaultyVfs {
public:
    FaultyVfs();
    ~FaultyVfs();
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    // While on, every write and sync of any file answers SQLITE_FULL.
    void SetDiskFull(bool on);
    int refusedWrites() const;
};
