#pragma once
// Names of the files and folders the copy of cache files creates. Hosts, paths
// and derived file names come from the cache, that is, from whatever web site
// was visited, so every piece is made into one plain entry of its folder
// before it is used: it can never name a parent folder, an absolute path, a
// drive, an alternate data stream or a device, on Windows or on POSIX (the
// copies are often moved to Windows machines, so Windows' rules hold on both).

#include <string>
#include <string_view>

// `name` made safe as one file or folder name:
// - the characters file systems refuse (below 32, < > : " / \ | ? * and
//   DEL) become '_' (':' would name a drive or an alternate data stream);
// - so do the bidirectional controls (U+061C, U+200E, U+200F,
//   U+202A..U+202E, U+2066..U+2069), which make a name show other than it is;
// - a name made of dots only ("." or "..") has each dot replaced by '_';
// - trailing dots and spaces become '_' (Windows would drop them);
// - a reserved device name (CON, PRN, AUX, NUL, COM0-9, LPT0-9, CONIN$,
//   CONOUT$, COM and LPT with a superscript digit), in any case, alone or
//   before an extension, gets a '_' in front;
// - at most 255 characters (a pair of surrogates is never cut in two).
// An empty name stays empty: the caller decides what that means.
std::u16string SafeFileName(std::u16string_view name);

// Whether `name` is a reserved device name, as above.
bool IsReservedDeviceName(std::u16string_view name);
