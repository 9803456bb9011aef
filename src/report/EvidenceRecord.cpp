/*
 * Takes read-only snapshots of a cache's files, compares them, and writes the evidence record.
 * TakeEvidenceSnapshot looks at the database (following a link), its present side files and the
 * "fsCachedData" entry beside it, walking that folder in sorted name order. Examine looks up each
 * path's facts first and hashes only regular files. CompareSnapshots matches entries by path, and
 * EvidenceRecordText writes both snapshots, the verdict and the row counts. CountRowsBySource
 * produces those counts by scanning through a SourceCounter that only tallies sources.
 */
#include "report/EvidenceRecord.h"

#include <algorithm>

#include "Limits.h"
#include "cache/CacheDatabase.h"
#include "cache/CacheEntry.h"
#include "cache/EvidenceScan.h"
#include "cache/EntryDetails.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/Sha256.h"
#include "platform/Text.h"
#include "resources/ProgramVersion.h"

namespace {

// Each suffix is appended to the database path; a side file is listed only when something is
// there.
const char16_t* const kSideSuffixes[] = {u"-wal", u"-shm", u"-journal"};
constexpr int kFolderDepth = 16;   // how deep folders below the body folder are walked

// '/' is always a separator. A backslash is one only where the platform's separator is a
// backslash, so on POSIX it stays part of a name.
bool IsSeparator(char16_t c) { return c == u'/' || (platform::PathSeparator() == u'\\' && c == u'\\'); }

// The folder holding `path` with its separator; empty for a bare name.
std::u16string FolderPart(std::u16string_view path) {
    // "a/b/db" gives "a/b/"; a bare "db" gives "", so the body folder is then looked for by its
    // bare name.
    std::size_t cut = path.size();
    while (cut > 0 && !IsSeparator(path[cut - 1])) --cut;
    return std::u16string(path.substr(0, cut));
}

std::u16string Joined(const std::u16string& folder, std::u16string_view name) {
    std::u16string path = folder;
    // A separator is added only between a non-empty folder and the name: "" and "x" give "x", "a/"
    // and "x" give "a/x".
    if (!path.empty() && !IsSeparator(path.back())) path += platform::PathSeparator();
    path += name;
    return path;
}

// Reads the regular file at `path` whole into `file`'s digest; `file.notRead` says why when it cannot.
void Digest(const std::u16string& path, bool followLinks, EvidenceFile& file) {
    platform::InputFile in;
    if (!in.Open(path, followLinks)) {
        file.notRead = u"could not be opened";
        return;
    }
    // The file is read in chunks until Read reports 0 bytes. A failed read clears the hash and
    // leaves sha256 empty, so no digest of part of a file is ever recorded.
    Sha256 sha;
    std::vector<unsigned char> chunk(std::size_t(limits::kBodyCopyChunkBytes));
    for (;;) {
        std::size_t got = 0;
        if (!in.Read(chunk.data(), chunk.size(), got)) {
            file.notRead = u"could not be read to its end";
            sha.Reset();
            return;
        }
        if (got == 0) break;
        sha.Add(chunk.data(), got);
    }
    file.sha256 = sha.FinishHex();
}

// Looks at `path` and, when it is a regular file, reads it.
EvidenceFile Examine(const std::u16string& path, bool followLinks) {
    EvidenceFile file;
    file.path = path;
    // The lookup does not open the file. Only a Regular kind reaches Digest, with the same
    // followLinks, so a link looked at unfollowed is reported and never opened.
    const platform::FileFacts facts = platform::LookUpFile(path, followLinks);
    file.kind = facts.kind;
    file.size = facts.size;
    file.modified = facts.modified;
    switch (facts.kind) {
        case platform::FileKind::Regular: Digest(path, followLinks, file); break;
        case platform::FileKind::Missing: file.notRead = u"not there"; break;
        case platform::FileKind::Folder: file.notRead = u"folder"; break;
        case platform::FileKind::Link: file.notRead = u"symbolic link, not followed"; break;
        case platform::FileKind::Other: file.notRead = u"no regular file (a pipe or a device), not opened"; break;
    }
    return file;
}

// Every entry below `folder` (which is itself listed by the caller), folders walked.
void ExamineFolder(const std::u16string& folder, int depth, std::vector<EvidenceFile>& out) {
    std::vector<platform::FolderEntry> entries;
    platform::ListFolder(folder, entries);
    // Names are sorted so that two snapshots of an unchanged folder list their entries in the same
    // order.
    std::vector<std::u16string> names;
    for (platform::FolderEntry& entry : entries) names.push_back(std::move(entry.name));
    std::sort(names.begin(), names.end());
    for (const std::u16string& name : names) {
        EvidenceFile file = Examine(Joined(folder, name), false);
        // A folder is listed before its contents. From depth 1, folders down to level 16 are
        // entered; a folder found at level 16 is listed with a reason but not entered.
        if (file.kind == platform::FileKind::Folder) {
            if (depth >= kFolderDepth) file.notRead = u"folder deeper than the record walks";
            out.push_back(file);
            if (depth < kFolderDepth) ExamineFolder(file.path, depth + 1, out);
            continue;
        }
        out.push_back(std::move(file));
    }
}

const char16_t* KindText(platform::FileKind kind) {
    switch (kind) {
        case platform::FileKind::Missing: return u"nothing";
        case platform::FileKind::Regular: return u"a file";
        case platform::FileKind::Folder: return u"a folder";
        case platform::FileKind::Link: return u"a symbolic link";
        case platform::FileKind::Other: return u"a pipe or device";
    }
    // Reached only by a value outside the listed kinds.
    return u"nothing";
}

std::u16string TimeText(std::int64_t stamp) {
    const std::u16string text = IsoUtcText(stamp);
    return text.empty() ? u"unknown" : text;
}

// `text` as one line of UTF-8: control characters as "\xHH".
std::string LineText(std::u16string_view text) {
    std::u16string safe;
    safe.reserve(text.size());
    for (char16_t c : text) {
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == 0x2028 || c == 0x2029) {
            static const char16_t kHex[] = u"0123456789ABCDEF";
            safe += u"\\x";
            if (c > 0xFF) {
                safe += kHex[(c >> 12) & 15];
                safe += kHex[(c >> 8) & 15];
            }
            safe += kHex[(c >> 4) & 15];
            safe += kHex[c & 15];
        } else {
            safe += c;
        }
    }
    return platform::WideToUtf8(safe);
}

