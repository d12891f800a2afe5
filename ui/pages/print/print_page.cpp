/*
 * Runs the print property page of the document sheet through the page framework, which calls in
 * through kPrintPageDefinition. The page captions up to four tab buttons from the model's feature
 * bits and maps each press to one of four views; per-view handlers build, answer and save each
 * view. It paints an explanation picture or the sample preview with a magnifier. State is shared
 * in two places: the PrintPageData made by CreateData and found again by PrintData, and the
 * sheet's DOCUMENT_UI block, which holds the active tab, the held preview picture, the zoom and
 * the cursor flag. FreePreview drops the held picture, so the next paint loads it again.
 */
#include "ui/pages/print/print_page.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <string>

#include "settings/dialogs/numeric_fields.h"
#include "settings/dialogs/printer_pictures.h"
#include "settings/dialogs/window_helpers.h"
#include "settings/library/resource_strings.h"
#include "settings/library/trace_output.h"
#include "settings/models/doc_features.h"
#include "settings/records/printer_param.h"
#include "settings/stored/stored_devmode.h"
#include "ui/pages/page_picture.h"
#include "ui/pages/print/print_page_internal.h"
#include "ui/pages/print/print_preview.h"
#include "ui/plugin/ui_module.h"
#include "ui/resource_ids.h"
#include "ui/rights/user_rights.h"
#include "ui/sheets/page_framework.h"

