// The frame of the device-options page: adding it, its switch buttons and first group, the
// messages it answers beyond the page framework, and reading back and storing its groups.
#include "ui/pages/device_options/device_options_page.h"

#include <string>

#include "settings/library/resource_strings.h"
#include "settings/library/trace_output.h"
#include "settings/records/printer_records.h"
#include "settings/stored/registry_storage.h"
#include "settings/stored/stored_values.h"
#include "ui/pages/device_options/device_option_group.h"
#include "ui/pages/device_options/device_option_values.h"
#include "ui/pages/page_controls.h"
#include "ui/plugin/ui_module.h"
#include "ui/resource_ids.h"
#include "ui/rights/user_rights.h"

namespace {

// Help contexts of groups 1 to 4.
constexpr DWORD kFirstHelpContext = 31;
// The switch buttons whose press moves the brackets.
constexpr WORD kBracketedButtons = 2;

constexpr UINT kGroupNames[kOptionGroups] = {IDS_TAB_DISPENSER, IDS_TAB_CUTTER, IDS_TAB_SCANNER,
                                             IDS_TAB_APPLICATOR};

int SwitchButton(DWORD number) {
  return IDC_TABSCHALTER_1 + static_cast<int>(number - 1) * kSwitchButtonStep;
}

// The number (1 to 4) of the switch button, else 0.
DWORD SwitchButtonNumber(int id) {
  const int offset = id - IDC_TABSCHALTER_1;
  if (offset < 0 || offset % kSwitchButtonStep != 0) return 0;
  const auto number = static_cast<DWORD>(offset / kSwitchButtonStep) + 1;
  return number <= kOptionGroups ? number : 0;
}

// The captions of the buttons that stand for a group: the group's name, the one of button
// `bracketed` (0 for none) in "[ " and " ]".
void SetSwitchCaptions(HWND hDlg, const DOCUMENT_UI& block, WORD bracketed) {
  const SwitchButtonGroups buttons = ArrangeSwitchButtons(block.dwAusstattung);
  for (DWORD number = 1; number <= kOptionGroups; ++number) {
    const DWORD group = buttons.groups[number - 1];
    if (group == 0) continue;
    std::u16string caption =
        GetResourceString(ghInstance, block.dwSprachOffset + kGroupNames[group - 1]);
    if (number == bracketed) caption = u"[ " + caption + u" ]";
    SetDlgItemTextW(hDlg, SwitchButton(number), caption.c_str());
  }
}

void ShowSwitchButtons(HWND hDlg, const DOCUMENT_UI& block) {
  const SwitchButtonGroups buttons = ArrangeSwitchButtons(block.dwAusstattung);
  for (DWORD number = 1; number <= kOptionGroups; ++number)
    ShowControls(hDlg, {SwitchButton(number)}, buttons.groups[number - 1] != 0);
}

// ---------------------------------------------------------------------------
// The page's steps for the framework

DWORD FirstGroup(LPARAM pageParam) {
  const DocumentRecords records = DocumentRecordsOf(pageParam);
  if (!GroupRecordsComplete(records)) return 0;
  const XJ_DEVMODE& devmode = *records.devmode;
  const DWORD group = FirstSelectableGroup(
      records.block->dwAusstattung,
      {devmode.dispenser_dwMode, devmode.cutter_dwMode, devmode.applicator_dwMode});
  if (group == 0)
    DebugPrintW(XJ_TRACE_LINE("UI", "DeviceOptions.cpp",
                              "DOEnableSchalter() keine Optionen verfügbar \r\n"));
  return group;
}

// Fills the group and records it as the group shown in the sheet's state block.
void Aktivieren(HWND hDlg, LPARAM pageParam, DWORD group) {
  const DocumentRecords records = DocumentRecordsOf(pageParam);
  if (records.block == nullptr) return;
  records.block->wOptionenAnzeigeMode = static_cast<WORD>(group);
  const DeviceOptionGroup* steps = DeviceOptionGroupOf(group);
  if (steps != nullptr && GroupRecordsComplete(records)) steps->fill(hDlg, records);
}

DWORD EditFields(LPARAM pageParam, DWORD group, EditFieldBinding* fields) {
  const DocumentRecords records = DocumentRecordsOf(pageParam);
  const DeviceOptionGroup* steps = DeviceOptionGroupOf(group);
  if (steps == nullptr || !GroupRecordsComplete(records)) return 0;
  return steps->editFields(records, fields);
}

BOOL RowComboChanged(HWND hDlg, LPARAM pageParam, DWORD group, int comboId) {
  const DocumentRecords records = DocumentRecordsOf(pageParam);
  const DeviceOptionGroup* steps = DeviceOptionGroupOf(group);
  if (steps == nullptr || steps->rowComboChanged == nullptr || !GroupRecordsComplete(records))
    return FALSE;
  return steps->rowComboChanged(hDlg, records, comboId);
}

DWORD HelpContext(LPARAM, DWORD group) { return kFirstHelpContext + group - 1; }

INT_PTR PageMessage(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled);

constexpr PageDefinition kDeviceOptionsPage{
    .sheet = PageSheetKind::Document,
    .rightBit = kRightManagePrinter,
    .switchCaptionIds = {0, 0, 0, 0},  // the page arranges its buttons itself
    .firstGroup = FirstGroup,
    .aktivieren = Aktivieren,
    .editFields = EditFields,
    .groupSwitch = nullptr,
    .readControls = nullptr,
    .comboChanged = RowComboChanged,
    .save = nullptr,
    .helpContext = HelpContext,
    .checkAndSave = DOCheckAndSaveSettings,
    .message = PageMessage,
    .ownEnableRules = true,
};

// ---------------------------------------------------------------------------
// Messages

// The buttons of the active groups with their plain names; without a first group no group's
// controls are shown.
void InitDialog(HWND hDlg, DOCUMENT_UI& block) {
  ShowSwitchButtons(hDlg, block);
  SetSwitchCaptions(hDlg, block, 0);
  block.wOptionenSchalter = 1;
  if (ShownPageGroup(hDlg) == 0) ShowGroupControls(hDlg, {});
  ShowControls(hDlg, {kLimitsFrame, kLimitsText}, ShownPageGroup(hDlg) != 0);
}

// The group on the pressed button is shown; only buttons 1 and 2 move the brackets.
void SwitchPressed(HWND hDlg, DOCUMENT_UI& block, DWORD number) {
  const DWORD group = ArrangeSwitchButtons(block.dwAusstattung).groups[number - 1];
  if (group == 0) return;
  if (number <= kBracketedButtons) {
    block.wOptionenSchalter = static_cast<WORD>(number);
    SetSwitchCaptions(hDlg, block, block.wOptionenSchalter);
  }
  SwitchPageGroup(hDlg, group);
}

// A combo box of the mode row or the second row: a choice that differs from the stored value
// marks the page changed.
void ComboNotification(HWND hDlg, const DocumentRecords& records, int id, WORD code) {
  if (code != CBN_SELENDOK) return;
  const DeviceOptionGroup* steps = DeviceOptionGroupOf(ShownPageGroup(hDlg));
  if (steps == nullptr || !GroupRecordsComplete(records)) return;
  const BOOL changed =
      id == kModeCombo ? steps->modeChanged(hDlg, records) : steps->secondChanged(hDlg, records);
  if (changed) MarkPageChanged(hDlg);
  ClearLimitsDisplay(hDlg);
}

INT_PTR Command(HWND hDlg, const DocumentRecords& records, WPARAM wParam, BOOL* handled) {
  const int id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  if (const DWORD number = SwitchButtonNumber(id); number != 0) {
    if (code == BN_CLICKED) SwitchPressed(hDlg, *records.block, number);
  } else if (id == kModeCombo || id == kSecondCombo) {
    ComboNotification(hDlg, records, id, code);
  } else if (id == kHelpButtonId) {
    // Only a shown group has a help context.
    if (ShownPageGroup(hDlg) != 0) return FALSE;
  } else {
    return FALSE;
  }
  *handled = TRUE;
  return TRUE;
}

// The page comes to the front without refilling its group; it takes the shared group number
// back from a page that set its own.
INT_PTR SetActive(HWND hDlg, DOCUMENT_UI& block) {
  ClearLimitsDisplay(hDlg);
  block.wOptionenAnzeigeMode = static_cast<WORD>(ShownPageGroup(hDlg));
  SetSwitchCaptions(hDlg, block, block.wOptionenSchalter);
  InvalidateRect(hDlg, nullptr, TRUE);
  UpdateWindow(hDlg);
  SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, 0);
  return TRUE;
}

