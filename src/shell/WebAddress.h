#pragma once
// Which addresses the program may hand to the shell to open. Given to the
// shell, a text that is not a web address can start a program or open a
// local file: a cache can hold any text as a URL (a "file:" path, a
// program's name, a custom scheme), and a language file, which anyone can
// pass around, names its translator's address. Each caller opens only the
// schemes it needs.

#include <string_view>

// True when `url` begins with "http:", "https:" or "ftp:" (letters in any
// case) and holds no space, quotation mark or control character, which no
// web address holds unescaped and which could end the address inside the
// browser's command line. The rule for cached URLs.
bool IsWebAddress(std::u16string_view url);

// The same rule with the schemes "http:", "https:" and "mailto:": the rule
// for a translator's address, a web page or a mail address.
bool IsWebOrMailAddress(std::u16string_view url);
