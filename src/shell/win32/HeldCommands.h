#pragma once
// HeldCommands: the one queue of what the main window was asked to do while
// a load ran, kept until the load has ended and then run in the order it
// came (shell/win32/MainWindow.h says how).
//
// An entry is a reload (with the path of a dropped file, or none) or a
// message the window sends itself again: a command (WM_COMMAND) or the
// advanced options asked for at start (UM_SHOW_ADVANCED). One reload
// after the running load is enough: a reload asked for while one is held
// stays one entry, at the place of the first; a dropped file's path replaces
// the path it holds, so the last drop wins.

#include <windows.h>

#include <deque>
#include <string>

struct HeldCommand {
    bool reload = false;
    std::u16string path;   // a reload's dropped file, loaded instead; empty for a plain reload
    UINT message = 0;      // otherwise the message, sent as it came
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

class HeldCommands {
public:
    // Appends a command or other message.
    void Hold(UINT message, WPARAM wParam, LPARAM lParam) {
        entries_.push_back(HeldCommand{false, {}, message, wParam, lParam});
    }
    // A reload, of `path` when it is not empty (see above).
    void HoldReload(const std::u16string& path) {
        for (HeldCommand& entry : entries_)
            if (entry.reload) {
                if (!path.empty()) entry.path = path;
                return;
            }
        entries_.push_back(HeldCommand{true, path, 0, 0, 0});
    }
    // Takes the first entry into `next`; false when none is held.
    bool TakeNext(HeldCommand& next) {
        if (entries_.empty()) return false;
        next = std::move(entries_.front());
        entries_.pop_front();
        return true;
    }
    bool Empty() const { return entries_.empty(); }
    void Clear() { entries_.clear(); }

private:
    std::deque<HeldCommand> entries_;
};
