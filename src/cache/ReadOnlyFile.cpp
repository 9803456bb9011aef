#include "cache/ReadOnlyFile.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

#include "cache/WrappedVfs.h"
#include "platform/FileIdentity.h"
#include "platform/Text.h"

namespace {

// One open file: SQLite allocates szOsFile bytes, this header followed by
// the wrapped VFS's own file object.
struct ReadOnlyFile {
    sqlite3_file base;   // pMethods: this VFS's methods
    // A log presented cut (the "logbytes" parameter): only its first `limit`
    // bytes exist; -1 for every other file. Also keeps the wrapped object
    // 16-byte aligned.
    sqlite3_int64 limit;

    sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
static_assert(sizeof(ReadOnlyFile) % 16 == 0, "the wrapped file object follows the header");

sqlite3_file* Inner(sqlite3_file* file) { return reinterpret_cast<ReadOnlyFile*>(file)->inner(); }

// Reading goes to the wrapped file.
int Close(sqlite3_file* file) { return Inner(file)->pMethods->xClose(Inner(file)); }
sqlite3_int64 Limit(sqlite3_file* file) { return reinterpret_cast<ReadOnlyFile*>(file)->limit; }
int Read(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
    const sqlite3_int64 limit = Limit(file);
    if (limit < 0 || offset + amount <= limit)
        return Inner(file)->pMethods->xRead(Inner(file), out, amount, offset);
    // Past the cut, as past the end of a file: the missing part reads as zeros.
    const int inside = offset >= limit ? 0 : int(limit - offset);
    if (inside > 0) {
        const int rc = Inner(file)->pMethods->xRead(Inner(file), out, inside, offset);
        if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) return rc;
    }
    std::memset(static_cast<unsigned char*>(out) + inside, 0, std::size_t(amount - inside));
    return SQLITE_IOERR_SHORT_READ;
}
int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    const int rc = Inner(file)->pMethods->xFileSize(Inner(file), size);
    if (rc == SQLITE_OK && Limit(file) >= 0 && *size > Limit(file)) *size = Limit(file);
    return rc;
}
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

// Whether the file SQLite names (a UTF-8 path) is a regular file, looked at
// without opening it: the system's open of a named pipe waits for a writer.
bool IsRegularFile(const char* name) {
    return platform::LookUpFile(platform::Utf8ToWide(name)).kind == platform::FileKind::Regular;
}

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    ReadOnlyFile& f = *reinterpret_cast<ReadOnlyFile*>(file);
    std::memset(&f, 0, sizeof f);
    f.limit = -1;
    if (!name || !(flags & kReadableKinds)) return SQLITE_CANTOPEN;
    if (!IsRegularFile(name)) return SQLITE_CANTOPEN;
    int readOnly = (flags & ~kWritingFlags) | SQLITE_OPEN_READONLY;
    int opened = 0;
    sqlite3_vfs* base = WrappedBase(vfs);
    int rc = base->xOpen(base, name, f.inner(), readOnly, &opened);
    // SQLite calls xClose only when pMethods is set, and the wrapped VFS
    // sets its own only when its open succeeded.
    if (!f.inner()->pMethods) return rc == SQLITE_OK ? SQLITE_CANTOPEN : rc;
    f.base.pMethods = &kMethods;
    // An earlier state of the database: the log cut after one of its commits.
    if (flags & SQLITE_OPEN_WAL) {
        const sqlite3_int64 cut = sqlite3_uri_int64(name, "logbytes", -1);
        if (cut >= 0) f.limit = cut;
    }
    // The flags SQLite reads back: a read-only log is one SQLite never writes.
    if (outFlags) *outFlags = opened | SQLITE_OPEN_READONLY;
    return rc;
}

int Delete(sqlite3_vfs*, const char*, int) { return SQLITE_READONLY; }

// SQLite asks whether a "-wal" or "-journal" exists before it opens one. One
// that is no regular file (a pipe, a folder, a device) is answered as absent,
// so it is never opened and the database is read as if it were not there.
int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    sqlite3_vfs* base = WrappedBase(vfs);
    const int rc = base->xAccess(base, name, flags, out);
    if (rc == SQLITE_OK && flags == SQLITE_ACCESS_EXISTS && *out && name && !IsRegularFile(name)) *out = 0;
    return rc;
}

sqlite3_vfs readOnlyVfs;

bool Register() {
    // On Windows, SQLite's "win32-longpath" VFS is its default one but for the
    // longest path it takes: 32 767 UTF-16 units (in bytes of UTF-8, 65 534)
    // instead of MAX_PATH, so a database in the long-path form opens
    // (platform/PathForm.h). Other systems have no such VFS.
    sqlite3_vfs* base = sqlite3_vfs_find("win32-longpath");
    if (!base) base = sqlite3_vfs_find(nullptr);
    if (!base) return false;
    WrapVfs(readOnlyVfs, base, "drovemark-readonly", int(sizeof(ReadOnlyFile)), Open);
    readOnlyVfs.xDelete = Delete;
    readOnlyVfs.xAccess = Access;
    return sqlite3_vfs_register(&readOnlyVfs, 0) == SQLITE_OK;
}

}  // namespace

const char* ReadOnlyVfsName() {
    static const bool registered = Register();
    return registered ? readOnlyVfs.zName : nullptr;
}
