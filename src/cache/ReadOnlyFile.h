#pragma once
// A SQLite VFS that reads a database and its write-ahead log without writing
// to either, and without creating, changing or deleting any file beside
// them. The cache database is often an evidence copy: "Cache.db",
// "Cache.db-wal" and "Cache.db-shm" must stay byte for byte (and in their
// modification times) as they were, and no file may appear next to them.
//
// What it does, over SQLite's default VFS:
// - Only the database, its "-wal" and its "-journal" are opened, each
//   read-only at the operating-system level, never created, and only when
//   it is a regular file: a named pipe or a device is never opened (the
//   system's open of a pipe waits for a writer), and asked whether one
//   exists, the VFS answers that it does not. SQLite asks for
//   the "-wal" read-write; the open reports it read-only, so SQLite treats
//   the log as one it may not change. Any other file (temporary files) is
//   refused: connections keep their temporary data in memory.
// - Writes, truncations, size hints and deletions are refused with
//   SQLITE_READONLY; a sync has nothing to do. Locks on the database file go
//   to the system up to SHARED (a shared lock keeps a running browser from
//   deleting the log on its last close while it is read); anything stronger
//   is refused as busy, so SQLite never tries to checkpoint on close.
// - The "-shm" file is never opened. Its wal-index tells where each page's
//   newest copy lies in the log; but a copy's "-shm" may not match its
//   "-wal" (copied at another moment, left by a crash, or missing), and
//   SQLite would trust any index whose header checksum holds. So the
//   shared-memory map answers SQLITE_READONLY_CANTINIT, SQLite's own answer
//   for a wal-index it may read but cannot trust: SQLite then rebuilds the
//   index from the "-wal" file in its own private heap memory, under
//   shared-memory locks that this VFS grants (nobody else shares this
//   memory), and checks at the start of every read transaction whether the
//   log has grown or been restarted since, rebuilding it when it has. What
//   is read is therefore always what the "-wal" file itself holds.
//
// An earlier state of a database in WAL mode is read by giving the open the
// URI parameter "logbytes=N": the log is then presented as if it ended after
// its first N bytes (a cut after one of its commits, cache/WalLog.h), its
// frames and checksums as they are, so that SQLite validates them as always.
//
// A database with no "-wal" file beside it is opened as immutable (see
// OpenCacheDatabase): a WAL-mode database would otherwise make SQLite
// create the log, which this VFS refuses.

// The VFS's name for sqlite3_open_v2, registered (not as the default) on the
// first call over the default VFS (on Windows its long-path twin). Null when
// SQLite cannot register it.
const char* ReadOnlyVfsName();
