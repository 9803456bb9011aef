#pragma once
// The command-line usage text of the build without a window.

#include <string_view>

std::u16string_view UsageText();
