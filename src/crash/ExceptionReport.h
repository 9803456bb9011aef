#pragma once
// The text of the exception dialog: the fault, the module that holds its
// address, the processor registers and dumps of the stack and the code.
//
// The program is a 64-bit x64 process, so the report names the x64
// registers RAX..RSP and RIP where a 32-bit build would name EAX..EIP, in the
// same five lines, and writes addresses and registers as 16 hexadecimal
// digits (the exception code keeps its 8).

#include <cstdint>
#include <string>

#include "Limits.h"

// The 128 bytes as text: each byte is two upper-case hexadecimal digits;
// from the second byte on one space goes before it, and when `group` > 0 two
// more spaces go before every byte whose index is a multiple of `group`
// (so with group 4 the text starts with two spaces and groups of four are
// three spaces apart). A `group` of 0 or below separates every byte by one space.
std::u16string FormatHexBytes(const unsigned char* bytes, int group);

struct ExceptionReportData {
    std::uint32_t code = 0;
    std::uint64_t address = 0;
    std::u16string moduleName;      // "{Unknown}" when no module holds the address
    // RAX, RBX, RCX, RDX, RSI, RDI, RBP, RSP, RIP in this order.
    std::uint64_t registers[9] = {};
    std::u16string stackText;       // FormatHexBytes(stack, 4), or empty when unreadable
    std::u16string codeText;        // FormatHexBytes(code, 0), or empty when unreadable
};

// The report with CRLF line ends, cut to limits::kExceptionReportChars - 1 characters.
std::u16string FormatExceptionReport(const ExceptionReportData& data);

// The part of `path` after its last backslash or slash (the whole path when it has none).
std::u16string FileNamePart(const std::u16string& path);
