#pragma once
// The main window's command table: the one place where a command is
// described. A row names the command's id, the menu-bar pop-up that holds
// it, its toolbar button's image, the rule that enables it, the option its
// check mark shows, what it does when it comes during a load, and the member
// of MainWindow that runs it. From it the window routes WM_COMMAND
// (OnCommand), enables, grays and checks the menus and buttons
// (UpdateCommandStates, in table order), builds the toolbar (the rows with a
// button, in table order), and the load session decides what waits.
//
// To add a command:
//   1. its id, IDM_..., in resources/resource.h;
//   2. its menu item in resources/drovemark.rc (the main menu, and the
//      context menu when the list's pop-up offers it), with its key in the
//      accelerators when it has one;
//   3. its row in kCommands (shell/win32/CommandTable.cpp), with the member
//      that runs it;
//   4. that member of MainWindow: declared among the commands in
//      shell/win32/MainWindow.h, defined in shell/win32/MainCommands.cpp.
// A toolbar button also needs its image in the toolbar strip (a TBIMG_...
// index in resources/resource.h). The menu texts are translated by the
// language file by id; nothing else is needed.

#include <cstdint>

#include "resources/resource.h"   // the commands' ids
#include "shell/CommandTable.h"

class MainWindow;

struct Command {
    std::int32_t id;
    std::int32_t menuPosition;   // the pop-up of the menu bar (0 File ... 4 Help); -1 for Stop
    std::int32_t toolbarImage;   // its button's image in the toolbar strip; -1: no button
    bool separatorBefore;        // its button follows a separator on the toolbar
    EnableRule rule;
    CheckMark check;
    LoadRule duringLoad;
    void (MainWindow::*run)();   // null for Stop, which the load session acts on
};

// Every command of the main window; buttons appear on the toolbar in this order.
extern const Command kCommands[];
extern const std::int32_t kCommandCount;
// The row of `id`; null for an id that is no command of the window.
const Command* FindCommand(std::int32_t id);
