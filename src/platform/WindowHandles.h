#pragma once
// Opaque handles of platform objects that portable records name: windows and
// controls (the list control, the status bar, owner windows) and image lists.
// They are HWND and HIMAGELIST on Windows and never set in the POSIX build, so
// every record that holds one has the same layout in both builds. Only the
// Windows-only files turn them back into the system's types.

namespace platform {

using WindowHandle = void*;
using ImageListHandle = void*;

// Room for the platform's find-and-replace request record (FINDREPLACEW, 80
// bytes on 64-bit Windows), which must live as long as the find dialog. The
// Windows find code lays its record over these bytes and checks the size.
struct FindRequestStorage {
    alignas(8) unsigned char bytes[80];
};

}  // namespace platform
