#pragma once
// Every field of a cache entry beyond the twelve of the list: the row's own
// columns, the request (method, headers, body, timeout), the response
// (status, headers, its own time, expected length, MIME type) and where its
// body is kept. Filled only when a column, an export or a pane asks for them
// (the scan's detail level, cache/CacheDatabase.h): the twelve columns are
// read by CacheEntryDecoder alone.
//
// The request and response objects are dictionaries with a "Version" and an
// "Array" whose fields sit at positions that depend on the version. The
// positions known are kept in one table (EntryDetails.cpp); an object whose
// version or shape is not in it leaves its fields empty: nothing is read
// from a position the table does not name for that version.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One header as stored: its name as sent and one value.
struct HeaderField {
    std::u16string name;
    std::u16string value;
    bool operator==(const HeaderField& other) const { return name == other.name && value == other.value; }
};

// Where an entry's body is kept.
enum class BodyLocation : std::uint8_t {
    None,      // no body: no receiver row, or its data is NULL
    Inline,    // in the row's receiver_data
    File,      // in a file of its own in fsCachedData
    Missing,   // the row names a file in fsCachedData that is not there (or not a regular file)
};

struct EntryDetails {
    // ---- the row of cfurl_cache_response
    std::optional<std::u16string> cachedAt;   // time_stamp as stored, e.g. "2024-01-11 23:13:37" (UTC)
    std::int64_t cachedAtTime = 0;            // the same as a stamp (100 ns since 1601 UTC); 0 when it does not read
    std::optional<std::int64_t> storagePolicy;
    std::optional<std::u16string> partition;  // absent in older schemas
    std::optional<std::int64_t> version;
    std::optional<std::int64_t> hashValue;

    // ---- the request object
    std::optional<std::int64_t> requestVersion;   // the object's "Version", whatever the layout
    bool requestLayoutKnown = false;              // its version and shape are in the table
    std::optional<std::u16string> method;
    std::vector<HeaderField> requestHeaders;
    std::optional<std::vector<unsigned char>> requestBody;
    std::optional<double> timeout;                // seconds

    // ---- the response object
    std::optional<std::int64_t> responseVersion;
    bool responseLayoutKnown = false;
    std::optional<std::int64_t> status;
    std::vector<HeaderField> responseHeaders;
    std::int64_t responseTime = 0;                // stamp; 0 when none
    std::optional<std::int64_t> expectedLength;
    std::optional<std::u16string> mimeType;

    // ---- the body
    BodyLocation bodyLocation = BodyLocation::None;
    std::u16string bodyFile;                      // the name in fsCachedData (File, Missing)
    std::optional<std::uint64_t> bodySize;        // bytes
    std::string bodySha256;                       // 64 lower-case hex digits; empty when not computed
    std::int64_t bodyFileTime = 0;                // a body file without a row: its last write (stamp); 0 otherwise

    // Back to the empty state, keeping storage.
    void Clear();
};

// Reads the request object (a binary property list of `bytes` bytes) into
// `details`' request fields; false when its layout is not one the table knows
// (the fields then stay empty, but requestVersion says what was found).
bool ReadRequestDetails(const void* blob, std::uint32_t bytes, EntryDetails& details);
// The same for the response object.
bool ReadResponseDetails(const void* blob, std::uint32_t bytes, EntryDetails& details);

// The stamp of a time_stamp text "YYYY-MM-DD HH:MM:SS" (UTC, fractions of a
// second ignored); false when it is not of that form or no valid time.
bool ParseCachedAt(std::u16string_view text, std::int64_t& stamp);
// The stamp of a time given in seconds since 1 January 2001 UTC; false when
// it is not finite or lies outside the years 1601 to 30827.
bool StampFromReferenceSeconds(double seconds, std::int64_t& stamp);
// "2024-01-11T23:13:37Z" for a stamp (whole seconds); empty for 0 or a stamp
// that cannot be broken into fields.
std::u16string IsoUtcText(std::int64_t stamp);

// The value of the first header named `name` (A-Z folded); a view whose
// data() is null when there is none.
std::u16string_view HeaderValue(const std::vector<HeaderField>& headers, std::u16string_view name);
// The MIME type of a body by its first bytes: images, fonts, archives,
// documents and markup by their signatures, UTF-8 text as "text/plain",
// anything else "application/octet-stream".
const char16_t* SniffMimeType(const unsigned char* bytes, std::size_t count);
// Joins header fields as one line: "Name: value" joined by "; ".
std::u16string JoinHeaders(const std::vector<HeaderField>& headers);
// The text of a body location as the exports write it: "none", "inline",
// "file", "missing".
const char16_t* BodyLocationName(BodyLocation location);
