/*
 * Defines the layout and size page for the page framework: kLayoutPageDefinition hands the
 * framework its callbacks for activation, help, per-dialog data and saving, and Message answers
 * the few messages the page handles itself. CreateData attaches a LayoutPageData that keeps the
 * page parameter, so each handler recovers the sheet's records through PageParamOf. Notify lets
 * the framework process PSN_SETACTIVE and PSN_APPLY first, then resets the touched-field trackers
 * or clears the change flags. Painting and commands dispatch on the shown group, and
 * LayoutCheckAndSaveSettings reads that group before the shared form save.
 */
#include "ui/pages/layout/layout_page.h"

#include <new>

#include "settings/dialogs/printer_pictures.h"
#include "settings/library/resource_strings.h"
#include "settings/library/trace_output.h"
#include "settings/models/doc_features.h"
#include "settings/stored/stored_devmode.h"
#include "ui/pages/layout/layout_page_internal.h"
#include "ui/plugin/ui_module.h"
#include "ui/resource_ids.h"
#include "ui/rights/user_rights.h"
#include "ui/sheets/page_framework.h"

namespace {

// Help contexts of the two groups.
constexpr DWORD kLayoutHelpContext = 63;
constexpr DWORD kSizeHelpContext = 64;
// Features for which the title names the layout as well as the size.
constexpr DWORD kLayoutFeatures = DOC_FEATURE_ALIGN | DOC_FEATURE_ROTATE | DOC_FEATURE_MIRROR;
// Printer-interface value of dwSendParam with which the layout group cannot be changed.
constexpr DWORD kTransmitNoLayout = 2;

// A null block counts as not the label-design model.
bool EkOffice(const DOCUMENT_UI* block) {
  return block != nullptr && (block->dwDocFeatures & DOC_FEATURE_EKOFFICE) != 0;
}

// Example: a block with DOC_FEATURE_ROTATE and nonzero dwDeviceOptions gives the layout-and-size
// title; the same features with no device options give the size title; a null block gives the
// layout title.
UINT TitleId(const DOCUMENT_UI* block) {
  if (block == nullptr || EkOffice(block)) return IDS_TITLE_LAYOUT;
  if ((block->dwDocFeatures & kLayoutFeatures) != 0 && block->dwDeviceOptions != 0)
    return IDS_TITLE_LAYOUT_SIZE;
  return IDS_TITLE_SIZE;
}

// ---------------------------------------------------------------------------
// The page's steps for the framework

DWORD FirstGroup(LPARAM) { return kLayoutGroup; }

// Without a page parameter it only traces. The group is written into the block before the group is
// activated.
void Aktivieren(HWND hDlg, LPARAM pageParam, DWORD group) {
  const LayoutRecords records = LayoutRecordsOf(pageParam);
  if (records.param == nullptr) {
    DebugPrintW(XJ_TRACE_LINE("UI", "LayoutPage.cpp", "pOemCUIPParam ERROR \r\n"));
    return;
  }
  if (records.block != nullptr) records.block->wLayoutAnzeigeMode = static_cast<WORD>(group);
  if (group == kSizeGroup)
    GroesseAktivieren(hDlg, pageParam);
  else
    LayoutAktivieren(hDlg, pageParam);
}

DWORD HelpContext(LPARAM, DWORD group) {
  return group == kSizeGroup ? kSizeHelpContext : kLayoutHelpContext;
}

void* CreateData(HWND, LPARAM pageParam) {
  // Allocation failure returns null instead of throwing.
  auto* data = new (std::nothrow) LayoutPageData;
  if (data == nullptr) return nullptr;
  data->pageParam = pageParam;
  const LayoutRecords records = LayoutRecordsOf(pageParam);
  // Without a block the repaint rectangle is computed for 96 dpi.
  data->repaint = PagePictureRepaintRect(records.block != nullptr ? records.block->wDpi : 96);
  return data;
}

void DestroyData(void* data) { delete static_cast<LayoutPageData*>(data); }

// ---------------------------------------------------------------------------
// Messages the page answers itself

void InitDialog(HWND hDlg, LPARAM pageParam) {
  const LayoutRecords records = LayoutRecordsOf(pageParam);
  // The label-design application's model shows the layout group only, without switch buttons.
  if (EkOffice(records.block))
    ShowControls(hDlg, {IDC_LAYOUT_TAB_LAYOUT, IDC_LAYOUT_TAB_SIZE}, false);
}

// BeginPaint and EndPaint stay paired even when nothing is drawn. Pictures are drawn in order at
// the same point, each over the one before.
void Paint(HWND hDlg, LPARAM pageParam) {
  PAINTSTRUCT paint;
  HDC hdc = BeginPaint(hDlg, &paint);
  const LayoutRecords records = LayoutRecordsOf(pageParam);
  const LayoutPageData* data = LayoutData(hDlg);
  // No picture for the label-design model, without data or block, or while the page is rebuilding.
  if (hdc != nullptr && data != nullptr && records.block != nullptr && !EkOffice(records.block) &&
      !PageRebuilding(hDlg)) {
    UINT pictures[kMaxPictures];
    const int count = ShownPageGroup(hDlg) == kSizeGroup
                          ? SizePictures(hDlg, records, *data, pictures)
                          : LayoutPictures(hDlg, records, *data, pictures);
    const POINT at = PagePicturePlace(records.block->wDpi);
    for (int i = 0; i < count; ++i) LoadOwnBitmap(ghInstance, hdc, pictures[i], at.x, at.y, TRUE);
  }
  EndPaint(hDlg, &paint);
}

// PSN_APPLY after the framework stored the group: the form and orientation count as unchanged,
// the orientation is free again unless the driver manages the size, and the record is traced.
void AfterApply(HWND hDlg, const LayoutRecords& records) {
  LayoutPageData* data = LayoutData(hDlg);
  if (data != nullptr) {
    data->bOrientChanged = FALSE;
    data->bFormChanged = FALSE;
  }
  if (records.devmode == nullptr) return;
  // Re-enables the row-4 combo when wPrioritaet is below 2; without a DEVMODE only the change
  // flags are cleared.
  if (records.devmode->wPrioritaet < 2) EnableControls(hDlg, {IDC_LAYOUT_ROW4_COMBO}, true);
  Dump(records.devmode);
}

INT_PTR Notify(HWND hDlg, LPARAM pageParam, UINT message, WPARAM wParam, LPARAM lParam,
               BOOL* handled) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header == nullptr) return FALSE;
  if (header->code == PSN_SETACTIVE) {
    *handled = TRUE;
    // Framework first; the trackers are then reset to 0, so the first picture after activation has
    // no alignment overlay.
    const INT_PTR result = PageFrameworkMessage(hDlg, message, wParam, lParam);
    if (LayoutPageData* data = LayoutData(hDlg); data != nullptr) {
      data->wEditfeld = 0;
      data->wCombofeld = 0;
    }
    return result;
  }
  if (header->code == PSN_APPLY) {
    *handled = TRUE;
    const INT_PTR result = PageFrameworkMessage(hDlg, message, wParam, lParam);
    // Runs after the framework's apply, with the records fetched again from the page parameter.
    AfterApply(hDlg, LayoutRecordsOf(pageParam));
    return result;
  }
  return FALSE;
}

