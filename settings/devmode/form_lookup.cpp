// Finding a printer form by its size in the printer's form list; a form's id is its 1-based
// position in the list.
#include <cstdlib>

#include "settings/devmode/devmode_variant.h"
#include "settings/library/trace_output.h"
#include "settings/stored/spooler_queries.h"

namespace {

// Characters of a form name output, with the null.
constexpr INT kFormNameChars = 32;
// GetFormIDfromSizes2 lets a form differ by this much (0.1 mm) in width and length.
constexpr LONG kFormTolerance2 = 1;

}  // namespace

// Reads the form list in two EnumFormsW calls at level 1: a 4-byte probe only learns the size in
// needed, then a heap block of that size receives the list. It returns the 1-based position of the
// first form whose width and length both lie within tolerance, and 0 when no form matches or the
// list was not read.
WORD FindFormBySize(const DevmodeRequestVariant& variant, HANDLE hPrinter, LONG length, LONG width,
                    LONG tolerance, LPWSTR formName, bool* listRead) {
  // listRead lets a caller tell an unreadable list from a list without a match.
  if (listRead != nullptr) *listRead = false;
  DWORD needed = 0;
  DWORD returned = 0;
  BYTE probe[4] = {};
  EnumFormsW(hPrinter, 1, probe, sizeof(probe), &needed, &returned);
  // A needed of 0 gives no size to allocate, so nothing is read and listRead stays false.
  if (needed == 0) return 0;
  const xjset::CountedHeapPtr<BYTE> block = xjset::AllocCounted<BYTE>(needed);
  if (block == nullptr) return 0;
  // listRead turns true once the block exists. If the second call then fails, returned is set to
  // 0, the loop matches nothing and 0 comes back.
  if (listRead != nullptr) *listRead = true;
  if (!EnumFormsW(hPrinter, 1, block.get(), needed, &needed, &returned)) {
    DebugPrintW(TEXT("%sEnumForms() failed: %u\n"), variant.errorPrefix, GetLastError());
    returned = 0;
  }
  const auto* forms = reinterpret_cast<const FORM_INFO_1W*>(block.get());
  // The count is capped at the number of FORM_INFO_1W records that fit in needed bytes, so the
  // loop stays inside the block.
  const DWORD count =
      returned <= needed / sizeof(FORM_INFO_1W) ? returned : needed / sizeof(FORM_INFO_1W);
  for (DWORD i = 0; i < count; ++i) {
    // FORM_INFO_1 sizes are in 1/1000 mm and dividing by 100 gives tenths of a millimetre, with
    // truncation. An A4 form of 210000 x 297000 becomes 2100 x 2970.
    const LONG formWidth = forms[i].Size.cx / 100;
    const LONG formLength = forms[i].Size.cy / 100;
    LPCWSTR name = forms[i].pName != nullptr ? forms[i].pName : TEXT("");
    if (variant.traceEachForm) {
      DebugPrintW(TEXT("%sGetFormIDfromSizes() %s %ld x %ld \r\n"), variant.tracePrefix, name,
                  formWidth, formLength);
    }
    // With a tolerance of 1, a requested width of 2101 matches a form width of 2100, but 2102 does
    // not.
    if (std::labs(formWidth - width) <= tolerance && std::labs(formLength - length) <= tolerance) {
      if (formName != nullptr) lstrcpynW(formName, name, kFormNameChars);
      return static_cast<WORD>(i + 1);
    }
  }
  DebugPrintW(TEXT("%sGetFormIDfromSizes() kein Formular passt zu %ld x %ld \r\n"),
              variant.tracePrefix, width, length);
  return 0;
}

// If the list was read, dmPaperSize gets the form's id, or DMPAPER_USER when no form matches, and
// only a match returns TRUE. An unreadable list leaves the record untouched and returns FALSE.
BOOL FindFormOfRecord(const DevmodeRequestVariant& variant, HANDLE hPrinter, XJ_DEVMODE* devmode,
                      LPWSTR formName) {
  if (devmode == nullptr || devmode->dmPaperLength == 0 || devmode->dmPaperWidth == 0) return FALSE;
  bool listRead = false;
  const WORD id = FindFormBySize(variant, hPrinter, devmode->dmPaperLength, devmode->dmPaperWidth,
                                 variant.formTolerance, formName, &listRead);
  if (!listRead) return FALSE;
  devmode->dmPaperSize = id != 0 ? id : DMPAPER_USER;
  return id != 0 ? TRUE : FALSE;
}

// This returns 0 only for a zero size. A missing match and an unreadable list both give
// DMPAPER_USER.
WORD FormIdOfSizes(const DevmodeRequestVariant& variant, HANDLE hPrinter, WORD length, WORD width,
                   LPWSTR formName) {
  if (length == 0 || width == 0) return 0;
  const WORD id =
      FindFormBySize(variant, hPrinter, length, width, kFormTolerance2, formName, nullptr);
  return id != 0 ? id : DMPAPER_USER;
}
