#pragma once
// The colours and font of one HTML report cell, and the list's colour table.

#include <cstdint>

// Colours are in the platform's COLORREF form, 0x00BBGGRR; -1 means none.
struct CellStyle {
    std::int32_t backColor = -1;
    std::int32_t textColor = -1;
    std::int32_t fontSize = -1;   // below 1: none
    bool bold = false;
};

struct ColorEntry {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

constexpr std::int32_t MakeColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return std::int32_t(red) | (std::int32_t(green) << 8) | (std::int32_t(blue) << 16);
}
