#pragma once
// The rules of the main window's commands, decided without the window so
// that both builds test them: when a command is enabled, which option its
// check mark shows, and what it does when it comes during a load. The
// command table (shell/win32/CommandTable.h) gives each command its rules.

#include <cstdint>

// When a command is enabled.
enum class EnableRule : std::uint8_t {
    Always,        // nothing disables it
    OneSelected,   // exactly one row selected
    AnySelected,   // at least one row selected
    AnyRows,       // the list has a row
    NotLoading,    // no load is running
};

// The option a command's check mark shows.
enum class CheckMark : std::uint8_t { None, GridLines, InfoTips, TimeInGmt, DetailsPane, RecoverDeletedRows };

// What a command does when it comes while a load runs.
enum class LoadRule : std::uint8_t {
    Waits,     // held, and run after the load in the order it came
    Reloads,   // held as the one reload after the load (Refresh)
    Closes,    // stops the load, and the window closes once it has unwound (Exit)
    Stops,     // taken at once: the load stops after its current row (Stop)
};

// What the states are computed from.
struct CommandSnapshot {
    std::int32_t rows = 0;
    std::int32_t selected = 0;
    bool loading = false;   // a load is running: the rows are being replaced
    std::int32_t showGridLines = 0;
    std::int32_t showInfoTip = 0;
    std::int32_t showTimeInGmt = 0;
    std::int32_t showDetailsPane = 0;
    std::int32_t recoverDeletedRows = 0;
};

// Whether a command of `rule` is enabled. While a load runs the list has no
// rows yet to act on, so everything that needs a row or a selection is off.
bool RuleHolds(EnableRule rule, const CommandSnapshot& snapshot);
// Whether a check mark of `check` is on; false for CheckMark::None.
bool CheckHolds(CheckMark check, const CommandSnapshot& snapshot);