INT_PTR Command(HWND hDlg, LPARAM pageParam, WPARAM wParam, BOOL* handled) {
  const int id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  // For the switch buttons handled is set only for the label-design model, whose buttons
  // InitDialog hides; otherwise handled stays FALSE.
  if (id == IDC_LAYOUT_TAB_LAYOUT || id == IDC_LAYOUT_TAB_SIZE) {
    // Without switch buttons the page has only its layout group.
    *handled = EkOffice(LayoutRecordsOf(pageParam).block);
    return TRUE;
  }
  *handled =
      LayoutGroupCommand(hDlg, pageParam, id, code) || SizeGroupCommand(hDlg, pageParam, id, code);
  return *handled;
}

LPARAM PageParamOf(HWND hDlg) {
  const LayoutPageData* data = LayoutData(hDlg);
  return data != nullptr ? data->pageParam : 0;
}

INT_PTR Message(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled) {
  const LPARAM pageParam = PageParamOf(hDlg);
  switch (message) {
    case WM_INITDIALOG:
      InitDialog(hDlg, pageParam);
      return TRUE;
    case WM_COMMAND:
      return Command(hDlg, pageParam, wParam, handled);
    case WM_NOTIFY:
      return Notify(hDlg, pageParam, message, wParam, lParam, handled);
    case WM_PAINT:
      *handled = TRUE;
      Paint(hDlg, pageParam);
      return TRUE;
    case WM_CTLCOLOREDIT:
      // Edits share the white brush of the statics.
      *handled = TRUE;
      // The edit's colour request is answered as a static's, so both get the same brush.
      return PageFrameworkMessage(hDlg, WM_CTLCOLORSTATIC, wParam, lParam);
    default:
      return FALSE;
  }
}

