#pragma once
// Copying the cached bodies of items into a folder: flat, under their derived
// file names, or rebuilt in the folders of the web site. The window's copy
// command and the command line's "/copycachefiles" both use it; each walks
// its items from the last to the first, so that when names clash the bottom
// item gets the plain name and the ones above it "name~1.ext", "name~2.ext".
//
// Every name taken from the cache goes through SafeFileName, and a target
// path is built only from the chosen folder and such names: no item can
// write outside the folder, whatever its URL or file name says. Nor can it
// write into the cache being read, whatever the folder and the settings: a
// target that is part of its evidence (cache/EvidenceSet.h) fails the item
// before any folder is made, any file written or any time set.
//
// Each copy also notes, item by item, what became of its body; WriteManifest
// writes that as "manifest.csv" into the folder. That name at the top of the
// folder is the manifest's: a body whose flat name would be it is named as
// if a file stood there ("manifest~1.csv", ...) whatever newNameIfExist
// says, and the manifest, written after every body, never replaces one: with
// newNameIfExist on, an existing "manifest.csv" (an earlier copy's) is kept
// and the new manifest takes the first free "manifest~n.csv" - the name of a
// body copied just now is taken by then; with it off, it replaces an earlier
// manifest but never a body of this copy.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cache/CacheDatabase.h"
#include "cache/EntrySource.h"
#include "settings/AppOptions.h"

class CacheItemList;
struct CacheItem;

// The relative path of `url` inside the folder: host, path and file name
// (no query), every segment made safe, joined by this system's separator;
// empty when the URL has no "//" within its first 16 characters, no "/"
// after it before character 80, or its path (up to "?") reaches character
// 181. A URL whose path ends with "/" gives a path ending with the separator.
std::u16string WebSiteRelativePath(std::u16string_view url);

// What became of a body, in words for the manifest: "copied" for Written,
// else why not ("no body in the cache", ...).
const char16_t* BodyOutcomeText(BodyOutcome outcome);

// Creates the folder `path` and every missing folder above it. True when a
// folder stands at `path` afterwards.
bool CreateDirectoryPath(std::u16string_view path);

// The copy folder offered when none is set: the folder of `programPath` with
// "CacheFiles" in it, e.g. "C:\Tools\CacheFiles"; just the folder (with its
// separator) when the name would make the path longer than a path can be.
std::u16string DefaultCopyFilesFolder(std::u16string_view programPath);

class CacheFileCopy {
public:
    // `list` gives the items' texts and the body connection; `options` the
    // folder and the three switches. Both must outlive the copy.
    CacheFileCopy(CacheItemList& list, const CopyOptions& options);
    ~CacheFileCopy();
    CacheFileCopy(const CacheFileCopy&) = delete;
    CacheFileCopy& operator=(const CacheFileCopy&) = delete;

    // Opens the body connection of the database at `databasePath`. False
    // when it cannot be opened: every item then fails.
    bool Open(const char16_t* databasePath);
    // Writes the body of `item` to its target. With updateModifiedTime on and
    // a Last-Modified time, the target's last-write time is set to it, also
    // when the body could not be written but a file stands there (never when
    // the target is part of the evidence). True when the body was written;
    // false when the item has no usable target (no name), its target is part
    // of the evidence, its body cannot be read (no row, the body file unusable
    // or too large) or the file cannot be made (the system refuses the path,
    // say for its length). The reason is counted in `failures`.
    bool CopyItem(const CacheItem& item);
    // Closes the body connection.
    void Close();

    // The target of `item`, in the mode the options choose; empty when it has none.
    std::u16string TargetOf(const CacheItem& item) const;
    // The flat target of `fileName` (made safe): the folder and the name; when
    // newNameIfExist is on and something exists there, the first free
    // "base~n.ext" (n = 1 ... 9999; all taken: 9999). Empty when the name is
    // empty. The path is never cut, whatever its length.
    std::u16string MakeUniqueTarget(std::u16string_view fileName) const;

    // The name of the manifest in the copy folder.
    static constexpr std::u16string_view kManifestName = u"manifest.csv";
    // What became of one item's body, as the manifest lists it.
    struct ManifestLine {
        std::int32_t entryId = 0;
        std::u16string url;
        EntrySource source = EntrySource::Main;
        std::u16string target;      // relative to the folder; empty when the item had none
        BodyOutcome outcome = BodyOutcome::Written;
        std::uint64_t bytes = 0;    // when written
        std::string sha256;         // when written
    };
    // The manifest as UTF-8 CSV (RFC 4180: fields holding a comma, a double
    // quote or a line break quoted, quotes doubled, lines ending with CR LF):
    // a header line "entry,url,source,target,bytes,sha256,outcome", then one
    // line per item in the order copied; outcome is "copied" or why not
    // (BodyOutcomeText).
    std::string ManifestCsv() const;
    // Writes ManifestCsv into the folder (see above) while the database is
    // open, so that its path passes the evidence check. `path` receives where
    // it was (to be) written. False when that path is part of the evidence
    // (nothing written) or the file could not be written (`errorCode` then
    // holds the system's error code, 0 for the evidence).
    bool WriteManifest(std::u16string& path, int& errorCode) const;

    // Why the bodies that could not be copied failed, reason by reason (only
    // those that occurred), e.g. "2 with no body in the cache, 1 too large
    // (21474836480 bytes; ...)"; empty when none failed.
    std::u16string FailureReasons() const;

    std::int32_t written = 0;   // bodies written since construction
    std::int32_t failed = 0;    // items whose body could not be written
    std::int32_t failures[kBodyOutcomeCount] = {};   // failed items by BodyOutcome (Written stays 0)
    std::uint64_t largestRefusedBody = 0;           // the largest body file refused as too large
    std::vector<ManifestLine> manifest;             // one line per CopyItem, in its order

private:
    std::u16string WebSiteTarget(const CacheItem& item) const;
    // Whether each of the web site's folders `folders` (a path below the
    // target folder) that exists is a folder of its own: a symbolic link
    // (or reparse point) or a file standing in the place of one fails the item.
    bool SiteFoldersAreFolders(std::u16string_view folders) const;
    // `folder` and `name` joined; the first free "~n" name when asked, or
    // when it would be the manifest's place. Empty when the name is, and when
    // every "~n" name up to 9999 is taken (nothing existing is replaced).
    // `body`: the name is a body's, not the manifest's.
    std::u16string JoinUnique(const std::u16string& folder, std::u16string_view name, bool unique,
                              bool body = true) const;

    CacheItemList& list_;
    const CopyOptions& options_;
};
