// The layout group of the layout and size page: rotation by 180 degrees, mirroring, alignment,
// inverse print, free-angle rotation and rotation in 90-degree steps.
#include "settings/dialogs/numeric_fields.h"
#include "settings/dialogs/window_helpers.h"
#include "settings/models/doc_features.h"
#include "settings/records/printer_records.h"
#include "settings/stored/registry_storage.h"
#include "ui/pages/layout/layout_page_internal.h"
#include "ui/resource_ids.h"
#include "ui/sheets/page_framework.h"

namespace {

// Upper bound of the free angle in degrees; AngleCommand and ReadLayoutGroup both pass it as the
// maximum with 0 as the minimum.
constexpr INT kMaxAngle = 360;
// The label-software record that keeps the alignment for the label-design application.
constexpr WCHAR kEkOfficeValue[] = TEXT("EkOffice");

// The free-angle combo box: 0 no, 1 yes, 2 yes without the label format.
constexpr LRESULT kFreeAngleOff = 0;
// These values are combo indices, so FillValues must list the entries in the order no, yes, yes
// without format for index 2 to mean the without-format state.
constexpr LRESULT kFreeAngleWithoutFormat = 2;

// Row 6 of the layout group moved up into row 4 when rows 4 and 5 are hidden (96-dpi pixels).
constexpr int kMovedLabelX = 24, kMovedLabelY = 160, kMovedLabelWidth = 140, kMovedRowHeight = 20;
// The combo box is placed 3 pixels above its label's Y; MoveStepsRowUp adds the block's iYOffset
// to both.
constexpr int kMovedComboY = 157;

// With no common-UI block every feature test fails, so the steps and free-angle rows are hidden
// and rotation, mirroring and alignment are disabled.
DWORD Features(const LayoutRecords& records) {
  return records.block != nullptr ? records.block->dwDocFeatures : 0;
}

// Offset added to string ids by FillCombo and SetLabelText; 0 without a block.
DWORD LanguageOffset(const LayoutRecords& records) {
  return records.block != nullptr ? records.block->dwSprachOffset : 0;
}

// Maps two flag bits to a combo index: rotation off gives 0 whatever the without-format bit says;
// rotation on gives 2 with that bit set, else 1. Example: DREHEN set and DREHEN_OHNE_FORMAT clear
// gives 1.
LRESULT FreeAngleState(DWORD flags) {
  if ((flags & PDMFLAG_DREHEN) == 0) return kFreeAngleOff;
  return (flags & PDMFLAG_DREHEN_OHNE_FORMAT) != 0 ? kFreeAngleWithoutFormat : 1;
}

// Inverse of FreeAngleState: index 0 clears both bits, 1 sets DREHEN and clears the without-format
// bit, 2 sets both, so a round trip keeps the index.
void SetFreeAngleState(DWORD& flags, LRESULT state) {
  SetFlagBits(flags, PDMFLAG_DREHEN, state != kFreeAngleOff);
  SetFlagBits(flags, PDMFLAG_DREHEN_OHNE_FORMAT, state == kFreeAngleWithoutFormat);
}

// Continuous material when the model supports only that or dwLabelType is 1; it picks the
// continuous picture family in LayoutPictures. Needs a non-null devmode.
bool Continuous(const LayoutRecords& records) {
  return (Features(records) & DOC_FEATURE_ONLY_CONTINUOUS) != 0 ||
         records.devmode->dwLabelType == 1;
}

// Loads every combo from the DEVMODE, so callers check devmode first. Boolean selections become
// index 0 or 1, so the lists must stay in the order no/yes and standard/white-on-black. Without
// the align feature the combo gets one disabled "not adjustable" entry at index 0, which
// ReadLayoutGroup does not store.
void FillValues(HWND hDlg, const LayoutRecords& records) {
  const DWORD offset = LanguageOffset(records);
  const XJ_DEVMODE& dm = *records.devmode;
  FillCombo(hDlg, IDC_LAYOUT_ROTATE_COMBO, offset, {IDS_NO, IDS_YES});
  SelectCombo(hDlg, IDC_LAYOUT_ROTATE_COMBO, (dm.dwFlags & PDMFLAG_ROTATED) != 0);
  FillCombo(hDlg, IDC_LAYOUT_FLIP_COMBO, offset, {IDS_NO, IDS_YES});
  SelectCombo(hDlg, IDC_LAYOUT_FLIP_COMBO, (dm.dwFlags & PDMFLAG_MIRRORED) != 0);
  if ((Features(records) & DOC_FEATURE_ALIGN) != 0) {
    FillCombo(hDlg, IDC_LAYOUT_ALIGN_COMBO, offset,
              {IDS_ALIGN_LEFT, IDS_ALIGN_CENTER, IDS_ALIGN_RIGHT});
    SelectCombo(hDlg, IDC_LAYOUT_ALIGN_COMBO, dm.dwAusrichtung);
  } else {
    EnableControls(hDlg, {IDC_LAYOUT_ROW3_LABEL, IDC_LAYOUT_ALIGN_COMBO}, false);
    FillCombo(hDlg, IDC_LAYOUT_ALIGN_COMBO, offset, {IDS_NOT_ADJUSTABLE});
    SelectCombo(hDlg, IDC_LAYOUT_ALIGN_COMBO, 0);
  }
  FillCombo(hDlg, IDC_LAYOUT_ROW4_COMBO, offset, {IDS_STANDARD, IDS_WHITE_ON_BLACK});
  SelectCombo(hDlg, IDC_LAYOUT_ROW4_COMBO, (dm.dwFlags & PDMFLAG_INVERS) != 0);
  FillCombo(hDlg, IDC_LAYOUT_FREE_ANGLE_COMBO, offset, {IDS_NO, IDS_YES, IDS_YES_WITHOUT_FORMAT});
  const LRESULT freeAngle = FreeAngleState(dm.dwFlags);
  SelectCombo(hDlg, IDC_LAYOUT_FREE_ANGLE_COMBO, freeAngle);
  // The angle edit is usable only while the free-angle state is not off; ComboCommand applies the
  // same rule when the selection changes.
  EnableControls(hDlg, {IDC_LAYOUT_ANGLE_EDIT}, freeAngle != kFreeAngleOff);
  SetDlgItemInt(hDlg, IDC_LAYOUT_ANGLE_EDIT, dm.dwWinkel, FALSE);
  FillCombo(hDlg, IDC_LAYOUT_ROW6_COMBO, offset,
            {IDS_NO_ROTATION, IDS_ROTATE_90, IDS_ROTATE_180, IDS_ROTATE_270});
  SelectCombo(hDlg, IDC_LAYOUT_ROW6_COMBO, dm.wRotate90Steps);
}

// Rows 4 and 5 are hidden for the label-design application: the steps row takes row 4.
void MoveStepsRowUp(HWND hDlg, const DOCUMENT_UI& block) {
  // Both positions add the block's iYOffset to the 96-dpi constants; the combo takes the block's
  // wEditX and wComboW so it uses the same column and width as the other combos.
  SetWindowPosEx(hDlg, IDC_LAYOUT_ROW6_LABEL, kMovedLabelX, block.iYOffset + kMovedLabelY,
                 kMovedLabelWidth, kMovedRowHeight);
  SetWindowPosEx(hDlg, IDC_LAYOUT_ROW6_COMBO, block.wEditX, block.iYOffset + kMovedComboY,
                 block.wComboW, kMovedRowHeight);
}

// Runs after FillValues and only narrows the controls: it hides or disables but never enables,
// which is why LayoutAktivieren enables everything first. Hidden combos are skipped by
// ReadLayoutGroup, so their DEVMODE values stay; disabled ones are still read back and return what
// FillValues loaded.
void ApplyModelRules(HWND hDlg, const LayoutRecords& records) {
  const DWORD features = Features(records);
  const XJ_DEVMODE& dm = *records.devmode;
  const bool ekOffice = (features & DOC_FEATURE_EKOFFICE) != 0;
  // A colour ribbon counts only when the model prints colour and wFarbband is nonzero; then
  // inverse print is disabled.
  const bool colourRibbon = (features & DOC_FEATURE_COLORPRINT) != 0 && dm.wFarbband != 0;
  if (colourRibbon) EnableControls(hDlg, {IDC_LAYOUT_ROW4_LABEL, IDC_LAYOUT_ROW4_COMBO}, false);
  if (ekOffice)
    ShowControls(hDlg,
                 {IDC_LAYOUT_ROW4_LABEL, IDC_LAYOUT_ROW4_COMBO, IDC_LAYOUT_ROW5_LABEL,
                  IDC_LAYOUT_FREE_ANGLE_COMBO, IDC_LAYOUT_ANGLE_EDIT, IDC_LAYOUT_ANGLE_UNIT},
                 false);
  // The steps row moves up only when it stays shown and rows 4 and 5 were hidden for the
  // label-design model; MoveStepsRowUp needs the block for its offsets.
  if ((features & DOC_FEATURE_ROTATE_STEPS) == 0)
    ShowControls(hDlg, {IDC_LAYOUT_ROW6_LABEL, IDC_LAYOUT_ROW6_COMBO}, false);
  else if (ekOffice && records.block != nullptr)
    MoveStepsRowUp(hDlg, *records.block);
  const std::initializer_list<int> freeAngleRow = {IDC_LAYOUT_ROW5_LABEL,
                                                   IDC_LAYOUT_FREE_ANGLE_COMBO,
                                                   IDC_LAYOUT_ANGLE_EDIT, IDC_LAYOUT_ANGLE_UNIT};
  if ((features & DOC_FEATURE_QUALITY) == 0) ShowControls(hDlg, freeAngleRow, false);
  // wDruckmodus 0 on a model without colour print disables the free-angle row but leaves it
  // visible.
  if (dm.wDruckmodus == 0 && (features & DOC_FEATURE_COLORPRINT) == 0)
    EnableControls(hDlg, freeAngleRow, false);
  // Multi-column output disables rotation and mirroring regardless of the model's feature bits.
  if ((dm.dwFlags & PDMFLAG_MULTICOL) != 0)
    EnableControls(hDlg,
                   {IDC_LAYOUT_ROW1_LABEL, IDC_LAYOUT_ROW2_LABEL, IDC_LAYOUT_ROTATE_COMBO,
                    IDC_LAYOUT_FLIP_COMBO},
                   false);
  if ((features & DOC_FEATURE_ROTATE) == 0)
    EnableControls(hDlg, {IDC_LAYOUT_ROW1_LABEL, IDC_LAYOUT_ROTATE_COMBO}, false);
  if ((features & DOC_FEATURE_MIRROR) == 0)
    EnableControls(hDlg, {IDC_LAYOUT_ROW2_LABEL, IDC_LAYOUT_FLIP_COMBO}, false);
}

void SetLayoutLabels(HWND hDlg, DWORD offset) {
  SetLabelText(hDlg, IDC_LAYOUT_ROW1_LABEL, offset, IDS_ROTATE_LABEL);
  SetLabelText(hDlg, IDC_LAYOUT_ROW2_LABEL, offset, IDS_FLIP_LABEL);
  SetLabelText(hDlg, IDC_LAYOUT_ROW3_LABEL, offset, IDS_LABEL_ALIGNMENT);
  SetLabelText(hDlg, IDC_LAYOUT_ROW4_LABEL, offset, IDS_INVERSE_PRINT);
  SetLabelText(hDlg, IDC_LAYOUT_ROW5_LABEL, offset, IDS_ROTATE_ANY_ANGLE);
  SetLabelText(hDlg, IDC_LAYOUT_ROW6_LABEL, offset, IDS_ROTATE_90_STEPS);
}

// The alignment also goes into the label-software record, as 1 (centre) for a model that only
// centres; with bSave the record is stored again. Without a record only the DEVMODE keeps it.
void StoreAlignment(const LayoutRecords& records, HANDLE hPrinter, BOOL bSave, BOOL bServer) {
  ETIKORA_PARAM record{};
  LPCWSTR printerName = records.param->pPrinterName;
  if (!ReadStoredRecord(printerName, kEkOfficeValue, hPrinter, record)) return;
  record.dwAusrichtung =
      (Features(records) & DOC_FEATURE_ALIGN_CENTER) != 0 ? 1 : records.devmode->dwAusrichtung;
  // Without bSave the updated record is dropped; the DEVMODE keeps the alignment either way.
  if (bSave)
    SetBufferToRegistry(printerName, kEkOfficeValue, hPrinter, &record, sizeof record, bServer);
}

// The selection of a shown combo box, or CB_ERR when it is hidden or has none.
LRESULT ShownSelection(HWND hDlg, int id) {
  // Hidden controls give CB_ERR, so the caller leaves the DEVMODE field as it is.
  return ControlVisible(hDlg, id) ? ComboSelection(hDlg, id) : CB_ERR;
}

// The stored value a combo box of the layout group shows.
LRESULT StoredSelection(const XJ_DEVMODE& dm, int id) {
  // Must derive each value the way FillValues selects it, so that reselecting the loaded entry
  // does not mark the page changed. Unknown ids give CB_ERR.
  switch (id) {
    case IDC_LAYOUT_ROTATE_COMBO:
      return (dm.dwFlags & PDMFLAG_ROTATED) != 0;
    case IDC_LAYOUT_FLIP_COMBO:
      return (dm.dwFlags & PDMFLAG_MIRRORED) != 0;
    case IDC_LAYOUT_ALIGN_COMBO:
      return dm.dwAusrichtung;
    case IDC_LAYOUT_ROW4_COMBO:
      return (dm.dwFlags & PDMFLAG_INVERS) != 0;
    case IDC_LAYOUT_FREE_ANGLE_COMBO:
      return FreeAngleState(dm.dwFlags);
    case IDC_LAYOUT_ROW6_COMBO:
      return dm.wRotate90Steps;
    default:
      return CB_ERR;
  }
}

// Only these five combos update wCombofeld; 0 for the steps combo leaves the last recorded number
// in place.
WORD ComboNumber(int id) {
  switch (id) {
    case IDC_LAYOUT_ROTATE_COMBO:
      return kComboRotate;
    case IDC_LAYOUT_FLIP_COMBO:
      return kComboFlip;
    case IDC_LAYOUT_ALIGN_COMBO:
      return kComboAlign;
    case IDC_LAYOUT_ROW4_COMBO:
      return kComboRow4;
    case IDC_LAYOUT_FREE_ANGLE_COMBO:
      return kComboFreeAngle;
    default:
      return 0;
  }
}

void ComboCommand(HWND hDlg, const LayoutRecords& records, LayoutPageData& data, int id,
                  WORD code) {
  // Recorded on any notification code, not only on a confirmed selection, so it already changes
  // which picture LayoutPictures draws.
  if (const WORD number = ComboNumber(id); number != 0) data.wCombofeld = number;
  data.wEditfeld = 0;
  // Only a confirmed selection is compared and repainted; the devmode check guards
  // StoredSelection.
  if (code != CBN_SELENDOK || records.devmode == nullptr) return;
  const LRESULT selection = ComboSelection(hDlg, id);
  if (id == IDC_LAYOUT_FREE_ANGLE_COMBO)
    EnableControls(hDlg, {IDC_LAYOUT_ANGLE_EDIT}, selection != kFreeAngleOff);
  // Example: stored flags give free-angle state 1; choosing index 2 differs and marks the page
  // changed, choosing 1 again does not.
  if (selection != StoredSelection(*records.devmode, id)) MarkPageChanged(hDlg);
  RepaintLayoutPicture(hDlg);
}

void AngleCommand(HWND hDlg, const LayoutRecords& records, LayoutPageData& data) {
  // Does nothing while PageRebuilding reports true, while the edit is hidden or without a DEVMODE.
  if (PageRebuilding(hDlg) || !ControlVisible(hDlg, IDC_LAYOUT_ANGLE_EDIT) ||
      records.devmode == nullptr)
    return;
  BOOL changed = FALSE;
  // Checks the edit against 0 to kMaxAngle and the stored dwWinkel; the value itself reaches the
  // DEVMODE only in ReadLayoutGroup.
  GetIntegerLevel(hDlg, IDC_LAYOUT_ANGLE_EDIT, static_cast<INT>(records.devmode->dwWinkel), 0,
                  kMaxAngle, TRUE, &changed, FALSE);
  if (changed) MarkPageChanged(hDlg);
  data.wEditfeld = kEditAngle;
  RepaintLayoutPicture(hDlg);
}

}  // namespace

