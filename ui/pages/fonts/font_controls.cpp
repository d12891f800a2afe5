// The controls of the font page's groups: which group shows which, enabling them all, the rights.
#include <span>

#include "ui/pages/document_records.h"
#include "ui/pages/fonts/font_page_internal.h"
#include "ui/rights/user_rights.h"

namespace {

constexpr int kInterfaceControls[] = {
    6150,
    6151,
    6152,
    6153,
    6154,
    6155,
    6156,
    6157,
    6158,
    kFontList1,
    kFontList2,
    kFontList3,
    kFontList4,
    kFontList5,
    IDC_FONT_DESEGMENT,
    IDC_FONT_NET_CORRECTION,
    IDC_FONT_BITMAP_ZOOM,
    IDC_FONT_BITMAP_DISTANCE,
    IDC_FONT_DISTANCE_UNIT,
};
constexpr int kVariablesControls[] = {
    IDC_FONT_DATE_STYLE,
    IDC_FONT_TIME_STYLE,
    IDC_FONT_DATE_TEXT,
    IDC_FONT_TIME_TEXT,
    IDC_FONT_COUNTER_TEXT,
    IDC_FONT_EXT_COUNTER_TEXT,
    IDC_FONT_USER_TEXT,
    IDC_FONT_LINK_TEXT,
    IDC_FONT_AUX1_TEXT,
    IDC_FONT_AUX2_TEXT,
    IDC_FONT_SPECIAL_COUNTER_STYLE,
    IDC_FONT_AUX1_DIRECT,
    IDC_FONT_AUX2_DIRECT,
    6515,
    6516,
    6517,
    6518,
    6519,
    6520,
    6521,
    6522,
    6523,
    6524,
    6525,
    6526,
    6527,
    6528,
    6529,
    6530,
    6531,
    6532,
    IDC_FONT_VARIABLES_NOTE,
};
constexpr int kCommandsControls[] = {
    IDC_FONT_SHORTCUTS_INTRO,
    IDC_FONT_SHORTCUTS_TYPE,
    IDC_FONT_SHORTCUTS_ID,
    6398,
    6399,
    6400,
    6401,
    6402,
    6403,
    6404,
    6405,
    IDC_FONT_SHORTCUT_EXAMPLE,
    IDC_FONT_SHORTCUTS_NOTE,
    6155,
    IDC_FONT_SHORTCUT_CORRECTION,
};
constexpr int kUnicodeControls[] = {6150, 6151, 6152, kFontList1, kFontList2, kFontList3};

std::span<const int> ControlsOf(DWORD group) {
  switch (group) {
    case kVariablesGroup:
      return kVariablesControls;
    case kCommandsGroup:
      return kCommandsControls;
    case kUnicodeGroup:
      return kUnicodeControls;
    default:
      return kInterfaceControls;
  }
}

void ShowAll(HWND hDlg, std::span<const int> ids, bool show) {
  for (const int id : ids) {
    if (HWND control = GetDlgItem(hDlg, id); control != nullptr)
      ShowWindow(control, show ? SW_SHOW : SW_HIDE);
  }
}

}  // namespace

FontPage FontPageOf(HWND hDlg, LPARAM pageParam) {
  const DocumentRecords records = DocumentRecordsOf(pageParam);
  FontPage page;
  page.hDlg = hDlg;
  page.param = records.param;
  page.block = records.block;
  page.devmode = records.devmode;
  if (page.block != nullptr) {
    page.offset = page.block->dwSprachOffset;
    page.mayEdit = page.block->dwDisableNothing != 0 ||
                   (page.block->dwBerechtigung & kRightManageDocuments) != 0;
  }
  return page;
}

void ShowFontGroup(HWND hDlg, DWORD group) {
  FontDisableEnableAll(hDlg, TRUE);
  for (DWORD other = kInterfaceGroup; other <= kUnicodeGroup; ++other) {
    if (other != group) ShowAll(hDlg, ControlsOf(other), false);
  }
  ShowAll(hDlg, ControlsOf(group), true);
}

void FontDisableEnableAll(HWND hDlg, BOOL enable) {
  for (DWORD group = kInterfaceGroup; group <= kUnicodeGroup; ++group)
    EnableControlList(hDlg, ControlsOf(group), enable != FALSE);
}

void ApplyFontRights(const FontPage& page) {
  if (!page.mayEdit) FontDisableEnableAll(page.hDlg, FALSE);
}

void MarkChangedIf(const FontPage& page, bool differs) {
  if (differs) MarkPageChanged(page.hDlg);
}

void ReadListPosition(HWND hDlg, int id, WORD& field) {
  if (!ControlVisible(hDlg, id)) return;
  if (const INT position = ComboSelection(hDlg, id); position >= 0)
    field = static_cast<WORD>(position);
}

void EnableControlList(HWND hDlg, std::span<const int> ids, bool enable) {
  for (const int id : ids) {
    if (HWND control = GetDlgItem(hDlg, id); control != nullptr)
      EnableWindow(control, enable ? TRUE : FALSE);
  }
}