namespace {

// Button index 0 to 3; the tab number kept in wSchalter is the index plus 1.
constexpr int kTabIds[] = {IDC_PRINT_TAB_PARAMETERS, IDC_PRINT_TAB_2, IDC_PRINT_TAB_3,
                           IDC_PRINT_TAB_4};
constexpr int kTabCount = static_cast<int>(std::size(kTabIds));

// Help contexts of views 1 to 4.
constexpr DWORD kHelpContexts[] = {73, 71, 72, 74};

bool EkOffice(DWORD features) { return (features & DOC_FEATURE_EKOFFICE) != 0; }

// ---------------------------------------------------------------------------
// Tab buttons

// What the tab buttons show and open, from the model's features: the caption's string id (0: the
// button is hidden) and the view it opens (0: a press does nothing).
struct TabLayout {
  // Indexed by button, not by view: a missing feature moves the later captions one button to the
  // left.
  UINT captions[kTabCount] = {};
  DWORD views[kTabCount] = {};
};

// Views are chosen apart from captions, so a hidden button may still map to a view. With quality
// off and colour and job on, the captions are Parameters and Print job on buttons 0 and 1, and the
// views are parameter, job, colour and job.
TabLayout TabLayoutOf(DWORD features) {
  const bool quality = (features & DOC_FEATURE_QUALITY) != 0;
  const bool colour = (features & DOC_FEATURE_COLORPRINT) != 0;
  const bool job = (features & DOC_FEATURE_PRINTJOB) != 0;
  TabLayout tabs;
  tabs.captions[0] = IDS_TAB_PARAMETERS;
  if (quality) {
    tabs.captions[1] = IDS_TAB_QUALITY;
    if (colour) {
      tabs.captions[2] = IDS_TAB_COLOR_PRINT;
      if (job) tabs.captions[3] = IDS_TAB_PRINT_JOB;
    } else if (job) {
      tabs.captions[2] = IDS_TAB_PRINT_JOB;
    }
  } else if (job) {
    tabs.captions[1] = IDS_TAB_PRINT_JOB;
  }
  tabs.views[0] = kParameterView;
  tabs.views[1] = quality ? kQualityView : (job ? kJobView : 0);
  // Button 2 opens the colour view when the model prints in colour, otherwise the job view when
  // there is a print job.
  tabs.views[2] = colour ? kColourView : (job ? kJobView : 0);
  tabs.views[3] = job ? kJobView : 0;
  return tabs;
}

// The captions of the tab buttons, the one of tab `active` (1 to 4) in "[ " and " ]"; for the
// label-design application without brackets, and without the buttons it does not offer.
void SetTabCaptions(HWND hDlg, const PrintRecords& records, WORD active) {
  const DWORD features = PrintDocFeatures(records);
  // String ids are shifted by the block's language offset, which is 0 without a block.
  const DWORD offset = PrintLanguageOffset(records);
  const TabLayout tabs = TabLayoutOf(features);
  for (int tab = 0; tab < kTabCount; ++tab) {
    const UINT captionId = tabs.captions[tab];
    ShowControls(hDlg, {kTabIds[tab]}, captionId != 0);
    if (captionId == 0) continue;
    std::u16string caption = GetResourceString(ghInstance, offset + captionId);
    // The tab is 1-based and the loop index is 0-based, hence tab + 1.
    if (tab + 1 == active && !EkOffice(features)) caption = u"[ " + caption + u" ]";
    SetDlgItemTextW(hDlg, kTabIds[tab], caption.c_str());
  }
  // The label-design application then adjusts the buttons again: with colour, button 2 stays but
  // is disabled and blank; without colour, buttons 1 to 3 are hidden; button 4 is hidden in both
  // cases.
  if (!EkOffice(features)) return;
  if ((features & DOC_FEATURE_COLORPRINT) != 0) {
    EnableControls(hDlg, {IDC_PRINT_TAB_2}, false);
    SetDlgItemTextW(hDlg, IDC_PRINT_TAB_2, u"");
  } else {
    ShowControls(hDlg, {IDC_PRINT_TAB_PARAMETERS, IDC_PRINT_TAB_2, IDC_PRINT_TAB_3}, false);
  }
  ShowControls(hDlg, {IDC_PRINT_TAB_4}, false);
}

void TabPressed(HWND hDlg, const PrintRecords& records, int tab) {
  const DWORD view = TabLayoutOf(PrintDocFeatures(records)).views[tab];
  // A press on a button that maps to no view changes nothing, not even the captions.
  if (view == 0 || records.block == nullptr) return;
  records.block->wSchalter = static_cast<WORD>(tab + 1);
  SetTabCaptions(hDlg, records, records.block->wSchalter);
  // The preview views, and the third tab also where it opens the print-job view, start with a
  // fresh, unprocessed preview.
  if (view == kQualityView || view == kColourView || tab == 2) FreePreview(hDlg, true);
  // These two fields pick the explanation picture in Paint, so the new view starts from the
  // picture for 0.
  if (PrintPageData* data = PrintData(hDlg); data != nullptr) {
    data->wEditfeld = 0;
    data->wCombofeld = 0;
  }
  // The framework switches the shown view; the view is built through DruckenEnableSchalter.
  SwitchPageGroup(hDlg, view);
}

// ---------------------------------------------------------------------------
// The page's steps for the framework

DWORD FirstView(LPARAM) { return kParameterView; }

// Builds the view; view 3 only for a model that prints in colour.
void DruckenEnableSchalter(HWND hDlg, LPARAM pageParam, DWORD view) {
  const PrintRecords records = PrintRecordsOf(pageParam);
  if (records.param == nullptr) {
    DebugPrintW(XJ_TRACE_LINE("UI", "DruckenPage.cpp", "pOemCUIPParam ERROR \r\n"));
    return;
  }
  // The displayed view is recorded before the view is built, even for a colour view that is not
  // built.
  if (records.block == nullptr) return;
  records.block->wDruckenAnzeigeMode = static_cast<WORD>(view);
  switch (view) {
    case kParameterView:
      ParameterAktivieren(hDlg, pageParam);
      return;
    case kQualityView:
      QualitaetAktivieren(hDlg, pageParam);
      return;
    case kColourView:
      if ((records.block->dwDocFeatures & DOC_FEATURE_COLORPRINT) != 0)
        FarbDruckAktivieren(hDlg, pageParam);
      return;
    case kJobView:
      DruckjobAktivieren(hDlg, pageParam);
      return;
    default:
      return;
  }
}

DWORD HelpContext(LPARAM, DWORD view) {
  // View 2 gives 71; views outside 1 to 4 give 0.
  return view >= 1 && view <= std::size(kHelpContexts) ? kHelpContexts[view - 1] : 0;
}

void* CreateData(HWND, LPARAM pageParam) {
  // Allocation failure returns null instead of throwing.
  auto* data = new (std::nothrow) PrintPageData;
  if (data == nullptr) return nullptr;
  data->pageParam = pageParam;
  const PrintRecords records = PrintRecordsOf(pageParam);
  // Without a block, the areas are laid out for 96 dpi.
  const int dpi = records.block != nullptr ? records.block->wDpi : 96;
  data->explanationArea = PagePictureRepaintRect(dpi);
  const RECT box = PreviewBoxOf(dpi);
  data->previewBox = box;
  // One pixel wider on each side than the box, so a repaint also redraws the frame line around the
  // picture.
  data->previewFrame = {box.left - 1, box.top - 1, box.right + 1, box.bottom + 1};
  if (records.block != nullptr) {
    // Each new page starts with the filter off, zoom 1 and the cursor outside the picture.
    records.block->bVorschauFiltern = 0;
    records.block->sZoom = 1;
    records.block->bCursorImBild = 0;
  }
  if (records.param != nullptr) {
    SUPP_FEATURES features{};
    // When GetFeatures fails, dwPrintFeature keeps its default.
    if (GetFeatures(records.param->hPrinter, &features))
      data->dwPrintFeature = features.dwFeature[FEATURE_PRINT];
  }
  return data;
}

void DestroyData(void* data) {
  auto* page = static_cast<PrintPageData*>(data);
  // The kept preview blocks are released before the data itself is deleted; a null pointer skips
  // both.
  if (page != nullptr) FreeKeptBlocks(page->previewBlocks);
  delete page;
}

// ---------------------------------------------------------------------------
// Painting

bool PreviewShown(const PrintRecords& records, DWORD view) {
  // Without the quality feature there is never a preview. With colour and ribbon 3 it shows in
  // both preview views; without colour it shows only in the quality view when wDruckmodus is not
  // 0.
  if (records.block == nullptr || records.devmode == nullptr) return false;
  const DWORD features = records.block->dwDocFeatures;
  if ((features & DOC_FEATURE_QUALITY) == 0) return false;
  const WORD ribbon = records.devmode->wFarbband;
  const bool ribbonActive = (features & DOC_FEATURE_COLORPRINT) != 0 && ribbon >= 1 && ribbon <= 6;
  return ribbonActive || (view == kQualityView && records.devmode->wDruckmodus != 0);
}

// Edges count here but not in InsidePicture: with iLinks 10 and iBreite 100, x = 110 is over the
// picture but not inside it.
bool OverPicture(const DOCUMENT_UI& block, POINT at) {
  return at.x >= block.iLinks && at.x <= block.iLinks + block.iBreite && at.y >= block.iOben &&
         at.y <= block.iOben + block.iHoehe;
}

bool InsidePicture(const DOCUMENT_UI& block, POINT at) {
  return at.x > block.iLinks && at.x < block.iLinks + block.iBreite && at.y > block.iOben &&
         at.y < block.iOben + block.iHoehe;
}

// The preview of views 2 and 3: loaded when none is held, else the magnifier while the cursor is
// over the picture at 96 dpi, else the held picture again.
void PaintPreview(HWND hDlg, HDC hdc, const PrintRecords& records, PrintPageData& data,
                  DWORD view) {
  if (!PreviewShown(records, view)) return;
  PDOCUMENT_UI block = records.block;
  // No held memory DC: this pass only loads the picture. The returned value packs the width in its
  // high word and the height in its low word.
  if (block->hMemDC == nullptr) {
    const DWORD size = LoadOriginalBitmap(hDlg, block, records.devmode, ghInstance, hdc,
                                          &block->bVorschauFiltern, view);
    data.previewWidth = HIWORD(size);
    data.previewHeight = LOWORD(size);
    return;
  }
  // The cursor is read at paint time, so the magnifier follows wherever the mouse is now.
  POINT cursor{};
  GetCursorPos(&cursor);
  ScreenToClient(hDlg, &cursor);
  if (block->wDpi == kMagnifierDpi && InsidePicture(*block, cursor))
    ShowZoom(hDlg, hdc, block->hMemDC, data.previewWidth, data.previewHeight, view,
             block->szEigenesBitmap[0] != 0, block->sZoom);
  else
    ShowOriginalBitmap(hdc, *block, data.previewWidth, data.previewHeight);
}

void Paint(HWND hDlg, const PrintRecords& records) {
  PAINTSTRUCT paint;
  // BeginPaint and EndPaint stay paired even when nothing is drawn, so the update region is
  // validated.
  HDC hdc = BeginPaint(hDlg, &paint);
  PrintPageData* data = PrintData(hDlg);
  // Nothing is drawn while the page is being rebuilt or for the label-design application.
  if (hdc != nullptr && data != nullptr && records.block != nullptr && !PageRebuilding(hDlg) &&
      !EkOffice(records.block->dwDocFeatures)) {
    const DWORD view = ShownPageGroup(hDlg);
    const POINT at = PagePicturePlace(records.block->wDpi);
    UINT picture = 0;
    if (view == kParameterView) picture = ParameterPicture(records, data->wEditfeld);
    if (view == kJobView) picture = JobPicture(hDlg, data->wCombofeld);
    // Picture 0 means the view has no explanation picture for the current field.
    if (picture != 0) LoadOwnBitmap(ghInstance, hdc, picture, at.x, at.y, TRUE);
    if (view == kQualityView || view == kColourView) {
      PaintPreview(hDlg, hdc, records, *data, view);
      // The colour swatch is drawn over both preview views whenever the model prints in colour.
      if ((records.block->dwDocFeatures & DOC_FEATURE_COLORPRINT) != 0 &&
          records.devmode != nullptr)
        PaintSwatch(hDlg, RibbonColour(*records.devmode));
    }
  }
  EndPaint(hDlg, &paint);
}

// ---------------------------------------------------------------------------
// Messages the page answers itself

bool PreviewView(HWND hDlg) {
  const DWORD view = ShownPageGroup(hDlg);
  return view == kQualityView || view == kColourView;
}

INT_PTR Notify(HWND hDlg, const PrintRecords& records, UINT message, WPARAM wParam, LPARAM lParam,
               BOOL* handled) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header == nullptr) return FALSE;
  if (header->code == PSN_SETACTIVE) {
    *handled = TRUE;
    // The framework answers the activation first; the page then restores its own tab captions from
    // wSchalter.
    const INT_PTR result = PageFrameworkMessage(hDlg, message, wParam, lParam);
    if (records.block != nullptr) SetTabCaptions(hDlg, records, records.block->wSchalter);
    if (PrintPageData* data = PrintData(hDlg); data != nullptr) {
      data->wEditfeld = 0;
      data->wCombofeld = 0;
    }
    return result;
  }
  if (header->code == PSN_KILLACTIVE) {
    *handled = TRUE;
    const INT_PTR result = PageFrameworkMessage(hDlg, message, wParam, lParam);
    // Leaving the page drops the held picture but keeps the filter setting.
    FreePreview(hDlg, false);
    return result;
  }
  return FALSE;
}

