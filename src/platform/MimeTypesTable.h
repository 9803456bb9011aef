#pragma once
// An index of a mime.types file: lines of a media type followed by zero or
// more extensions, separated by blanks or tabs; "#" starts a comment.
//
// Lookup rule: the type is compared ignoring ASCII case; the first line that
// lists the type with at least one extension decides; of its extensions the
// one equal (ignoring ASCII case) to the text after the last "." of the name
// derived so far is taken, else the first listed; a leading "." is added.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TextMemo.h"

namespace platform {

class MimeTypesTable {
public:
    // Adds the lines of a mime.types text (ASCII/UTF-8, LF or CR LF line ends).
    // Types already indexed keep their extensions.
    void Parse(std::string_view text);
    // The extension for `contentType` by the rule above; false when none.
    // Allocates nothing beyond what `extension` needs: it runs for every row
    // of a load.
    bool Lookup(std::u16string_view contentType, std::u16string_view nameSoFar, std::u16string& extension) const;
    std::size_t typeCount() const { return types_.size(); }

private:
    struct Type {
        std::string name;                      // lower case
        std::vector<std::u16string> extensions;  // as listed, without the "."
    };
    // The index of the type listed for `contentType` with at least one
    // extension; -1 for none.
    std::ptrdiff_t Find(std::u16string_view contentType) const;

    std::vector<Type> types_;   // sorted by name

    // Find's answers by the content type's text as written (a cache holds few
    // types, each for many rows); Parse forgets them.
    mutable TextMemo<std::ptrdiff_t> found_;
};

}  // namespace platform
