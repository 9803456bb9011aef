/*
 * Appends the problem after the counts, then cuts the text to one character less than
 * limits::kStatusTextChars.
 */
#include "shell/ScanStatus.h"

#include "Limits.h"

std::u16string StatusWithScanProblem(std::u16string_view counts, std::u16string_view problem) {
    std::u16string text(counts);
    if (!problem.empty()) {
        text += u"  -  ";
        text += problem;
    }
    if (text.size() > std::size_t(limits::kStatusTextChars - 1)) text.resize(limits::kStatusTextChars - 1);
    return text;
}