// The ">>" button reloads the preview with the current settings.
void RefreshPreview(HWND hDlg, const PrintRecords& records) {
  if (records.devmode == nullptr) return;
  // Neither print mode nor colour printing: there is no preview to reload.
  if (records.devmode->wDruckmodus == 0 &&
      (PrintDocFeatures(records) & DOC_FEATURE_COLORPRINT) == 0)
    return;
  FreePreview(hDlg, false);
  RepaintPreview(hDlg);
}

bool ValueControl(int id) {
  // Only these ids are passed on to the view handlers; any other command goes to the framework.
  return (id >= kFirstValueControlId && id <= kLastValueControlId) ||
         (id >= IDC_PRINT_COPIES_EDIT_1 && id < IDC_PRINT_COPIES_EDIT_1 + kCopiesCount) ||
         id == IDC_PRINT_SWATCH || id == IDC_PRINT_OWN_BITMAP_BUTTON;
}

INT_PTR Command(HWND hDlg, LPARAM pageParam, WPARAM wParam, BOOL* handled) {
  const int id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  const PrintRecords records = PrintRecordsOf(pageParam);
  // Tab and refresh buttons are marked handled for every notification code, but act only on
  // BN_CLICKED.
  for (int tab = 0; tab < kTabCount; ++tab) {
    if (id != kTabIds[tab]) continue;
    *handled = TRUE;
    if (code == BN_CLICKED) TabPressed(hDlg, records, tab);
    return TRUE;
  }
  if (id == IDC_PRINT_REFRESH_BUTTON) {
    *handled = TRUE;
    if (code == BN_CLICKED) RefreshPreview(hDlg, records);
    return TRUE;
  }
  // FALSE with handled left unset lets the framework process the command.
  if (!ValueControl(id)) return FALSE;
  *handled = TRUE;
  switch (ShownPageGroup(hDlg)) {
    case kParameterView:
      ParameterCommand(hDlg, pageParam, id, code);
      break;
    case kQualityView:
      QualityCommand(hDlg, pageParam, id, code);
      break;
    case kColourView:
      ColourCommand(hDlg, pageParam, id, code);
      break;
    case kJobView:
      JobCommand(hDlg, pageParam, id, code);
      break;
    default:
      break;
  }
  // The views' handlers enable rows by their own rules; for a user who may only look, they stay
  // disabled.
  ApplyPrintRights(hDlg, records);
  return TRUE;
}

