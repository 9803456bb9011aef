#include "cachelist/CacheFileCopy.h"

#include "Limits.h"
#include "cachelist/CacheItemList.h"
#include "cachelist/SafeFileName.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/Text.h"
#include "platform/Sha256.h"

namespace {

constexpr int kLastNewName = 9999;

// The URL's limits for a rebuilt folder structure: where "//" may start, where
// the first "/" after it must lie before, and where the path must end before.
constexpr std::size_t kSchemeEnd = 15;
constexpr std::size_t kHostEnd = 80;
constexpr std::size_t kPathEnd = 181;

bool EndsWithSeparator(std::u16string_view path) { return !path.empty() && path.back() == platform::PathSeparator(); }

// Whether the item is an HTML page whose URL names a folder rather than a
// file: no path, or a last path segment without a dot.
bool NamesFolderPage(std::u16string_view url, std::u16string_view contentType) {
    if (contentType.size() < 9 || !platform::EqualsIgnoreAsciiCase(contentType.substr(0, 9), u"text/html")) return false;
    const std::size_t slashes = url.find(u"//");
    if (slashes == std::u16string_view::npos) return false;
    const std::u16string_view rest = url.substr(slashes + 2);
    const std::size_t lastSlash = rest.rfind(u'/');
    const std::size_t lastDot = rest.rfind(u'.');
    return lastSlash == std::u16string_view::npos || lastDot == std::u16string_view::npos || lastSlash > lastDot;
}

// `text` as one field of a CSV line (RFC 4180), UTF-8.
std::string CsvField(std::u16string_view text) {
    const std::string bytes = platform::WideToUtf8(text);
    if (bytes.find_first_of(",\"\r\n") == std::string::npos) return bytes;
    std::string quoted = "\"";
    for (char c : bytes) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

}  // namespace

const char16_t* BodyOutcomeText(BodyOutcome outcome) {
    switch (outcome) {
        case BodyOutcome::Written: return u"copied";
        case BodyOutcome::NoDatabase: return u"the cache database could not be opened";
        case BodyOutcome::NoBody: return u"no body in the cache";
        case BodyOutcome::BodyFileUnusable: return u"the body file is missing or no regular file";
        case BodyOutcome::BodyTooLarge: return u"the body file is too large";
        case BodyOutcome::TargetIsEvidence: return u"the target is part of the cache being read";
        case BodyOutcome::TargetNotWritten: return u"the file could not be made or written";
        case BodyOutcome::NoTargetName: return u"no usable file name";
    }
    return u"";
}

std::u16string WebSiteRelativePath(std::u16string_view url) {
    const std::size_t slashes = url.find(u"//");
    if (slashes == std::u16string_view::npos || slashes > kSchemeEnd) return {};
    const std::size_t start = slashes + 2;
    const std::size_t firstSlash = url.find(u'/', start);
    if (firstSlash == std::u16string_view::npos || firstSlash >= kHostEnd) return {};
    std::size_t end = url.find(u'?', start);
    if (end == std::u16string_view::npos) end = url.size();
    if (end >= kPathEnd) return {};

    // Host, folders and file name, each one safe entry; empty segments ("//") add nothing.
    std::u16string path;
    std::u16string_view rest = url.substr(start, end - start);
    while (!rest.empty()) {
        const std::size_t slash = rest.find(u'/');
        const std::u16string_view segment = rest.substr(0, slash);
        if (!segment.empty()) {
            path += SafeFileName(segment);
            if (slash != std::u16string_view::npos) path += platform::PathSeparator();
        }
        if (slash == std::u16string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    return path;
}

bool CreateDirectoryPath(std::u16string_view path) {
    if (path.empty()) return false;
    if (platform::FolderExists(path)) return true;
    const std::size_t cut = path.rfind(platform::PathSeparator());
    if (cut != std::u16string_view::npos && cut > 0) CreateDirectoryPath(path.substr(0, cut));
    return platform::CreateFolder(path);
}

std::u16string DefaultCopyFilesFolder(std::u16string_view programPath) {
    // The folder with its separator; nothing for a bare name (the current folder).
    const std::size_t cut = programPath.rfind(platform::PathSeparator());
    std::u16string folder(programPath.substr(0, cut == std::u16string_view::npos ? 0 : cut + 1));
    constexpr std::u16string_view kName = u"CacheFiles";
    if (folder.size() + kName.size() < std::size_t(limits::kPathChars)) folder += kName;   // a path buffer holds it
    return folder;
}

CacheFileCopy::CacheFileCopy(CacheItemList& list, const CopyOptions& options) : list_(list), options_(options) {}

CacheFileCopy::~CacheFileCopy() { Close(); }

bool CacheFileCopy::Open(const char16_t* databasePath) { return list_.OpenBodyDatabase(databasePath); }

void CacheFileCopy::Close() { list_.CloseBodyDatabase(); }

std::u16string CacheFileCopy::JoinUnique(const std::u16string& folder, std::u16string_view name, bool unique,
                                        bool body) const {
    if (name.empty()) return {};
    std::u16string target = folder;
    if (!EndsWithSeparator(target)) target += platform::PathSeparator();
    const std::size_t nameStart = target.size();
    target += name;
    // The manifest's place at the top of the folder is never a body's.
    const bool reserved = body && platform::EqualsIgnoreAsciiCase(name, CacheFileCopy::kManifestName) &&
                          std::u16string_view(folder) == std::u16string_view(options_.copyFilesFolder);
    // A target of any length is tried: the system takes it or refuses it, and
    // a refused one fails its item. It is never cut.
    if (!reserved && (!unique || !platform::PathExists(target))) return target;

    // "base~n.ext"; a name without a dot keeps the dot of the form: "README~1.".
    const std::size_t dot = name.rfind(u'.');
    const std::u16string_view base = name.substr(0, dot);
    const std::u16string_view ext = dot == std::u16string_view::npos ? std::u16string_view() : name.substr(dot + 1);
    for (int n = 1; n <= kLastNewName; ++n) {
        target.resize(nameStart);
        target += base;
        target += u'~';
        target += platform::DecimalText(n);
        target += u'.';
        target += ext;
        if (!platform::PathExists(target)) return target;
    }
    // Every new name is taken: no name, so the item fails; a file there is never replaced.
    return {};
}

std::u16string CacheFileCopy::MakeUniqueTarget(std::u16string_view fileName) const {
    return JoinUnique(options_.copyFilesFolder, SafeFileName(fileName), options_.newNameIfExist != 0);
}

std::u16string CacheFileCopy::WebSiteTarget(const CacheItem& item) const {
    std::u16string url = list_.UrlText(item);
    if (NamesFolderPage(url, list_.ContentTypeText(item))) url += u'/';
    std::u16string relative = WebSiteRelativePath(url);
    // A path that names a folder takes the item's derived file name.
    if (relative.empty() || EndsWithSeparator(relative)) {
        const std::u16string name = SafeFileName(list_.FileNameText(item));
        if (name.empty()) return {};
        relative += name;
    }
    std::u16string folder = options_.copyFilesFolder;
    const std::size_t cut = relative.rfind(platform::PathSeparator());
    if (cut != std::u16string::npos) {
        if (!EndsWithSeparator(folder)) folder += platform::PathSeparator();
        folder += relative.substr(0, cut);
        relative.erase(0, cut + 1);
    }
    return JoinUnique(folder, relative, options_.newNameIfExist != 0);
}

std::u16string CacheFileCopy::TargetOf(const CacheItem& item) const {
    return options_.useWebSiteDirStructure ? WebSiteTarget(item) : MakeUniqueTarget(list_.FileNameText(item));
}

bool CacheFileCopy::SiteFoldersAreFolders(std::u16string_view folders) const {
    const std::u16string_view top = options_.copyFilesFolder;
    if (folders.size() <= top.size() || folders.substr(0, top.size()) != top) return true;
    // Each folder below the target folder, from the first: one that stands
    // there must be a folder itself, not a link (which would lead the copy
    // elsewhere) nor a file.
    for (std::size_t at = top.size() + 1; at <= folders.size(); ++at) {
        if (at < folders.size() && folders[at] != platform::PathSeparator()) continue;
        const platform::FileKind kind = platform::LookUpFile(folders.substr(0, at), false).kind;
        if (kind == platform::FileKind::Missing) return true;   // made from here on
        if (kind != platform::FileKind::Folder) return false;
    }
    return true;
}

bool CacheFileCopy::CopyItem(const CacheItem& item) {
    const std::u16string target = TargetOf(item);
    BodyResult result{BodyOutcome::NoTargetName};
    if (!target.empty()) {
        // Checked before a folder is made: the missing folders of a target
        // inside the body folder would change the evidence too.
        if (list_.evidence().Contains(target)) {
            result.outcome = BodyOutcome::TargetIsEvidence;
        } else {
            bool placed = true;
            if (options_.useWebSiteDirStructure) {
                const std::size_t cut = target.rfind(platform::PathSeparator());
                if (cut != std::u16string::npos) {
                    placed = SiteFoldersAreFolders(std::u16string_view(target).substr(0, cut));
                    if (placed) CreateDirectoryPath(std::u16string_view(target).substr(0, cut));
                }
            }
            if (placed)
                list_.ExtractBody(item.entryId, target.c_str(), &result, item.state);
            else
                result.outcome = BodyOutcome::TargetNotWritten;
            // A time whose high half is zero lies in 1601: no time.
            if (options_.updateModifiedTime && (item.lastModifiedTime >> 32) != 0 &&
                result.outcome != BodyOutcome::TargetIsEvidence)
                platform::SetLastWriteTime(target, item.lastModifiedTime);
        }
    }
    ManifestLine line;
    line.entryId = item.entryId;
    line.url = list_.UrlText(item);
    line.source = item.source;
    line.outcome = result.outcome;
    std::u16string_view folder = options_.copyFilesFolder;
    if (target.size() > folder.size() && std::u16string_view(target).substr(0, folder.size()) == folder) {
        std::size_t start = folder.size();
        if (target[start] == platform::PathSeparator()) ++start;
        line.target = target.substr(start);
    } else {
        line.target = target;
    }
    // Windows drops the final dots of a name it creates ("README~1." is
    // made as "README~1"): the manifest names the file that is there.
    if (platform::PathSeparator() == u'\\')
        while (!line.target.empty() && line.target.back() == u'.') line.target.pop_back();
    if (result.outcome == BodyOutcome::Written) {
        line.bytes = result.bodyBytes;
        line.sha256 = result.sha256;
    }
    manifest.push_back(std::move(line));
    if (result.outcome == BodyOutcome::Written) {
        ++written;
        return true;
    }
    ++failed;
    ++failures[int(result.outcome)];
    if (result.outcome == BodyOutcome::BodyTooLarge && result.bodyBytes > largestRefusedBody)
        largestRefusedBody = result.bodyBytes;
    return false;
}

std::u16string CacheFileCopy::FailureReasons() const {
    struct Reason {
        BodyOutcome outcome;
        const char16_t* text;
    };
    static const Reason kReasons[] = {
        {BodyOutcome::NoDatabase, u" because the cache database could not be opened"},
        {BodyOutcome::NoBody, u" with no body in the cache"},
        {BodyOutcome::BodyFileUnusable, u" whose body file is missing or no regular file"},
        {BodyOutcome::BodyTooLarge, u" too large"},
        {BodyOutcome::TargetIsEvidence, u" whose target is part of the cache being read"},
        {BodyOutcome::TargetNotWritten, u" whose file could not be made or written"},
        {BodyOutcome::NoTargetName, u" without a usable file name"},
    };
    std::u16string text;
    for (const Reason& reason : kReasons) {
        const std::int32_t count = failures[int(reason.outcome)];
        if (count == 0) continue;
        if (!text.empty()) text += u", ";
        text += platform::DecimalText(count);
        text += reason.text;
        if (reason.outcome == BodyOutcome::BodyTooLarge) {
            text += count == 1 ? u" (" : u" (the largest ";
            text += platform::DecimalText((long long)largestRefusedBody);
            text += u" bytes; a body file of more than ";
            text += platform::DecimalText((long long)limits::kBodyFileMaxBytes);
            text += u" bytes is not copied)";
        }
    }
    return text;
}

std::string CacheFileCopy::ManifestCsv() const {
    std::string text = "entry,url,source,target,bytes,sha256,outcome\r\n";
    for (const ManifestLine& line : manifest) {
        const bool copied = line.outcome == BodyOutcome::Written;
        if (line.entryId >= 0) text += std::to_string(line.entryId);   // a body file without a row has none
        text += ',' + CsvField(line.url);
        text += ',' + CsvField(EntrySourceName(line.source));
        text += ',' + CsvField(line.target);
        text += ',' + (copied ? std::to_string(line.bytes) : std::string());
        text += ',' + (copied ? line.sha256 : std::string());
        text += ',' + CsvField(BodyOutcomeText(line.outcome));
        text += "\r\n";
    }
    return text;
}

bool CacheFileCopy::WriteManifest(std::u16string& path, int& errorCode) const {
    errorCode = 0;
    path = JoinUnique(options_.copyFilesFolder, kManifestName, options_.newNameIfExist != 0, false);
    if (list_.evidence().Contains(path)) return false;
    const std::string text = ManifestCsv();
    platform::OutputFile out;
    if (!out.Create(path)) {
        errorCode = platform::LastErrorCode();
        return false;
    }
    const bool done = out.Write(text.data(), text.size());
    if (!done) errorCode = out.errorCode();
    out.Close();
    return done;
}
