#include "cache/ReadAheadFile.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "Limits.h"
#include "cache/WrappedVfs.h"

namespace {

// One open file: SQLite allocates szOsFile bytes, this header followed by
// the wrapped VFS's own file object.
struct ReadAheadFile {
    sqlite3_file base;             // pMethods: this VFS's methods
    unsigned char* block;          // null when the file is not read ahead
    sqlite3_int64 blockStart;      // file offset of block[0]
    sqlite3_int64 blockBytes;      // valid bytes in block; 0 when no block is held
    sqlite3_int64 blockUsed;       // bytes of the held block handed out so far
    sqlite3_int64 nextBytes;       // size of the next block read

    sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    void Drop() { blockBytes = blockUsed = 0; }
};

ReadAheadFile* Self(sqlite3_file* file) { return reinterpret_cast<ReadAheadFile*>(file); }
sqlite3_file* Inner(sqlite3_file* file) { return Self(file)->inner(); }

// The next block's size from how much of the held one was used: double it
// when at least half was, halve it when less than a quarter was.
void Adapt(ReadAheadFile& f) {
    if (f.blockBytes == 0) return;
    if (f.blockUsed * 2 >= f.blockBytes)
        f.nextBytes = f.nextBytes * 2 > limits::kReadAheadMaxBytes ? limits::kReadAheadMaxBytes : f.nextBytes * 2;
    else if (f.blockUsed * 4 < f.blockBytes)
        f.nextBytes = f.nextBytes / 2 < limits::kReadAheadMinBytes ? limits::kReadAheadMinBytes : f.nextBytes / 2;
}

// Reads the block starting at `offset` that holds [offset, offset + amount);
// false when it cannot (past the end of the file, a read error): the caller
// then reads the request itself, so every answer and error stays SQLite's own.
bool Fill(ReadAheadFile& f, sqlite3_int64 offset, int amount) {
    Adapt(f);
    f.Drop();
    sqlite3_int64 size = 0;
    sqlite3_file* inner = f.inner();
    if (inner->pMethods->xFileSize(inner, &size) != SQLITE_OK) return false;
    sqlite3_int64 bytes = size - offset < f.nextBytes ? size - offset : f.nextBytes;
    if (bytes < amount) return false;
    if (inner->pMethods->xRead(inner, f.block, int(bytes), offset) != SQLITE_OK) return false;
    f.blockStart = offset;
    f.blockBytes = bytes;
    return true;
}

// Requests up to kReadAheadMinBytes (pages of up to 16 KiB) are read ahead;
// larger pages are few enough to be read as they are.
int Read(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
    ReadAheadFile& f = *Self(file);
    if (f.block && offset >= 0 && amount > 0 && amount <= limits::kReadAheadMinBytes) {
        bool held = offset >= f.blockStart && offset - f.blockStart <= f.blockBytes - amount;
        if (held || Fill(f, offset, amount)) {
            std::memcpy(out, f.block + (offset - f.blockStart), std::size_t(amount));
            f.blockUsed += amount;
            return SQLITE_OK;
        }
    }
    return Inner(file)->pMethods->xRead(Inner(file), out, amount, offset);
}

int Close(sqlite3_file* file) {
    int rc = Inner(file)->pMethods->xClose(Inner(file));
    std::free(Self(file)->block);
    Self(file)->block = nullptr;
    return rc;
}

// Everything else is the wrapped file's; whatever may change what the file
// holds for this connection drops the block first.
int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    Self(file)->Drop();
    return Inner(file)->pMethods->xWrite(Inner(file), data, amount, offset);
}
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    Self(file)->Drop();
    return Inner(file)->pMethods->xTruncate(Inner(file), size);
}
int Sync(sqlite3_file* file, int flags) { return Inner(file)->pMethods->xSync(Inner(file), flags); }
int FileSize(sqlite3_file* file, sqlite3_int64* size) { return Inner(file)->pMethods->xFileSize(Inner(file), size); }
int Lock(sqlite3_file* file, int level) {
    Self(file)->Drop();
    return Inner(file)->pMethods->xLock(Inner(file), level);
}
int Unlock(sqlite3_file* file, int level) {
    Self(file)->Drop();
    return Inner(file)->pMethods->xUnlock(Inner(file), level);
}
int CheckReservedLock(sqlite3_file* file, int* out) {
    return Inner(file)->pMethods->xCheckReservedLock(Inner(file), out);
}
int FileControl(sqlite3_file* file, int op, void* arg) {
    Self(file)->Drop();
    return Inner(file)->pMethods->xFileControl(Inner(file), op, arg);
}
int SectorSize(sqlite3_file* file) { return Inner(file)->pMethods->xSectorSize(Inner(file)); }
int DeviceCharacteristics(sqlite3_file* file) { return Inner(file)->pMethods->xDeviceCharacteristics(Inner(file)); }
int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    Self(file)->Drop();
    return Inner(file)->pMethods->xShmMap(Inner(file), region, size, extend, out);
}
int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
    Self(file)->Drop();
    return Inner(file)->pMethods->xShmLock(Inner(file), offset, n, flags);
}
void ShmBarrier(sqlite3_file* file) {
    Self(file)->Drop();
    Inner(file)->pMethods->xShmBarrier(Inner(file));
}
int ShmUnmap(sqlite3_file* file, int deleteFlag) {
    Self(file)->Drop();
    return Inner(file)->pMethods->xShmUnmap(Inner(file), deleteFlag);
}

