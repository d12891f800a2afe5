// The frame of the barcode page: adding it, its four modes behind the switch buttons (the fourth
// only with the command font installed), the messages it answers beyond the page framework, and
// storing the DEVMODE and the barcode tables.
#include "ui/pages/barcodes/barcode_page.h"

#include "settings/library/trace_output.h"
#include "settings/stored/stored_devmode.h"
#include "ui/pages/barcodes/barcode_page_internal.h"
#include "ui/pages/page_controls.h"
#include "ui/pages/printer_faces.h"
#include "ui/resource_ids.h"
#include "ui/rights/user_rights.h"
#include "ui/sheets/page_framework.h"
#include "ui/state/state_blocks.h"

namespace {

// Help contexts of the modes.
constexpr DWORD kHelp1D = 81;
constexpr DWORD kHelp2D = 82;
constexpr DWORD kHelpCommandFont = 83;
constexpr DWORD kHelpCorrections = 84;

// Switch buttons are kSwitchButtonStep ids apart, so the fourth button, the command-font one, sits
// three steps after the first.
constexpr int kCommandFontSwitch = IDC_TABSCHALTER_1 + 3 * kSwitchButtonStep;

// The controls of each mode, as runs of ids.
struct IdRun {
  // Both ends are included: a run of first F and last F + 7 covers eight ids.
  int first;
  int last;
};
// The 1D mode uses eight labels, eight lists, four edits and the height unit. The 2D mode starts
// at the same ids but runs two labels, two lists and four edits further and adds the width unit.
constexpr IdRun k1DControls[] = {{IDC_BARCODE_LABEL_FIRST, IDC_BARCODE_LABEL_FIRST + 7},
                                 {IDC_BARCODE_LIST_FIRST, IDC_BARCODE_LIST_FIRST + 7},
                                 {IDC_BARCODE_EDIT_FIRST, IDC_BARCODE_EDIT_FIRST + 3},
                                 {IDC_BARCODE_UNIT_HEIGHT, IDC_BARCODE_UNIT_HEIGHT}};
constexpr IdRun k2DControls[] = {{IDC_BARCODE_LABEL_FIRST, IDC_BARCODE_LABEL_FIRST + 9},
                                 {IDC_BARCODE_LIST_FIRST, IDC_BARCODE_LIST_FIRST + 9},
                                 {IDC_BARCODE_EDIT_FIRST, IDC_BARCODE_EDIT_FIRST + 7},
                                 {IDC_BARCODE_UNIT_HEIGHT, IDC_BARCODE_UNIT_HEIGHT},
                                 {IDC_BARCODE_UNIT_WIDTH, IDC_BARCODE_UNIT_WIDTH}};
// Five row labels and five lists for the correction rows.
constexpr IdRun kCorrectionControls[] = {{kRowLabelFirstId, kRowLabelFirstId + 4},
                                         {IDC_COMBO_DATEN_1, IDC_COMBO_DATEN_1 + 4}};
constexpr IdRun kCommandFontControls[] = {{IDC_XJPL_REFERENCE_FIRST, IDC_XJPL_REFERENCE_LAST},
                                          {IDC_XJPL_LIST_FIRST, IDC_XJPL_LIST_FIRST + 3},
                                          {IDC_XJPL_SEPARATOR, IDC_XJPL_SEPARATOR}};

// Shows or hides each id of each run one at a time, from first to last inclusive.
template <size_t N>
void ShowRuns(HWND hDlg, const IdRun (&runs)[N], bool show) {
  for (const IdRun& run : runs) {
    for (int id = run.first; id <= run.last; ++id) ShowControls(hDlg, {id}, show);
  }
}

// A mode outside the four known ones changes nothing.
void ShowModeControls(HWND hDlg, DWORD mode, bool show) {
  switch (mode) {
    case kMode1D:
      ShowRuns(hDlg, k1DControls, show);
      return;
    case kMode2D:
      ShowRuns(hDlg, k2DControls, show);
      return;
    case kModeCorrections:
      ShowRuns(hDlg, kCorrectionControls, show);
      return;
    case kModeCommandFont:
      ShowRuns(hDlg, kCommandFontControls, show);
      return;
    default:
      return;
  }
}

// A missing state block counts as no font, and only the value 1 counts as found.
bool CommandFontFound(const DOCUMENT_UI* block) {
  return block != nullptr && block->bXJPLgefunden == 1;
}

// The page always opens on the 1D mode, whatever its parameter.
DWORD FirstGroup(LPARAM) { return kMode1D; }

// Passes FALSE for bInitAnzeigeMode, so the group the framework asks for is kept rather than reset
// to 1D.
void Aktivieren(HWND hDlg, LPARAM pageParam, DWORD group) {
  BarcodeEnableSchalter(hDlg, pageParam, group, FALSE);
}

// Any group other than 2D, corrections or command font, 1D included, gets the 1D help context.
DWORD HelpContext(LPARAM, DWORD group) {
  switch (group) {
    case kMode2D:
      return kHelp2D;
    case kModeCorrections:
      return kHelpCorrections;
    case kModeCommandFont:
      return kHelpCommandFont;
    default:
      return kHelp1D;
  }
}

// A new page starts on the first symbology of both lists and looks for the command font.
void* CreateData(HWND hDlg, LPARAM pageParam) {
  // Without a state block there is nothing to reset and no place to note the font.
  PDOCUMENT_UI block = DocumentRecordsOf(pageParam).block;
  if (block == nullptr) return nullptr;
  block->dwCurrentIndex1DTTF = 0;
  block->dwCurrentIndex2DTTF = 0;
  // Writes the font test's result into bXJPLgefunden, which CommandFontFound reads for the switch
  // buttons. The page keeps no data of its own, so nullptr is returned either way.
  TestCommandFont(hDlg, &block->bXJPLgefunden);
  return nullptr;
}

// Sends the list change to the shown mode's handler. An unknown group reports no change.
BOOL ComboChanged(HWND hDlg, LPARAM pageParam, DWORD group, int comboId) {
  const BarcodePage page = BarcodePageOf(hDlg, pageParam);
  switch (group) {
    case kMode1D:
      return LinearComboChanged(page, comboId);
    case kMode2D:
      return MatrixComboChanged(page, comboId);
    case kModeCorrections:
      return CorrectionChanged(page, comboId);
    case kModeCommandFont:
      return CommandFontChanged(page, comboId);
    default:
      return FALSE;
  }
}

// Declared ahead because kBarcodePage names it before its definition.
INT_PTR PageMessage(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled);

// The table that RunPageMessage runs the page with. Saving goes through
// BarcodeCheckAndSaveSettings, and messages beyond the framework go through PageMessage.
constexpr PageDefinition kBarcodePage{
    .sheet = PageSheetKind::Document,
    .rightBit = kRightManageDocuments,
    .switchCaptionIds = {IDS_TAB_1D_CODES, IDS_TAB_2D_CODES, IDS_TAB_CORRECTIONS,
                         IDS_TAB_XJPL_CODES},
    .firstGroup = FirstGroup,
    .aktivieren = Aktivieren,
    .editFields = nullptr,
    .groupSwitch = nullptr,
    .readControls = nullptr,
    .comboChanged = ComboChanged,
    .save = nullptr,
    .helpContext = HelpContext,
    .createData = CreateData,
    .destroyData = nullptr,
    .checkAndSave = BarcodeCheckAndSaveSettings,
    .message = PageMessage,
    .ownEnableRules = true,
};

// The fourth switch button exists only while the command font is installed; without it the
// button is hidden and carries no caption.
void HideCommandFontSwitch(HWND hDlg) {
  // With the font found the button keeps its state and caption.
  if (CommandFontFound(DocumentRecordsOf(PageParameter(hDlg)).block)) return;
  ShowControls(hDlg, {kCommandFontSwitch}, false);
  SetDlgItemTextW(hDlg, kCommandFontSwitch, u"");
}

// Accepts only the four button ids. For example, IDC_TABSCHALTER_1 + 2 * kSwitchButtonStep leaves
// remainder 0 and counts as the third button.
bool IsSwitchButton(int id) {
  return id >= IDC_TABSCHALTER_1 && id <= kCommandFontSwitch &&
         (id - IDC_TABSCHALTER_1) % kSwitchButtonStep == 0;
}

INT_PTR Command(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled) {
  const int id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  if (IsSwitchButton(id)) {
    *handled = TRUE;
    // Without the font a click on the fourth button is swallowed, so no switch to the command-font
    // mode can happen.
    if (id == kCommandFontSwitch && !CommandFontFound(DocumentRecordsOf(PageParameter(hDlg)).block))
      return TRUE;
    const INT_PTR result = PageFrameworkMessage(hDlg, message, wParam, lParam);
    // Runs after the framework's switch, so the fourth button stays hidden whatever the switch did
    // to the buttons.
    HideCommandFontSwitch(hDlg);
    return result;
  }
  // The eight edit ids are shared by the 1D and 2D modes. A notification is ignored while the page
  // writes into them itself or while the edit is hidden, and otherwise only the shown mode's
  // handler sees it.
  if (id >= IDC_BARCODE_EDIT_FIRST && id <= IDC_BARCODE_EDIT_FIRST + 7) {
    *handled = TRUE;
    if (PageRebuilding(hDlg) || !ControlVisible(hDlg, id)) return TRUE;
    const BarcodePage page = BarcodePageOf(hDlg, PageParameter(hDlg));
    if (ShownPageGroup(hDlg) == kMode1D) LinearEditChanged(page, id);
    if (ShownPageGroup(hDlg) == kMode2D) MatrixEditChanged(page, id);
    return TRUE;
  }
  static_cast<void>(code);
  return FALSE;
}

INT_PTR PageMessage(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled) {
  switch (message) {
    case WM_INITDIALOG:
      HideCommandFontSwitch(hDlg);
      return TRUE;
    case WM_COMMAND:
      return Command(hDlg, message, wParam, lParam, handled);
    // Only PSN_SETACTIVE is taken over. Other notifications return FALSE with handled left unset.
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header == nullptr || header->code != PSN_SETACTIVE) return FALSE;
      *handled = TRUE;
      const INT_PTR result = PageFrameworkMessage(hDlg, message, wParam, lParam);
      // Hides the fourth button again after the framework has set up the page for activation.
      HideCommandFontSwitch(hDlg);
      return result;
    }
    default:
      return FALSE;
  }
}

