// The spooler's forms as the universal driver takes a chosen form's paper fields from them.
#include <algorithm>
#include <cmath>
#include <vector>

#include "host/xjprefs/xjuidriver.h"

namespace xjui {
namespace {

// Thousandths of a millimetre in tenths, rounded half away from zero, within a DEVMODE's field.
SHORT Tenths(LONG microns) {
  return static_cast<SHORT>(std::clamp<long>(std::lround(microns / 100.0), 1, 0x7FFF));
}

}  // namespace

bool ApplySpoolerForm(HANDLE printer, std::u16string_view name, DEVMODEW& dm) {
  DWORD needed = 0;
  DWORD count = 0;
  EnumFormsW(printer, 1, nullptr, 0, &needed, &count);
  std::vector<BYTE> buffer(needed);
  if (needed == 0 || !EnumFormsW(printer, 1, buffer.data(), needed, &needed, &count)) return false;
  const auto* forms = reinterpret_cast<const FORM_INFO_1W*>(buffer.data());
  for (DWORD i = 0; i < count; ++i) {
    if (forms[i].pName == nullptr || forms[i].pName != name) continue;
    SetFormName(name, dm);
    dm.dmPaperSize = static_cast<SHORT>(i + 1);
    dm.dmPaperWidth = Tenths(forms[i].Size.cx);
    dm.dmPaperLength = Tenths(forms[i].Size.cy);
    dm.dmFields |= DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH;
    return true;
  }
  return false;
}

}  // namespace xjui
