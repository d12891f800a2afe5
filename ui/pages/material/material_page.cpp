// The frame of the material and multi-track page: adding it, its switch buttons, the messages it
// answers beyond the page framework, and storing its DEVMODE.
#include "ui/pages/material/material_page.h"

#include <new>

#include "settings/devmode/xj_devmode.h"
#include "settings/library/trace_output.h"
#include "settings/models/doc_features.h"
#include "settings/stored/stored_devmode.h"
#include "ui/pages/document_records.h"
#include "ui/pages/material/label_page.h"
#include "ui/pages/material/material_picture.h"
#include "ui/pages/page_picture.h"
#include "ui/resource_ids.h"
#include "ui/rights/user_rights.h"
#include "ui/sheets/page_framework.h"

namespace {

// Help contexts of the groups.
constexpr DWORD kMaterialHelp = 66;
// The multi-track group has its own help context; every other group number gets the material
// group's.
constexpr DWORD kMultiTrackHelp = 67;

LabelPageData* DataOf(HWND hDlg) { return static_cast<LabelPageData*>(PageData(hDlg)); }

// The page always opens on the material group, whatever its parameter.
DWORD FirstGroup(LPARAM) { return kMaterialGroup; }

void Aktivieren(HWND hDlg, LPARAM pageParam, DWORD group) {
  // The group is always built with the display mode FALSE, so the group asked for is built.
  LabelEnableSchalter(hDlg, pageParam, group, FALSE);
}

DWORD HelpContext(LPARAM, DWORD group) {
  return group == kMultiTrackGroup ? kMultiTrackHelp : kMaterialHelp;
}

void* CreateData(HWND, LPARAM pageParam) {
  // When allocation fails, null is returned and no page data is created.
  auto* data = new (std::nothrow) LabelPageData;
  if (data == nullptr) return nullptr;
  data->pageParam = pageParam;
  const auto* param = reinterpret_cast<const OEMCUIPPARAM*>(pageParam);
  const auto* block =
      param != nullptr ? static_cast<const DOCUMENT_UI*>(param->pOEMUserData) : nullptr;
  // Without a block the picture's area is computed for 96 dpi.
  data->repaint = PagePictureRepaintRect(block != nullptr ? block->wDpi : 96);
  return data;
}

void DestroyData(void* data) { delete static_cast<LabelPageData*>(data); }

INT_PTR PageMessage(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled);

// The per-control callbacks are null. The page handles edits, combo boxes and painting in
// PageMessage, and reads and stores its values in LabelCheckAndSaveSettings.
constexpr PageDefinition kLabelPage{
    .sheet = PageSheetKind::Document,
    .rightBit = kRightManageDocuments,
    .switchCaptionIds = {IDS_TAB_MATERIAL, IDS_TAB_COLUMNS, 0, 0},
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
    .checkAndSave = LabelCheckAndSaveSettings,
    .message = PageMessage,
    .ownEnableRules = true,
};

// The switch buttons are shown only for a model that prints several tracks and has a material
// group worth showing, and never for the label-design application.
void ShowSwitchButtons(const LabelPage& page) {
  const LabelFacts& f = page.facts;
  // Hidden with one page or with the label-design flag, and also with CONT but without MAT.
  if (!f.multiTrack || (!f.material && f.onlyContinuous) || f.ekOffice)
    ShowControls(page.hDlg, {IDC_ETI_MATERIAL, IDC_ETI_MEHRBAHN}, false);
}

// A switch button that the model gives nothing to show is refused.
bool SwitchRefused(const LabelPage& page, int id) {
  const LabelFacts& f = page.facts;
  // The material button is refused only with CONT, no material choice and no MAT. The multi-track
  // button is refused only with the label-design flag.
  if (id == IDC_ETI_MATERIAL) return f.onlyContinuous && f.maxMaterial == 0 && !f.material;
  return id == IDC_ETI_MEHRBAHN && f.ekOffice;
}

void EditNotification(const LabelPage& page, LabelPageData& data, int id, WORD code) {
  const HWND hDlg = page.hDlg;
  // Hidden fields are skipped, and so are the page's own writes (the rebuilding flag) and a
  // missing DEVMODE.
  if (!ControlVisible(hDlg, id) || PageRebuilding(hDlg) || page.devmode == nullptr) return;
  {
    // Checking a field may write into the fields, so it runs inside a writes scope to keep that
    // from coming back as an edit.
    const PageWritesScope writes(hDlg);
    if (ShownPageGroup(hDlg) == kMultiTrackGroup)
      MultiTrackEditChanged(page, id);
    else
      MaterialEditChanged(page, id);
  }
  // By the record's numbering this gives 2, 3 or 4 for edits 6111, 6112 and 6113.
  data.wEditfeld = static_cast<WORD>(id - IDC_EDIT_OPTIONEN_1 + 1);
  // The picture is drawn from wEditfeld, so it is redrawn when the focus enters a field.
  if (code == EN_SETFOCUS) RepaintLabelPicture(hDlg);
}

void ComboNotification(const LabelPage& page, LabelPageData& data, int id, WORD code) {
  const HWND hDlg = page.hDlg;
  // Any combo notification ends the edit-field mark, even one that is not handled further.
  data.wEditfeld = 0;
  if (code != CBN_SELENDOK || page.devmode == nullptr) return;
  // In the multi-track group only combo 1 is that group's own; its other combo boxes go to the
  // material group's handler.
  const bool multiTrack = ShownPageGroup(hDlg) == kMultiTrackGroup && id == kCombo1;
  if (multiTrack ? MultiTrackComboChanged(page) : MaterialComboChanged(page, id))
    MarkPageChanged(hDlg);
  ClearLimitsDisplay(hDlg);
  // This gives 1, 3 or 5 for combos 6220, 6222 and 6224.
  data.wCombofeld = static_cast<WORD>(id - IDC_COMBO_DATEN_1 + 1);
  // Only combo 1 is followed by a repaint, because only that selection leads to one here.
  if (id == kCombo1) RepaintLabelPicture(hDlg);
}

INT_PTR Command(const LabelPage& page, LabelPageData& data, WPARAM wParam, BOOL* handled) {
  const int id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  if (id == IDC_ETI_MATERIAL || id == IDC_ETI_MEHRBAHN) {
    // A refused switch is marked handled and the page goes no further. An allowed switch returns
    // FALSE after the edit mark is cleared.
    if (code != BN_CLICKED) return FALSE;
    if (SwitchRefused(page, id)) {
      *handled = TRUE;
      return TRUE;
    }
    data.wEditfeld = 0;  // the framework switches the group
    return FALSE;
  }
  if (id == kEdit2 || id == kEdit3 || id == kEdit4) {
    EditNotification(page, data, id, code);
  } else if (id == kCombo1 || id == kCombo3 || id == kCombo5) {
    ComboNotification(page, data, id, code);
  } else {
    // Other controls are left unhandled.
    return FALSE;
  }
  *handled = TRUE;
  return TRUE;
}

// The page's steps before the framework's own handling of the notification.
void Notify(const LabelPage& page, LabelPageData& data, const NMHDR* header) {
  // The marks are reset when the page becomes active. On apply the multi-track columns are checked
  // while an apply is active, and the result is not used.
  if (header == nullptr) return;
  if (header->code == PSN_SETACTIVE) {
    data.wEditfeld = 0;
    data.wCombofeld = 0;
  } else if (header->code == PSN_APPLY) {
    data.wEditfeld = 0;
    if (PageApplyActive(page.hDlg) && ShownPageGroup(page.hDlg) == kMultiTrackGroup)
      MultibahnKontrolle(page, 0);
  }
}

INT_PTR PageMessage(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled) {
  LabelPageData* data = DataOf(hDlg);
  // Without page data nothing is handled. Otherwise the records are rebuilt from the stored
  // parameter for each message.
  if (data == nullptr) return FALSE;
  const LabelPage page = LabelPageOf(hDlg, data->pageParam);
  switch (message) {
    case WM_INITDIALOG:
      ShowSwitchButtons(page);
      return TRUE;
    case WM_COMMAND:
      return Command(page, *data, wParam, handled);
    case WM_NOTIFY:
      Notify(page, *data, reinterpret_cast<const NMHDR*>(lParam));
      return FALSE;
    case WM_PAINT:
      // The picture depends on the shown group and the last field typed in.
      PaintMaterialPicture(page, ShownPageGroup(hDlg), data->wEditfeld);
      *handled = TRUE;
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

LONG_PTR AddLabelPage(PPROPSHEETUI_INFO info, POEMCUIPPARAM param, BOOL showHelpButton) {
  const auto* block =
      param != nullptr ? static_cast<const DOCUMENT_UI*>(param->pOEMUserData) : nullptr;
  const DWORD features = block != nullptr ? block->dwDocFeatures : 0;
  // The title names the columns only for a multi-track model without the label-design flag.
  const bool columns =
      (features & DOC_FEATURE_MULTICOL) != 0 && (features & DOC_FEATURE_EKOFFICE) == 0;
  const UINT title = columns ? IDS_TITLE_MATERIAL_COLUMNS : IDS_TITLE_MATERIAL;
  const PageTemplate page{IDD_LABEL_PAGE, title, LabelProc, PageSheetKind::Document};
  return AddPropertyPage(info, page, reinterpret_cast<LPARAM>(param), showHelpButton);
}

INT_PTR CALLBACK LabelProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunPageMessage(kLabelPage, hDlg, message, wParam, lParam);
}

BOOL LabelCheckAndSaveSettings(HWND hDlg, LPARAM pageParam, DWORD group, BOOL bApplyActive,
                               BOOL bSave) {
  // Returns 0 only when no apply is active. Otherwise it returns 1, even without a DEVMODE.
  if (!bApplyActive) return 0;
  const LabelPage page = LabelPageOf(hDlg, pageParam);
  if (page.devmode == nullptr) return 1;
  {
    // Only the shown group is read, inside a writes scope.
    const PageWritesScope writes(hDlg);
    if (group == kMaterialGroup) ReadMaterialGroup(page);
    if (group == kMultiTrackGroup) ReadMultiTrackGroup(page);
  }
  // Without bSave the values are read into the DEVMODE but not stored.
  if (!bSave) return 1;
  StoreDocumentDevmode(DocumentRecordsOf(reinterpret_cast<LPARAM>(page.param)));
  Dump(page.devmode);
  return 1;
}

DWORD LabelEnableSchalter(HWND hDlg, LPARAM pageParam, DWORD group, BOOL bInitAnzeigeMode) {
  // The display mode always builds the material group.
  if (bInitAnzeigeMode) group = kMaterialGroup;
  // Without a parameter nothing is built and the group is returned unchanged.
  if (pageParam == 0) {
    DebugPrintW(TEXT("ERROR UI(label.cpp): LabelEnableSchalter() pOemCUIPParam ERROR \r\n"));
    return group;
  }
  const LabelPage page = LabelPageOf(hDlg, pageParam);
  if (group == kMultiTrackGroup)
    MehrbahnAktivieren(page);
  else
    MaterialAktivieren(page);
  // The built group is recorded in the block when one exists.
  if (page.block != nullptr) page.block->wLabelAnzeigeMode = static_cast<WORD>(group);
  return group;
}
