/*
 * Fills the state blocks of the open sheets from the printer's stored settings. InitDocumentUI
 * reads features, network facts and rights first, then the mounted-equipment words, and only then
 * the limit groups, because the equipment words decide which optional groups are read; it ends
 * with CloseXML. InitPrinterUI and InitDeviceOptionsUI take their block zero-filled from the given
 * heap. When a required record cannot be read, they free the block again and return null.
 * SetDocumentLayout and SetPrinterLayout copy control positions from tables keyed by the screen's
 * horizontal dpi.
 */
#include "ui/state/state_blocks.h"

#include <cstring>

#include "settings/models/feature_masks.h"
#include "settings/records/printer_param.h"
#include "settings/stored/registry_storage.h"
#include "settings/xml/settings_xml.h"
#include "settings/xml/xml_item_source.h"
#include "settings/xml/xml_record_readers.h"
#include "ui/rights/network_facts.h"
#include "ui/rights/user_rights.h"

namespace {

// Where the preview picture of the print-settings page is drawn.
constexpr INT kPreviewLeft = 342;
constexpr INT kPreviewTop = 155;
constexpr INT kPreviewWidth = 150;
constexpr INT kPreviewHeight = 205;

// Positions and widths of the document pages' controls at one screen resolution.
struct DocumentLayout {
  WORD dpi, textX, editX, unitX, editW, comboW;
  INT yOffset;
};
// The first row serves every resolution not listed.
constexpr DocumentLayout kDocumentLayouts[] = {
    {.dpi = 96, .textX = 24, .editX = 168, .unitX = 310, .editW = 138, .comboW = 158, .yOffset = 0},
    {.dpi = 120,
     .textX = 23,
     .editX = 157,
     .unitX = 289,
     .editW = 127,
     .comboW = 147,
     .yOffset = -4},
    {.dpi = 144,
     .textX = 24,
     .editX = 168,
     .unitX = 310,
     .editW = 136,
     .comboW = 157,
     .yOffset = -3},
    {.dpi = 168,
     .textX = 23,
     .editX = 160,
     .unitX = 294,
     .editW = 130,
     .comboW = 150,
     .yOffset = -2},
    {.dpi = 192,
     .textX = 24,
     .editX = 168,
     .unitX = 310,
     .editW = 137,
     .comboW = 158,
     .yOffset = -8},
};

struct PrinterLayout {
  WORD dpi, labelX, comboX, comboW;
};
constexpr PrinterLayout kPrinterLayouts[] = {
    {.dpi = 96, .labelX = 24, .comboX = 195, .comboW = 210},
    {.dpi = 120, .labelX = 23, .comboX = 208, .comboW = 224},
    {.dpi = 144, .labelX = 24, .comboX = 195, .comboW = 210},
    {.dpi = 168, .labelX = 23, .comboX = 204, .comboW = 220},
    {.dpi = 192, .labelX = 24, .comboX = 195, .comboW = 210},
};

// Horizontal logical dpi of the screen; 0 when no screen DC can be had, which matches no table row
// and so falls to the first row.
WORD ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  return static_cast<WORD>(dpi);
}

// Exact match only: a dpi of 110, or the 0 of a failed query, gets rows[0], the 96-dpi row.
template <typename Row, size_t N>
const Row& LayoutRow(const Row (&rows)[N], WORD dpi) {
  for (const Row& row : rows) {
    if (row.dpi == dpi) return row;
  }
  return rows[0];
}

// Reads one group of limits: minimum, maximum, then standard, as the readers are called.
template <typename Record>
void ReadLimits(LIMIT_RECORDS<Record>& limits, HANDLE hPrinter,
                void (*reader)(Record*, HANDLE, DWORD)) {
  reader(&limits.Min, hPrinter, kLimitMinimum);
  reader(&limits.Max, hPrinter, kLimitMaximum);
  reader(&limits.Std, hPrinter, kLimitStandard);
}

// The mounted-equipment words of the printer's "PrinterOptions" (per-user copy, else printer data).
void ReadPrinterOptions(POEMCUIPPARAM param, PDOCUMENT_UI block) {
  DWORD size = 0;
  PBYTE stored =
      GetRegistryBuffer_New(param->pPrinterName, TEXT("PrinterOptions"), param->hPrinter, &size);
  // Without stored options the four words keep their earlier values, 0 in a zero-filled block, so
  // no optional limit group is read afterwards.
  if (stored == nullptr) return;
  PRINTER_OPTIONS options{};
  // The stored buffer may be shorter or longer than PRINTER_OPTIONS: only the overlapping bytes
  // are copied, the rest of the record stays 0, and the buffer goes back to the process heap.
  std::memcpy(&options, stored, size < sizeof options ? size : sizeof options);
  HeapFree(GetProcessHeap(), 0, stored);
  block->dwAusstattung = options.dwAusstattung;
  block->dwAusstattungRZT = options.dwAusstattungRZT;
  block->dwDlgEnable = options.dwDlgEnable;
  block->dwTessivoType = options.dwTessivoType;
}

