/*
 * Holds the main window's command table as one constant array, one row per command, and the lookup
 * by id. The window and LoadSession read rows through FindCommand, so a row's load rule and member
 * pointer decide both how a command is routed and whether it waits during a load. The order of the
 * rows also gives the order of the toolbar's buttons and the order in which command states are
 * updated.
 */
#include "shell/win32/CommandTable.h"

#include "resources/resource.h"
#include "shell/win32/MainWindow.h"

namespace {

// Positions of the pop-ups on the menu bar, counted from 0. kNoMenu marks the one row, Stop, that
// is placed in no pop-up.
constexpr std::int32_t kFile = 0, kEdit = 1, kView = 2, kOptions = 3, kHelp = 4, kNoMenu = -1;
// The toolbarImage of a row that gets no button. Only rows with another value are built into the
// toolbar.
constexpr std::int32_t kNoButton = -1;
using R = EnableRule;
using C = CheckMark;
using L = LoadRule;
using W = MainWindow;

}  // namespace

// All rows with a button come first, so the toolbar's buttons follow their order here.
// separatorBefore puts a separator before the Advanced Options and Save Selected buttons. Stop's
// run is null because LoadSession acts on it through LoadRule::Stops.
const Command kCommands[] = {
    // id                      menu      toolbar image          separator  enabled        check         during a load
    {IDM_ADVANCED_OPTIONS,     kOptions, TBIMG_ADVANCED_OPTIONS, true,  R::Always,      C::None,      L::Waits, &W::AdvancedOptions},
    {IDM_COPY_CACHE_FILES,     kFile,    TBIMG_COPY_FILES,       false, R::AnySelected, C::None,      L::Waits, &W::CopyCacheFiles},
    {IDM_OPEN_LINK,            kFile,    TBIMG_OPEN_LINK,        false, R::OneSelected, C::None,      L::Waits, &W::OpenLink},
    {IDM_SAVE_SELECTED,        kFile,    TBIMG_SAVE,             true,  R::AnySelected, C::None,      L::Waits, &W::SaveSelected},
    {IDM_REFRESH,              kView,    TBIMG_REFRESH,          false, R::Always,      C::None,      L::Reloads, &W::Refresh},
    {IDM_COPY_SELECTED,        kEdit,    TBIMG_COPY,             false, R::AnySelected, C::None,      L::Waits, &W::CopySelected},
    {IDM_PROPERTIES,           kFile,    TBIMG_PROPERTIES,       false, R::OneSelected, C::None,      L::Waits, &W::Properties},
    {IDM_FIND,                 kEdit,    TBIMG_FIND,             false, R::AnyRows,     C::None,      L::Waits, &W::Find},
    {IDM_EXIT,                 kFile,    TBIMG_EXIT,             false, R::Always,      C::None,      L::Closes, &W::Exit},
    {IDM_ABOUT,                kHelp,    kNoButton,              false, R::Always,      C::None,      L::Waits, &W::About},
    {IDM_SHOW_GRID_LINES,      kView,    kNoButton,              false, R::Always,      C::GridLines, L::Waits, &W::ToggleGridLines},
    {IDM_HTML_REPORT_ALL,      kView,    kNoButton,              false, R::AnyRows,     C::None,      L::Waits, &W::HtmlReportAll},
    {IDM_SELECT_ALL,           kEdit,    kNoButton,              false, R::Always,      C::None,      L::Waits, &W::SelectAll},
    {IDM_HTML_REPORT_SELECTED, kView,    kNoButton,              false, R::AnySelected, C::None,      L::Waits, &W::HtmlReportSelected},
    {IDM_CHOOSE_COLUMNS,       kView,    kNoButton,              false, R::Always,      C::None,      L::Waits, &W::ChooseColumns},
    {IDM_AUTO_SIZE_COLUMNS,    kView,    kNoButton,              false, R::AnyRows,     C::None,      L::Waits, &W::AutoSizeColumns},
    {IDM_DESELECT_ALL,         kEdit,    kNoButton,              false, R::Always,      C::None,      L::Waits, &W::DeselectAll},
    {IDM_SHOW_TOOLTIPS,        kView,    kNoButton,              false, R::Always,      C::InfoTips,  L::Waits, &W::ToggleTooltips},
    {IDM_SHOW_TIME_IN_GMT,     kOptions, kNoButton,              false, R::Always,      C::TimeInGmt, L::Waits, &W::ToggleTimeInGmt},
    {IDM_DETAILS_PANE,         kView,    kNoButton,              false, R::Always,      C::DetailsPane, L::Waits, &W::ToggleDetailsPane},
    {IDM_RECOVER_DELETED_ROWS, kView,    kNoButton,              false, R::Always,      C::RecoverDeletedRows, L::Waits, &W::ToggleRecoverDeletedRows},
    {IDM_SAVE_EVIDENCE_RECORD, kFile,    kNoButton,              false, R::NotLoading,  C::None,      L::Waits, &W::SaveEvidenceRecord},
    {IDM_STOP,                 kNoMenu,  kNoButton,              false, R::Always,      C::None,      L::Stops, nullptr},
};
// Counted from the array itself, so adding a row needs no change here.
const std::int32_t kCommandCount = std::int32_t(sizeof kCommands / sizeof kCommands[0]);

// Linear scan in table order, so the first row with `id` wins. Null for an unknown id, which
// LoadSession treats as a command that waits.
const Command* FindCommand(std::int32_t id) {
    for (const Command& command : kCommands)
        if (command.id == id) return &command;
    return nullptr;
}
