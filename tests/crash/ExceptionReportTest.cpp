/*
 * Checks the crash report's text pieces. These are the hex dump of a byte block, grouped by four
 * or not at all; the report's line layout with x64 register names and its cut at capacity; and
 * taking a file name off a path with either separator.
 */
#include <gtest/gtest.h>

#include "crash/ExceptionReport.h"

namespace {
unsigned char gBytes[128];
// Fills 128 bytes with i * 2 + 0xA0, wrapping past 0xFF. The dump starts A0 A2 and ends 9E, since
// i = 127 gives 414, and less 256 that is 158.
const unsigned char* Counting() {
    for (int i = 0; i < 128; ++i) gBytes[i] = static_cast<unsigned char>(i * 2 + 0xA0);
    return gBytes;
}
}  // namespace

TEST(FormatHexBytes, GroupsOfFourStartWithTwoSpacesAndAreThreeApart) {
    const std::u16string text = FormatHexBytes(Counting(), 4);
    EXPECT_EQ(text.substr(0, 27), u"  A0 A2 A4 A6   A8 AA AC AE");
    // 128 two-digit bytes, 127 single spaces, and two more spaces for each of the 32 groups:
    // leading spaces for the first, wider gaps for the rest.
    EXPECT_EQ(text.size(), 128u * 2 + 127 + 32 * 2);
    EXPECT_EQ(text.substr(text.size() - 14), u"   98 9A 9C 9E");  // the last group of four
}

TEST(FormatHexBytes, GroupZeroSeparatesEveryByteByOneSpace) {
    const std::u16string text = FormatHexBytes(Counting(), 0);
    EXPECT_EQ(text.substr(0, 12), u"A0 A2 A4 A6 ");
    EXPECT_EQ(text.size(), 128u * 2 + 127);
    EXPECT_EQ(text.find(u"  "), std::u16string::npos);
    EXPECT_EQ(FormatHexBytes(Counting(), -3), text);
}

TEST(FormatExceptionReport, KeepsTheLayoutWithX64Registers) {
    ExceptionReportData data;
    data.code = 0xC0000005;
    data.address = 0x140001A2B;
    data.moduleName = u"drovemark.exe";
    // Register r repeats digit r + 1. RIP, the ninth, is then set to the fault address.
    for (int r = 0; r < 9; ++r) data.registers[r] = 0x1111111111111111ull * std::uint64_t(r + 1);
    data.registers[8] = 0x140001A2B;
    data.stackText = u"  00 01";
    data.codeText = u"";
    EXPECT_EQ(FormatExceptionReport(data),
              u"Exception C0000005 at address 0000000140001A2B in module drovemark.exe\r\n"
              u"Registers: \r\n"
              u"RAX=1111111111111111 RBX=2222222222222222 RCX=3333333333333333 RDX=4444444444444444\r\n"
              u"RSI=5555555555555555 RDI=6666666666666666 RBP=7777777777777777 RSP=8888888888888888\r\n"
              u"RIP=0000000140001A2B\r\n"
              u"Stack Data:   00 01\r\n"
              u"Code Data: \r\n");
}

TEST(FormatExceptionReport, IsCutBelowItsCapacity) {
    ExceptionReportData data;
    data.moduleName = std::u16string(5000, u'm');
    const std::u16string text = FormatExceptionReport(data);
    // A 5000-character module name overflows, yet the text stops one character below the capacity
    // and keeps its head.
    EXPECT_EQ(text.size(), std::size_t(limits::kExceptionReportChars - 1));
    EXPECT_EQ(text.substr(0, 10), u"Exception ");
}

TEST(FileNamePart, TakesTheTextAfterTheLastSeparator) {
    EXPECT_EQ(FileNamePart(u"C:\\Program Files\\Drovemark\\drovemark.exe"), u"drovemark.exe");
    EXPECT_EQ(FileNamePart(u"Z:/tmp/build/win32_tests.exe"), u"win32_tests.exe");
    EXPECT_EQ(FileNamePart(u"C:\\mixed/sep\\last"), u"last");
    EXPECT_EQ(FileNamePart(u"plain.dll"), u"plain.dll");
    EXPECT_EQ(FileNamePart(u"C:\\folder\\"), u"");
}
