#include "shell/TerminalProgress.h"

#include "cache/CacheDatabase.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/NumberFormat.h"

namespace {

constexpr std::uint64_t kQuietMs = 500;    // runs shorter than this show nothing
constexpr std::uint64_t kRedrawMs = 100;   // the line changes at most this often

// The file name of a path, for a line that must fit a terminal.
std::u16string_view LastPart(std::u16string_view path) {
    const std::size_t cut = path.find_last_of(u"/\\");
    return cut == std::u16string_view::npos ? path : path.substr(cut + 1);
}

void WriteToStandardError(std::u16string_view text) { platform::WriteErrorText(text); }

}  // namespace

TerminalProgress::Terminal TerminalProgress::StandardError() {
    return {platform::StandardErrorIsTerminal(), &platform::MonotonicMilliseconds, &WriteToStandardError};
}

TerminalProgress::TerminalProgress(std::u16string databasePath, std::u16string outputName, Terminal terminal)
    : databasePath_(std::move(databasePath)), outputName_(std::move(outputName)), terminal_(terminal) {
    if (!terminal_.isTerminal) return;
    start_ = terminal_.clock();
    // A message written while the line shows takes its place, not its end.
    platform::SetTransientLine([](void* self) { static_cast<TerminalProgress*>(self)->Finish(); }, this);
}

TerminalProgress::~TerminalProgress() {
    if (terminal_.isTerminal) platform::SetTransientLine(nullptr, nullptr);
    Finish();
}

bool TerminalProgress::Due() {
    if (!terminal_.isTerminal) return false;
    const std::uint64_t now = terminal_.clock();
    if (now - start_ < kQuietMs) return false;
    if (shownChars_ != 0 && now - lastDrawn_ < kRedrawMs) return false;
    lastDrawn_ = now;
    return true;
}

void TerminalProgress::ItemsLoaded(std::int32_t count) {
    if (!Due()) return;
    // Asked once, when the line first shows: counting reads the table's pages again.
    if (totalRows_ == -2) totalRows_ = CountCacheRows(databasePath_.c_str());
    std::u16string text = u"Reading ";
    text += LastPart(databasePath_);
    text += u": ";
    text += platform::FormatGroupedNumber(count);
    if (totalRows_ >= 0) {
        text += u" of ";
        text += platform::FormatGroupedNumber(totalRows_);
    }
    text += u" rows";
    Show(text);
}

void TerminalProgress::ItemsWritten(std::int32_t done, std::int32_t total) {
    if (!Due()) return;
    std::u16string text = u"Writing ";
    text += outputName_.empty() ? std::u16string_view(u"the report") : LastPart(outputName_);
    text += u": ";
    text += platform::FormatGroupedNumber(done);
    text += u" of ";
    text += platform::FormatGroupedNumber(total);
    text += u" rows";
    Show(text);
}

void TerminalProgress::Show(const std::u16string& text) {
    // Back to the line's start; blanks cover what a longer line left.
    std::u16string line = u"\r" + text;
    if (text.size() < shownChars_) line.append(shownChars_ - text.size(), u' ');
    terminal_.write(line);
    shownChars_ = text.size() > shownChars_ ? text.size() : shownChars_;
}

void TerminalProgress::Finish() {
    if (shownChars_ == 0) return;
    std::u16string line = u"\r";
    line.append(shownChars_, u' ');
    line += u'\r';
    terminal_.write(line);
    shownChars_ = 0;
}
