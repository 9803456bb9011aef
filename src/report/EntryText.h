#pragma once
// The text the details pane shows for one entry: the request line and
// headers, the status line and response headers, the row's own fields and
// the body (report/BodyView.h). Every value from the cache is escaped on its
// line (EscapeControls): no header, URL or partition can begin a line of its
// own or take the shape of another field.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cache/CacheDatabase.h"
#include "report/BodyView.h"
#include "report/EntryRecord.h"

// What was read of an entry's body for the pane.
struct PaneBody {
    bool read = false;            // the body could be read (else only where it is kept is said)
    std::uint64_t fullBytes = 0;  // its whole size as stored
    BodyView view;                // at most the pane's limit of it, as shown
};

// The pane's text of `record` (its URL, and its details when `record.details`
// is set) and `body`, lines ending in "\n":
//   GET <url>                      the method, "GET" when the request names none
//   <request headers>
//
//   HTTP <status>
//   <response headers>
//
//   Entry ID, Cached at (ISO 8601 UTC), Storage policy, Partition, Body
//   (where it is kept, its file and size)
//
//   Body (<how it is shown>) with what became of its encoding and of a cut,
//   then the text or the hex dump (of at most limits::kPaneHexDumpBytes).
std::u16string EntryPaneText(const EntryRecord& record, const PaneBody& body);

// Reads the body of the entry `record` names through `sink`'s body
// connection (CacheEntrySink::OpenBodyDatabase): at most `maxBytes`
// (limits::kPaneBodyMaxBytes in the pane) as stored, inflated to at most as
// many by the Content-Encoding of `record.details`.
PaneBody ReadPaneBody(CacheEntrySink& sink, const EntryRecord& record, std::uint64_t maxBytes);