// Version 2: the shared-memory methods WAL needs; no memory-mapped fetches,
// so every page read comes through Read.
const sqlite3_io_methods kMethods = {2,    Close,   Read,     Write,  Truncate, Sync,     FileSize,
                                     Lock, Unlock,  CheckReservedLock, FileControl,      SectorSize,
                                     DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap,
                                     nullptr, nullptr};

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    ReadAheadFile& f = *Self(file);
    std::memset(&f, 0, sizeof f);
    sqlite3_vfs* base = WrappedBase(vfs);
    int rc = base->xOpen(base, name, f.inner(), flags, outFlags);
    // SQLite calls xClose only when pMethods is set, and the wrapped VFS
    // sets its own only when its open succeeded.
    if (!f.inner()->pMethods) return rc;
    f.base.pMethods = &kMethods;
    if (rc != SQLITE_OK) return rc;
    // The inner file must offer what this VFS forwards; a journal or a WAL
    // is read as it is.
    if ((flags & SQLITE_OPEN_MAIN_DB) && f.inner()->pMethods->iVersion >= 2) {
        f.block = static_cast<unsigned char*>(std::malloc(limits::kReadAheadMaxBytes));
        f.nextBytes = limits::kReadAheadStartBytes;
    }
    return SQLITE_OK;
}

// One registered read-ahead VFS over one base. SQLite keeps a pointer to the
// sqlite3_vfs and its name for the life of the process: instances are made
// once and never freed.
struct Instance {
    sqlite3_vfs vfs;
    std::string name;
};

// Registers a read-ahead VFS named `name` over `base`; null when SQLite refuses it.
Instance* Register(sqlite3_vfs* base, std::string name) {
    auto* instance = new Instance{};
    instance->name = std::move(name);
    WrapVfs(instance->vfs, base, instance->name.c_str(), int(sizeof(ReadAheadFile)), Open);
    if (sqlite3_vfs_register(&instance->vfs, 0) != SQLITE_OK) {
        delete instance;
        return nullptr;
    }
    return instance;
}

}  // namespace

const char* ReadAheadVfsName(const char* baseName) {
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    std::string name = baseName ? std::string("drovemark-readahead+") + baseName : "drovemark-readahead";
    if (sqlite3_vfs* known = sqlite3_vfs_find(name.c_str())) return known->zName;
    sqlite3_vfs* base = sqlite3_vfs_find(baseName);
    if (!base) return nullptr;
    Instance* instance = Register(base, std::move(name));
    return instance ? instance->vfs.zName : nullptr;
}
