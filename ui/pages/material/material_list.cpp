/*
 * Turns the printer's stored material names into the entries of the material list.
 * ReadMaterialNameValue reads the whole "MaterialName" printer value in two calls, first asking
 * its size. MaterialListEntries splits that value at its null characters, caps the count at the
 * model's highest material number plus one, and falls back to numbered names when the value is
 * missing or starts empty. The material group passes the first function's result straight to the
 * second.
 */
#include "ui/pages/material/material_list.h"

#include "settings/stored/stored_values.h"

namespace {

// Gives "Material 1" up to "Material <count>"; a count of 0 gives an empty list.
std::vector<std::u16string> NumberedEntries(size_t count) {
  std::vector<std::u16string> entries;
  for (size_t number = 1; number <= count; ++number) {
    WCHAR text[32];
    static_cast<void>(StringCchPrintfW(text, 32, TEXT("Material %d"), static_cast<INT>(number)));
    entries.emplace_back(text);
  }
  return entries;
}

}  // namespace

std::optional<std::u16string> ReadMaterialNameValue(HANDLE hPrinter) {
  auto* name = const_cast<LPWSTR>(kMaterialName.name);
  DWORD type = 0;
  DWORD needed = 0;
  // The first call passes no buffer and only asks for the size in bytes. Any result other than
  // ERROR_MORE_DATA or ERROR_SUCCESS means the value is missing or unreadable.
  const DWORD asked = GetPrinterDataW(hPrinter, name, &type, nullptr, 0, &needed);
  if (asked != ERROR_MORE_DATA && asked != ERROR_SUCCESS) return std::nullopt;
  // The size is rounded up to whole characters. For example, 7 bytes gives 4 characters (8 bytes),
  // so an odd byte count still fits.
  std::u16string value((needed + 1) / sizeof(WCHAR), u'\0');
  DWORD read = 0;
  // A size of 0 skips the second read, and read stays 0, so the result is an empty string rather
  // than nullopt.
  if (needed != 0 &&
      GetPrinterDataW(hPrinter, name, &type, reinterpret_cast<LPBYTE>(value.data()),
                      static_cast<DWORD>(value.size() * sizeof(WCHAR)), &read) != ERROR_SUCCESS)
    return std::nullopt;
  // Only the bytes actually read are kept, which drops the extra character of the rounding.
  value.resize(read / sizeof(WCHAR));
  return value;
}

std::vector<std::u16string> MaterialListEntries(const std::optional<std::u16string>& value,
                                                WORD maxMaterial) {
  // maxMaterial 3 allows at most 4 entries.
  const size_t count = static_cast<size_t>(maxMaterial) + 1;
  if (!value.has_value() || value->empty() || value->front() == u'\0')
    return NumberedEntries(count);
  std::vector<std::u16string> entries;
  size_t start = 0;
  // Empty texts count toward the cap but are not listed. For example, "A\0\0B" with maxMaterial 1
  // takes "A" and the empty text and stops, giving only "A". A last text without a closing null
  // character runs to the value's end.
  for (size_t taken = 0; taken < count && start < value->size(); ++taken) {
    size_t end = value->find(u'\0', start);
    if (end == std::u16string::npos) end = value->size();
    if (end > start)
      entries.push_back(value->substr(start, std::min(end - start, kMaterialEntryChars)));
    start = end + 1;
  }
  return entries;
}
