/*
 * Returns a CacheEntry to its fresh state: Reset clears the string pool, then Reuse sets every
 * index to -1 and every time to 0.
 */
#include "cache/CacheEntry.h"

void CacheEntry::Reset() {
    strings.clear();
    // The indexes go back to -1 here, so none points into the cleared pool.
    Reuse();
}

void CacheEntry::Reuse() {
    strings.empty();
    url = server = contentType = contentLength = -1;
    contentEncoding = referer = etag = cacheControl = -1;
    entryId = -1;
    serverTime = expiresTime = lastModifiedTime = 0;
    source = EntrySource::Main;
    state = 0;
    details = nullptr;
}
