/*
 * Wraps SQLite's default file system in one that forwards file calls to the real file, except that
 * writes and syncs answer SQLITE_FULL while a flag is set. The constructor registers the wrapper
 * as the default, Open attaches the forwarding table to each file, and later calls arrive through
 * that table. The flag, the count and both file system records are globals of this file, so only
 * one instance may live at a time, and connections opened through it must be closed before it
 * goes.
 */
#include "FaultyVfs.h"

#include <cstring>

namespace {

sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs;
bool g_full = false;
int g_refused = 0;

// Our file, with the real one's storage right behind it.
struct File {
    // Must stay the first member, because SQLite passes a pointer to it and F casts that back to
    // the whole File.
    sqlite3_file base;
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
File* F(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
sqlite3_file* R(sqlite3_file* f) { return F(f)->Real(); }

int Close(sqlite3_file* f) { return R(f)->pMethods->xClose(R(f)); }
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return R(f)->pMethods->xRead(R(f), p, n, o); }
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
    if (g_full) {
        // Only refused writes are counted; a refused sync is not.
        ++g_refused;
        return SQLITE_FULL;
    }
    return R(f)->pMethods->xWrite(R(f), p, n, o);
}
int Truncate(sqlite3_file* f, sqlite3_int64 s) { return R(f)->pMethods->xTruncate(R(f), s); }
int Sync(sqlite3_file* f, int flags) { return g_full ? SQLITE_FULL : R(f)->pMethods->xSync(R(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* s) { return R(f)->pMethods->xFileSize(R(f), s); }
int Lock(sqlite3_file* f, int l) { return R(f)->pMethods->xLock(R(f), l); }
int Unlock(sqlite3_file* f, int l) { return R(f)->pMethods->xUnlock(R(f), l); }
int CheckReserved(sqlite3_file* f, int* r) { return R(f)->pMethods->xCheckReservedLock(R(f), r); }
int FileControl(sqlite3_file* f, int op, void* a) { return R(f)->pMethods->xFileControl(R(f), op, a); }
int SectorSize(sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); }
int DeviceChars(sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); }
int ShmMap(sqlite3_file* f, int i, int sz, int ext, void volatile** pp) {
    return R(f)->pMethods->xShmMap(R(f), i, sz, ext, pp);
}
int ShmLock(sqlite3_file* f, int o, int n, int fl) { return R(f)->pMethods->xShmLock(R(f), o, n, fl); }
void ShmBarrier(sqlite3_file* f) { R(f)->pMethods->xShmBarrier(R(f)); }
int ShmUnmap(sqlite3_file* f, int del) { return R(f)->pMethods->xShmUnmap(R(f), del); }

// Version 2: no memory-mapped reads, so every read goes through Read above.
const sqlite3_io_methods kMethods = {2,           Close,      Read,        Write,  Truncate, Sync,
                                     FileSize,    Lock,       Unlock,      CheckReserved,    FileControl,
                                     SectorSize,  DeviceChars, ShmMap,     ShmLock, ShmBarrier, ShmUnmap,
                                     nullptr,     nullptr};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = F(f);
    file->base.pMethods = nullptr;
    const int rc = g_real->xOpen(g_real, name, file->Real(), flags, outFlags);
    // SQLite calls xClose whenever pMethods is set, even after a failed open, so this follows what
    // the real file system did.
    if (file->Real()->pMethods) file->base.pMethods = &kMethods;
    return rc;
}

}  // namespace

FaultyVfs::FaultyVfs() {
    g_real = sqlite3_vfs_find(nullptr);
    g_vfs = *g_real;
    // Version 1 tells SQLite to ignore the later members copied from the real record.
    g_vfs.iVersion = 1;
    g_vfs.zName = "faulty";
    // SQLite allocates this many bytes per file, which gives the real file its room behind ours.
    g_vfs.szOsFile = static_cast<int>(sizeof(File)) + g_real->szOsFile;
    g_vfs.xOpen = Open;
    g_vfs.pNext = nullptr;
    g_full = false;
    g_refused = 0;
    sqlite3_vfs_register(&g_vfs, 1);
}

FaultyVfs::~FaultyVfs() {
    sqlite3_vfs_unregister(&g_vfs);
    // Registering it again with the default flag puts the real file system back in front.
    sqlite3_vfs_register(g_real, 1);
}

void FaultyVfs::SetDiskFull(bool on) { g_full = on; }
int FaultyVfs::refusedWrites() const { return g_refused; }
