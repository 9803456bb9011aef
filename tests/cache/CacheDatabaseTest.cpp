// The scan of the cache database, body extraction and the default location.
// Tests work on copies in scratch folders, never on the shared files.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Limits.h"
#include "cache/CacheDatabase.h"
#include "cache/CacheEntry.h"
#include "cache/FolderSnapshot.h"
#include "cache/PlistTestSupport.h"
#include "platform/Folders.h"
#include "platform/MessagePump.h"
#include "platform/Text.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;
using testsupport::FixturePath;
using testsupport::ScratchFolder;
using testsupport::ToWide;

namespace {

constexpr std::int64_t Stamp(std::int64_t unixSeconds) { return (unixSeconds + 11644473600LL) * 10000000LL; }

struct Seen {
    std::int32_t entryId;
    std::optional<std::u16string> url, server, contentType, contentLength, contentEncoding, referer, etag,
        cacheControl;
    std::int64_t serverTime, expiresTime, lastModifiedTime;
};

std::optional<std::u16string> Copy(const CacheEntry& e, std::int32_t index) {
    const char16_t* t = e.text(index);
    return t ? std::optional<std::u16string>(t) : std::nullopt;
}

class Collector : public CacheEntrySink {
public:
    void AddEntry(const CacheEntry& e) override {
        entries.push_back(Seen{e.entryId, Copy(e, e.url), Copy(e, e.server), Copy(e, e.contentType),
                               Copy(e, e.contentLength), Copy(e, e.contentEncoding), Copy(e, e.referer),
                               Copy(e, e.etag), Copy(e, e.cacheControl), e.serverTime, e.expiresTime,
                               e.lastModifiedTime});
    }
    std::vector<std::int32_t> Ids() const {
        std::vector<std::int32_t> ids;
        for (const auto& s : entries) ids.push_back(s.entryId);
        return ids;
    }
    std::vector<Seen> entries;
};

// Removes the between-rows hook when a test ends.
struct HookGuard {
    ~HookGuard() { platform::SetBetweenRowsHook(nullptr, nullptr); }
};

using snapshot::Names;

// Copies the files and folders of `from` into the new folder `to`, writable
// (as an examiner's working copy is), with the modification times of a fresh copy.
void CopyTree(const fs::path& from, const fs::path& to) {
    fs::copy(from, to, fs::copy_options::recursive);
    for (const auto& item : fs::recursive_directory_iterator(to))
        fs::permissions(item.path(), fs::perms::owner_read | fs::perms::owner_write |
                                         (item.is_directory() ? fs::perms::owner_exec : fs::perms::none));
}

std::vector<std::int32_t> NumbersIn(const fs::path& file) {
    std::vector<std::int32_t> numbers;
    for (const auto& line : plisttest::Lines(file)) numbers.push_back(std::stoi(line));
    return numbers;
}

// A writable copy of a file in `folder`.
fs::path CopyInto(const fs::path& from, const fs::path& folder, const std::string& name) {
    fs::path to = folder / name;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write);
    return to;
}

std::u16string Url(int n) {
    std::string s = "http://example.com/row/" + std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

}  // namespace

TEST(ScanCacheDatabase, RowsBecomeEntriesAndBrokenRowsAreSkipped) {
    ScratchFolder dir;
    fs::path db = CopyInto(FixturePath("cache_rows.db"), dir.path(), "Cache.db");
    Collector sink;
    ASSERT_TRUE(ScanCacheDatabase(sink, ToWide(db).c_str()));
    // Rows 2 (NULL request), 4 (empty request) and 6 (NULL response) are skipped.
    ASSERT_EQ(sink.Ids(), (std::vector<std::int32_t>{1, 3, 5}));

    const Seen& first = sink.entries[0];
    EXPECT_EQ(first.url, Url(1));   // the request's URL, not the response's
    EXPECT_EQ(first.server, u"server-1");
    EXPECT_EQ(first.contentType, u"text/plain");
    EXPECT_EQ(first.contentLength, u"100");
    EXPECT_EQ(first.serverTime, Stamp(784111777));
    EXPECT_EQ(sink.entries[1].contentLength, u"300");

    // Row 5's blobs decode to nothing: an entry with nothing set.
    const Seen& empty = sink.entries[2];
    EXPECT_FALSE(empty.url || empty.server || empty.contentType || empty.contentLength || empty.contentEncoding ||
                 empty.referer || empty.etag || empty.cacheControl);
    EXPECT_EQ(empty.serverTime, 0);
    EXPECT_EQ(empty.expiresTime, 0);
    EXPECT_EQ(empty.lastModifiedTime, 0);
}