// Stores the DEVMODE first, then both tables under the sheet's printer name and handle. The caller
// has already checked the block and the DEVMODE.
void StoreBarcodeSettings(const DocumentRecords& records) {
  StoreDocumentDevmode(records);
  SaveBarcodeSettings(records.param->pPrinterName, records.param->hPrinter,
                      &records.block->Barcodes1D, &records.block->Barcodes2D);
}

}  // namespace

// Without a block the offset stays 0 and restricted stays false. Restricted is true only when
// dwDisableNothing is 0 and dwBerechtigung lacks kRightManageDocuments.
BarcodePage BarcodePageOf(HWND hDlg, LPARAM pageParam) {
  BarcodePage page;
  page.hDlg = hDlg;
  page.records = DocumentRecordsOf(pageParam);
  if (const DOCUMENT_UI* block = page.records.block; block != nullptr) {
    page.offset = block->dwSprachOffset;
    page.restricted =
        block->dwDisableNothing == 0 && (block->dwBerechtigung & kRightManageDocuments) == 0;
  }
  return page;
}

// The chosen mode is shown last because the 1D and 2D runs overlap. Hiding the 2D runs after
// showing 1D would hide the shared labels, lists and edits.
void ShowBarcodeGroup(HWND hDlg, DWORD mode) {
  for (DWORD other = kMode1D; other <= kModeCommandFont; ++other) {
    if (other != mode) ShowModeControls(hDlg, other, false);
  }
  ShowControls(hDlg, {IDC_BARCODE_NOTE}, false);
  ShowModeControls(hDlg, mode, true);
}

