// The command list of the service page and its send button: which commands the printer offers,
// and what each sends.
#include "ui/pages/service/printer_commands.h"

#include "settings/dialogs/window_helpers.h"
#include "settings/library/resource_strings.h"
#include "settings/models/doc_features.h"
#include "settings/models/feature_masks.h"
#include "ui/pages/device_records.h"
#include "ui/pages/page_controls.h"
#include "ui/pages/service/command_records.h"
#include "ui/pages/service/own_command_dialog.h"
#include "ui/pages/service/print_file_resend.h"
#include "ui/pages/service/service_groups.h"
#include "ui/pages/service/test_page.h"
#include "ui/plugin/ui_module.h"
#include "ui/resource_ids.h"
#include "ui/rights/user_rights.h"
#include "ui/sheets/page_framework.h"

namespace {

// The commands, as the list's item data.
enum PrinterCommand : WORD {
  // These values are stored as each list entry's item data, and DruckerbefehlSenden casts them
  // back when sending.
  kRibbonControlOff = 10,
  kMeasureLabel = 11,
  kRibbonControlOn = 12,
  kStatusPrint = 13,
  kTestPrint = 14,
  kCutter = 15,
  kLabelFeed = 16,
  kTestPage = 17,
  kPrintFile = 18,
  kCustomized = 19,
  kSetTime = 20,
};

// dwRibbonControl of the mode that also switches the ribbon saver on.
constexpr DWORD kRibbonControlSaver = 2;

// Ties a command to its text id, which is later added to the language offset.
struct CommandEntry {
  PrinterCommand command;
  UINT textId;
};

// The list's entries in their order; each is listed when the printer offers it.
constexpr CommandEntry kCommandEntries[] = {
    {kRibbonControlOff, IDS_CMD_RIBBON_CONTROL_OFF},
    {kMeasureLabel, IDS_CMD_MEASURE_LABEL},
    {kRibbonControlOn, IDS_CMD_RIBBON_CONTROL_ON},
    {kStatusPrint, IDS_CMD_STATUS_PRINT},
    {kTestPrint, IDS_CMD_TEST_PRINT},
    {kCutter, IDS_CMD_CUTTER},
    {kLabelFeed, IDS_CMD_LABEL_FEED},
    {kTestPage, IDS_CMD_TEST_PAGE},
    {kPrintFile, IDS_CMD_PRINT_FILE},
    {kCustomized, IDS_CMD_CUSTOMIZED},
    {kSetTime, IDS_CMD_SET_TIME},
};

// What the commands' conditions read.
struct PrinterFacts {
  bool photocell = false;      // the model supports a photocell
  bool cutter = false;         // the model supports a cutter
  bool labelTypeZero = false;  // no stored DEVMODE, or its labels are die-cut (type 0)
  DWORD docFeatures = 0;
  DWORD deviceOptions = 0;
};

// Reads the stored DEVMODE and the document features again on each call, so the facts always
// reflect the printer as it is now.
PrinterFacts FactsOf(PDEVICE_OPTIONS_UI options, const PRINTER_UI& block) {
  PrinterFacts facts;
  const SUPP_FEATURES& features = block.PrinterParam.Features;
  facts.photocell = features.dwFeature[FEATURE_PHOTOCELL] != 0;
  facts.cutter = features.dwFeature[FEATURE_CUTTER] != 0;
  XJ_DEVMODE devmode{};
  // A missing stored DEVMODE counts the same as die-cut labels.
  facts.labelTypeZero = !ReadStoredDevmode(options, devmode) || devmode.dwLabelType == 0;
  facts.docFeatures = GetDocFeaturesIntern(options->pOEMCUIPParam->hPrinter, nullptr);
  facts.deviceOptions = block.dwDeviceOptions;
  return facts;
}

bool Listed(PrinterCommand command, const PrinterFacts& facts) {
  // Set for printers that accept only continuous media. Such printers list neither the measurement
  // nor the label feed.
  const bool continuousOnly = (facts.docFeatures & DOC_FEATURE_ONLY_CONTINUOUS) != 0;
  switch (command) {
    case kRibbonControlOff:
    case kRibbonControlOn:
      // Both ribbon commands need a photocell.
      return facts.photocell;
    case kMeasureLabel:
      return facts.labelTypeZero && !continuousOnly;
    case kCutter:
      return (facts.deviceOptions & DEVOPTFLAG_CUTTER) != 0;
    case kLabelFeed:
      return !continuousOnly;
    // Every other command, including the test page, the print file, the own command and the time,
    // is always listed.
    default:
      return true;
  }
}

void SendRibbonControlOff(PDEVICE_OPTIONS_UI options) {
  // Two records in one job: the first opens it (bStart) and leaves it open, and the second closes
  // it (bEnd).
  SendPrinterCommand<XjplRecord::FCDB_00>(options, FALSE, TRUE);
  SendPrinterCommand<XjplRecord::FX>(options, TRUE, FALSE);
}

// The photocell type first on the models that ask for it, then the label type and the
// measurement.
void SendMeasureLabel(PDEVICE_OPTIONS_UI options, const PRINTER_UI& block, DWORD docFeatures) {
  // Models with bit 0x80 of the document features are told the photocell type before measuring.
  if ((docFeatures & DOC_FEATURE_ALIGN_CENTER) != 0) {
    // A non-zero photocell type sends FCDE_1; zero sends FCDE_0.
    if (block.PrinterParam.Photocell.dwPhotocellType != 0)
      SendCommandJob<XjplRecord::FCDE_1>(options);
    else
      SendCommandJob<XjplRecord::FCDE_0>(options);
  }
  SendCommandJob<XjplRecord::FCDA_0>(options);
  SendCommandJob<XjplRecord::FCB>(options);
}

void SendRibbonControlOn(PDEVICE_OPTIONS_UI options, const PRINTER_UI& block) {
  const DWORD mode = block.PrinterParam.Photocell.dwRibbonControl;
  // Mode 0 sends (0, 0), mode 1 sends (1, 0), and mode 2 (the saver mode) sends (1, 1).
  SendCommandJob<XjplRecord::FCDB>(options, mode != 0 ? 1 : 0, mode == kRibbonControlSaver ? 1 : 0);
  // FX follows as a job of its own, after the FCDB job has ended.
  SendCommandJob<XjplRecord::FX>(options);
}

void SendPrinterTime(PDEVICE_OPTIONS_UI options) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  // Sends the local clock's hour, minute and second, not UTC.
  SendCommandJob<XjplRecord::FCIB>(options, now.wHour, now.wMinute, now.wSecond);
}