// The magnifier follows the mouse in views 2 and 3 at 96 dpi, where a preview is shown.
bool MagnifierActive(HWND hDlg, const PrintRecords& records) {
  if (records.block == nullptr || records.devmode == nullptr || !PreviewView(hDlg)) return false;
  // The magnifier works only at kMagnifierDpi and only with the quality feature.
  if (records.block->wDpi != kMagnifierDpi ||
      (records.block->dwDocFeatures & DOC_FEATURE_QUALITY) == 0)
    return false;
  return records.devmode->wDruckmodus != 0 ||
         (records.block->dwDocFeatures & DOC_FEATURE_COLORPRINT) != 0;
}

// Over the picture the magnifier is drawn anew; leaving the picture clears it once.
void MouseMove(HWND hDlg, const PrintRecords& records, LPARAM lParam) {
  if (!MagnifierActive(hDlg, records)) return;
  DOCUMENT_UI& block = *records.block;
  // The SHORT casts keep the sign of coordinates left of or above the client area.
  const POINT at{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
  const bool over = OverPicture(block, at);
  // Redraws on each move over the picture, and once more on the first move after leaving, while
  // bCursorImBild is still 1.
  if (over || block.bCursorImBild == 1) InvalidateRect(hDlg, &kMagnifierArea, TRUE);
  block.bCursorImBild = over ? 1 : 0;
}

// The wheel steps the field under the cursor, or over the picture the magnifier's zoom.
void MouseWheel(HWND hDlg, LPARAM pageParam, WPARAM wParam, LPARAM lParam) {
  const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
  // Wheel messages carry screen coordinates, so each handler converts them to its own client area.
  const POINT screen{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
  // The view's handler runs first, and the zoom step below can also apply to the same notch.
  if (ShownPageGroup(hDlg) == kQualityView) QualityWheel(hDlg, pageParam, delta, screen);
  if (ShownPageGroup(hDlg) == kColourView) ColourWheel(hDlg, pageParam, delta, screen);
  const PrintRecords records = PrintRecordsOf(pageParam);
  if (!MagnifierActive(hDlg, records)) return;
  POINT at = screen;
  if (!ScreenToClient(hDlg, &at) || !InsidePicture(*records.block, at)) return;
  INT& zoom = records.block->sZoom;
  // One notch moves the zoom by 1, held within kLowestZoom to kHighestZoom.
  zoom = std::clamp(delta > 0 ? zoom + 1 : zoom - 1, kLowestZoom, kHighestZoom);
}

LPARAM PageParamOf(HWND hDlg) {
  const PrintPageData* data = PrintData(hDlg);
  // Before CreateData has run there is no data, and 0 is passed as the page parameter.
  return data != nullptr ? data->pageParam : 0;
}

INT_PTR Message(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled) {
  const LPARAM pageParam = PageParamOf(hDlg);
  const PrintRecords records = PrintRecordsOf(pageParam);
  switch (message) {
    case WM_INITDIALOG:
      // The framework's enable check box is not used on this page.
      ShowControls(hDlg, {kEnableCheckId}, false);
      if (records.block != nullptr) {
        // The shown group number is stored as the active tab, so the bracketed caption matches the
        // view opened first.
        records.block->wSchalter = static_cast<WORD>(ShownPageGroup(hDlg));
        SetTabCaptions(hDlg, records, records.block->wSchalter);
      } else {
        // Without the sheet's state block only the first tab is offered.
        SetDlgItemTextW(hDlg, IDC_PRINT_TAB_PARAMETERS,
                        GetResourceString(ghInstance, IDS_TAB_PARAMETERS));
        ShowControls(hDlg, {IDC_PRINT_TAB_PARAMETERS}, true);
      }
      ClearLimitsDisplay(hDlg);
      return TRUE;
    case WM_COMMAND:
      return Command(hDlg, pageParam, wParam, handled);
    case WM_NOTIFY:
      return Notify(hDlg, records, message, wParam, lParam, handled);
    case WM_PAINT:
      *handled = TRUE;
      Paint(hDlg, records);
      return TRUE;
    case WM_MOUSEMOVE:
      MouseMove(hDlg, records, lParam);
      // FALSE leaves the mouse move to default processing as well.
      return FALSE;
    case WM_MOUSEWHEEL:
      *handled = TRUE;
      MouseWheel(hDlg, pageParam, wParam, lParam);
      return TRUE;
    case WM_ACTIVATEAPP:
      // Back from another application: the preview is reloaded with the current settings.
      if (wParam != FALSE && PreviewView(hDlg)) {
        FreePreview(hDlg, false);
        RepaintPreview(hDlg);
      }
      return FALSE;
    case WM_CTLCOLOREDIT:
      // Edits share the white brush of the statics.
      *handled = TRUE;
      // Answered as if a static asked, so edits get the same brush.
      return PageFrameworkMessage(hDlg, WM_CTLCOLORSTATIC, wParam, lParam);
    default:
      return FALSE;
  }
}

// The framework drives the page only through these hooks; the hooks left null are not called from
// here.
const PageDefinition kPrintPageDefinition = {
    .sheet = PageSheetKind::Document,
    .rightBit = kRightManageDocuments,
    // The tab buttons follow the model's features; the page captions and maps them itself.
    .switchCaptionIds = {0, 0, 0, 0},
    .firstGroup = FirstView,
    .aktivieren = DruckenEnableSchalter,
    .editFields = nullptr,
    .groupSwitch = nullptr,
    .readControls = nullptr,
    .comboChanged = nullptr,
    .save = nullptr,
    .helpContext = HelpContext,
    .createData = CreateData,
    .destroyData = DestroyData,
    .checkAndSave = DruckenCheckAndSaveSettings,
    .message = Message,
    .ownEnableRules = true,
};

}  // namespace

// ---------------------------------------------------------------------------
// What the views share

PrintPageData* PrintData(HWND hDlg) { return static_cast<PrintPageData*>(PageData(hDlg)); }

DWORD PrintLanguageOffset(const PrintRecords& records) {
  // Without a block, captions use unshifted string ids.
  return records.block != nullptr ? records.block->dwSprachOffset : 0;
}

DWORD PrintDocFeatures(const PrintRecords& records) {
  // Without a block every feature test fails, so only tab 1 maps to a view.
  return records.block != nullptr ? records.block->dwDocFeatures : 0;
}

void ShowPrintView(HWND hDlg, DWORD view) {
  using ShowView = void (*)(HWND, bool);
  constexpr ShowView kShowViews[] = {ParameterAnzeigen, QualitaetAnzeigen, FarbDruckAnzeigen,
                                     DruckjobAnzeigen};
  // Everything is enabled first, so a view never starts with controls left disabled by rights or
  // by another view.
  DruckenDisableEnableAll(hDlg, TRUE);
  for (DWORD other = 1; other <= std::size(kShowViews); ++other) {
    if (other != view) kShowViews[other - 1](hDlg, false);
  }
  // A view outside 1 to 4 leaves all four views hidden.
  if (view >= 1 && view <= std::size(kShowViews)) kShowViews[view - 1](hDlg, true);
  ShowControls(hDlg, {kEnableCheckId}, false);
}

void MovePrintRow(HWND hDlg, const DOCUMENT_UI& block, int captionId, int fieldId, int fieldWidth,
                  int unitId, int r) {
  // r is the row's offset below the block's iYOffset; the field sits kMovedFieldAbove higher than
  // its caption.
  const int top = block.iYOffset + r;
  SetWindowPosEx(hDlg, captionId, block.wTextX, top, kMovedCaptionWidth, kMovedRowHeight);
  SetWindowPosEx(hDlg, fieldId, block.wEditX, top - kMovedFieldAbove, fieldWidth, kMovedRowHeight);
  // unitId 0 means the row has no unit control.
  if (unitId != 0)
    SetWindowPosEx(hDlg, unitId, block.wEinheitX, top, kMovedUnitWidth, kMovedRowHeight);
}

void DruckenDisableEnableAll(HWND hDlg, BOOL bEnable) {
  const bool on = bEnable != FALSE;
  // Nine row labels, six edits and the lists up to IDC_PRINT_LIST_9, each enabled or disabled one
  // by one.
  for (int id = kRowLabel1; id <= kRowLabel1 + 8; ++id) EnableControls(hDlg, {id}, on);
  for (int id = kEdit1; id <= kEdit1 + 5; ++id) EnableControls(hDlg, {id}, on);
  for (int id = kList1; id <= IDC_PRINT_LIST_9; ++id) EnableControls(hDlg, {id}, on);
  EnableControls(hDlg,
                 {IDC_PRINT_CORR_GAP_EDIT, kUnit1, kUnit1 + 1, kUnit1 + 2, kUnit1 + 3, kUnit1 + 5,
                  kLimitBox, kLimitText, IDC_PRINT_REFRESH_BUTTON, IDC_PRINT_OWN_BITMAP_BUTTON},
                 on);
}

void ApplyPrintRights(HWND hDlg, const PrintRecords& records) {
  if (records.block == nullptr) return;
  // Nothing is disabled when dwDisableNothing is set or the user holds kPrintPageRight.
  if (records.block->dwDisableNothing != 0 ||
      (records.block->dwBerechtigung & kPrintPageRight) != 0)
    return;
  DruckenDisableEnableAll(hDlg, FALSE);
  // Read-only means every value, also those that the views enable by their own rules.
  EnableControls(
      hDlg,
      {IDC_PRINT_CHANNEL_LIST, IDC_PRINT_OPTIMISATION_LIST, IDC_PRINT_PWM_EDIT, IDC_PRINT_PWM_UNIT},
      false);
  EnableCopiesPerPage(hDlg, false);
}

void RepaintExplanation(HWND hDlg) {
  if (const PrintPageData* data = PrintData(hDlg); data != nullptr)
    InvalidateRect(hDlg, &data->explanationArea, TRUE);
}

void RepaintPreview(HWND hDlg) {
  if (const PrintPageData* data = PrintData(hDlg); data != nullptr)
    InvalidateRect(hDlg, &data->previewFrame, TRUE);
}

void FreePreview(HWND hDlg, bool resetFilter) {
  const PrintPageData* data = PrintData(hDlg);
  const PrintRecords records = PrintRecordsOf(data != nullptr ? data->pageParam : 0);
  // Without a block nothing is freed and the filter is kept.
  if (records.block == nullptr) return;
  // The three handles are passed by address, so FreeOriginalBitmap can reset them in the block.
  FreeOriginalBitmap(&records.block->hMemDC, &records.block->hDIB, &records.block->hBitmap);
  if (resetFilter) records.block->bVorschauFiltern = 0;
}

// ---------------------------------------------------------------------------

LONG_PTR AddDruckenPage(PPROPSHEETUI_INFO info, POEMCUIPPARAM param, BOOL showHelpButton) {
  const PageTemplate page{IDD_PRINT_PAGE, IDS_TITLE_PRINT, DruckenProc, PageSheetKind::Document};
  // The printer parameter travels as the page's LPARAM, which PrintRecordsOf reads back on every
  // call.
  return AddPropertyPage(info, page, reinterpret_cast<LPARAM>(param), showHelpButton);
}

INT_PTR CALLBACK DruckenProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunPageMessage(kPrintPageDefinition, hDlg, message, wParam, lParam);
}

