#pragma once
// The program's name (captions, reports) and version, as the version record
// of the Windows program gives it.
inline constexpr char16_t kProgramName[] = u"Drovemark";
inline constexpr char16_t kProgramVersion[] = u"1.0.0";
