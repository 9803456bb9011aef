/*
 * Fills a sqlite3_vfs so that every call except open goes to a base VFS, which is kept in
 * pAppData. The wrapper's own functions reach the base through WrappedBase. A caller supplies
 * xOpen and a per-file header size, and may then replace single members such as xDelete or xAccess
 * after WrapVfs returns.
 */
#include "cache/WrappedVfs.h"

namespace {

sqlite3_vfs* Base(sqlite3_vfs* vfs) { return WrappedBase(vfs); }

int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) { return Base(vfs)->xDelete(Base(vfs), name, syncDir); }
int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    return Base(vfs)->xAccess(Base(vfs), name, flags, out);
}
int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    return Base(vfs)->xFullPathname(Base(vfs), name, size, out);
}
void* DlOpen(sqlite3_vfs* vfs, const char* name) { return Base(vfs)->xDlOpen(Base(vfs), name); }
void DlError(sqlite3_vfs* vfs, int size, char* out) { Base(vfs)->xDlError(Base(vfs), size, out); }
// DlSym returns a function pointer, hence the declarator form.
void (*DlSym(sqlite3_vfs* vfs, void* library, const char* symbol))(void) {
    return Base(vfs)->xDlSym(Base(vfs), library, symbol);
}
void DlClose(sqlite3_vfs* vfs, void* library) { Base(vfs)->xDlClose(Base(vfs), library); }
int Randomness(sqlite3_vfs* vfs, int size, char* out) { return Base(vfs)->xRandomness(Base(vfs), size, out); }
int Sleep(sqlite3_vfs* vfs, int microseconds) { return Base(vfs)->xSleep(Base(vfs), microseconds); }
int CurrentTime(sqlite3_vfs* vfs, double* out) { return Base(vfs)->xCurrentTime(Base(vfs), out); }
int GetLastError(sqlite3_vfs* vfs, int size, char* out) {
    // A base without xGetLastError answers 0.
    return Base(vfs)->xGetLastError ? Base(vfs)->xGetLastError(Base(vfs), size, out) : 0;
}
int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    return Base(vfs)->xCurrentTimeInt64(Base(vfs), out);
}

}  // namespace

void WrapVfs(sqlite3_vfs& vfs, sqlite3_vfs* base, const char* name, int fileHeaderBytes,
             int (*open)(sqlite3_vfs*, const char*, sqlite3_file*, int, int*)) {
    // Version 2 adds only xCurrentTimeInt64; later versions' system-call
    // methods are not offered.
    vfs.iVersion = base->iVersion >= 2 && base->xCurrentTimeInt64 ? 2 : 1;
    // SQLite allocates this many bytes per open file: the wrapper's header followed by the base's
    // own file object.
    vfs.szOsFile = fileHeaderBytes + base->szOsFile;
    vfs.mxPathname = base->mxPathname;
    // The pointer is stored, not the text, so the name must stay valid while the VFS is
    // registered.
    vfs.zName = name;
    vfs.pAppData = base;
    vfs.xOpen = open;
    vfs.xDelete = Delete;
    vfs.xAccess = Access;
    vfs.xFullPathname = FullPathname;
    vfs.xDlOpen = DlOpen;
    vfs.xDlError = DlError;
    vfs.xDlSym = DlSym;
    vfs.xDlClose = DlClose;
    vfs.xRandomness = Randomness;
    vfs.xSleep = Sleep;
    vfs.xCurrentTime = CurrentTime;
    vfs.xGetLastError = GetLastError;
    vfs.xCurrentTimeInt64 = CurrentTimeInt64;
}
