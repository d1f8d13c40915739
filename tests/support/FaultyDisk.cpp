/*
 * Puts a thin layer between SQLite and the system's file access that can refuse new space or kill
 * the process at a chosen write. The constructor copies the default VFS, replaces its open call
 * and registers the copy as the new default; each file opened through it then carries the method
 * table below, which passes calls on to the system's own file. Only writes, syncs, growth hints
 * and shared-memory mapping look at the switches. These switches are globals shared by every
 * connection, so the constructor must run before a connection opens and the destructor after the
 * last one closes.
 */
#include "support/FaultyDisk.h"

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace fbtest {
namespace {

// Atomic because SQLite may write from another thread than the one that flips the switches.
std::atomic<bool> diskIsFull{false};
std::atomic<int> killAtWrite{0};
std::atomic<int> writesSeen{0};
sqlite3_vfs* real = nullptr;
sqlite3_vfs shim;

// A file of the shim: our methods first, the system's own file right behind.
struct File {
    // Must stay the first member: SQLite only knows the sqlite3_file at the start, and self()
    // casts that pointer back to File.
    sqlite3_file base;
    int shmRegions; ///< shared-memory regions this file has mapped: mapping them again needs no space
    sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

File* self(sqlite3_file* f) {
    return reinterpret_cast<File*>(f);
}
// Usable only after a successful open, since the inner file has no method table before that.
const sqlite3_io_methods& innerMethods(sqlite3_file* f) {
    return *self(f)->inner()->pMethods;
}

int noSpace(int rc) {
    errno = ENOSPC;
    return rc;
}

int xClose(sqlite3_file* f) {
    return innerMethods(f).xClose(self(f)->inner());
}
int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
    return innerMethods(f).xRead(self(f)->inner(), buf, n, at);
}
// Counts a write or sync, and dies at the one killAt named.
void countWrite() {
    // Counts before comparing, so killAt(1) dies at the very next write. The count also runs with
    // no kill set, which lets a caller measure a step through writes() first. SIGKILL cannot be
    // caught, so no cleanup runs.
    const int n = ++writesSeen;
    if (killAtWrite > 0 && n == killAtWrite) raise(SIGKILL);
}

int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    // Comes before the check for a full disk, so refused writes are counted too.
    countWrite();
    if (diskIsFull) return noSpace(SQLITE_FULL);
    return innerMethods(f).xWrite(self(f)->inner(), buf, n, at);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return innerMethods(f).xTruncate(self(f)->inner(), size);
}
int xSync(sqlite3_file* f, int flags) {
    countWrite();
    return innerMethods(f).xSync(self(f)->inner(), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return innerMethods(f).xFileSize(self(f)->inner(), size);
}
int xLock(sqlite3_file* f, int level) {
    return innerMethods(f).xLock(self(f)->inner(), level);
}
int xUnlock(sqlite3_file* f, int level) {
    return innerMethods(f).xUnlock(self(f)->inner(), level);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return innerMethods(f).xCheckReservedLock(self(f)->inner(), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    // Growing a file ahead of its writes needs space too.
    if (diskIsFull && (op == SQLITE_FCNTL_SIZE_HINT || op == SQLITE_FCNTL_CHUNK_SIZE))
        return noSpace(SQLITE_FULL);
    return innerMethods(f).xFileControl(self(f)->inner(), op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return innerMethods(f).xSectorSize(self(f)->inner());
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return innerMethods(f).xDeviceCharacteristics(self(f)->inner());
}
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    // The system grows the shared-memory file by writing to it, which a full device refuses.
    File* file = self(f);
    // Only a region new to this file is refused. With one region mapped, region 0 still passes,
    // while region 1 fails if SQLite asks to extend.
    if (diskIsFull && extend && region >= file->shmRegions) return noSpace(SQLITE_IOERR_SHMSIZE);
    const int rc = innerMethods(f).xShmMap(file->inner(), region, size, extend, out);
    // SQLite may get SQLITE_OK with a null pointer when the region does not exist and it did not
    // ask to extend; nothing is mapped then, so the count stays. Regions count from 0, hence the +
    // 1.
    if (rc == SQLITE_OK && *out && region >= file->shmRegions) file->shmRegions = region + 1;
    return rc;
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return innerMethods(f).xShmLock(self(f)->inner(), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) {
    innerMethods(f).xShmBarrier(self(f)->inner());
}
int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    return innerMethods(f).xShmUnmap(self(f)->inner(), deleteFlag);
}
int xFetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
    return innerMethods(f).xFetch(self(f)->inner(), at, n, out);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
    return innerMethods(f).xUnfetch(self(f)->inner(), at, p);
}

// Version 3 tells SQLite that the shared-memory and fetch methods are present. The entries are
// matched by position, so their order must follow sqlite3_io_methods.
const sqlite3_io_methods methods = {3,
                                    xClose,
                                    xRead,
                                    xWrite,
                                    xTruncate,
                                    xSync,
                                    xFileSize,
                                    xLock,
                                    xUnlock,
                                    xCheckReservedLock,
                                    xFileControl,
                                    xSectorSize,
                                    xDeviceCharacteristics,
                                    xShmMap,
                                    xShmLock,
                                    xShmBarrier,
                                    xShmUnmap,
                                    xFetch,
                                    xUnfetch};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = self(f);
    file->shmRegions = 0;
    const int rc = real->xOpen(real, name, file->inner(), flags, outFlags);
    // SQLite closes a file only when its methods are set.
    file->base.pMethods = rc == SQLITE_OK && file->inner()->pMethods ? &methods : nullptr;
    return rc;
}

// What SQLite asks for the cause of an I/O error it reports.
int xGetLastError(sqlite3_vfs* vfs, int n, char* out) {
    return diskIsFull ? ENOSPC : real->xGetLastError(vfs, n, out);
}

} // namespace

FaultyDisk::FaultyDisk() {
    real = sqlite3_vfs_find(nullptr);
    // The copy keeps the system's own functions for everything but opening files and reporting the
    // last error, such as deleting files or telling the time.
    shim = *real;
    shim.zName = "fbtest-faulty-disk";
    // SQLite allocates this many bytes for each file, so it has to cover our File and the system's
    // file behind it; with less, the inner open would write past the end.
    shim.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    shim.pNext = nullptr;
    shim.xOpen = xOpen;
    shim.xGetLastError = xGetLastError;
    diskIsFull = false;
    killAtWrite = 0;
    writesSeen = 0;
    // The 1 makes the shim the default, so connections that name no VFS go through it without any
    // change to the code under test.
    sqlite3_vfs_register(&shim, 1);
}

FaultyDisk::~FaultyDisk() {
    diskIsFull = false;
    killAtWrite = 0;
    sqlite3_vfs_unregister(&shim);
    // Registering the system's VFS again with 1 makes it the default once more for connections
    // opened later.
    sqlite3_vfs_register(real, 1);
}

void FaultyDisk::full(bool on) {
    diskIsFull = on;
}

void FaultyDisk::killAt(int n) {
    // The count is reset before the kill is armed; the other way round, a write on another thread
    // could be measured against the old count.
    writesSeen = 0;
    killAtWrite = n;
}

int FaultyDisk::writes() const {
    return writesSeen;
}

} // namespace fbtest
