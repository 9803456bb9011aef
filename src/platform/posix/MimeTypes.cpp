/*
 * Maps a content type to a file extension with the table in /etc/mime.types, read and parsed on
 * first use only; when the file cannot be read, lookups go to an empty table.
 */
#include "platform/MimeTypes.h"

#include <vector>

#include "platform/Files.h"
#include "platform/MimeTypesTable.h"

namespace platform {

namespace {

const MimeTypesTable& SystemTable() {
    // Read once: lookups happen for every row of a load.
    static const MimeTypesTable table = [] {
        MimeTypesTable t;
        std::vector<unsigned char> bytes;
        if (ReadWholeFile(u"/etc/mime.types", bytes))
            t.Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        return t;
    }();
    return table;
}

}  // namespace

bool SystemExtensionForContentType(std::u16string_view contentType, std::u16string_view nameSoFar,
                                   std::u16string& extension) {
    return SystemTable().Lookup(contentType, nameSoFar, extension);
}

}  // namespace platform