// Order: everything enabled, size group hidden, layout group shown; FillValues and ApplyModelRules
// then narrow the controls, and a failed rights check disables everything last so no rule
// re-enables a control. Labels are set even without a DEVMODE.
void LayoutAktivieren(HWND hDlg, LPARAM pageParam) {
  const LayoutRecords records = LayoutRecordsOf(pageParam);
  LayoutDisableEnableAll(hDlg, TRUE);
  ShowSizeGroup(hDlg, false);
  ShowLayoutGroup(hDlg, true);
  if (records.devmode != nullptr) {
    FillValues(hDlg, records);
    ApplyModelRules(hDlg, records);
  }
  SetLayoutLabels(hDlg, LanguageOffset(records));
  if (!LayoutRightsAllow(records.block, true)) LayoutDisableEnableAll(hDlg, FALSE);
}

void ReadLayoutGroup(HWND hDlg, const LayoutRecords& records, HANDLE hPrinter, BOOL bSave,
                     BOOL bServer) {
  // Needs a non-null devmode, which LayoutCheckAndSaveSettings checks. Each shown control
  // overwrites its field; hidden ones leave it.
  XJ_DEVMODE& dm = *records.devmode;
  if (const LRESULT rotate = ShownSelection(hDlg, IDC_LAYOUT_ROTATE_COMBO); rotate != CB_ERR)
    SetFlagBits(dm.dwFlags, PDMFLAG_ROTATED, rotate == 1);
  if (const LRESULT flip = ShownSelection(hDlg, IDC_LAYOUT_FLIP_COMBO); flip != CB_ERR)
    SetFlagBits(dm.dwFlags, PDMFLAG_MIRRORED, flip == 1);
  // The alignment record is written whenever the combo is visible, even when the model cannot
  // align and the DEVMODE keeps its value.
  if (ControlVisible(hDlg, IDC_LAYOUT_ALIGN_COMBO)) {
    // The single entry "not adjustable" is no alignment.
    const LRESULT align = ComboSelection(hDlg, IDC_LAYOUT_ALIGN_COMBO);
    if (align != CB_ERR && (Features(records) & DOC_FEATURE_ALIGN) != 0)
      dm.dwAusrichtung = static_cast<DWORD>(align);
    StoreAlignment(records, hPrinter, bSave, bServer);
  }
  if (const LRESULT inverse = ShownSelection(hDlg, IDC_LAYOUT_ROW4_COMBO); inverse != CB_ERR)
    SetFlagBits(dm.dwFlags, PDMFLAG_INVERS, inverse == 1);
  if (const LRESULT freeAngle = ShownSelection(hDlg, IDC_LAYOUT_FREE_ANGLE_COMBO);
      freeAngle != CB_ERR)
    SetFreeAngleState(dm.dwFlags, freeAngle);
  if (ControlVisible(hDlg, IDC_LAYOUT_ANGLE_EDIT)) {
    BOOL changed = FALSE;
    dm.dwWinkel = static_cast<DWORD>(GetIntegerLevel(hDlg, IDC_LAYOUT_ANGLE_EDIT,
                                                     static_cast<INT>(dm.dwWinkel), 0, kMaxAngle,
                                                     FALSE, &changed, FALSE));
    // After a read dwDlgWinkel always equals dwWinkel.
    dm.dwDlgWinkel = dm.dwWinkel;
  }
  // The index is stored as is: 0 no rotation, 1 to 3 the quarter turns in list order.
  if (const LRESULT steps = ShownSelection(hDlg, IDC_LAYOUT_ROW6_COMBO); steps != CB_ERR)
    dm.wRotate90Steps = static_cast<WORD>(steps);
}