TEST(ScanCacheDatabase, RealDatabaseAgreesWithPlistlib) {
    fs::path shared = testsupport::SharedPath("fixtures/real/mackeeper_cache.db");
    ASSERT_TRUE(fs::exists(shared)) << "the real cache database is missing: " << shared;
    auto lines = plisttest::Lines(FixturePath("real_expect.txt"));
    ASSERT_EQ(lines.size(), 198u) << "the fixture script could not read the real database";

    ScratchFolder dir;
    fs::path db = CopyInto(shared, dir.path(), "Cache.db");
    Collector sink;
    ASSERT_TRUE(ScanCacheDatabase(sink, ToWide(db).c_str()));
    ASSERT_EQ(sink.entries.size(), 198u);

    std::map<std::int32_t, const Seen*> byId;
    for (const auto& s : sink.entries) byId[s.entryId] = &s;
    auto field = [](const std::string& hex) {
        return hex == "-" ? std::nullopt : std::optional<std::u16string>(plisttest::FromHex(hex));
    };
    for (const auto& line : lines) {
        auto parts = plisttest::Split(line, '\t');
        ASSERT_EQ(parts.size(), 5u);
        std::int32_t id = std::stoi(parts[0]);
        SCOPED_TRACE(id);
        ASSERT_TRUE(byId.count(id));
        const Seen& s = *byId[id];
        EXPECT_EQ(s.url, field(parts[1]));
        EXPECT_EQ(s.server, field(parts[2]));
        EXPECT_EQ(s.contentType, field(parts[3]));
        EXPECT_EQ(s.contentLength, field(parts[4]));
    }
}

