#include "cache/ReadOnlyFile.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace {

sqlite3_vfs* baseVfs = nullptr;   // the VFS being wrapped: SQLite's default at registration

// One open file: SQLite allocates szOsFile bytes, this header followed by
// the wrapped VFS's own file object.
struct ReadOnlyFile {
    sqlite3_file base;   // pMethods: this VFS's methods
    void* padding;       // keeps the wrapped object 16-byte aligned

    sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
static_assert(sizeof(ReadOnlyFile) % 16 == 0, "the wrapped file object follows the header");

sqlite3_file* Inner(sqlite3_file* file) { return reinterpret_cast<ReadOnlyFile*>(file)->inner(); }

// What reads goes to the wrapped file.
int Close(sqlite3_file* file) { return Inner(file)->pMethods->xClose(Inner(file)); }
int Read(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
    return Inner(file)->pMethods->xRead(Inner(file), out, amount, offset);
}
int FileSize(sqlite3_file* file, sqlite3_int64* size) { return Inner(file)->pMethods->xFileSize(Inner(file), size); }
int Unlock(sqlite3_file* file, int level) { return Inner(file)->pMethods->xUnlock(Inner(file), level); }
int CheckReservedLock(sqlite3_file* file, int* out) {
    return Inner(file)->pMethods->xCheckReservedLock(Inner(file), out);
}
int SectorSize(sqlite3_file* file) { return Inner(file)->pMethods->xSectorSize(Inner(file)); }
int DeviceCharacteristics(sqlite3_file* file) { return Inner(file)->pMethods->xDeviceCharacteristics(Inner(file)); }

// What would change a file is refused.
int Write(sqlite3_file*, const void*, int, sqlite3_int64) { return SQLITE_READONLY; }
int Truncate(sqlite3_file*, sqlite3_int64) { return SQLITE_READONLY; }
int Sync(sqlite3_file*, int) { return SQLITE_OK; }   // nothing was written

// A shared lock is what every reader takes; a reserved, pending or exclusive
// lock is taken only to write or to checkpoint (a read-only connection still
// tries one on close, to checkpoint and delete the log).
int Lock(sqlite3_file* file, int level) {
    if (level > SQLITE_LOCK_SHARED) return SQLITE_BUSY;
    return Inner(file)->pMethods->xLock(Inner(file), level);
}

int FileControl(sqlite3_file* file, int op, void* arg) {
    if (op == SQLITE_FCNTL_SIZE_HINT) return SQLITE_READONLY;   // grows or truncates the file
    return Inner(file)->pMethods->xFileControl(Inner(file), op, arg);
}

// The shared memory. The wrapped VFS would open (and create, and rewrite)
// the "-shm" file; it is never asked. SQLITE_READONLY_CANTINIT tells SQLite
// that there is a wal-index it may not write and cannot trust: SQLite keeps
// its own index in heap memory, rebuilt from the log. It asks again at the
// start of each read transaction (to learn whether a writer has made the
// shared index trustworthy meanwhile), and must get the same answer each
// time until it unmaps.
int ShmMap(sqlite3_file*, int, int, int, void volatile** out) {
    *out = nullptr;
    return SQLITE_READONLY_CANTINIT;
}
// The index SQLite keeps for itself belongs to one connection: no lock on it
// can conflict with anyone's, so every lock is granted (the rebuild takes the
// write lock and the others exclusively; reading takes read lock 0).
int ShmLock(sqlite3_file*, int, int, int) { return SQLITE_OK; }
void ShmBarrier(sqlite3_file*) { std::atomic_thread_fence(std::memory_order_seq_cst); }
int ShmUnmap(sqlite3_file*, int) { return SQLITE_OK; }   // nothing mapped, nothing to delete

// Version 2: the shared-memory methods WAL needs (SQLite reads a log only
// through a file that has them); no memory-mapped fetches.
const sqlite3_io_methods kMethods = {2,    Close,   Read,     Write,  Truncate, Sync,     FileSize,
                                     Lock, Unlock,  CheckReservedLock, FileControl,      SectorSize,
                                     DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap,
                                     nullptr, nullptr};

// The files that lie beside the database and may be read: the database, its
// log and its rollback journal (SQLite opens a journal only to see whether
// it must be played back; a read-only connection then gives up).
constexpr int kReadableKinds = SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL;
// What asks the system to create, write or remove a file.
constexpr int kWritingFlags =
    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE | SQLITE_OPEN_DELETEONCLOSE;

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    ReadOnlyFile& f = *reinterpret_cast<ReadOnlyFile*>(file);
    std::memset(&f, 0, sizeof f);
    if (!name || !(flags & kReadableKinds)) return SQLITE_CANTOPEN;
    int readOnly = (flags & ~kWritingFlags) | SQLITE_OPEN_READONLY;
    int opened = 0;
    int rc = baseVfs->xOpen(baseVfs, name, f.inner(), readOnly, &opened);
    // SQLite calls xClose only when pMethods is set, and the wrapped VFS
    // sets its own only when its open succeeded.
    if (!f.inner()->pMethods) return rc == SQLITE_OK ? SQLITE_CANTOPEN : rc;
    f.base.pMethods = &kMethods;
    // The flags SQLite reads back: a read-only log is one SQLite never writes.
    if (outFlags) *outFlags = opened | SQLITE_OPEN_READONLY;
    return rc;
}

