#pragma once
// The sections of the language template that every build writes: "general"
// (translator's name and address, the program version, the layout
// direction) and "strings" (every text of the string table by id). Only
// keys without a value are filled, except "Version", which is refreshed.

#include <string_view>

class LanguageFile;

bool WriteGeneralTemplateSection(LanguageFile& language, std::u16string_view version);
bool WriteStringsTemplateSection(LanguageFile& language);
