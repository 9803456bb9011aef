#pragma once
// The program's fixed capacities and growth steps, in one place. Texts longer
// than a capacity are cut, never rejected.

namespace limits {

constexpr int kPathChars = 260;           // a path buffer; a path keeps at most 259 characters
constexpr int kStatusTextChars = 255;     // formatted status and message parts
constexpr int kErrorMessageChars = 1024;  // error message texts
constexpr int kReportLineChars = 8192;    // report lines and cells; also the item text buffer size

// Growth steps (elements added per growth; capacity grows by these fixed steps
// in the base rule, see GrowCapacity in cache/Containers.h).
constexpr int kWideBufferGrowthStep = 256;
constexpr int kPlistRefGrowthStep = 32;       // references of one property-list object
constexpr int kPoolCharGrowthStep = 1024;     // StringPool characters, default
constexpr int kPoolOffsetGrowthStep = 256;    // StringPool string offsets, default
constexpr int kItemPoolCharGrowthStep = 32768;  // the item list's pools during a load
constexpr int kItemPoolOffsetGrowthStep = 1024;

}  // namespace limits
