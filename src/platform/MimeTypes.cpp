/*
 * Sends each extension lookup to the test replacement when one is set, else to the system's
 * lookup. The output is cleared first either way, so a false result leaves `extension` empty.
 */
#include "platform/MimeTypes.h"

namespace platform {

bool SystemExtensionForContentType(std::u16string_view contentType, std::u16string_view nameSoFar,
                                   std::u16string& extension);

namespace {
ContentTypeLookup testLookup = nullptr;
}

void SetContentTypeLookupForTesting(ContentTypeLookup lookup) { testLookup = lookup; }

bool ExtensionForContentType(std::u16string_view contentType, std::u16string_view nameSoFar,
                             std::u16string& extension) {
    extension.clear();
    if (testLookup) return testLookup(contentType, nameSoFar, extension);
    return SystemExtensionForContentType(contentType, nameSoFar, extension);
}

}  // namespace platform
