/*
 * Turns an ExceptionReportData into the dialog's text without calling the system. FormatHexBytes
 * renders the dumped bytes, FormatExceptionReport lays out the code, address, module, registers
 * and dumps, and FileNamePart trims a module path. All of them write their numbers through
 * AppendHex.
 */
#include "crash/ExceptionReport.h"

namespace {

// Writes exactly `digits` hexadecimal digits, most significant first, and drops any higher bits.
// For example, 0xC0000005 with 8 gives "C0000005", and 5 with 2 gives "05".
void AppendHex(std::u16string& out, std::uint64_t value, int digits) {
    static const char16_t kDigits[] = u"0123456789ABCDEF";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out.push_back(kDigits[(value >> shift) & 0xF]);
}

}  // namespace

std::u16string FormatHexBytes(const unsigned char* bytes, int group) {
    std::u16string out;
    for (int i = 0; i < limits::kExceptionDumpBytes; ++i) {
        if (i > 0) out.push_back(u' ');
        if (group > 0 && i % group == 0) out.append(u"  ");
        AppendHex(out, bytes[i], 2);
    }
    return out;
}

std::u16string FormatExceptionReport(const ExceptionReportData& data) {
    static const char16_t* const kNames[9] = {u"RAX", u"RBX", u"RCX", u"RDX", u"RSI",
                                              u"RDI", u"RBP", u"RSP", u"RIP"};
    std::u16string out = u"Exception ";
    AppendHex(out, data.code, 8);
    out += u" at address ";
    AppendHex(out, data.address, 16);
    out += u" in module ";
    out += data.moduleName;
    out += u"\r\nRegisters: \r\n";
    for (int r = 0; r < 9; ++r) {
        out += kNames[r];
        out += u'=';
        AppendHex(out, data.registers[r], 16);
        // Line breaks come after RDX, RBP and RIP (r = 3, 7, 8), giving lines of four, four and
        // one register.
        out += (r == 3 || r == 7 || r == 8) ? u"\r\n" : u" ";
    }
    out += u"Stack Data: ";
    out += data.stackText;
    out += u"\r\nCode Data: ";
    out += data.codeText;
    out += u"\r\n";
    if (out.size() > std::size_t(limits::kExceptionReportChars - 1)) out.resize(limits::kExceptionReportChars - 1);
    return out;
}

std::u16string FileNamePart(const std::u16string& path) {
    const std::size_t slash = path.find_last_of(u"\\/");
    return slash == std::u16string::npos ? path : path.substr(slash + 1);
}