int Delete(sqlite3_vfs*, const char*, int) { return SQLITE_READONLY; }

// The VFS's other methods are the wrapped VFS's, called with its own object.
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return baseVfs->xAccess(baseVfs, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return baseVfs->xFullPathname(baseVfs, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return baseVfs->xDlOpen(baseVfs, name); }
void DlError(sqlite3_vfs*, int size, char* out) { baseVfs->xDlError(baseVfs, size, out); }
void (*DlSym(sqlite3_vfs*, void* library, const char* symbol))(void) { return baseVfs->xDlSym(baseVfs, library, symbol); }
void DlClose(sqlite3_vfs*, void* library) { baseVfs->xDlClose(baseVfs, library); }
int Randomness(sqlite3_vfs*, int size, char* out) { return baseVfs->xRandomness(baseVfs, size, out); }
int Sleep(sqlite3_vfs*, int microseconds) { return baseVfs->xSleep(baseVfs, microseconds); }
int CurrentTime(sqlite3_vfs*, double* out) { return baseVfs->xCurrentTime(baseVfs, out); }
int GetLastError(sqlite3_vfs*, int size, char* out) {
    return baseVfs->xGetLastError ? baseVfs->xGetLastError(baseVfs, size, out) : 0;
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return baseVfs->xCurrentTimeInt64(baseVfs, out); }

sqlite3_vfs readOnlyVfs;

bool Register() {
    baseVfs = sqlite3_vfs_find(nullptr);
    if (!baseVfs) return false;
    readOnlyVfs.iVersion = baseVfs->iVersion >= 2 && baseVfs->xCurrentTimeInt64 ? 2 : 1;
    readOnlyVfs.szOsFile = int(sizeof(ReadOnlyFile)) + baseVfs->szOsFile;
    readOnlyVfs.mxPathname = baseVfs->mxPathname;
    readOnlyVfs.zName = "drovemark-readonly";
    readOnlyVfs.xOpen = Open;
    readOnlyVfs.xDelete = Delete;
    readOnlyVfs.xAccess = Access;
    readOnlyVfs.xFullPathname = FullPathname;
    readOnlyVfs.xDlOpen = DlOpen;
    readOnlyVfs.xDlError = DlError;
    readOnlyVfs.xDlSym = DlSym;
    readOnlyVfs.xDlClose = DlClose;
    readOnlyVfs.xRandomness = Randomness;
    readOnlyVfs.xSleep = Sleep;
    readOnlyVfs.xCurrentTime = CurrentTime;
    readOnlyVfs.xGetLastError = GetLastError;
    readOnlyVfs.xCurrentTimeInt64 = CurrentTimeInt64;
    return sqlite3_vfs_register(&readOnlyVfs, 0) == SQLITE_OK;
}

}  // namespace

const char* ReadOnlyVfsName() {
    static const bool registered = Register();
    return registered ? readOnlyVfs.zName : nullptr;
}