TEST(ScanCacheDatabase, UnusableDatabasesGiveNoEntries) {
    ScratchFolder dir;
    struct Case { const char* fixture; bool tableRead; } cases[] = {
        {"cache_empty.db", true},     // the blob table without rows
        {"cache_noblob.db", false},   // no blob table: the statement cannot be prepared
        {"not_sqlite.db", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        fs::path db = CopyInto(FixturePath(c.fixture), dir.path(), c.fixture);
        std::string before = testsupport::ReadFileBytes(db);
        Collector sink;
        EXPECT_EQ(ScanCacheDatabase(sink, ToWide(db).c_str()), c.tableRead);
        EXPECT_TRUE(sink.entries.empty());
        EXPECT_EQ(testsupport::ReadFileBytes(db), before);
    }
    Collector sink;
    EXPECT_FALSE(ScanCacheDatabase(sink, u""));
    EXPECT_FALSE(ScanCacheDatabase(sink, nullptr));
    EXPECT_TRUE(sink.entries.empty());
}

TEST(ScanCacheDatabase, MissingDatabaseCreatesNothing) {
    ScratchFolder dir;
    Collector sink;
    for (fs::path missing : {dir / "Cache.db", dir / "no folder" / "Cache.db"}) {
        EXPECT_FALSE(ScanCacheDatabase(sink, ToWide(missing).c_str()));
        EXPECT_FALSE(sink.OpenBodyDatabase(ToWide(missing).c_str()));
        EXPECT_EQ(sink.bodyDatabase, nullptr);
    }
    EXPECT_TRUE(sink.entries.empty());
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(ScanCacheDatabase, LeavesTheFolderOfAWalModeCopyAsItWas) {
    // The real database is in WAL mode. Alone, it must not get "-wal" or
    // "-shm" files beside it; with the log of a writer (fx_real_wal.py:
    // rows deleted and added in the log only), the log's rows are read and
    // the database, the log and the "-shm" file, when there is one, stay as
    // they were.
    std::string header = testsupport::ReadFileBytes(testsupport::SharedPath("fixtures/real/mackeeper_cache.db"))
                             .substr(0, 20);
    ASSERT_EQ(header.size(), 20u);
    ASSERT_EQ(header[18], 2) << "expected a WAL-mode database";
    std::vector<std::int32_t> alone(198);
    for (int i = 0; i < 198; ++i) alone[std::size_t(i)] = i + 1;
    std::vector<std::int32_t> logged = NumbersIn(FixturePath("mackeeper_wal_ids.txt"));
    ASSERT_EQ(logged.size(), 198u - 8u + 2u);

    struct Case {
        const char* name;
        std::vector<std::string> suffixes;   // the files copied beside Cache.db
        const std::vector<std::int32_t>* ids;
    } cases[] = {
        {"alone", {}, &alone},
        {"with its log and -shm", {"-wal", "-shm"}, &logged},
        {"with its log, no -shm", {"-wal"}, &logged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder dir;
        ScratchFolder out;
        fs::path db = c.suffixes.empty()
                          ? CopyInto(testsupport::SharedPath("fixtures/real/mackeeper_cache.db"), dir.path(), "Cache.db")
                          : CopyInto(FixturePath("mackeeper_wal/Cache.db"), dir.path(), "Cache.db");
        for (const std::string& suffix : c.suffixes)
            CopyInto(FixturePath("mackeeper_wal/Cache.db" + suffix), dir.path(), "Cache.db" + suffix);
        CopyInto(FixturePath("cache_rows.db"), dir.path(), "rows.db");
        auto before = snapshot::Take(dir.path());

        Collector sink;
        ASSERT_TRUE(ScanCacheDatabase(sink, ToWide(db).c_str()));
        EXPECT_EQ(sink.Ids(), *c.ids);
        Collector rows;
        ASSERT_TRUE(ScanCacheDatabase(rows, ToWide(dir / "rows.db").c_str()));
        EXPECT_EQ(rows.entries.size(), 3u);

        ASSERT_TRUE(sink.OpenBodyDatabase(ToWide(db).c_str()));
        EXPECT_TRUE(sink.ExtractBody(c.ids->front(), ToWide(out / "first").c_str()));
        EXPECT_GT(fs::file_size(out / "first"), 0u);
        if (!c.suffixes.empty()) {
            EXPECT_TRUE(sink.ExtractBody(900001, ToWide(out / "logged").c_str()));
            EXPECT_EQ(testsupport::ReadFileBytes(out / "logged"), "a body that is only in the log");
        }
        sink.CloseBodyDatabase();

        auto after = snapshot::Take(dir.path());
        EXPECT_EQ(Names(after), Names(before));
        EXPECT_TRUE(after == before);
    }
}

TEST(ScanCacheDatabase, ReadsRowsThatAreOnlyInTheWal) {
    ScratchFolder dir;
    fs::path db = CopyInto(FixturePath("wal_live.db"), dir.path(), "Cache.db");
    CopyInto(FixturePath("wal_live.db-wal"), dir.path(), "Cache.db-wal");
    auto before = snapshot::Take(dir.path());
    Collector sink;
    ASSERT_TRUE(ScanCacheDatabase(sink, ToWide(db).c_str()));
    EXPECT_EQ(sink.Ids(), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
    auto after = snapshot::Take(dir.path());
    EXPECT_EQ(Names(after), Names(before));   // no "-shm" file
    EXPECT_TRUE(after == before);
}

// The capture of today's cache (../shared/fixtures/real/ios17_safari): every
// row is in Cache.db-wal, two bodies are files in fsCachedData. It is read
// with its "-shm" file and, as evidence is often collected, without one.
TEST(ScanCacheDatabase, RealCaptureIsReadFromItsLogWithoutATrace) {
    fs::path capture = testsupport::SharedPath("fixtures/real/ios17_safari");
    ASSERT_TRUE(fs::exists(capture / "Cache.db")) << "the real capture is missing: " << capture;
    std::vector<std::int32_t> ids;
    std::vector<std::u16string> urls;
    struct Body { std::int32_t id; std::string expected; std::string file; };
    std::vector<Body> bodies;
    for (const auto& line : plisttest::Lines(FixturePath("ios17_expect.txt"))) {
        auto parts = plisttest::Split(line, '\t');
        if (parts[0] == "scan") {
            ids.push_back(std::stoi(parts[1]));
            urls.push_back(plisttest::FromHex(parts[2]));
        } else if (parts[2] == "file") {
            bodies.push_back({std::stoi(parts[1]), {}, parts[3]});
        } else {
            bodies.push_back({std::stoi(parts[1]), testsupport::ReadFileBytes(FixturePath("ios17_body_" + parts[1] + ".bin")), {}});
        }
    }
    ASSERT_EQ(ids, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6})) << "the fixture script could not read the capture";
    ASSERT_EQ(bodies.size(), 6u);

    for (bool withShm : {true, false}) {
        SCOPED_TRACE(withShm ? "with -shm" : "without -shm");
        ScratchFolder dir;
        ScratchFolder out;
        fs::path folder = dir / "capture";
        fs::create_directory(folder);
        for (const char* name : {"Cache.db", "Cache.db-wal", "Cache.db-shm"})
            if (withShm || std::string(name) != "Cache.db-shm") CopyInto(capture / name, folder, name);
        CopyTree(capture / "fsCachedData", folder / "fsCachedData");
        fs::path db = folder / "Cache.db";
        auto before = snapshot::Take(dir.path());

        Collector sink;
        ASSERT_TRUE(ScanCacheDatabase(sink, ToWide(db).c_str()));
        EXPECT_EQ(sink.Ids(), ids);
        for (std::size_t i = 0; i < sink.entries.size() && i < urls.size(); ++i) EXPECT_EQ(sink.entries[i].url, urls[i]);

        ASSERT_TRUE(sink.OpenBodyDatabase(ToWide(db).c_str()));
        int onDisk = 0;
        for (const Body& body : bodies) {
            SCOPED_TRACE(body.id);
            fs::path target = out / std::to_string(body.id);
            ASSERT_TRUE(sink.ExtractBody(body.id, ToWide(target).c_str()));
            std::string got = testsupport::ReadFileBytes(target);
            if (body.file.empty()) {
                EXPECT_EQ(got, body.expected);
            } else {
                ++onDisk;
                std::string own = testsupport::ReadFileBytes(capture / "fsCachedData" / body.file);
                EXPECT_GT(own.size(), 6000u);
                EXPECT_TRUE(got == own) << got.size() << " bytes instead of " << own.size();
            }
        }
        EXPECT_EQ(onDisk, 2);
        sink.CloseBodyDatabase();

        auto after = snapshot::Take(dir.path());
        EXPECT_EQ(Names(after), Names(before));
        EXPECT_TRUE(after == before);
    }
}

TEST(ScanCacheDatabase, PathsWithCharactersThatUrisEscape) {
    ScratchFolder dir;
    fs::path folder = dir.path() / fs::path(u"a b%25#\u00e9 [x]&=");
    fs::create_directory(folder);
    fs::path db = CopyInto(FixturePath("cache_ten.db"), folder, "Cache.db");
    Collector sink;
    ASSERT_TRUE(ScanCacheDatabase(sink, ToWide(db).c_str()));
    EXPECT_EQ(sink.entries.size(), 10u);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);   // nothing beside it
}

TEST(ScanCacheDatabase, ReadsTheDatabaseAtALongPathOrSaysWhySQLiteCannot) {
    // Windows: SQLite's long-path file layer opens every one of these (its
    // classic one took no path of 1 033 bytes or more). POSIX: SQLite opens
    // no path longer than its file layer's limit (512 bytes on Linux) less
    // the room it keeps for a journal's name; longer ones are refused with
    // that reason.
    const bool windows = platform::PathSeparator() == u'\\';
    const std::size_t sqliteLongest = std::size_t(sqlite3_vfs_find(nullptr)->mxPathname) - 8;
    for (std::size_t length : {300u, 600u, 1100u}) {
        SCOPED_TRACE(length);
        ScratchFolder dir;
        const testsupport::CutPath cut = testsupport::LongPathWithDecoy(dir.path());
        CopyInto(FixturePath("cache_ten.db"), cut.decoy.parent_path(), cut.decoy.filename().string());
        // Folders below one named like the decoy: the path's first 259 characters name the decoy.
        fs::path folder = fs::path(cut.decoy.u16string() + u"-deeper");
        constexpr std::size_t kName = 9;   // a separator and "Cache.db"
        while (folder.u16string().size() + 1 + 200 + kName < length) folder /= std::string(200, 'f');
        folder /= std::string(length - folder.u16string().size() - 1 - kName, 'g');
        fs::create_directories(folder);
        const fs::path db = CopyInto(FixturePath("cache_rows.db"), folder, "Cache.db");
        ASSERT_EQ(ToWide(db).size(), length);
        ASSERT_EQ(ToWide(db).substr(0, 259), ToWide(cut.decoy));

        Collector sink;
        std::u16string problem;
        const bool readable = windows || length <= sqliteLongest;
        EXPECT_EQ(ScanCacheDatabase(sink, ToWide(db).c_str(), &problem), readable) << platform::WideToUtf8(problem);
        if (readable) {
            EXPECT_EQ(sink.Ids(), (std::vector<std::int32_t>{1, 3, 5}));   // cache_rows.db, not the decoy's ten
            EXPECT_TRUE(sink.OpenBodyDatabase(ToWide(db).c_str()));
        } else {
            EXPECT_TRUE(sink.entries.empty());
            EXPECT_EQ(platform::WideToUtf8(problem),
                      "its full path has " + std::to_string(length) +
                          " bytes of UTF-8, and SQLite opens no path of more than " + std::to_string(sqliteLongest));
        }
        sink.CloseBodyDatabase();
        // Nothing beside it. (Asked by name: the MinGW library cannot list a folder of a long path.)
        for (const char* side : {"-wal", "-shm", "-journal"}) EXPECT_FALSE(fs::exists(db.string() + side)) << side;
    }
}

TEST(ScanCacheDatabase, APathTheSystemCannotTakeIsRefusedWithItsReason) {
    // Longer than any path the system takes: no file is looked for under a
    // part of it, and the reason is the system's, not "does not exist".
    std::u16string path = ToWide(ScratchFolder().path());
    while (path.size() < std::size_t(limits::kPathChars)) path += platform::PathSeparator() + std::u16string(200, u'x');
    Collector sink;
    std::u16string problem;
    EXPECT_FALSE(ScanCacheDatabase(sink, path.c_str(), &problem));
    EXPECT_NE(problem, u"");
    EXPECT_NE(problem, u"the file does not exist");
}

TEST(ScanCacheDatabase, DatabaseUris) {
    if (platform::PathSeparator() == u'\\') {
        EXPECT_EQ(CacheDatabaseUri(u"C:\\Users\\A B\\Cache.db", true), "file:///C:/Users/A%20B/Cache.db?immutable=1");
        EXPECT_EQ(CacheDatabaseUri(u"\\\\server\\share\\c.db", false), "file:////server/share/c.db");
        // The long-path form keeps its backslashes; SQLite drops the "/" in front of it.
        EXPECT_EQ(CacheDatabaseUri(u"\\\\?\\C:\\A B\\Cache.db", false), "file:///%5C%5C%3F%5CC:%5CA%20B%5CCache.db");
    } else {
        EXPECT_EQ(CacheDatabaseUri(u"/tmp/a b/%?#\u00e9\\.db", true),
                  "file:///tmp/a%20b/%25%3F%23%C3%A9%5C.db?immutable=1");
    }
    EXPECT_EQ(CacheDatabaseUri(u"rel/Cache.db", false), "file:rel/Cache.db");
}

TEST(ScanCacheDatabase, StopRequestedAtRowFiveEndsBeforeItsDecoding) {
    HookGuard guard;
    // The sink asks for the stop while the fifth row's messages are dispatched.
    struct StoppingSink : Collector {
        bool stop = false;
        bool StopRequested() override { return stop; }
    } sink;
    struct Counter {
        int calls = 0;
        StoppingSink* sink;
    } counter{0, &sink};
    platform::SetBetweenRowsHook(
        [](void* context) {
            auto* c = static_cast<Counter*>(context);
            if (++c->calls == 5) c->sink->stop = true;
        },
        &counter);
    ScratchFolder dir;
    fs::path db = CopyInto(FixturePath("cache_ten.db"), dir.path(), "Cache.db");
    ASSERT_TRUE(ScanCacheDatabase(sink, ToWide(db).c_str()));
    EXPECT_EQ(sink.Ids(), (std::vector<std::int32_t>{101, 102, 103, 104}));
    EXPECT_EQ(counter.calls, 5);

    platform::SetBetweenRowsHook(nullptr, nullptr);
    Collector all;
    ASSERT_TRUE(ScanCacheDatabase(all, ToWide(db).c_str()));
    EXPECT_EQ(all.entries.size(), 10u);
    EXPECT_EQ(counter.calls, 5);
}

TEST(CacheEntrySink, ExtractBody) {
    ScratchFolder dir;
    ScratchFolder out;
    fs::path db = CopyInto(FixturePath("cache_rows.db"), dir.path(), "Cache.db");
    CacheEntrySink sink;
    EXPECT_FALSE(sink.ExtractBody(1, ToWide(out / "none").c_str()));   // no connection yet
    ASSERT_TRUE(sink.OpenBodyDatabase(ToWide(db).c_str()));
    ASSERT_NE(sink.bodyDatabase, nullptr);

    testsupport::WriteFileBytes(out / "body1", std::string(5000, 'z'));   // replaced, not appended to
    EXPECT_TRUE(sink.ExtractBody(1, ToWide(out / "body1").c_str()));
    EXPECT_EQ(testsupport::ReadFileBytes(out / "body1"), testsupport::ReadFileBytes(FixturePath("cache_rows.body1")));
    EXPECT_TRUE(sink.ExtractBody(-7, ToWide(out / "minus7").c_str()));
    EXPECT_EQ(testsupport::ReadFileBytes(out / "minus7"), "minus seven");

    for (int nullOrEmpty : {3, 5}) {
        fs::path target = out / ("body" + std::to_string(nullOrEmpty));
        EXPECT_TRUE(sink.ExtractBody(nullOrEmpty, ToWide(target).c_str()));
        ASSERT_TRUE(fs::exists(target));
        EXPECT_EQ(fs::file_size(target), 0u);
    }

    EXPECT_FALSE(sink.ExtractBody(99, ToWide(out / "body99").c_str()));   // no such row
    EXPECT_FALSE(fs::exists(out / "body99"));
    EXPECT_FALSE(sink.ExtractBody(1, ToWide(out / "no folder" / "x").c_str()));

    // Reopening closes the earlier connection; closing forgets it.
    ASSERT_TRUE(sink.OpenBodyDatabase(ToWide(db).c_str()));
    sink.CloseBodyDatabase();
    EXPECT_EQ(sink.bodyDatabase, nullptr);
    EXPECT_FALSE(sink.ExtractBody(1, ToWide(out / "after-close").c_str()));
    EXPECT_FALSE(fs::exists(out / "after-close"));
}

// bodies_on_disk (fx_body_files.py): a receiver table with isDataOnFS, and
// its fsCachedData folder.
TEST(CacheEntrySink, BodiesKeptInFilesOfTheirOwnAreCopied) {
    ScratchFolder dir;
    ScratchFolder out;
    fs::path folder = dir / "evidence";
    CopyTree(FixturePath("bodies_on_disk"), folder);
    auto before = snapshot::Take(dir.path());
    CacheEntrySink sink;
    ASSERT_TRUE(sink.OpenBodyDatabase(ToWide(folder / "Cache.db").c_str()));

    const std::string onDisk = testsupport::ReadFileBytes(FixturePath("bodies_on_disk.body1"));
    ASSERT_GT(onDisk.size(), std::size_t(3 * limits::kBodyCopyChunkBytes));
    struct Case {
        std::int32_t id;
        bool extracted;
        std::string body;
    } cases[] = {
        {1, true, onDisk},                                    // copied chunk by chunk
        {2, true, ""},                                        // lowercase name, empty file
        {3, true, "inline body"},
        {4, false, ""},                                       // no such file
        {5, false, ""},                                       // a folder
        {6, true, "null flag"},                               // no flag: in the row
        {7, true, "0A1B2C3D-4E5F-6789-ABCD-EF0123456789"},    // flag 0: the row's bytes, whatever they look like
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        fs::path target = out / std::to_string(c.id);
        testsupport::WriteFileBytes(target, "an older file");   // replaced when extracted
        if (!c.extracted) fs::remove(target);
        EXPECT_EQ(sink.ExtractBody(c.id, ToWide(target).c_str()), c.extracted);
        if (c.extracted)
            EXPECT_TRUE(testsupport::ReadFileBytes(target) == c.body) << fs::file_size(target) << " bytes";
        else
            EXPECT_FALSE(fs::exists(target));
    }
    sink.CloseBodyDatabase();
    EXPECT_TRUE(snapshot::Take(dir.path()) == before);
}

// A body file larger than the limit is not copied, and its size is told: a
// sparse file of the limit and one byte takes no room on the disk.
TEST(CacheEntrySink, ABodyFileLargerThanTheLimitIsNotCopied) {
    ScratchFolder dir;
    ScratchFolder out;
    fs::path folder = dir / "evidence";
    CopyTree(FixturePath("bodies_on_disk"), folder);
    const fs::path body = folder / "fsCachedData" / "0A1B2C3D-4E5F-6789-ABCD-EF0123456789";
    fs::resize_file(body, limits::kBodyFileMaxBytes + 1);
    const auto written = fs::last_write_time(body);   // (a snapshot would read the gigabyte)
    CacheEntrySink sink;
    ASSERT_TRUE(sink.OpenBodyDatabase(ToWide(folder / "Cache.db").c_str()));
    BodyResult result;
    EXPECT_FALSE(sink.ExtractBody(1, ToWide(out / "big").c_str(), &result));
    EXPECT_EQ(result.outcome, BodyOutcome::BodyTooLarge);
    EXPECT_EQ(result.bodyBytes, limits::kBodyFileMaxBytes + 1);
    EXPECT_FALSE(fs::exists(out / "big"));
    EXPECT_TRUE(sink.ExtractBody(2, ToWide(out / "small").c_str(), &result));   // the others are copied
    EXPECT_EQ(result.outcome, BodyOutcome::Written);
    sink.CloseBodyDatabase();
    EXPECT_EQ(fs::file_size(body), limits::kBodyFileMaxBytes + 1);
    EXPECT_TRUE(fs::last_write_time(body) == written);
}

// Every way a body fails has its reason: the copy counts them.
TEST(CacheEntrySink, EachFailureTellsItsReason) {
    ScratchFolder dir;
    ScratchFolder out;
    fs::path folder = dir / "evidence";
    CopyTree(FixturePath("bodies_on_disk"), folder);
    CacheEntrySink sink;
    BodyResult result;
    EXPECT_FALSE(sink.ExtractBody(1, ToWide(out / "a").c_str(), &result));
    EXPECT_EQ(result.outcome, BodyOutcome::NoDatabase);
    ASSERT_TRUE(sink.OpenBodyDatabase(ToWide(folder / "Cache.db").c_str()));
    const struct {
        std::int32_t id;
        fs::path target;
        BodyOutcome outcome;
    } cases[] = {
        {1, out / "1", BodyOutcome::Written},
        {99, out / "99", BodyOutcome::NoBody},                       // no row
        {4, out / "4", BodyOutcome::BodyFileUnusable},               // no such file
        {5, out / "5", BodyOutcome::BodyFileUnusable},               // a folder
        {100, out / "100", BodyOutcome::BodyFileUnusable},           // "../Cache.db": no body file's name
        {3, out / "no folder" / "3", BodyOutcome::TargetNotWritten},
        {1, out / "no folder" / "1", BodyOutcome::TargetNotWritten},
        {3, folder / "Cache.db", BodyOutcome::TargetIsEvidence},
        {3, folder / "fsCachedData" / "new", BodyOutcome::TargetIsEvidence},
        {3, fs::path(), BodyOutcome::NoTargetName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.string());
        EXPECT_EQ(sink.ExtractBody(c.id, ToWide(c.target).c_str(), &result), c.outcome == BodyOutcome::Written);
        EXPECT_EQ(result.outcome, c.outcome);
    }
}

// The body's target is checked against the cache's evidence before anything
// is opened: a target that leads to the database, its side files or the
// body folder (a hard link included) fails the item, and every file stays as
// it was, its time included.
TEST(CacheEntrySink, ABodyIsNeverWrittenOverTheCache) {
    ScratchFolder dir;
    ScratchFolder out;
    const fs::path cache = dir / "cache";
    CopyTree(FixturePath("evidence_cache"), cache);
    fs::create_hard_link(cache / "Cache.db-shm", out / "linked-shm");
    auto before = snapshot::Take(dir.path());
    CacheEntrySink sink;
    ASSERT_TRUE(sink.OpenBodyDatabase(ToWide(cache / "Cache.db").c_str()));
    for (const fs::path& target : {cache / "Cache.db", cache / "Cache.db-wal", cache / "Cache.db-journal",
                                   cache / "fsCachedData" / "0123ABCD-4567-89AB-CDEF-0123456789AB",
                                   cache / "fsCachedData" / "new.bin", out / "linked-shm"}) {
        SCOPED_TRACE(target.string());
        BodyResult result;
        EXPECT_FALSE(sink.ExtractBody(7, ToWide(target).c_str(), &result));
        EXPECT_EQ(result.outcome, BodyOutcome::TargetIsEvidence);
    }
    EXPECT_TRUE(snapshot::Take(dir.path()) == before);
    // The control: the same body beside the cache is written.
    EXPECT_TRUE(sink.ExtractBody(7, ToWide(cache / "control.txt").c_str()));
    EXPECT_EQ(testsupport::ReadFileBytes(cache / "control.txt"), "attacker 7");
    EXPECT_TRUE(sink.ExtractBody(9, ToWide(out / "kept.bin").c_str()));
    EXPECT_EQ(testsupport::ReadFileBytes(out / "kept.bin"), "the body kept in its own file");
    sink.CloseBodyDatabase();
}

// Rows from 100 on have isDataOnFS = 1 and a text that is no body file's
// name ("../Cache.db", "/etc/passwd", 35 or 37 characters, a '\\', a ':' ...).
// Where joining a name to the folder's path would reach a place inside the
// scratch folder, a file is put there first, so that following the name
// would find something; the others reach files that exist anyway ("../Cache.db",
// "/etc/passwd", "C:\\Windows\\win.ini" under Wine).
TEST(CacheEntrySink, BodyFileNamesThatAreNotTheBrowsersAreNeverFollowed) {
    std::vector<std::pair<std::int32_t, std::string>> names;   // NUL cuts the name where a C string would
    {
        sqlite3* db = OpenCacheDatabase(ToWide(FixturePath("bodies_on_disk/Cache.db")).c_str());
        ASSERT_NE(db, nullptr);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT entry_ID, receiver_data FROM cfurl_cache_receiver_data WHERE entry_ID >= 100",
                           -1, &statement, nullptr);
        while (statement && sqlite3_step(statement) == SQLITE_ROW) {
            const char* text = static_cast<const char*>(sqlite3_column_blob(statement, 1));
            names.emplace_back(sqlite3_column_int(statement, 0), text ? std::string(text, std::strlen(text)) : "");
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
    }
    ASSERT_GE(names.size(), 15u);

    ScratchFolder dir;
    ScratchFolder out;
    fs::path folder = dir / "evidence";
    CopyTree(FixturePath("bodies_on_disk"), folder);
    const fs::path root = fs::weakly_canonical(dir.path());
    int baited = 0;
    for (const auto& entry : names) {
        if (entry.second.empty()) continue;
        fs::path bait = (folder / "fsCachedData" / fs::u8path(entry.second)).lexically_normal();
        fs::path inside = fs::weakly_canonical(bait).lexically_relative(root);
        if (inside.empty() || *inside.begin() == "..") continue;   // outside the scratch folder
        std::error_code ec;
        fs::create_directories(bait.parent_path(), ec);
        if (!fs::exists(bait)) testsupport::WriteFileBytes(bait, "bait");
        baited += fs::is_regular_file(bait);
    }
    EXPECT_GE(baited, 8);
    auto before = snapshot::Take(dir.path());

    CacheEntrySink sink;
    ASSERT_TRUE(sink.OpenBodyDatabase(ToWide(folder / "Cache.db").c_str()));
    ASSERT_TRUE(sink.ExtractBody(1, ToWide(out / "control").c_str()));   // a real name is followed
    for (const auto& entry : names) {
        SCOPED_TRACE(entry.first);
        SCOPED_TRACE(entry.second);
        fs::path target = out / std::to_string(entry.first);
        EXPECT_FALSE(sink.ExtractBody(entry.first, ToWide(target).c_str()));
        EXPECT_FALSE(fs::exists(target));
    }
    sink.CloseBodyDatabase();
    EXPECT_TRUE(snapshot::Take(dir.path()) == before);
}

TEST(CacheEntrySink, BodyStatementEndsWithTheDecimalEntryNumber) {
    auto endsWith = [](const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    };
    EXPECT_EQ(BodyStatement(12), "SELECT receiver_data FROM cfurl_cache_receiver_data WHERE entry_ID = 12");
    EXPECT_TRUE(endsWith(BodyStatement(-7), "= -7"));
    EXPECT_TRUE(endsWith(BodyStatement(INT32_MIN), "= -2147483648"));
}

// ---------------------------------------------------------------- default location

namespace {

// Sets the local application-data folder for one test.
struct FolderGuard {
    explicit FolderGuard(const std::u16string& folder) { platform::SetLocalAppDataFolderForTest(folder.c_str()); }
    ~FolderGuard() { platform::SetLocalAppDataFolderForTest(nullptr); }
};

// A folder text of exactly `length` characters naming `base`: `base`, or its
// twin one character longer, followed by "/." segments.
std::u16string FolderOfLength(const fs::path& base, std::size_t length) {
    std::u16string text = base.u16string();
    if ((length - text.size()) % 2) text += u"x";
    while (text.size() < length) {
        text += platform::PathSeparator();
        text += u'.';
    }
    return text;
}

std::vector<std::u16string> Candidates() {
    std::vector<std::u16string> paths;
    for (const char16_t* const* p = platform::DefaultCacheRelativePaths(); *p; ++p) paths.emplace_back(*p);
    return paths;
}

void MakeCacheFile(const fs::path& folder, const std::u16string& relative) {
    fs::path file = folder / fs::path(relative);
    fs::create_directories(file.parent_path());
    testsupport::WriteFileBytes(file, "db");
}

std::u16string Default() {
    char16_t out[limits::kPathChars];
    out[0] = u'?';
    DefaultCachePath(out);
    return out;
}

}  // namespace

TEST(DefaultCachePath, IsTheFirstPlaceBelowTheLocalApplicationDataFolderWhereADatabaseIs) {
    const auto candidates = Candidates();
    ASSERT_FALSE(candidates.empty());
    for (std::size_t only = 0; only < candidates.size(); ++only) {
        SCOPED_TRACE(only);
        ScratchFolder dir;
        MakeCacheFile(dir.path(), candidates[only]);
        std::u16string folder = dir.path().u16string();
        std::u16string expected = folder + platform::PathSeparator() + candidates[only];
        {
            FolderGuard guard(folder);
            EXPECT_EQ(Default(), expected);
            char16_t got[limits::kPathChars];
            EXPECT_TRUE(LocalAppDataFolder(got));
            EXPECT_EQ(std::u16string(got), folder);
        }
        FolderGuard guard(folder + platform::PathSeparator());   // no second separator
        EXPECT_EQ(Default(), expected);
    }
    ScratchFolder all;
    for (const auto& relative : candidates) MakeCacheFile(all.path(), relative);
    {
        FolderGuard guard(all.path().u16string());
        EXPECT_EQ(Default(), all.path().u16string() + platform::PathSeparator() + candidates.front());
    }
    ScratchFolder bare;
    FolderGuard guard(bare.path().u16string());
    EXPECT_EQ(Default(), u"");   // nothing there
}

TEST(DefaultCachePath, IsFoundBelowAFolderOfALongPathAndNeverCut) {
    const auto candidates = Candidates();
    const std::u16string& first = candidates.front();
    ScratchFolder dir;
    // A folder whose database path passes 260 characters, as a deep user
    // folder (or a folder given in the long-path form) makes it.
    const fs::path deep = dir / std::string(120, 'd') / std::string(120, 'e') / std::string(30, 'f');
    MakeCacheFile(deep, first);
    const std::u16string expected = deep.u16string() + platform::PathSeparator() + first;
    ASSERT_GT(expected.size(), 300u);
    {
        FolderGuard guard(deep.u16string());
        EXPECT_EQ(Default(), expected);
    }
    // A folder text with which no place fits a path buffer names none: the
    // path is not cut to fit.
    std::size_t shortest = first.size();
    for (const auto& relative : candidates) shortest = std::min(shortest, relative.size());
    FolderGuard guard(FolderOfLength(dir / "d", limits::kPathChars - shortest - 1));
    EXPECT_EQ(Default(), u"");
}