INT_PTR PageMessage(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled) {
  const DocumentRecords records = DocumentRecordsOf(PageParameter(hDlg));
  if (records.block == nullptr) return FALSE;
  switch (message) {
    case WM_INITDIALOG:
      InitDialog(hDlg, *records.block);
      return TRUE;
    case WM_COMMAND:
      return Command(hDlg, records, wParam, handled);
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header == nullptr || header->code != PSN_SETACTIVE) return FALSE;
      *handled = TRUE;
      return SetActive(hDlg, *records.block);
    }
    case WM_CTLCOLOREDIT:
      // Edits get the white background of the page's statics.
      *handled = TRUE;
      return PageFrameworkMessage(hDlg, WM_CTLCOLORSTATIC, wParam, lParam);
    default:
      return FALSE;
  }
}

// ---------------------------------------------------------------------------
// Reading back

// Mirrors the scanner's mode into the label-design application's record when the printer has
// one; written back only when the page stores.
void MirrorScannerMode(const DocumentRecords& records, BOOL bSave) {
  const POEMCUIPPARAM param = records.param;
  ETIKORA_PARAM etikora{};
  if (!ReadStoredRecord(param->pPrinterName, kEkOffice.name, param->hPrinter, etikora)) return;
  etikora.dwScannerMode = records.devmode->scanner_dwMode;
  if (bSave)
    SetBufferToRegistry(param->pPrinterName, kEkOffice.name, param->hPrinter, &etikora,
                        sizeof etikora, FALSE);
}

}  // namespace