BOOL DruckenCheckAndSaveSettings(HWND hDlg, LPARAM pageParam, DWORD view, BOOL bApplyActive,
                                 BOOL bSave) {
  // Only the active page checks and saves; the others answer FALSE.
  if (!bApplyActive) return FALSE;
  const PrintRecords records = PrintRecordsOf(pageParam);
  // With a record missing, the failure is traced and TRUE is still returned, so the sheet goes on.
  if (records.param == nullptr || records.publicDevmode == nullptr || records.devmode == nullptr) {
    DebugPrintW(
        XJ_TRACE_LINE("UI", "DruckenPage.cpp", "DruckenCheckAndSaveSettings() no DEVMODE \r\n"));
    return TRUE;
  }
  switch (view) {
    case kParameterView:
      ParameterTakeOver(hDlg, records, bSave);
      break;
    case kQualityView:
      QualityTakeOver(hDlg, records, bSave);
      break;
    case kColourView:
      // The colour view saves only for a model that prints in colour, the same test used when it
      // is built.
      if ((PrintDocFeatures(records) & DOC_FEATURE_COLORPRINT) != 0)
        ColourTakeOver(hDlg, records, bSave);
      break;
    case kJobView:
      JobTakeOver(hDlg, records, bSave);
      break;
    default:
      break;
  }
  // Without bSave the view's values are only taken over, not stored in the document devmode.
  if (!bSave) return TRUE;
  StoreDocumentDevmode(records);
  return TRUE;
}