void SendCommand(HWND hDlg, PDEVICE_OPTIONS_UI options, const PRINTER_UI& block,
                 PrinterCommand command) {
  // The facts are read again at send time, so a guarded command whose condition no longer holds
  // sends nothing.
  const PrinterFacts facts = FactsOf(options, block);
  switch (command) {
    case kRibbonControlOff:
      if (facts.photocell) SendRibbonControlOff(options);
      return;
    case kMeasureLabel:
      if (facts.labelTypeZero) SendMeasureLabel(options, block, facts.docFeatures);
      return;
    case kRibbonControlOn:
      if (facts.photocell) SendRibbonControlOn(options, block);
      return;
    case kStatusPrint:
      SendCommandJob<XjplRecord::FCMQ>(options);
      return;
    case kTestPrint:
      SendCommandJob<XjplRecord::FF>(options);
      return;
    case kCutter:
      // The listing checks the DEVOPTFLAG_CUTTER device option, while the sending checks the
      // cutter feature.
      if (facts.cutter) SendCommandJob<XjplRecord::FCDD_1>(options);
      return;
    case kLabelFeed:
      SendCommandJob<XjplRecord::FE>(options);
      return;
    case kTestPage:
      SendTestPage(options);
      return;
    case kPrintFile:
      SendPrnToPrinterCommand(hDlg, options, options->pOEMCUIPParam->pPrinterName);
      return;
    case kCustomized:
      SendOwnCommand(hDlg, options);
      return;
    case kSetTime:
      SendPrinterTime(options);
      return;
  }
}

}  // namespace

void BefehlslisteAnzeigen(HWND hList, PDEVICE_OPTIONS_UI options, DWORD languageOffset) {
  // The list is cleared first, so a reload after a language change replaces the entries rather
  // than adding to them.
  SendMessageW(hList, LB_RESETCONTENT, 0, 0);
  const DeviceRecords records = DeviceRecordsOf(reinterpret_cast<LPARAM>(options));
  if (records.block == nullptr) return;
  const POEMCUIPPARAM param = options->pOEMCUIPParam;
  const PrinterFacts facts = FactsOf(options, *records.block);
  for (const CommandEntry& entry : kCommandEntries) {
    if (!Listed(entry.command, facts)) continue;
    // The text id carries the language offset, and the same id is used both to load the text and
    // to attach the item data.
    const UINT textId = languageOffset + entry.textId;
    SendMessageW(
        hList, LB_ADDSTRING, 0,
        reinterpret_cast<LPARAM>(GetResourceString(static_cast<HMODULE>(param->hModule), textId)));
    // Stores entry.command as the item data of the entry added with this text.
    SetListItemDataByString(hList, textId, entry.command, param);
  }
  // The first entry is selected, so the send button always has a command to send when the list is
  // not empty.
  SendMessageW(hList, LB_SETCURSEL, 0, 0);
}

BOOL Druckerbefehle_Aktivieren(HWND hDlg, PDEVICE_OPTIONS_UI options) {
  ShowServiceGroup(hDlg, kServiceCommandsGroup);
  const DeviceRecords records = DeviceRecordsOf(reinterpret_cast<LPARAM>(options));
  // Returns 1 whether or not a block was found.
  if (records.block == nullptr) return 1;
  const PRINTER_UI& block = *records.block;
  const DWORD offset = block.dwSprachOffset;
  SetLabelText(hDlg, IDC_SERVICE_OK, offset, IDS_TRANSMIT);
  SetLabelText(hDlg, kRowLabelFirstId, offset, IDS_COMMANDS_LABEL);
  SetLabelText(hDlg, kRowLabelFirstId + 1, offset, IDS_COMMANDS_LABEL_2);
  // Controls are changed only when dwDisableNothing is 0. Without the manage-printer right, the
  // list, the send button and both labels are disabled.
  if (block.dwDisableNothing == 0) {
    EnableControls(hDlg, {kRowLabelFirstId, kRowLabelFirstId + 1}, true);
    if ((block.dwBerechtigung & kRightManagePrinter) == 0)
      EnableControls(
          hDlg, {IDC_COMMAND_LIST, IDC_SERVICE_OK, kRowLabelFirstId, kRowLabelFirstId + 1}, false);
  }
  return 1;
}

void DruckerbefehlSenden(HWND hDlg, PDEVICE_OPTIONS_UI options) {
  const DeviceRecords records = DeviceRecordsOf(reinterpret_cast<LPARAM>(options));
  if (records.block == nullptr) return;
  HWND list = GetDlgItem(hDlg, IDC_COMMAND_LIST);
  const LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
  // With nothing selected, nothing is sent.
  if (selected == LB_ERR) return;
  // The item data is the PrinterCommand stored by BefehlslisteAnzeigen.
  const auto command = static_cast<PrinterCommand>(SendMessageW(list, LB_GETITEMDATA, selected, 0));
  SendCommand(hDlg, options, *records.block, command);
}
