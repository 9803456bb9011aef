#pragma once
// The main window's status text after a load: the item count (and the
// selection), followed, when the load could not read the database, by why.
// Without the reason, a mistyped path or a file that is not a cache database
// would look exactly like a cache that holds nothing.

#include <string>
#include <string_view>

// `counts` alone when `problem` is empty; otherwise
// "<counts>  -  <problem>" (the title bar names the file). Cut to the
// status bar's 254 characters.
std::u16string StatusWithScanProblem(std::u16string_view counts, std::u16string_view problem);