LONG_PTR AddDeviceOptionenPage(PPROPSHEETUI_INFO info, POEMCUIPPARAM param, BOOL showHelpButton) {
  const PageTemplate page{IDD_DEVICE_OPTIONS_PAGE, IDS_TITLE_DEVICE_OPTIONS, DeviceOptionsProc,
                          PageSheetKind::Document};
  return AddPropertyPage(info, page, reinterpret_cast<LPARAM>(param), showHelpButton);
}

INT_PTR CALLBACK DeviceOptionsProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunPageMessage(kDeviceOptionsPage, hDlg, message, wParam, lParam);
}

BOOL DOCheckAndSaveSettings(HWND hDlg, LPARAM pageParam, DWORD group, BOOL bApplyActive,
                            BOOL bSave) {
  const DocumentRecords records = DocumentRecordsOf(pageParam);
  const DeviceOptionGroup* steps = DeviceOptionGroupOf(group);
  if (steps != nullptr && GroupRecordsComplete(records) &&
      GroupMounted(records.block->dwAusstattung, group)) {
    ReadPageEditFields(hDlg, group, &bApplyActive);
    steps->readCombos(hDlg, records);
    if (group == kScannerGroup) MirrorScannerMode(records, bSave);
  }
  if (!bSave) return 1;
  StoreDocumentDevmode(records);
  SendMessageW(GetParent(hDlg), PSM_UNCHANGED, reinterpret_cast<WPARAM>(hDlg), 0);
  return 1;
}
