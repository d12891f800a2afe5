// The multi-track group of the material and multi-track page: several columns of labels side by
// side across the print head.
#include <string>

#include "settings/dialogs/numeric_fields.h"
#include "settings/dialogs/window_helpers.h"
#include "settings/library/option_text_ids.h"
#include "settings/library/resource_strings.h"
#include "ui/pages/material/label_page.h"
#include "ui/pages/material/multitrack_check.h"
#include "ui/plugin/ui_module.h"
#include "ui/resource_ids.h"
#include "ui/sheets/page_framework.h"

namespace {

// Entries of the off/on list.
constexpr INT kMultiTrackOff = 0;
constexpr INT kMultiTrackOn = 1;

// Standard values shown with the limits.
constexpr INT kLabelWidthStd = 500;
constexpr INT kGapWidthStd = 20;
constexpr INT kColumnsStd = 1;

// Where the gap-width label goes back to when the material group moved it (96-dpi pixels below
// the layout's top, and its size).
constexpr int kGapWidthLabelTop = 132;
constexpr int kMovedLabelWidth = 130;
constexpr int kMovedRowHeight = 20;

// The rows of the three values and the total, which only multi-track printing uses.
const std::initializer_list<int> kValueRows = {kLabel2, kLabel3, kLabel4, kEdit2, kEdit3,
                                               kEdit4,  kUnit2,  kUnit3,  kUnit4};
const std::initializer_list<int> kTotalRow = {kLabel5, IDC_TOTAL_WIDTH, kUnit5};

bool MultiTrackOn(const XJ_DEVMODE& dm) { return (dm.dwFlags & PDMFLAG_MULTICOL) != 0; }

INT PrintWidthOf(const LabelPage& page) {
  return page.devmode != nullptr ? MultiTrackPrintWidth(page.devmode->FixedData) : 0;
}

void ShowTotal(HWND hDlg, LONGLONG totalWidth) {
  WCHAR text[32];
  static_cast<void>(StringCchPrintfW(text, 32, TEXT("%.1f"), totalWidth / 10.0));
  SetDlgItemTextW(hDlg, IDC_TOTAL_WIDTH, text);
}

LONGLONG StoredTotal(const XJ_DEVMODE& dm) {
  return static_cast<LONGLONG>(dm.sMultiColNumber) *
         (static_cast<LONGLONG>(dm.dwMultiLabelWidth) + dm.dwMultiGapWidth);
}

// The three values from the record into their fields (the page's own writes).
void FillValues(const LabelPage& page) {
  const XJ_DEVMODE& dm = *page.devmode;
  const PageWritesScope writes(page.hDlg);
  SetTenths(page.hDlg, kEdit2, static_cast<INT>(dm.dwMultiLabelWidth));
  SetTenths(page.hDlg, kEdit3, static_cast<INT>(dm.dwMultiGapWidth));
  SetInteger(page.hDlg, kEdit4, dm.sMultiColNumber);
}

void EnableValueRows(HWND hDlg, bool on) {
  EnableControls(hDlg, kValueRows, on);
  EnableControls(hDlg, kTotalRow, on);
  ShowControls(hDlg, kTotalRow, on);
}

void SetMultiTrackLabels(const LabelPage& page) {
  SetLabelText(page, kLabel1, IDS_COLUMN_PRINTING);
  SetLabelText(page, kLabel2, IDS_COLUMN_LABEL_WIDTH);
  SetLabelText(page, kLabel3, IDS_COLUMN_GAP_WIDTH);
  SetLabelText(page, kLabel4, IDS_COLUMN_COUNT);
  const std::u16string format =
      GetResourceString(ghInstance, page.languageOffset + IDS_COLUMNS_TOTAL_WIDTH);
  WCHAR text[64];
  static_cast<void>(StringCchPrintfW(text, 64, format.c_str(), PrintWidthOf(page) / 10.0));
  SetDlgItemTextW(page.hDlg, kLabel5, text);
  SetDlgItemTextW(page.hDlg, kUnit2, u"mm");
  SetDlgItemTextW(page.hDlg, kUnit3, u"mm");
  SetDlgItemTextW(page.hDlg, kUnit4, TEXT("#"));
  SetDlgItemTextW(page.hDlg, kUnit5, u"mm");
}

// The label of the gap width back in its row when the material group moved it up.
void MoveGapWidthLabel(const LabelPage& page) {
  const DOCUMENT_UI* block = page.block;
  if (block == nullptr || !(page.facts.onlyContinuous || page.facts.ekOffice)) return;
  SetWindowPosEx(page.hDlg, kLabel3, block->wTextX, block->iYOffset + kGapWidthLabelTop,
                 kMovedLabelWidth, kMovedRowHeight);
}

void ShowEditLimits(const LabelPage& page, int editId) {
  const FIXED_PRINTER_DATA& fixed = page.devmode->FixedData;
  if (editId == kEdit2)
    ShowLimits(page, kLabelWidthStd, fixed.wMinPrintWidth, fixed.wPrintHeadWidth, kMillimetreUnit,
               true);
  else if (editId == kEdit3)
    ShowLimits(page, kGapWidthStd, kMultiGapWidthMin, kMultiGapWidthMax, kMillimetreUnit, true);
  else
    ShowLimits(page, kColumnsStd, kMultiColumnsMin, kMultiColumnsMax, IDS_UNIT_PIECES, false);
}

int EditOf(MultiTrackField field) {
  if (field == MultiTrackField::LabelWidth) return kEdit2;
  if (field == MultiTrackField::GapWidth) return kEdit3;
  return kEdit4;
}

}  // namespace

