/*
 * Splits a command line into tokens at unquoted spaces, keeps them, and answers lookups by index
 * or by switch name, ignoring ASCII case.
 */
#include "shell/CommandLine.h"

#include "platform/Text.h"

std::int32_t CommandLine::Parse(std::u16string_view text) {
    tokens_.clear();
    std::u16string current;
    bool started = false;   // a quote or a character has been seen since the last separator
    bool quoted = false;
    for (char16_t c : text) {
        if (c == u'"') {
            quoted = !quoted;
            started = true;
        } else if (c == u' ') {
            if (quoted) {
                // Spaces at the start of a quoted token are dropped: "  a b" in quotes gives a b.
                if (!current.empty()) current.push_back(c);
            } else if (started) {
                tokens_.push_back(std::move(current));
                current.clear();
                started = false;
            }
        } else {
            current.push_back(c);
            started = true;
        }
    }
    // A token of bare quotes ("") is kept when a space follows it, but dropped at the end of the
    // text.
    if (!current.empty()) tokens_.push_back(std::move(current));
    return Count();
}

std::int32_t CommandLine::Assign(std::vector<std::u16string> tokens) {
    tokens_ = std::move(tokens);
    return Count();
}

const char16_t* CommandLine::Arg(std::int32_t index) const {
    // An index out of range gives empty text, never null.
    if (index < 0 || index >= Count()) return u"";
    return tokens_[std::size_t(index)].c_str();
}

std::int32_t CommandLine::Find(std::u16string_view switchName) const {
    for (std::size_t i = 0; i < tokens_.size(); ++i)
        if (platform::EqualsIgnoreAsciiCase(tokens_[i], switchName)) return std::int32_t(i);
    return -1;
}
