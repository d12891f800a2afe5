// The font page's interface group: the code page sent with a job, whether the printer's vector
// and bitmap fonts are used and printed inverse, the bitmap fonts' zoom and letter spacing, and
// the text corrections.
#include "settings/dialogs/numeric_fields.h"
#include "settings/library/option_text_ids.h"
#include "settings/library/resource_strings.h"
#include "ui/pages/fonts/code_page_list.h"
#include "ui/pages/fonts/font_page_internal.h"
#include "ui/pages/printer_faces.h"
#include "ui/plugin/ui_module.h"

namespace {

constexpr int kCodePageList = kFontList1;
constexpr int kVectorUseList = kFontList2;
constexpr int kVectorInverseList = kFontList3;
constexpr int kBitmapUseList = kFontList4;
constexpr int kBitmapInverseList = kFontList5;

// The limits of the two edits.
constexpr INT kZoomMin = 0, kZoomMax = 9;
constexpr INT kSpacingMin = 1, kSpacingMax = 1000;

// The rows that depend on the vector fonts being used, and on the bitmap fonts.
constexpr int kVectorInverseRow[] = {6152, kVectorInverseList};
constexpr int kBitmapRows[] = {6154,
                               kBitmapInverseList,
                               6155,
                               IDC_FONT_BITMAP_ZOOM,
                               6156,
                               IDC_FONT_BITMAP_DISTANCE,
                               IDC_FONT_DISTANCE_UNIT};

CodePageList ListOf(const FontPage& page) {
  if (page.block == nullptr) return CodePageList::Standard;
  return CodePageListOf(page.block->dwDocFeatures,
                        page.block->SuppFeatures.dwFeature[FEATURE_INTERFACE]);
}

void FillCodePages(const FontPage& page) {
  const HWND hDlg = page.hDlg;
  SendDlgItemMessageW(hDlg, kCodePageList, CB_RESETCONTENT, 0, 0);
  auto add = [&](UINT textId) {
    SendDlgItemMessageW(
        hDlg, kCodePageList, CB_ADDSTRING, 0,
        reinterpret_cast<LPARAM>(GetResourceString(ghInstance, page.offset + textId)));
  };
  add(IDS_CODEPAGE_NOT_SENT);
  const CodePageList list = ListOf(page);
  for (const CodePageItem& item : CodePageItems(list)) add(item.textId);
  const int position =
      CodePagePosition(list, {page.devmode->bSendCodepage, page.devmode->wCodepage});
  SelectCombo(hDlg, kCodePageList, position);
}

void FillLists(const FontPage& page) {
  const HWND hDlg = page.hDlg;
  const XJ_DEVMODE& dm = *page.devmode;
  FillCodePages(page);
  FillCombo(hDlg, kVectorUseList, page.offset, {IDS_USE, IDS_FONT_DO_NOT_USE});
  SelectCombo(hDlg, kVectorUseList, dm.wTTFverwenden);
  FillCombo(hDlg, kVectorInverseList, page.offset, {IDS_FONT_PRINT_NORMAL, IDS_FONT_INVERSE});
  SelectCombo(hDlg, kVectorInverseList, dm.wTTFInvers);
  FillCombo(hDlg, kBitmapUseList, page.offset, {IDS_USE, IDS_FONT_DO_NOT_USE});
  SelectCombo(hDlg, kBitmapUseList, dm.bUseInternalBMP);
  FillCombo(hDlg, kBitmapInverseList, page.offset, {IDS_FONT_PRINT_NORMAL, IDS_FONT_INVERSE});
  SelectCombo(hDlg, kBitmapInverseList, dm.wBMPInvers);
  SetInteger(hDlg, IDC_FONT_BITMAP_ZOOM, dm.wBitmapFontZoom);
  SetInteger(hDlg, IDC_FONT_BITMAP_DISTANCE, dm.wBitmapFontDistance);
  FillCombo(hDlg, IDC_FONT_DESEGMENT, page.offset, {IDS_NO, IDS_YES});
  SelectCombo(hDlg, IDC_FONT_DESEGMENT, dm.wTTFDesegm);
  FillCombo(hDlg, IDC_FONT_NET_CORRECTION, page.offset, {IDS_NO, IDS_YES});
  SelectCombo(hDlg, IDC_FONT_NET_CORRECTION, dm.wCrystalActive);
}

// Vector fonts need an installed vector face, bitmap fonts the GPD's device fonts; either's
// dependent rows wait for "Use".
void EnableInterfaceRows(const FontPage& page, bool vectorFonts, bool deviceFonts) {
  const HWND hDlg = page.hDlg;
  if (!vectorFonts) EnableControls(hDlg, {6151, 6152, kVectorUseList, kVectorInverseList}, false);
  if (!deviceFonts) {
    EnableControls(hDlg, {6153, kBitmapUseList}, false);
    EnableControlList(hDlg, kBitmapRows, false);
  }
  if (page.devmode == nullptr) return;
  if (page.devmode->wTTFverwenden == 1) EnableControlList(hDlg, kVectorInverseRow, false);
  if (page.devmode->bUseInternalBMP == 1) EnableControlList(hDlg, kBitmapRows, false);
}

void SetInterfaceLabels(const FontPage& page) {
  const HWND hDlg = page.hDlg;
  SetLabelText(hDlg, 6150, page.offset, IDS_CODEPAGE);
  SetLabelText(hDlg, 6151, page.offset, IDS_FONT_VECTOR_FONTS);
  SetLabelText(hDlg, 6152, page.offset, IDS_FONT_VECTOR_INVERSE);
  SetLabelText(hDlg, 6153, page.offset, IDS_FONT_BITMAP_FONTS);
  SetLabelText(hDlg, 6154, page.offset, IDS_FONT_BITMAP_INVERSE);
  SetLabelText(hDlg, 6155, page.offset, IDS_FONT_BITMAP_ZOOM);
  SetLabelText(hDlg, 6156, page.offset, IDS_FONT_BITMAP_SPACING);
  SetLabelText(hDlg, 6157, page.offset, IDS_FONT_DESEGMENT);
  SetLabelText(hDlg, 6158, page.offset, IDS_FONT_NET_CORRECTION);
}

// Reads both edits, the one typed in (0: none) as it stands and the other within its limits;
// differing numbers set *changed.
void ReadEdits(const FontPage& page, int typed, BOOL* changed, WORD* zoom, WORD* spacing) {
  const HWND hDlg = page.hDlg;
  if (ControlVisible(hDlg, IDC_FONT_BITMAP_ZOOM))
    *zoom = static_cast<WORD>(GetIntegerLevel(hDlg, IDC_FONT_BITMAP_ZOOM, *zoom, kZoomMin, kZoomMax,
                                              typed == IDC_FONT_BITMAP_ZOOM, changed, FALSE));
  if (ControlVisible(hDlg, IDC_FONT_BITMAP_DISTANCE))
    *spacing = static_cast<WORD>(
        GetIntegerLevel(hDlg, IDC_FONT_BITMAP_DISTANCE, *spacing, kSpacingMin, kSpacingMax,
                        typed == IDC_FONT_BITMAP_DISTANCE, changed, FALSE));
}

}  // namespace

