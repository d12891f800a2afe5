// Debug output: the text goes to the process's standard error, where a debugger would show it.
#include <cstdio>

#include "internal/unicode.h"
#include "platform/base.h"

void OutputDebugStringW(LPCWSTR text) {
  if (text == nullptr) return;
  const std::string line = xj::Utf16ToUtf8(text);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}