std::string Number(std::uint64_t n) { return std::to_string(n); }

void AddSnapshot(std::string& text, const char* title, const EvidenceSnapshot& snapshot) {
    text += title;
    text += '\t' + LineText(TimeText(snapshot.takenAt)) + '\n';
    text += "SHA-256\tBytes\tModified\tPath\n";
    for (const EvidenceFile& file : snapshot.files) {
        // For an unread file the hash column carries "not read: " and the reason, so each row
        // keeps four columns.
        text += file.sha256.empty() ? "not read: " + LineText(file.notRead) : file.sha256;
        text += '\t' + Number(file.size);
        text += '\t' + LineText(TimeText(file.modified));
        text += '\t' + LineText(file.path) + '\n';
    }
}

// Counts the rows of a scan by source and keeps nothing else.
class SourceCounter : public CacheEntrySink {
public:
    // Only the source of each row is counted; tableFound records for CountRowsBySource that the
    // scan reached the table.
    void AddEntry(const CacheEntry& entry) override { counts.Add(entry.source); }
    bool TableOpened() override {
        tableFound = true;
        return true;
    }
    SourceCounts counts;
    bool tableFound = false;
};

}  // namespace

EvidenceSnapshot TakeEvidenceSnapshot(std::u16string_view databasePath) {
    EvidenceSnapshot snapshot;
    // The stamp is taken before any file is looked at.
    snapshot.takenAt = platform::UtcNowStamp();
    const std::u16string database(databasePath);
    // The database is listed even when Missing, so that its absence shows in the record.
    snapshot.files.push_back(Examine(database, true));   // followed, as the reader follows it
    for (const char16_t* side : kSideSuffixes) {
        EvidenceFile file = Examine(database + side, false);
        if (file.kind != platform::FileKind::Missing) snapshot.files.push_back(std::move(file));
    }
    // Looked at unfollowed: a link or other entry named fsCachedData is listed but not walked,
    // since only a Folder is walked.
    EvidenceFile bodies = Examine(Joined(FolderPart(database), u"fsCachedData"), false);
    if (bodies.kind == platform::FileKind::Missing) return snapshot;
    const bool walk = bodies.kind == platform::FileKind::Folder;
    // The path is copied out before the entry is moved into the list.
    const std::u16string folder = bodies.path;
    snapshot.files.push_back(std::move(bodies));
    if (walk) ExamineFolder(folder, 1, snapshot.files);
    return snapshot;
}