bool LayoutGroupCommand(HWND hDlg, LPARAM pageParam, int id, WORD code) {
  LayoutPageData* data = LayoutData(hDlg);
  if (data == nullptr) return false;
  const LayoutRecords records = LayoutRecordsOf(pageParam);
  // True for every group except the size group.
  const bool layoutShown = ShownPageGroup(hDlg) != kSizeGroup;
  switch (id) {
    case IDC_LAYOUT_ROTATE_COMBO:
    case IDC_LAYOUT_FLIP_COMBO:
    case IDC_LAYOUT_ALIGN_COMBO:
    case IDC_LAYOUT_FREE_ANGLE_COMBO:
      ComboCommand(hDlg, records, *data, id, code);
      return true;
    // Rows 4 and 6 are claimed only while the layout group shows; false lets Command offer the id
    // to SizeGroupCommand.
    case IDC_LAYOUT_ROW4_COMBO:
    case IDC_LAYOUT_ROW6_COMBO:
      if (!layoutShown) return false;
      ComboCommand(hDlg, records, *data, id, code);
      return true;
    // The angle edit is always claimed but acts only in the layout group.
    case IDC_LAYOUT_ANGLE_EDIT:
      if (layoutShown) AngleCommand(hDlg, records, *data);
      return true;
    default:
      return false;
  }
}

