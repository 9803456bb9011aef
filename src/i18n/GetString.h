#pragma once
// The program's texts by string id.
//
// GetString(id): the text of string `id` in the current language (translated
// when the language file provides it); GetString(id + kBuiltInString): the
// built-in text, never translated. Never null: a string that exists nowhere
// is the empty text. Returned texts stay valid until the process ends.

#include <cstdint>

constexpr std::int32_t kBuiltInString = 65536;

const char16_t* GetString(std::int32_t id);