// The rights bit here is kRightManageDocuments, the same bit LayoutRightsAllow tests.
const PageDefinition kLayoutPageDefinition = {
    .sheet = PageSheetKind::Document,
    .rightBit = kRightManageDocuments,
    .switchCaptionIds = {IDS_TAB_LAYOUT, IDS_TAB_SIZE, 0, 0},
    .firstGroup = FirstGroup,
    .aktivieren = Aktivieren,
    .editFields = nullptr,
    .groupSwitch = nullptr,
    .readControls = nullptr,
    .comboChanged = nullptr,
    .save = nullptr,
    .helpContext = HelpContext,
    .createData = CreateData,
    .destroyData = DestroyData,
    .checkAndSave = LayoutCheckAndSaveSettings,
    .message = Message,
    .ownEnableRules = true,
};

}  // namespace

LayoutPageData* LayoutData(HWND hDlg) { return static_cast<LayoutPageData*>(PageData(hDlg)); }

// A null block refuses. The layout group is refused when dwTransmitParameter equals
// kTransmitNoLayout, whatever the rights; otherwise a nonzero dwDisableNothing or the rights bit
// allows.
bool LayoutRightsAllow(const DOCUMENT_UI* block, bool layoutGroup) {
  if (block == nullptr) return false;
  if (layoutGroup && block->dwTransmitParameter == kTransmitNoLayout) return false;
  return block->dwDisableNothing != 0 || (block->dwBerechtigung & kRightManageDocuments) != 0;
}

void RepaintLayoutPicture(HWND hDlg) {
  if (const LayoutPageData* data = LayoutData(hDlg); data != nullptr)
    InvalidateRect(hDlg, &data->repaint, TRUE);
}

LONG_PTR AddLayoutPage(PPROPSHEETUI_INFO info, POEMCUIPPARAM param, BOOL showHelpButton) {
  const auto* block =
      param != nullptr ? static_cast<const DOCUMENT_UI*>(param->pOEMUserData) : nullptr;
  const PageTemplate page{IDD_LAYOUT_PAGE, TitleId(block), LayoutProc, PageSheetKind::Document};
  return AddPropertyPage(info, page, reinterpret_cast<LPARAM>(param), showHelpButton);
}

INT_PTR CALLBACK LayoutProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunPageMessage(kLayoutPageDefinition, hDlg, message, wParam, lParam);
}

BOOL LayoutCheckAndSaveSettings(HWND hDlg, LPARAM pageParam, DWORD group, BOOL bApplyActive,
                                BOOL bSave) {
  // Without bApplyActive nothing is read or saved.
  if (!bApplyActive) return FALSE;
  const LayoutRecords records = LayoutRecordsOf(pageParam);
  // Missing records are traced and still answered with TRUE.
  if (records.param == nullptr || records.publicDevmode == nullptr || records.devmode == nullptr) {
    DebugPrintW(
        XJ_TRACE_LINE("UI", "LayoutPage.cpp", "LayoutCheckAndSaveSettings() no DEVMODE \r\n"));
    return TRUE;
  }
  HANDLE highPrinter = nullptr;
  BOOL bServer = FALSE;
  // The high handle may stay null; then the sheet's handle is used, and only a handle obtained
  // here is closed at the end.
  GetHighPrinterHandle(records.param->hPrinter, &highPrinter, &bServer);
  const HANDLE hPrinter = highPrinter != nullptr ? highPrinter : records.param->hPrinter;
  if (group == kSizeGroup)
    ReadSizeGroup(hDlg, records);
  else
    ReadLayoutGroup(hDlg, records, hPrinter, bSave, bServer);
  // Runs for either group after its values were read.
  SaveFormSettings(hDlg, records, hPrinter, bSave);
  if (highPrinter != nullptr) ClosePrinter(highPrinter);
  return TRUE;
}