void ReadDocumentLimits(HANDLE hPrinter, PDOCUMENT_UI block) {
  // The print limits are read every time; each optional group is read only when its active bit
  // (its option bit times kOptionActiveFactor) is set in the equipment or module word.
  ReadLimits(block->PrintLimits, hPrinter, GetDevmodePrintParamFromXML);
  const DWORD equipment = block->dwAusstattung;
  const DWORD modules = block->dwAusstattungRZT;
  if ((equipment & (P_OPTIONS_DISPENSER * kOptionActiveFactor)) != 0)
    ReadLimits(block->DispenserLimits, hPrinter, GetDispenserParamFromXML);
  if ((equipment & (P_OPTIONS_CUTTER * kOptionActiveFactor)) != 0)
    ReadLimits(block->CutterLimits, hPrinter, GetCutterParamFromXML);
  if ((equipment & (P_OPTIONS_SCANNER * kOptionActiveFactor)) != 0)
    ReadLimits(block->ScannerLimits, hPrinter, GetScannerParamFromXML);
  if ((equipment & (P_OPTIONS_APPLICATOR * kOptionActiveFactor)) != 0)
    ReadLimits(block->ApplicatorLimits, hPrinter, GetApplicatorParamFromXML);
  if ((modules & (P_OPTIONS_RZTI * kOptionActiveFactor)) != 0)
    ReadLimits(block->RZTiLimits, hPrinter, GetRZTiParamFromXML);
  if ((modules & (P_OPTIONS_RZTC * kOptionActiveFactor)) != 0)
    ReadLimits(block->RZTcLimits, hPrinter, GetRZTcParamFromXML);
}

// Copies a record that a reader handed out into place and frees it; false when there was none.
template <typename Record>
bool TakeRecord(Record* record, Record& place) {
  // The reader's record lives in the process heap: it is copied by value, then freed there.
  if (record == nullptr) return false;
  place = *record;
  HeapFree(GetProcessHeap(), 0, record);
  return true;
}

// The photocell limits and, with shift optimisation, its limits; false when one cannot be read.
bool ReadPrinterLimits(HANDLE hPrinter, PPRINTER_UI block) {
  // copies[i] pairs with kVariants[i], so the minimum record lands in PrinterParam_Min, and so on.
  PRINTER_PARAM* copies[] = {&block->PrinterParam_Min, &block->PrinterParam_Max,
                             &block->PrinterParam_Std};
  constexpr DWORD kVariants[] = {kLimitMinimum, kLimitMaximum, kLimitStandard};
  for (size_t i = 0; i < 3; ++i) {
    // The first missing record ends the read; records already taken stay in the block, which the
    // caller frees as a whole.
    if (!TakeRecord(GetPhotocellParamFromXML(hPrinter, kVariants[i]), copies[i]->Photocell))
      return false;
  }
  // This test reads PrinterParam, so GetPrinterParam must have filled it before this runs.
  if (block->PrinterParam.Features.dwFeature[FEATURE_SHIFTOPTIM] == 0) return true;
  for (size_t i = 0; i < 3; ++i) {
    if (!TakeRecord(GetShiftOptimParamFromXML(hPrinter, kVariants[i]), copies[i]->ShiftOptim))
      return false;
  }
  return true;
}

}  // namespace

void SetDocumentLayout(PDOCUMENT_UI block) {
  // wDpi keeps the measured value even when the fallback row supplies the positions.
  block->wDpi = ScreenDpi();
  const DocumentLayout& row = LayoutRow(kDocumentLayouts, block->wDpi);
  block->wTextX = row.textX;
  block->wEditX = row.editX;
  block->wEinheitX = row.unitX;
  block->wEditW = row.editW;
  block->wComboW = row.comboW;
  block->iYOffset = row.yOffset;
}

void SetPrinterLayout(PPRINTER_UI block) {
  block->wDpi = ScreenDpi();
  const PrinterLayout& row = LayoutRow(kPrinterLayouts, block->wDpi);
  block->wLabelX = row.labelX;
  block->wComboX = row.comboX;
  block->wComboW = row.comboW;
}

