#pragma once
// The common part of the program's SQLite VFSs (cache/ReadAheadFile.h,
// cache/ReadOnlyFile.h), each of which wraps another VFS: everything but the
// files it opens is the wrapped VFS's own.

#include <sqlite3.h>

// Fills `vfs` (zeroed by the caller, living as long as it stays registered)
// as the VFS `name` over `base`: its pAppData is `base`, every method but
// xOpen calls base's own, and each open file takes `fileHeaderBytes` for the
// wrapper's header followed by base's file object. The caller may replace
// methods before it registers the VFS.
void WrapVfs(sqlite3_vfs& vfs, sqlite3_vfs* base, const char* name, int fileHeaderBytes,
             int (*open)(sqlite3_vfs*, const char*, sqlite3_file*, int, int*));

// The VFS that `vfs`, filled by WrapVfs, wraps.
inline sqlite3_vfs* WrappedBase(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }
