/*
 * Turns a snapshot of the list and options into command states: RuleHolds compares the row and
 * selection counts, which count as zero while a load runs, and CheckHolds reads the matching
 * option flag, where any nonzero value is on.
 */
#include "shell/CommandTable.h"

bool RuleHolds(EnableRule rule, const CommandSnapshot& s) {
    // A running load is replacing the rows: nothing is there to act on yet.
    const std::int32_t rows = s.loading ? 0 : s.rows;
    const std::int32_t selected = s.loading ? 0 : s.selected;
    switch (rule) {
        case EnableRule::Always: return true;
        case EnableRule::OneSelected: return selected == 1;
        case EnableRule::AnySelected: return selected >= 1;
        case EnableRule::AnyRows: return rows >= 1;
        case EnableRule::NotLoading: return !s.loading;
    }
    // Reached only for a value outside the named rules, which then enables nothing.
    return false;
}

bool CheckHolds(CheckMark check, const CommandSnapshot& s) {
    switch (check) {
        case CheckMark::None: return false;
        case CheckMark::GridLines: return s.showGridLines != 0;
        case CheckMark::InfoTips: return s.showInfoTip != 0;
        case CheckMark::TimeInGmt: return s.showTimeInGmt != 0;
        case CheckMark::DetailsPane: return s.showDetailsPane != 0;
        case CheckMark::RecoverDeletedRows: return s.recoverDeletedRows != 0;
    }
    return false;
}