void InitDocumentUI(POEMCUIPPARAM param, PDOCUMENT_UI block) {
  // The block must already be zero-filled; fields that no reader sets stay 0.
  if (param == nullptr || block == nullptr) return;
  HANDLE hPrinter = param->hPrinter;
  block->szFormName[0] = 0;
  block->dwDocFeatures = GetDocFeaturesIntern(hPrinter, nullptr);
  IsNetworkPrinter(hPrinter, &block->NetworkOptions);
  // Only the value 1 sets the flag; any other value leaves what IsNetworkPrinter wrote.
  if (GetRegistryData(hPrinter, TEXT("DisableServer")) == 1)
    block->NetworkOptions.bServerSperren = 1;
  DWORD rights = 0;
  SecurityTest(hPrinter, &rights, &block->NetworkOptions);
  // "DisableAll" set to 1 clears every right, whatever SecurityTest granted.
  block->dwBerechtigung = GetRegistryData(hPrinter, TEXT("DisableAll")) == 1 ? 0 : rights;
  block->dwDeviceOptions = GetDeviceOptionsFlagsIntern(hPrinter, nullptr);
  block->dwDisableNothing = GetRegistryData(hPrinter, TEXT("DisableNothing"));
  block->iLinks = kPreviewLeft;
  block->iOben = kPreviewTop;
  block->iBreite = kPreviewWidth;
  block->iHoehe = kPreviewHeight;
  // The equipment words must be in the block before ReadDocumentLimits tests them.
  ReadPrinterOptions(param, block);
  ReadDocumentLimits(hPrinter, block);
  GetFeatures(hPrinter, &block->SuppFeatures);
  // Called once, after the last XML reader of this block.
  CloseXML();
}

PPRINTER_UI InitPrinterUI(HANDLE hPrinter, HANDLE heap, LPCWSTR printerName) {
  auto* block = static_cast<PPRINTER_UI>(HeapAlloc(heap, HEAP_ZERO_MEMORY, sizeof(PRINTER_UI)));
  if (block == nullptr) return nullptr;
  block->dwDeviceOptions = GetDeviceOptionsFlagsIntern(hPrinter, nullptr);
  block->dwDisableNothing = GetRegistryData(hPrinter, TEXT("DisableNothing"));
  // This must come before ReadPrinterLimits, which checks PrinterParam for shift optimisation.
  if (!GetPrinterParam(hPrinter, &block->PrinterParam, printerName)) {
    HeapFree(heap, 0, block);
    return nullptr;
  }
  // The same network facts as the document block, but no rights here: the device sheet sets
  // dwBerechtigung itself.
  IsNetworkPrinter(hPrinter, &block->NetworkOptions);
  if (GetRegistryData(hPrinter, TEXT("DisableServer")) == 1)
    block->NetworkOptions.bServerSperren = 1;
  if (!ReadPrinterLimits(hPrinter, block)) {
    HeapFree(heap, 0, block);
    return nullptr;
  }
  return block;
}

PDEVICE_OPTIONS_UI InitDeviceOptionsUI(PPROPSHEETUI_INFO info, POEMUIPSPARAM psParam,
                                       POEMCUIPPARAM cuipParam, IPrintOemDriverUI* driverUi) {
  if (info == nullptr || psParam == nullptr) return nullptr;
  // Taken from psParam's heap, the heap the device sheet frees it into when the sheet is
  // destroyed.
  auto* block = static_cast<PDEVICE_OPTIONS_UI>(
      HeapAlloc(psParam->hOEMHeap, HEAP_ZERO_MEMORY, sizeof(DEVICE_OPTIONS_UI)));
  if (block == nullptr) return nullptr;
  // The sheet's handles and the parameter blocks are stored as pointers only; the block does not
  // own them.
  block->hComPropSheet = info->hComPropSheet;
  block->pfnComPropSheet = info->pfnComPropSheet;
  block->pOEMUIPSParam = psParam;
  block->pOEMCUIPParam = cuipParam;
  block->pOEMDriverUI = driverUi;
  // Either failure frees the block; because of the short circuit, GetFeatures is not called when
  // GetDeviceOptions fails.
  if (!GetDeviceOptions(psParam->hPrinter, &block->AusstattungParam, psParam->pPrinterName) ||
      !GetFeatures(psParam->hPrinter, &block->SuppFeatures)) {
    HeapFree(psParam->hOEMHeap, 0, block);
    return nullptr;
  }
  return block;
}
