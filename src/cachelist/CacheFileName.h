#pragma once
// The file name under which a cached body is shown and copied, derived from
// the entry's URL and content type:
//   - the URL's last segment (after its last "/"), or the query after a "?"
//     that has text behind it, or the value after a single "=" in it;
//     at most 63 characters;
//   - the extension registered for the content type (cut at ";") appended
//     when the name has no "." yet, or when its text from the first "." does
//     not begin like the extension (first 4 characters, ignoring ASCII case);
//   - the characters \ / : * ? " < > | replaced by "_".
// Examples: ".../images/logo.gif" + image/gif -> "logo.gif";
// ".../page.php?id=42" + text/html -> "42.htm"; ".../a.php?x=1&y=2" ->
// "x=1&y=2.htm"; "jquery.min.js" + .js -> "jquery.min.js.js".

#include <string>
#include <string_view>

// The file name for `url` as stored (a final "/" already removed, see
// TrimFinalSlash) and `contentType` (empty when none). Empty when nothing
// could be derived.
std::u16string DeriveCacheFileName(std::u16string_view url, std::u16string_view contentType);
// The same into `name`; `name` and `extension` (scratch) keep their storage,
// so that a caller deriving a name per row need not allocate per row.
void DeriveCacheFileName(std::u16string_view url, std::u16string_view contentType, std::u16string& name,
                         std::u16string& extension);

// The URL as the item keeps it: without its final "/" when its last "/" is
// its last character (one "/" is removed, not a run).
std::u16string_view TrimFinalSlash(std::u16string_view url);
