#pragma once
// The main window's commands as data: every command id with the menu-bar
// pop-up that holds it, whether the toolbar has a button for it, and the
// rule that enables it or checks it. The window routes WM_COMMAND through
// this table and applies the states that CommandStates computes; both are
// decided here, without the window, so both builds test them.

#include <cstdint>
#include <vector>

#include "resources/resource.h"

// When a command is enabled.
enum class EnableRule : std::uint8_t {
    Always,        // nothing disables it
    OneSelected,   // exactly one row selected
    AnySelected,   // at least one row selected
    AnyRows,       // the list has a row
};

// The option a command's check mark shows.
enum class CheckMark : std::uint8_t { None, GridLines, InfoTips, TimeInGmt };

struct CommandInfo {
    std::int32_t id;
    std::int32_t menuPosition;   // the pop-up of the menu bar (0 File ... 4 Help); -1 for Stop
    bool onToolbar;
    EnableRule rule;
    CheckMark check;
};

// Every command of the main window, in id order.
extern const CommandInfo kCommands[];
extern const std::int32_t kCommandCount;
// The entry of `id`; null for an id that is no command of the window.
const CommandInfo* FindCommand(std::int32_t id);

// What the states are computed from.
struct CommandSnapshot {
    std::int32_t rows = 0;
    std::int32_t selected = 0;
    bool loading = false;   // a load is running: the rows are being replaced
    std::int32_t showGridLines = 0;
    std::int32_t showInfoTip = 0;
    std::int32_t showTimeInGmt = 0;
};

// One state to apply: enable (or gray) the command in its pop-up, and its
// toolbar button when `button`; or set its check mark in the menu bar.
struct CommandState {
    enum Kind : std::uint8_t { Enable, Check } kind;
    std::int32_t id;
    std::int32_t menuPosition;
    bool button;
    bool on;
};

// The states of every command that has a rule or a check mark, in the order
// they are applied: Properties and Open Link (one row), Save, Copy, Copy
// Files and the selected-items report (any row selected), Auto Size (rows),
// the three check marks, then the all-items report and Find (rows). While a
// load runs the list has no rows yet to act on, so everything that needs a
// row or a selection is off.
std::vector<CommandState> CommandStates(const CommandSnapshot& snapshot);
