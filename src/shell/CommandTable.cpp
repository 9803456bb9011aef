#include "shell/CommandTable.h"

namespace {

constexpr std::int32_t kFile = 0, kEdit = 1, kView = 2, kOptions = 3, kHelp = 4, kNoMenu = -1;

// The order in which CommandStates applies the rules and check marks.
constexpr std::int32_t kStateOrder[] = {
    IDM_PROPERTIES,     IDM_OPEN_LINK,        IDM_SAVE_SELECTED,      IDM_COPY_SELECTED,
    IDM_COPY_CACHE_FILES, IDM_HTML_REPORT_SELECTED, IDM_AUTO_SIZE_COLUMNS, IDM_SHOW_GRID_LINES,
    IDM_SHOW_TOOLTIPS,  IDM_SHOW_TIME_IN_GMT, IDM_HTML_REPORT_ALL,    IDM_FIND,
};

bool RuleHolds(EnableRule rule, const CommandSnapshot& s) {
    // A running load is replacing the rows: nothing is there to act on yet.
    const std::int32_t rows = s.loading ? 0 : s.rows;
    const std::int32_t selected = s.loading ? 0 : s.selected;
    switch (rule) {
        case EnableRule::Always: return true;
        case EnableRule::OneSelected: return selected == 1;
        case EnableRule::AnySelected: return selected >= 1;
        case EnableRule::AnyRows: return rows >= 1;
    }
    return false;
}

bool CheckHolds(CheckMark check, const CommandSnapshot& s) {
    switch (check) {
        case CheckMark::None: return false;
        case CheckMark::GridLines: return s.showGridLines != 0;
        case CheckMark::InfoTips: return s.showInfoTip != 0;
        case CheckMark::TimeInGmt: return s.showTimeInGmt != 0;
    }
    return false;
}

}  // namespace

const CommandInfo kCommands[] = {
    {IDM_SAVE_SELECTED, kFile, true, EnableRule::AnySelected, CheckMark::None},
    {IDM_EXIT, kFile, true, EnableRule::Always, CheckMark::None},
    {IDM_ABOUT, kHelp, false, EnableRule::Always, CheckMark::None},
    {IDM_REFRESH, kView, true, EnableRule::Always, CheckMark::None},
    {IDM_SHOW_GRID_LINES, kView, false, EnableRule::Always, CheckMark::GridLines},
    {IDM_HTML_REPORT_ALL, kView, false, EnableRule::AnyRows, CheckMark::None},
    {IDM_SELECT_ALL, kEdit, false, EnableRule::Always, CheckMark::None},
    {IDM_COPY_SELECTED, kEdit, true, EnableRule::AnySelected, CheckMark::None},
    {IDM_PROPERTIES, kFile, true, EnableRule::OneSelected, CheckMark::None},
    {IDM_HTML_REPORT_SELECTED, kView, false, EnableRule::AnySelected, CheckMark::None},
    {IDM_CHOOSE_COLUMNS, kView, false, EnableRule::Always, CheckMark::None},
    {IDM_AUTO_SIZE_COLUMNS, kView, false, EnableRule::AnyRows, CheckMark::None},
    {IDM_FIND, kEdit, true, EnableRule::AnyRows, CheckMark::None},
    {IDM_DESELECT_ALL, kEdit, false, EnableRule::Always, CheckMark::None},
    {IDM_SHOW_TOOLTIPS, kView, false, EnableRule::Always, CheckMark::InfoTips},
    {IDM_SHOW_TIME_IN_GMT, kOptions, false, EnableRule::Always, CheckMark::TimeInGmt},
    {IDM_COPY_CACHE_FILES, kFile, true, EnableRule::AnySelected, CheckMark::None},
    {IDM_OPEN_LINK, kFile, true, EnableRule::OneSelected, CheckMark::None},
    {IDM_ADVANCED_OPTIONS, kOptions, true, EnableRule::Always, CheckMark::None},
    {IDM_STOP, kNoMenu, false, EnableRule::Always, CheckMark::None},
};
const std::int32_t kCommandCount = std::int32_t(sizeof kCommands / sizeof kCommands[0]);

const CommandInfo* FindCommand(std::int32_t id) {
    for (const CommandInfo& command : kCommands)
        if (command.id == id) return &command;
    return nullptr;
}

std::vector<CommandState> CommandStates(const CommandSnapshot& snapshot) {
    std::vector<CommandState> states;
    for (std::int32_t id : kStateOrder) {
        const CommandInfo* command = FindCommand(id);
        if (!command) continue;
        if (command->check != CheckMark::None)
            states.push_back({CommandState::Check, id, command->menuPosition, false, CheckHolds(command->check, snapshot)});
        else
            states.push_back({CommandState::Enable, id, command->menuPosition, command->onToolbar,
                              RuleHolds(command->rule, snapshot)});
    }
    return states;
}