LONG_PTR AddBarcodePage(PPROPSHEETUI_INFO info, POEMCUIPPARAM param, BOOL showHelpButton) {
  const PageTemplate page{IDD_BARCODE_PAGE, IDS_TITLE_BARCODES, BarcodeProc,
                          PageSheetKind::Document};
  // The sheet's OEMCUIPPARAM becomes the page's LPARAM, which DocumentRecordsOf later reads back.
  return AddPropertyPage(info, page, reinterpret_cast<LPARAM>(param), showHelpButton);
}

INT_PTR CALLBACK BarcodeProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunPageMessage(kBarcodePage, hDlg, message, wParam, lParam);
}

DWORD BarcodeEnableSchalter(HWND hDlg, LPARAM pageParam, DWORD mode, BOOL bInitAnzeigeMode) {
  if (bInitAnzeigeMode) mode = kMode1D;
  const BarcodePage page = BarcodePageOf(hDlg, pageParam);
  if (page.records.block == nullptr) {
    // Without the sheet's state block the page shows no mode.
    DebugPrintW(TEXT("ERROR UI(barcode.cpp): BarcodeEnableSchalter() pOemCUIPParam ERROR \r\n"));
    // Hides every mode and returns the mode unchanged, without storing it anywhere.
    for (DWORD each = kMode1D; each <= kModeCommandFont; ++each)
      ShowModeControls(hDlg, each, false);
    return mode;
  }
  // Any value other than 2D, corrections or command font, 1D included, falls to the default and is
  // shown as 1D.
  switch (mode) {
    case kMode2D:
      Barcode2DTTFAktivieren(page, false);
      break;
    case kModeCorrections:
      KorrekturenAktivieren(page);
      break;
    case kModeCommandFont:
      XJPLAktivieren(page);
      break;
    default:
      mode = kMode1D;
      Barcode1DTTFAktivieren(page, false);
      break;
  }
  // Remembers the shown mode in the state block, narrowed to a WORD.
  page.records.block->wAnzeigeModeBarcode = static_cast<WORD>(mode);
  return mode;
}

BOOL BarcodeCheckAndSaveSettings(HWND hDlg, LPARAM pageParam, DWORD mode, BOOL bApplyActive,
                                 BOOL bSave) {
  // Returns 0 when the sheet is not applying.
  if (!bApplyActive) return 0;
  const BarcodePage page = BarcodePageOf(hDlg, pageParam);
  // Without a private DEVMODE nothing is read back and nothing is stored.
  if (page.records.block == nullptr || page.records.devmode == nullptr) return 1;
  // The clamped numbers written back into the edits are not the user's typing.
  const bool rebuilding = PageRebuilding(hDlg);
  SetPageRebuilding(hDlg, true);
  // Called for every mode. ReadCorrections and ReadCommandFontGroup read only their own mode.
  ReadTrueTypeMode(page, mode);
  if (mode == kModeCorrections) ReadCorrections(page);
  if (mode == kModeCommandFont) ReadCommandFontGroup(page);
  SetPageRebuilding(hDlg, rebuilding);
  // The edits are always read back, but only bSave stores the DEVMODE and both tables.
  if (bSave) StoreBarcodeSettings(page.records);
  return 1;
}
