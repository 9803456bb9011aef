#pragma once
// The file-name extension that the system registers for a content type.
//   Windows: HKEY_CLASSES_ROOT "MIME\Database\Content Type\<type>", value
//            "Extension" (at most 255 characters).
//   POSIX:   /etc/mime.types, read once and kept as an index (MimeTypesTable).

#include <string>
#include <string_view>

namespace platform {

// The extension registered for `contentType`, as the system gives it (on
// POSIX with its leading "." added). `nameSoFar` is the file name derived so
// far: where the system lists several extensions for the type, the one that
// matches its last extension is preferred (POSIX; Windows keeps one per type).
// False, with `extension` empty, when the type has none.
bool ExtensionForContentType(std::u16string_view contentType, std::u16string_view nameSoFar,
                             std::u16string& extension);

// Test seam: a replacement lookup; null restores the system's.
using ContentTypeLookup = bool (*)(std::u16string_view contentType, std::u16string_view nameSoFar,
                                   std::u16string& extension);
void SetContentTypeLookupForTesting(ContentTypeLookup lookup);

}  // namespace platform