std::vector<std::u16string> CompareSnapshots(const EvidenceSnapshot& before, const EvidenceSnapshot& after) {
    std::vector<std::u16string> changes;
    // A linear search by path; the first match wins.
    auto find = [](const EvidenceSnapshot& snapshot, const std::u16string& path) -> const EvidenceFile* {
        for (const EvidenceFile& file : snapshot.files)
            if (file.path == path) return &file;
        return nullptr;
    };
    // A listed Missing entry counts as absent. A database missing in both snapshots gives no
    // change; missing only before gives "appeared".
    auto present = [](const EvidenceFile* file) { return file && file->kind != platform::FileKind::Missing; };
    for (const EvidenceFile& was : before.files) {
        const EvidenceFile* now = find(after, was.path);
        if (!present(now)) {
            // Absent in both snapshots means there is nothing to report.
            if (present(&was)) changes.push_back(was.path + u": disappeared");
            continue;
        }
        if (!present(&was)) {
            changes.push_back(was.path + u": appeared");
            continue;
        }
        std::u16string change;
        auto add = [&change](const std::u16string& part) { change += (change.empty() ? u"" : u"; ") + part; };
        if (was.kind != now->kind) add(std::u16string(u"was ") + KindText(was.kind) + u", now " + KindText(now->kind));
        if (was.size != now->size)
            add(u"size " + platform::DecimalText((long long)was.size) + u" -> " +
                platform::DecimalText((long long)now->size) + u" bytes");
        if (was.modified != now->modified)
            add(u"modified " + TimeText(was.modified) + u" -> " + TimeText(now->modified) +
                (IsoUtcText(was.modified) == IsoUtcText(now->modified) ? u" (within the same second)" : u""));
        if (was.sha256 != now->sha256) {
            // An empty digest becomes "(not read)", so a file read only once shows up here.
            const std::u16string from = was.sha256.empty() ? u"(not read)" : platform::Utf8ToWide(was.sha256);
            const std::u16string to = now->sha256.empty() ? u"(not read)" : platform::Utf8ToWide(now->sha256);
            add(u"SHA-256 " + from + u" -> " + to);
        }
        if (!change.empty()) changes.push_back(was.path + u": " + change);
    }
    // This pass adds only the paths the first pass never met, that is, those listed after the read
    // alone.
    for (const EvidenceFile& now : after.files)
        if (present(&now) && !present(find(before, now.path))) changes.push_back(now.path + u": appeared");
    return changes;
}

std::string EvidenceRecordText(const EvidenceRecord& record) {
    std::string text = "Drovemark evidence record\n";
    text += "Program\t" + LineText(kProgramName) + ' ' + LineText(kProgramVersion) + '\n';
    text += "Run\t" + LineText(TimeText(record.runAt)) + '\n';
    text += "Database\t" + LineText(record.databasePath) + '\n';
    text += '\n';
    AddSnapshot(text, "Before the read", record.before);
    text += '\n';
    AddSnapshot(text, "After the read", record.after);
    text += '\n';
    const std::vector<std::u16string> changes = CompareSnapshots(record.before, record.after);
    if (changes.empty()) {
        std::size_t read = 0;
        // The verdict counts how many listed files after the read were hashed whole.
        for (const EvidenceFile& file : record.after.files) read += file.sha256.empty() ? 0 : 1;
        text += "Verdict\tunchanged: the " + Number(record.after.files.size()) +
                " files listed have the same kind, size, modification time and SHA-256 after the read as before "
                "it (" + Number(read) + " of them read whole), and none appeared or disappeared\n";
    } else {
        // One change gives "1 file differs"; more give "N files differ".
        text += "Verdict\tCHANGED: " + Number(changes.size()) + (changes.size() == 1 ? " file differs" : " files differ") +
                " after the read from before it\n";
        for (const std::u16string& change : changes) text += "Change\t" + LineText(change) + '\n';
    }
    text += '\n';
    text += "Rows by source\t" + LineText(record.rowsFrom) + '\n';
    if (!record.readProblem.empty()) text += "Read stopped\t" + LineText(record.readProblem) + '\n';
    // Every source index gets a line, including those with no rows.
    for (int i = 0; i < kEntrySourceCount; ++i)
        text += LineText(EntrySourceName(EntrySource(i))) + '\t' + Number(record.rows.rows[i]) + '\n';
    text += "total\t" + Number(record.rows.total()) + '\n';
    return text;
}

bool WriteEvidenceRecord(std::u16string_view path, const EvidenceRecord& record, int& errorCode) {
    const std::string text = EvidenceRecordText(record);
    platform::OutputFile out;
    // An empty path means standard output. When opening fails, the error is taken from the system
    // before any later call can change it.
    const bool opened = path.empty() ? out.OpenStandardOutput() : out.Create(path);
    if (!opened) {
        errorCode = platform::LastErrorCode();
        return false;
    }
    const bool written = out.Write(text.data(), text.size());
    // The error code is taken from the file before Close, whether the write succeeded or not.
    errorCode = out.errorCode();
    out.Close();
    return written;
}

bool CountRowsBySource(const char16_t* databasePath, bool recover, SourceCounts& counts, std::u16string& problem,
                       bool& tableFound) {
    // The same counter is passed as both sinks. Counts are copied even when the scan stops early,
    // so the rows read before the problem are still reported.
    SourceCounter counter;
    problem.clear();
    EvidenceScanRequest request;
    request.sources = true;
    request.recover = recover;
    EvidenceScanResult result;
    const bool complete = ScanEvidence(counter, counter, databasePath, request, result, &problem);
    counts = result.counts;
    tableFound = counter.tableFound;
    return complete;
}
