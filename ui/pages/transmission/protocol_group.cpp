// The protocol group of the data-transmission page: nine lists of the interface record, the own
// start/stop characters, and the label software's copy of the framing and the compression.
#include <initializer_list>
#include <string>

#include "settings/library/resource_strings.h"
#include "settings/records/feature_bits.h"
#include "settings/stored/registry_storage.h"
#include "settings/stored/stored_values.h"
#include "ui/pages/page_controls.h"
#include "ui/pages/transmission/own_framing.h"
#include "ui/pages/transmission/start_stop_dialog.h"
#include "ui/pages/transmission/transmission_groups.h"
#include "ui/plugin/ui_module.h"
#include "ui/resource_ids.h"
#include "ui/sheets/page_framework.h"

namespace {

// One row of the group: its label, list and the interface field that the list's position is.
struct ProtocolRow {
  UINT labelTextId;
  DWORD PRN_INTERFACE::*field;
  std::initializer_list<UINT> entries;  // none: filled by the page (the start/stop characters)
};

constexpr int kStartStopRow = 2;
const ProtocolRow kProtocolRows[] = {
    {IDS_PRINT_MEMORY, &PRN_INTERFACE::dwClearPrintMemory, {IDS_DO_NOT_DELETE, IDS_DELETE}},
    {IDS_DATA_MEMORY,
     &PRN_INTERFACE::dwDataMemory,
     {IDS_DATA_MEMORY_0, IDS_DATA_MEMORY_1, IDS_DATA_MEMORY_2, IDS_DATA_MEMORY_3,
      IDS_DATA_MEMORY_4}},
    {IDS_START_STOP_SIGN, &PRN_INTERFACE::dwSohEtb, {}},
    {IDS_START_STOP_AUTOMATIC, &PRN_INTERFACE::dwEtbSohAutomatik, {IDS_DO_NOT_SEND, IDS_TRANSMIT}},
    {IDS_PC_TIME, &PRN_INTERFACE::dwPrinterTime, {IDS_DO_NOT_SEND, IDS_TRANSMIT}},
    {IDS_JOB_NAME_ID,
     &PRN_INTERFACE::dwSendJobName,
     {IDS_JOB_NAME_END, IDS_JOB_NAME_START, IDS_DO_NOT_SEND}},
    {IDS_PRINT_START_FBC, &PRN_INTERFACE::bSendPrintStart, {IDS_TRANSMIT, IDS_DO_NOT_SEND}},
    {IDS_COMPRESSION, &PRN_INTERFACE::bCompression, {IDS_NO, IDS_YES}},
    {IDS_EXTENDED_PROTOCOL, &PRN_INTERFACE::bExtendedProtocol, {IDS_NO, IDS_YES}},
};
constexpr int kProtocolRowCount = static_cast<int>(std::size(kProtocolRows));

constexpr int kPrintMemoryRow = 0;
constexpr int kAutomaticRow = 3;
constexpr int kPrintStartRow = 6;
constexpr int kCompressionRow = 7;
constexpr int kExtendedRow = 8;

// The two standard pairs of the start/stop list, the same in every language.
constexpr const char16_t* kStandardPairTexts[] = {u"SOH 0x01 / ETB 0x17", u"SOH 0x5E / ETB 0x5F"};

// A model whose device options carry this bit always compresses and uses the extended protocol.
constexpr DWORD kDeviceOptionsFixedProtocol = 0x10000;
// dwSendParam: nothing but the print start is sent.
constexpr DWORD kSendParamOnly = 2;
// The size of the label software's record as it is stored.
constexpr DWORD kEkOfficeSize = sizeof(ETIKORA_PARAM);

DWORD InterfaceFeatures(const PRINTER_UI& block) {
  return block.PrinterParam.Features.dwFeature[FEATURE_INTERFACE];
}

bool PrintMemoryLocked(const PRINTER_UI& block) {
  return (InterfaceFeatures(block) & INTERFACEFLAG_CLEAR_PRINT_MEM) == 0 ||
         block.PrinterParam.Interface.dwSendParam != 0;
}

// The rows that stay operable whatever the group's switch: compression and extended protocol;
// print memory only where the model offers it and the parameters go with the job.
void ApplyStandingRows(HWND hDlg, const PRINTER_UI& block) {
  if (PrintMemoryLocked(block))
    EnableControls(hDlg, {TransmRowLabel(kPrintMemoryRow), TransmRowCombo(kPrintMemoryRow)}, false);
  EnableControls(hDlg,
                 {TransmRowLabel(kCompressionRow), TransmRowCombo(kCompressionRow),
                  TransmRowLabel(kExtendedRow), TransmRowCombo(kExtendedRow)},
                 true);
}

void ShowProtocolRows(HWND hDlg, bool show) {
  for (int row = 0; row < kProtocolRowCount; ++row)
    ShowControls(hDlg, {TransmRowLabel(row), TransmRowCombo(row)}, show);
}

// Fills the start/stop list: the two standard pairs and, where the model lets the user choose
// them, the own pair; selects dwSohEtb.
void SohEtbAnzeigen(HWND hDlg, const PRINTER_UI& block) {
  const int combo = TransmRowCombo(kStartStopRow);
  SendDlgItemMessageW(hDlg, combo, CB_RESETCONTENT, 0, 0);
  for (const char16_t* text : kStandardPairTexts)
    SendDlgItemMessageW(hDlg, combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  const PRN_INTERFACE& record = block.PrinterParam.Interface;
  if ((InterfaceFeatures(block) & INTERFACEFLAG_USERDEF_SOHETB) != 0) {
    const std::u16string own =
        OwnEntryText(record.dwOwnSoh, record.dwOwnEtb,
                     GetResourceString(ghInstance, block.dwSprachOffset + IDS_OWN_START_STOP));
    SendDlgItemMessageW(hDlg, combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(own.c_str()));
  }
  SelectCombo(hDlg, combo, record.dwSohEtb);
}

void FillRows(HWND hDlg, const PRINTER_UI& block) {
  const PRN_INTERFACE& record = block.PrinterParam.Interface;
  for (int row = 0; row < kProtocolRowCount; ++row) {
    const ProtocolRow& entry = kProtocolRows[row];
    SetLabelText(hDlg, TransmRowLabel(row), block.dwSprachOffset, entry.labelTextId);
    if (row == kStartStopRow) {
      SohEtbAnzeigen(hDlg, block);
      continue;
    }
    FillCombo(hDlg, TransmRowCombo(row), block.dwSprachOffset, entry.entries);
    SelectCombo(hDlg, TransmRowCombo(row), record.*entry.field);
  }
}

// The label software's record keeps the framing characters of the choice and the compression.
void StoreEkOffice(const TransmissionRecords& records, BOOL bSave) {
  const POEMUIPSPARAM sheet = records.options->pOEMUIPSParam;
  if (sheet == nullptr) return;
  ETIKORA_PARAM ek{};
  if (!ReadStoredRecord(sheet->pPrinterName, kEkOffice.name, sheet->hPrinter, ek)) return;
  const PRN_INTERFACE& record = records.block->PrinterParam.Interface;
  const XjplFraming framing = FramingOfChoice(record.dwSohEtb, record.dwOwnSoh, record.dwOwnEtb);
  ek.dwSOH = static_cast<BYTE>(framing.cSoh);
  ek.dwETB = static_cast<BYTE>(framing.cEtb);
  ek.dwCompression = record.bCompression;
  if (bSave)
    SetBufferToRegistry(sheet->pPrinterName, kEkOffice.name, sheet->hPrinter, &ek, kEkOfficeSize,
                        FALSE);
}

}  // namespace

void InterfaceAktivieren(HWND hDlg, const TransmissionRecords& records) {
  PRINTER_UI& block = *records.block;
  PRN_INTERFACE& record = block.PrinterParam.Interface;
  TransmDisableEnableAll(hDlg, TRUE, TRUE, FALSE);
  HideOtherGroupControls(hDlg);
  ShowProtocolRows(hDlg, true);
  const bool fixedProtocol = (block.dwDeviceOptions & kDeviceOptionsFixedProtocol) != 0;
  if (fixedProtocol) {
    record.bCompression = 1;
    record.bExtendedProtocol = 1;
  }
  FillRows(hDlg, block);
  if ((InterfaceFeatures(block) & INTERFACEFLAG_USERDEF_SOHETB) == 0)
    ShowControls(hDlg, {TransmRowLabel(kAutomaticRow), TransmRowCombo(kAutomaticRow)}, false);
  if (fixedProtocol)
    ShowControls(hDlg,
                 {TransmRowLabel(kCompressionRow), TransmRowCombo(kCompressionRow),
                  TransmRowLabel(kExtendedRow), TransmRowCombo(kExtendedRow)},
                 false);
  if (record.dwSendParam != 0)
    EnableControls(hDlg,
                   {TransmRowLabel(kStartStopRow), TransmRowCombo(kStartStopRow),
                    TransmRowLabel(kAutomaticRow), TransmRowCombo(kAutomaticRow)},
                   false);
  if (record.dwSendParam == kSendParamOnly) TransmDisableEnableAll(hDlg, FALSE, TRUE, FALSE);
  if ((record.dwDlgEnable & kFirstGroupSwitch) == (kFirstGroupSwitch & kSwitchPresentBits))
    TransmDisableEnableAll(hDlg, FALSE, TRUE, FALSE);
  ApplyStandingRows(hDlg, block);
  if (!MayChangeTransmission(block)) TransmDisableEnableAll(hDlg, FALSE, FALSE, FALSE);
}

void ToggleProtocolSwitch(HWND hDlg, const TransmissionRecords& records) {
  PRINTER_UI& block = *records.block;
  const BOOL on = ToggleSwitchPair(block.PrinterParam.Interface.dwDlgEnable, kFirstGroupSwitch);
  if (!on)
    EnableControls(hDlg, {TransmRowLabel(kPrintStartRow), TransmRowCombo(kPrintStartRow)}, true);
  TransmDisableEnableAll(hDlg, on, TRUE, FALSE);
  ApplyStandingRows(hDlg, block);
}

BOOL ProtocolComboChanged(HWND hDlg, const TransmissionRecords& records, int comboId) {
  const int row = comboId - IDC_COMBO_DATEN_1;
  if (row < 0 || row >= kProtocolRowCount) return FALSE;
  const DWORD value = records.block->PrinterParam.Interface.*kProtocolRows[row].field;
  return ComboSelection(hDlg, comboId) != static_cast<INT>(value) ? TRUE : FALSE;
}

void StartStopChosen(HWND hDlg, const TransmissionRecords& records, HINSTANCE module) {
  PRN_INTERFACE& record = records.block->PrinterParam.Interface;
  const INT selection = ComboSelection(hDlg, TransmRowCombo(kStartStopRow));
  if (selection < 0) return;
  const OwnFraming before{record.dwSohEtb, record.dwOwnSoh, record.dwOwnEtb};
  const auto chosen = static_cast<DWORD>(selection);
  if (chosen != kFramingOwnPair) {
    if (chosen == before.dwSohEtb) return;
    record.dwSohEtb = chosen;
    MarkPageChanged(hDlg);
    return;
  }
  record.dwSohEtb = chosen;
  const INT_PTR result = DialogBoxParamW(module, MAKEINTRESOURCEW(IDD_START_STOP_DIALOG), hDlg,
                                         StartStopZeichenProc, reinterpret_cast<LPARAM>(&record));
  if (result < 0) {
    record.dwSohEtb = before.dwSohEtb;
  } else {
    const OwnFraming pair = OwnPairOfResult(result);
    record.dwSohEtb = pair.dwSohEtb;
    record.dwOwnSoh = pair.dwOwnSoh;
    record.dwOwnEtb = pair.dwOwnEtb;
    if (pair.dwSohEtb != before.dwSohEtb || pair.dwOwnSoh != before.dwOwnSoh ||
        pair.dwOwnEtb != before.dwOwnEtb)
      MarkPageChanged(hDlg);
  }
  SohEtbAnzeigen(hDlg, *records.block);
}

void ReadProtocolGroup(HWND hDlg, const TransmissionRecords& records, BOOL bSave) {
  PRN_INTERFACE& record = records.block->PrinterParam.Interface;
  for (int row = 0; row < kProtocolRowCount; ++row) {
    const INT selection = ComboSelection(hDlg, TransmRowCombo(row));
    if (ControlVisible(hDlg, TransmRowCombo(row)) && selection >= 0)
      record.*kProtocolRows[row].field = static_cast<DWORD>(selection);
  }
  StoreEkOffice(records, bSave);
}
