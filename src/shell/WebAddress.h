#pragma once
// Which cached URLs the window may hand to the shell to open. A cache can
// hold any text as a URL (a "file:" path, a program's name, a custom
// scheme); given to the shell, such a text would start a program. Only
// web addresses are opened.

#include <string_view>

// True when `url` begins with "http:", "https:" or "ftp:" (letters in any
// case) and holds no space, quotation mark or control character, which no
// web address holds unescaped and which could end the address inside the
// browser's command line.
bool IsWebAddress(std::u16string_view url);
