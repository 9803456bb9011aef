#include "cache/EvidenceSet.h"

#include "platform/Folders.h"
#include "platform/Text.h"

namespace {

// The files SQLite keeps beside a database, by the suffix of their names.
const char16_t* const kSideSuffixes[] = {u"-wal", u"-shm", u"-journal"};
constexpr std::u16string_view kBodyFolderName = u"fsCachedData";

bool IsSeparator(char16_t c) { return c == u'/' || (platform::PathSeparator() == u'\\' && c == u'\\'); }

// Splits `path` into the folder that holds it and its last name (separators
// at its end dropped first). The folder of a bare name is "."; of a name
// right below a root, the root ("/", "C:\"). False when `path` is a root or
// empty: nothing holds it.
bool SplitLast(std::u16string_view path, std::u16string& folder, std::u16string& name) {
    while (path.size() > 1 && IsSeparator(path.back())) path.remove_suffix(1);
    if (path.empty() || (path.size() == 1 && IsSeparator(path[0]))) return false;
    std::size_t cut = path.size();
    while (cut > 0 && !IsSeparator(path[cut - 1])) --cut;
    name = std::u16string(path.substr(cut));
    if (cut == 0) {
        // "C:" alone is a drive's current folder: nothing above it can be named.
        if (platform::PathSeparator() == u'\\' && path.size() == 2 && path[1] == u':') return false;
        folder.assign(1, u'.');
        return !name.empty();
    }
    std::size_t end = cut - 1;                          // the separator before the name
    while (end > 0 && IsSeparator(path[end - 1])) --end;
    folder = std::u16string(path.substr(0, end));
    // The root keeps its separator: "/" and "C:\" are folders, "" and "C:" are not these.
    if (folder.empty() || (folder.size() == 2 && folder[1] == u':')) folder = std::u16string(path.substr(0, end + 1));
    return !name.empty();
}

bool IsSideName(std::u16string_view databaseName, std::u16string_view name) {
    if (platform::EqualsIgnoreAsciiCase(name, kBodyFolderName)) return true;
    if (name.size() <= databaseName.size() ||
        !platform::EqualsIgnoreAsciiCase(name.substr(0, databaseName.size()), databaseName))
        return false;
    const std::u16string_view suffix = name.substr(databaseName.size());
    for (const char16_t* side : kSideSuffixes)
        if (platform::EqualsIgnoreAsciiCase(suffix, side)) return true;
    return false;
}

}  // namespace

void EvidenceSet::Gather(std::u16string_view databasePath) {
    files_.clear();
    folders_.clear();
    if (databasePath.empty()) return;

    auto add = [this](const platform::FileFacts& facts) {
        if (facts.identified) files_.push_back(facts.identity);
    };
    std::vector<std::u16string> databases = {std::u16string(databasePath)};
    const std::u16string resolved = platform::ResolvedPath(databasePath);
    if (resolved != databases.front()) databases.push_back(resolved);
    for (const std::u16string& database : databases) {
        add(platform::LookUpFile(database));
        for (const char16_t* side : kSideSuffixes) {
            add(platform::LookUpFile(database + side));
            add(platform::LookUpFile(database + side, false));   // a link standing there, itself
        }
        std::u16string folder, name;
        if (!SplitLast(database, folder, name)) continue;
        const platform::FileFacts holder = platform::LookUpFile(folder);
        if (holder.identified) folders_.push_back(DatabaseFolder{holder.identity, name});

        std::u16string bodies = folder;
        if (!IsSeparator(bodies.back())) bodies += platform::PathSeparator();
        bodies += kBodyFolderName;
        add(platform::LookUpFile(bodies));
        add(platform::LookUpFile(bodies, false));
        platform::FolderEntryIdentities(bodies, files_);
    }
}

bool EvidenceSet::IsEvidence(const platform::FileIdentity& identity) const {
    for (const platform::FileIdentity& file : files_)
        if (file == identity) return true;
    return false;
}

bool EvidenceSet::Contains(std::u16string_view path) const {
    if ((files_.empty() && folders_.empty()) || path.empty()) return false;
    const std::u16string place = platform::CreationPath(path);
    const platform::FileFacts facts = platform::LookUpFile(place);
    if (facts.kind != platform::FileKind::Missing) return facts.identified && IsEvidence(facts.identity);

    // Nothing there yet: what the nearest folder that exists above it would get.
    std::u16string current = place;
    std::u16string folder, name;
    while (SplitLast(current, folder, name)) {
        const platform::FileFacts above = platform::LookUpFile(folder);
        if (above.kind != platform::FileKind::Missing) {
            if (!above.identified) return false;
            if (IsEvidence(above.identity)) return true;
            for (const DatabaseFolder& holder : folders_)
                if (holder.folder == above.identity && IsSideName(holder.databaseName, name)) return true;
            return false;
        }
        current = folder;
    }
    return false;
}

std::u16string EvidenceRefusal(std::u16string_view path) {
    std::u16string message = u"Refused to write \"";
    message += path;
    message += u"\": it is part of the cache being read (the database, a file SQLite keeps beside it, or "
               u"the body folder fsCachedData), which is never changed";
    return message;
}