int LayoutPictures(HWND hDlg, const LayoutRecords& records, const LayoutPageData& data,
                   UINT* pictures) {
  // Only wCombofeld 0 to 4 give pictures: none, rotate, flip, align or row 4 last touched. After
  // the free-angle combo (51) or the form combo (11) nothing is drawn. At most three ids are
  // written; the caller's array holds kMaxPictures.
  if (data.wCombofeld >= 5 || records.devmode == nullptr) return 0;
  const bool continuous = Continuous(records);
  const bool landscape = records.devmode->dmOrientation == DMORIENT_LANDSCAPE;
  int count = 0;
  // Base picture; continuous material wins over landscape.
  pictures[count++] = continuous  ? IDB_CONTINUOUS
                      : landscape ? IDB_LABELS_LANDSCAPE
                                  : IDB_LABELS_PORTRAIT;
  // Reads the combos' current selections, so the picture previews choices not yet applied.
  const bool rotated = ComboSelection(hDlg, IDC_LAYOUT_ROTATE_COMBO) == 1;
  const bool mirrored = ComboSelection(hDlg, IDC_LAYOUT_FLIP_COMBO) == 1;
  // Rotation and mirroring share one overlay: rotated picks a rotated picture, mirrored or not;
  // mirroring alone picks a mirrored one.
  if (rotated) {
    pictures[count++] =
        continuous  ? (mirrored ? IDB_CONTINUOUS_ROTATED_MIRRORED : IDB_CONTINUOUS_ROTATED)
        : landscape ? (mirrored ? IDB_LANDSCAPE_ROTATED_MIRRORED : IDB_LANDSCAPE_ROTATED)
                    : (mirrored ? IDB_LABELS_ROTATED_MIRRORED : IDB_LABELS_ROTATED);
  } else if (mirrored) {
    pictures[count++] = continuous  ? IDB_CONTINUOUS_MIRRORED
                        : landscape ? IDB_LANDSCAPE_MIRRORED
                                    : IDB_LABELS_MIRRORED;
  }
  const LRESULT align = ComboSelection(hDlg, IDC_LAYOUT_ALIGN_COMBO);
  // Alignment overlay only while the align combo was touched last and shows index 0 to 2. The
  // arithmetic needs the centre and right ids to follow the left id: align 2 gives the left id
  // plus 2.
  if (data.wCombofeld == kComboAlign && ControlVisible(hDlg, IDC_LAYOUT_ALIGN_COMBO) &&
      align >= 0 && align <= 2)
    pictures[count++] =
        (continuous ? IDB_ALIGN_CONTINUOUS_LEFT : IDB_ALIGN_LABELS_LEFT) + static_cast<UINT>(align);
  return count;
}
