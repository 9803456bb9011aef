#pragma once
// The files of a cache that are evidence, and the one test every output of
// the program passes before anything is opened for writing: a report, a copied
// body, a folder made for one, a file whose time is set - and every output
// added later.
//
// The evidence of the cache database at a path is the database, its "-wal",
// "-shm" and "-journal" files, the body folder "fsCachedData" beside it and
// every entry of that folder, each known by its file identity
// (platform/FileIdentity.h), so that a hard link, a symbolic link or another
// spelling of the path is caught, not only the path as given. Where the
// database's path is itself a symbolic link, the files beside what it leads
// to count too (SQLite opens the log beside the resolved path).
//
// A path at which nothing exists yet is part of the evidence when creating
// it would put something into "fsCachedData" (or a folder in it), or would
// make one of the side files or "fsCachedData" itself beside the database:
// a report named "Cache.db-wal" beside a database without a log would be read
// as its log by the next reader.

#include <string>
#include <string_view>
#include <vector>

#include "platform/FileIdentity.h"

class EvidenceSet {
public:
    // Holds nothing: no path is part of it.
    EvidenceSet() = default;
    // Gathers the evidence of the database at `databasePath` (see above).
    explicit EvidenceSet(std::u16string_view databasePath) { Gather(databasePath); }

    // Forgets what was gathered and gathers the evidence of the database at
    // `databasePath`; an empty path gathers nothing. Files that appear
    // afterwards are not known (a "-wal" file created by a running browser
    // later is still caught by its name while it is missing now).
    void Gather(std::u16string_view databasePath);

    // True when writing, creating, replacing or setting the time of a file
    // at `path` would change the evidence (see above): it leads to an
    // evidence file, or nothing is there yet and creating it (with any
    // missing folders above it) would make one or put something into the
    // body folder. False for any other path, and always for an empty set.
    bool Contains(std::u16string_view path) const;

private:
    bool IsEvidence(const platform::FileIdentity& identity) const;

    // A folder that holds a database: creating one of the database's side
    // files (or "fsCachedData") in it changes the evidence.
    struct DatabaseFolder {
        platform::FileIdentity folder;
        std::u16string databaseName;
    };

    std::vector<platform::FileIdentity> files_;   // database, side files, body folder and its entries
    std::vector<DatabaseFolder> folders_;
};

// The message for an output refused because it is part of the evidence of the
// cache being read; it names `path`.
std::u16string EvidenceRefusal(std::u16string_view path);
