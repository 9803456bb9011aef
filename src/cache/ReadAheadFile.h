#pragma once
// A SQLite VFS that reads the main database file ahead in blocks. A table
// scan asks for one page at a time, nearly always the next one in the file;
// each request is a system call of its own, and those calls cost about as
// much as the rest of the scan. Through this VFS a page request reads a whole
// block (kReadAheadStartBytes, growing while the blocks are used and
// shrinking while they are not; see Limits.h) and the following pages are
// copied from it.
//
// Only the main database file is read ahead; journals and the WAL go
// straight through. A block is kept only while the file's locks stay as they
// were: every lock change, shared-memory lock, write or file control drops
// it, so a new read transaction never sees pages read under an earlier one.
// Within one transaction SQLite's own locking keeps the pages it reads from
// the database file unchanged (a WAL checkpoint does not backfill past a
// reader's snapshot), so a block read early holds what a later page read
// would have returned.

// The name for sqlite3_open_v2 of the read-ahead VFS over the registered VFS
// `baseName` (null: SQLite's default VFS), registered (not as the default)
// on the first call for that base. Null when there is no such base or
// SQLite cannot register it. The cache database is read through it over the
// read-only VFS (cache/ReadOnlyFile.h), which then sees every lock, shared-
// memory call and write that this one passes on.
const char* ReadAheadVfsName(const char* baseName = nullptr);
