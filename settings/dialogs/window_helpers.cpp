// Window helpers of the property pages.
#include "settings/dialogs/window_helpers.h"

#include "settings/library/resource_strings.h"
#include "settings/library/text_helpers.h"

namespace {

constexpr int kDesignDpi = 96;

// The combo or list box entry that begins with the string's text; -1 when none does.
LRESULT FindEntryOfString(HWND control, UINT findMessage, UINT stringId,
                          const OEMCUIPPARAM* pOemCUIPParam) {
  // Without the page's parameters no string can be loaded, so nothing is searched; -1 equals both
  // CB_ERR and LB_ERR.
  if (pOemCUIPParam == nullptr) return -1;
  LPCWSTR text = GetResourceString(static_cast<HMODULE>(pOemCUIPParam->hModule), stringId);
  // A start index of -1 makes the control search all its entries from the first one.
  return SendMessageW(control, findMessage, static_cast<WPARAM>(-1),
                      reinterpret_cast<LPARAM>(text));
}

}  // namespace

BOOL SetWindowPosEx(HWND hDlg, int controlId, int x, int y, int width, int height) {
  // The screen's horizontal resolution decides the scale, not a DC of the dialog itself.
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  // At 96 dpi, or when no resolution is reported, the numbers pass unchanged. At 120 dpi the
  // factor is 1.25, so x = 10 becomes 12.5 before RoundToInt.
  if (dpi != kDesignDpi && dpi > 0) {
    const double factor = static_cast<double>(dpi) / kDesignDpi;
    x = RoundToInt(x * factor);
    y = RoundToInt(y * factor);
    width = RoundToInt(width * factor);
    height = RoundToInt(height * factor);
  }
  return SetWindowPos(GetDlgItem(hDlg, controlId), nullptr, x, y, width, height,
                      SWP_NOACTIVATE | SWP_NOZORDER);
}

INT SetComboItemDataByString(HWND hCombo, UINT stringId, WORD itemData,
                             const OEMCUIPPARAM* pOemCUIPParam) {
  const LRESULT index = FindEntryOfString(hCombo, CB_FINDSTRING, stringId, pOemCUIPParam);
  if (index == CB_ERR) return -1;
  SendMessageW(hCombo, CB_SETITEMDATA, static_cast<WPARAM>(index), itemData);
  // The 16-bit item data is returned widened to INT, so a found entry is told apart from -1.
  return itemData;
}

BOOL SetListItemDataByString(HWND hList, UINT stringId, WORD itemData,
                             const OEMCUIPPARAM* pOemCUIPParam) {
  const LRESULT index = FindEntryOfString(hList, LB_FINDSTRING, stringId, pOemCUIPParam);
  if (index != LB_ERR) SendMessageW(hList, LB_SETITEMDATA, static_cast<WPARAM>(index), itemData);
  return TRUE;
}

POPTITEM FindDMPubOptItem(POPTITEM pOptItem, DWORD cOptItem, BYTE dmPubId) {
  // A null array finds nothing, whatever cOptItem says.
  for (DWORD i = 0; pOptItem != nullptr && i < cOptItem; ++i) {
    if (pOptItem[i].DMPubID == dmPubId) return &pOptItem[i];
  }
  return nullptr;
}