void FontInterfaceAktivieren(const FontPage& page, const FontPageData& data) {
  ShowFontGroup(page.hDlg, kInterfaceGroup);
  const HANDLE hPrinter = page.param != nullptr ? page.param->hPrinter : nullptr;
  const bool vectorFonts = TestVectorFonts(page.hDlg, hPrinter) > 0;
  if (page.devmode != nullptr) FillLists(page);
  EnableInterfaceRows(page, vectorFonts, data.deviceFonts);
  SetInterfaceLabels(page);
  ApplyFontRights(page);
}

bool InterfaceComboChanged(const FontPage& page, int comboId) {
  if (page.devmode == nullptr) return false;
  const XJ_DEVMODE& dm = *page.devmode;
  const HWND hDlg = page.hDlg;
  const INT position = ComboSelection(hDlg, comboId);
  switch (comboId) {
    case kCodePageList:
      return position != CodePagePosition(ListOf(page), {dm.bSendCodepage, dm.wCodepage});
    case kVectorUseList:
      EnableControlList(hDlg, kVectorInverseRow, position == 0);
      return position != dm.wTTFverwenden;
    case kVectorInverseList:
      return position != dm.wTTFInvers;
    case kBitmapUseList:
      EnableControlList(hDlg, kBitmapRows, position == 0);
      return position != dm.bUseInternalBMP;
    case kBitmapInverseList:
      return position != dm.wBMPInvers;
    case IDC_FONT_DESEGMENT:
      return position != dm.wTTFDesegm;
    case IDC_FONT_NET_CORRECTION:
      return position != dm.wCrystalActive;
    default:
      return false;
  }
}

void InterfaceEditChanged(const FontPage& page, int editId) {
  if (page.devmode == nullptr) return;
  WORD zoom = page.devmode->wBitmapFontZoom;
  WORD spacing = page.devmode->wBitmapFontDistance;
  ReadEdits(page, editId, PageApplyActiveFlag(page.hDlg), &zoom, &spacing);
}

void ReadInterfaceGroup(const FontPage& page) {
  XJ_DEVMODE& dm = *page.devmode;
  const HWND hDlg = page.hDlg;
  if (ControlVisible(hDlg, kCodePageList)) {
    const auto choice = CodePageAt(ListOf(page), ComboSelection(hDlg, kCodePageList));
    if (choice.has_value()) {
      dm.bSendCodepage = choice->bSendCodepage;
      dm.wCodepage = choice->wCodepage;
    }
  }
  ReadListPosition(hDlg, kVectorUseList, dm.wTTFverwenden);
  ReadListPosition(hDlg, kVectorInverseList, dm.wTTFInvers);
  ReadListPosition(hDlg, kBitmapUseList, dm.bUseInternalBMP);
  ReadListPosition(hDlg, kBitmapInverseList, dm.wBMPInvers);
  ReadListPosition(hDlg, IDC_FONT_DESEGMENT, dm.wTTFDesegm);
  ReadListPosition(hDlg, IDC_FONT_NET_CORRECTION, dm.wCrystalActive);
  // A corrected number tells the sheet, but the page's own change flag stays as it is.
  BOOL unused = FALSE;
  ReadEdits(page, 0, &unused, &dm.wBitmapFontZoom, &dm.wBitmapFontDistance);
}
