#pragma once
// The progress line of a long command-line run on a terminal: after about
// half a second, one line on standard error, redrawn in place ("Reading
// Cache.db: 45,000 of 100,000 rows", then "Writing report.txt: ..."), and
// cleared when the run is over, and before any message goes to standard
// error. Nothing at all when standard error is no terminal, and never
// anything on standard output.

#include <cstdint>
#include <string>

#include "itemlist/ItemList.h"

class TerminalProgress : public ListProgress {
public:
    // What the line is drawn with; the defaults are the platform's clock,
    // standard error and its terminal check (tests give their own).
    struct Terminal {
        bool isTerminal;
        std::uint64_t (*clock)();
        void (*write)(std::u16string_view text);
    };
    static Terminal StandardError();

    // `databasePath` is read, the report goes to `outputName` ("" = none).
    TerminalProgress(std::u16string databasePath, std::u16string outputName, Terminal terminal = StandardError());
    ~TerminalProgress() override;

    void ItemsLoaded(std::int32_t count) override;
    void ItemsWritten(std::int32_t done, std::int32_t total) override;
    // Clears the line, when one was drawn.
    void Finish();

private:
    // Draws `text` in place of the line shown, when the line is due.
    void Show(const std::u16string& text);
    bool Due();

    std::u16string databasePath_;
    std::u16string outputName_;
    Terminal terminal_;
    std::uint64_t start_ = 0;
    std::uint64_t lastDrawn_ = 0;
    std::size_t shownChars_ = 0;   // characters of the line on screen; 0 = none
    std::int64_t totalRows_ = -2;  // -2: not asked yet; -1: cannot be told
};
