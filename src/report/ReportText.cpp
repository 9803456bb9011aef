#include "report/ReportText.h"

#include "platform/Text.h"
#include "report/ValueText.h"

namespace {

// `text` in the ANSI code page, cut to the longest leading part whose
// conversion fits in `limit` bytes (never in the middle of a character or a
// surrogate pair), and up to its first zero byte.
std::string ToAnsiFragment(std::u16string_view text, std::size_t limit) {
    // Every character takes a byte at least, so no more than `limit` characters can fit.
    auto convert = [&](std::size_t count) {
        if (count > 0 && text[count - 1] >= 0xD800 && text[count - 1] <= 0xDBFF) --count;
        return platform::WideToAnsi(text.substr(0, count));
    };
    std::size_t high = text.size() < limit ? text.size() : limit;
    std::string bytes = convert(high);
    if (bytes.size() > limit) {
        // The longest prefix that fits: it is at least 0 characters and fewer than `high`.
        std::size_t low = 0;
        while (high - low > 1) {
            std::size_t middle = low + (high - low) / 2;
            if (convert(middle).size() <= limit)
                low = middle;
            else
                high = middle;
        }
        bytes = convert(low);
    }
    std::size_t zero = bytes.find('\0');
    if (zero != std::string::npos) bytes.resize(zero);
    return bytes;
}

}  // namespace

void CutToReportLine(std::u16string& text) {
    if (text.size() > kReportLineKeptChars) text.resize(kReportLineKeptChars);
}

bool WriteText(ItemList& list, ReportOutput& output, std::u16string_view text) {
    if (list.writeUnicode) {
        output.AppendUtf16Le(text);
    } else {
        std::string bytes = ToAnsiFragment(text, kAnsiFragmentBytes);
        output.Append(bytes.data(), bytes.size());
    }
    return true;
}

std::u16string_view ReportValue(ItemList& list, const ListItem* item, std::int32_t position,
                                std::int32_t bufferIndex) {
    std::u16string_view value = list.ItemTextView(item, list.displayOrder[position], bufferIndex);
    return value.substr(0, WholeCharacters(value, kReportLineKeptChars));
}

const char16_t* ReportTitle(const ItemList& list, std::int32_t position) {
    const char16_t* title = list.columns[list.displayOrder[position]].title;
    return title ? title : u"";
}