void MehrbahnAktivieren(const LabelPage& page) {
  const HWND hDlg = page.hDlg;
  LabelDisableEnableAll(hDlg, TRUE);
  ShowControls(hDlg, {kCombo1, kLabel1, kLimitFrame, kLimitText}, true);
  ShowControls(hDlg, kValueRows, true);
  ShowControls(hDlg, kTotalRow, true);
  ShowControls(hDlg, {kCombo3, kCombo5}, false);
  if (page.devmode == nullptr) return;
  const XJ_DEVMODE& dm = *page.devmode;
  const std::u16string off = GetResourceString(ghInstance, page.languageOffset + IDS_OFF);
  const std::u16string on = GetResourceString(ghInstance, page.languageOffset + IDS_ON);
  FillCombo(hDlg, kCombo1, {off.c_str(), on.c_str()},
            MultiTrackOn(dm) ? kMultiTrackOn : kMultiTrackOff);
  FillValues(page);
  if (MultiTrackOn(dm))
    ShowTotal(hDlg, StoredTotal(dm));
  else
    EnableValueRows(hDlg, false);
  SetMultiTrackLabels(page);
  if ((dm.dwFlags & PDMFLAG_ROTATED) != 0) EnableControls(hDlg, {kLabel1, kCombo1}, false);
  MoveGapWidthLabel(page);
  ApplyLabelRights(page);
}

void ReadMultiTrackGroup(const LabelPage& page) {
  const HWND hDlg = page.hDlg;
  if (!ControlVisible(hDlg, kCombo1)) return;
  XJ_DEVMODE& dm = *page.devmode;
  const INT selection = ComboSelection(hDlg, kCombo1);
  if (selection == kMultiTrackOn) dm.dwFlags |= PDMFLAG_MULTICOL;
  if (selection == kMultiTrackOff) dm.dwFlags &= ~PDMFLAG_MULTICOL;
  dm.dwMultiLabelWidth =
      static_cast<DWORD>(GetFloatLevel(hDlg, kEdit2, static_cast<INT>(dm.dwMultiLabelWidth),
                                       kMultiLabelWidthMin, kMultiLabelWidthMax, FALSE, nullptr));
  dm.dwMultiGapWidth =
      static_cast<DWORD>(GetFloatLevel(hDlg, kEdit3, static_cast<INT>(dm.dwMultiGapWidth),
                                       kMultiGapWidthMin, kMultiGapWidthMax, FALSE, nullptr));
  dm.sMultiColNumber = static_cast<SHORT>(GetIntegerLevel(
      hDlg, kEdit4, dm.sMultiColNumber, kMultiColumnsMin, kMultiColumnsMax, FALSE, nullptr, FALSE));
}

BOOL MultiTrackComboChanged(const LabelPage& page) {
  const HWND hDlg = page.hDlg;
  XJ_DEVMODE& dm = *page.devmode;
  const INT selection = ComboSelection(hDlg, kCombo1);
  if (selection == kMultiTrackOn) {
    FillValues(page);
    ShowTotal(hDlg, StoredTotal(dm));
    EnableValueRows(hDlg, true);
  } else if (selection == kMultiTrackOff) {
    EnableValueRows(hDlg, false);
    dm.sMultiColNumber = 1;
    const PageWritesScope writes(hDlg);
    SetInteger(hDlg, kEdit4, 1);
  }
  return selection != (MultiTrackOn(dm) ? kMultiTrackOn : kMultiTrackOff);
}

void MultiTrackEditChanged(const LabelPage& page, int editId) {
  ShowEditLimits(page, editId);
  const DWORD field = editId == kEdit2 ? 2 : editId == kEdit3 ? 3 : 4;
  MultibahnKontrolle(page, field);
}

BOOL MultibahnKontrolle(const LabelPage& page, DWORD editedField) {
  const HWND hDlg = page.hDlg;
  if (page.devmode == nullptr) return TRUE;
  const XJ_DEVMODE& dm = *page.devmode;
  const auto edited = static_cast<MultiTrackField>(editedField);
  BOOL* applyActive = PageApplyActiveFlag(hDlg);
  const PageWritesScope writes(hDlg);
  MultiTrackValues typed;
  typed.labelWidth =
      GetFloatLevel(hDlg, kEdit2, static_cast<INT>(dm.dwMultiLabelWidth), kMultiLabelWidthMin,
                    kMultiLabelWidthMax, edited == MultiTrackField::LabelWidth, applyActive);
  typed.gapWidth =
      GetFloatLevel(hDlg, kEdit3, static_cast<INT>(dm.dwMultiGapWidth), kMultiGapWidthMin,
                    kMultiGapWidthMax, edited == MultiTrackField::GapWidth, applyActive);
  typed.columns =
      GetIntegerLevel(hDlg, kEdit4, dm.sMultiColNumber, kMultiColumnsMin, kMultiColumnsMax,
                      edited == MultiTrackField::Columns, applyActive, FALSE);
  const MultiTrackResult result = CheckMultiTrack(typed, PrintWidthOf(page), edited);
  if (result.lowered) {
    const int editId = EditOf(edited);
    if (edited == MultiTrackField::Columns)
      SetInteger(hDlg, editId, result.values.columns);
    else
      SetTenths(hDlg, editId,
                edited == MultiTrackField::LabelWidth ? result.values.labelWidth
                                                      : result.values.gapWidth);
  }
  if (result.unreachable) ShowEditLimits(page, EditOf(edited));
  ShowTotal(hDlg, result.totalWidth);
  return result.fits;
}
