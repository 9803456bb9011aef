#pragma once
// The opaque handle of a window that portable code names (the owner of a
// message box, the main window of the run). It is an HWND on Windows and
// never set in the POSIX build, so every record that holds one has the same
// layout in both builds. Only the Windows-only files turn it back into the
// system's type.

namespace platform {

using WindowHandle = void*;

}  // namespace platform
