// The simulated system's Windows folders and the copy rule of the calls that return a folder,
// shared by the system information and the files area.
#pragma once

#include <string_view>

#include "platform/base.h"

namespace xj {

inline constexpr char16_t kWindowsFolder[] = u"C:\\Windows";
// Where installed INF files lie.
inline constexpr char16_t kInfFolder[] = u"C:\\Windows\\INF";
// Spelt as the platform reports it: a lower-case "system32".
inline constexpr char16_t kSystemFolder[] = u"C:\\Windows\\system32";

// Copies a path with its null when the buffer holds it (size characters) and returns its length
// without the null; else returns the size needed including the null and writes nothing.
DWORD CopyPathOut(std::u16string_view path, LPWSTR buffer, DWORD size);

}  // namespace xj
