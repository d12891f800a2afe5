// The settings import: builds a private DEVMODE from the model, the GPD and a settings XML and
// stores it with its companions as the printer's settings.
#include "ui/settings_files/settings_import.h"

#include <cstring>
#include <iterator>
#include <vector>

#include "settings/devmode/devmode_operations.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/gpd/gpd_reader.h"
#include "settings/library/driver_files.h"
#include "settings/library/resource_strings.h"
#include "settings/library/trace_output.h"
#include "settings/models/barcode_tables.h"
#include "settings/models/feature_masks.h"
#include "settings/records/printer_param.h"
#include "settings/stored/registry_storage.h"
#include "settings/stored/spooler_queries.h"
#include "settings/stored/stored_devmode.h"
#include "settings/stored/stored_values.h"
#include "settings/xml/settings_xml.h"
#include "settings/xml/xml_document_cache.h"
#include "settings/xml/xml_document_readers.h"
#include "settings/xml/xml_item_source.h"
#include "settings/xml/xml_option_readers.h"
#include "ui/pages/layout/form_store.h"
#include "ui/resource_ids.h"
#include "ui/state/state_blocks.h"

namespace {

// Name of the user-defined form when no module is given to read the localized string from.
constexpr WCHAR kUserDefinedForm[] = TEXT("User defined");
constexpr WCHAR kLabelRollTray[] = TEXT("Etikettenrolle");
// Characters of the tray name and of the form name kept, each without its null.
constexpr size_t kTrayNameChars = 31;
// MAX_PATH - 1 leaves room for the null in the MAX_PATH buffers the form name is copied into.
constexpr size_t kFormNameChars = MAX_PATH - 1;

// A legacy mode of an older driver counts when it names a mode of the option.
bool IsLegacyMode(WORD mode) { return mode >= 1 && mode <= 6; }

// The print settings with limits: the standard values override what the print group stored.
void CopyPrintParam(HANDLE hPrinter, XJ_DEVMODE& devmode) {
  DEVMODE_PRINT_PARAM print{};
  GetDevmodePrintParamFromXML(&print, hPrinter, kLimitStandard);
  devmode.dwContrast = print.dwContrast;
  devmode.dwSpeed = print.dwSpeed;
  devmode.lXOffset = print.lXOffset;
  devmode.lYOffset = print.lYOffset;
  devmode.dwSpeed_Tessi_c = print.dwSpeed_Tessi_c;
  devmode.bMemCard = print.bMemCard;
  devmode.lTearOffOffset = print.lTearOffOffset;
  devmode.wLabelChange = print.wLabelChange;
  devmode.wAbtastPosition = print.wScanPosition;
  devmode.dwColorContrast = print.dwColorContrast;
  devmode.dwColorTolerance = print.dwColorTolerance;
  // Only the low 16 bits of dwHorizontalPixel fit the WORD field; higher bits are cut.
  devmode.wHorizontalCorrGap = static_cast<WORD>(print.dwHorizontalPixel);
}

// The blocks of the device options the model offers; the others stay zero.
void CopyDeviceOptions(HANDLE hPrinter, DWORD deviceOptions, XJ_DEVMODE& devmode) {
  if ((deviceOptions & DEVOPTFLAG_DISPENSER) != 0) {
    DISPENSER_PARAM dispenser{};
    GetDispenserParamFromXML(&dispenser, hPrinter, kLimitStandard);
    // A legacy mode of 1 to 6 already in the record's wDispenserMode wins over the file's mode; 0
    // or 7 takes dispenser.dwMode.
    devmode.dispenser_dwMode =
        IsLegacyMode(devmode.wDispenserMode) ? devmode.wDispenserMode : dispenser.dwMode;
    devmode.dispenser_dwLevel = dispenser.dwLevel;
    devmode.dispenser_dwOffset = dispenser.dwOffset;
  }
  if ((deviceOptions & DEVOPTFLAG_CUTTER) != 0) {
    CUTTER_PARAM cutter{};
    GetCutterParamFromXML(&cutter, hPrinter, kLimitStandard);
    // One legacy check covers mode and interval: with wCutterMode 3 both come from the record's
    // own fields, otherwise both come from the file.
    const bool legacy = IsLegacyMode(devmode.wCutterMode);
    devmode.cutter_dwMode = legacy ? devmode.wCutterMode : cutter.dwMode;
    devmode.cutter_dwInterval = legacy ? devmode.wCutterInterval : cutter.dwInterval;
    devmode.cutter_dwOffset = cutter.dwOffset;
    devmode.cutter_dwDoubleOffset = cutter.dwDoublecut;
    devmode.cutter_dwWidth = cutter.dwCutwidth;
    devmode.cutter_dwControl = cutter.dwControl;
  }
  if ((deviceOptions & DEVOPTFLAG_SCANNER) != 0) {
    SCANNER_PARAM scanner{};
    GetScannerParamFromXML(&scanner, hPrinter, kLimitStandard);
    // The copy takes SCANNER_PARAM's first ten DWORDs, up to dwSpare, into consecutive record
    // fields starting at scanner_dwMode. Those record fields must keep the same order and count,
    // and the static_assert stops the build if the parameter layout moves.
    static_assert(offsetof(SCANNER_PARAM, dwSpare) == 10 * sizeof(DWORD));
    std::memcpy(&devmode.scanner_dwMode, &scanner, offsetof(SCANNER_PARAM, dwSpare));
  }
  if ((deviceOptions & DEVOPTFLAG_APPLICATOR) != 0) {
    APPLICATOR_PARAM applicator{};
    GetApplicatorParamFromXML(&applicator, hPrinter, kLimitStandard);
    // As for the scanner: thirteen DWORDs into the fields starting at applicator_dwMode.
    static_assert(offsetof(APPLICATOR_PARAM, dwSpare) == 13 * sizeof(DWORD));
    std::memcpy(&devmode.applicator_dwMode, &applicator, offsetof(APPLICATOR_PARAM, dwSpare));
  }
  if ((deviceOptions & DEVOPTFLAG_RZTI) != 0) {
    RZTI_PARAM moduleI{};
    GetRZTiParamFromXML(&moduleI, hPrinter, kLimitStandard);
    // Nine DWORDs into the fields starting at rzti_dwServicePtDistance, under the same ordering
    // rule.
    static_assert(offsetof(RZTI_PARAM, dwSpare) == 9 * sizeof(DWORD));
    std::memcpy(&devmode.rzti_dwServicePtDistance, &moduleI, offsetof(RZTI_PARAM, dwSpare));
  }
  if ((deviceOptions & DEVOPTFLAG_RZTC) != 0) {
    RZTC_PARAM moduleC{};
    GetRZTcParamFromXML(&moduleC, hPrinter, kLimitStandard);
    // Four DWORDs into the fields starting at rztc_dwMode, under the same ordering rule.
    static_assert(offsetof(RZTC_PARAM, dwSpare) == 4 * sizeof(DWORD));
    std::memcpy(&devmode.rztc_dwMode, &moduleC, offsetof(RZTC_PARAM, dwSpare));
  }
  if ((deviceOptions & DEVOPTFLAG_FENWOLD) != 0) {
    FENWOLD_PARAM partner{};
    GetFenwoldParamFromXML(&partner, hPrinter, kLimitStandard);
    devmode.fw_dwSend = partner.dwSend;
    devmode.fw_dwLabelOffset = partner.dwLabelOffset;
    devmode.fw_dwGap = partner.dwGap;
    devmode.fw_dwLanes = partner.dwLanes;
    devmode.fw_dwDlgEnable = partner.dwDlgEnable;
  }
}

// The state block's parts that the import takes: barcode tables and language offset of a document
// sheet; a device sheet's language offset; nothing without a block.
struct SheetParts {
  BARCODES_1D* barcodes1D = nullptr;
  BARCODES_2D* barcodes2D = nullptr;
  DWORD languageOffset = 0;
};

SheetParts PartsOfSheet(POEMCUIPPARAM param, ImportSheet sheet) {
  SheetParts parts;
  // With no block, no user data, or ImportSheet::None, the tables stay null and the offset zero,
  // so the import uses tables of its own.
  if (param == nullptr || param->pOEMUserData == nullptr) return parts;
  if (sheet == ImportSheet::Document) {
    auto* block = static_cast<PDOCUMENT_UI>(param->pOEMUserData);
    parts.barcodes1D = &block->Barcodes1D;
    parts.barcodes2D = &block->Barcodes2D;
    parts.languageOffset = block->dwSprachOffset;
  } else if (sheet == ImportSheet::Device) {
    parts.languageOffset = static_cast<PPRINTER_UI>(param->pOEMUserData)->dwSprachOffset;
  }
  return parts;
}

// The sheet's DEVMODEs take the new paper size, and its private DEVMODE the whole record.
void UpdateSheetDevmodes(POEMCUIPPARAM param, const XJ_DEVMODE& devmode) {
  if (param->pPublicDM == nullptr) {
    DebugPrintW(TEXT("ERROR UI(xmlUI.cpp):  ImportPrivateDevmode() pPublicDM ist NULL \r\n"));
  } else {
    DEVMODEW& publicDm = *param->pPublicDM;
    // The record's paper size is narrowed to the public DEVMODE's SHORT field.
    publicDm.dmPaperSize = static_cast<SHORT>(devmode.dmPaperSize);
    publicDm.dmPaperLength = devmode.dmPaperLength;
    publicDm.dmPaperWidth = devmode.dmPaperWidth;
    // Paper size is marked as set and paper length and width are unmarked, so only the size code
    // counts as set even though the dimensions are copied.
    publicDm.dmFields = (publicDm.dmFields & ~(DM_PAPERLENGTH | DM_PAPERWIDTH)) | DM_PAPERSIZE;
  }
  // The sheet's private DEVMODE must hold sizeof(XJ_DEVMODE) bytes, because the whole record is
  // copied over it.
  if (param->pOEMDM != nullptr) std::memcpy(param->pOEMDM, &devmode, sizeof(devmode));
}

// Header, masks, fixed data and every group of the settings XML into the record.
void BuildRecord(HANDLE hPrinter, LPCWSTR path, XJ_DEVMODE& devmode, DWORD& docFeatures,
                 DWORD& deviceOptions, BARCODES_1D& barcodes1D, BARCODES_2D& barcodes2D) {
  // Size, signature and version are set before any reader fills the record.
  devmode.dmOEMExtra.dwSize = kXjDevmodeSize;
  devmode.dmOEMExtra.dwSignature = kXjDevmodeSignature;
  devmode.dmOEMExtra.dwVersion = kXjDevmodeVersion;
  static_cast<void>(
      StringCchCopyW(devmode.szPassword, std::size(devmode.szPassword), DEVMODE_PASSWORT));
  static_cast<void>(StringCchCopyW(devmode.szDevice, std::size(devmode.szDevice), TEXT("Device")));

  WCHAR model[MAX_PATH] = {};
  // Two driver paths are asked for with different flags. This one feeds the feature masks, and the
  // second feeds the GPD reads.
  GetDriverPath(hPrinter, model, FALSE, TRUE, FALSE, FALSE);
  docFeatures = GetDocFeaturesIntern(hPrinter, model);
  deviceOptions = GetDeviceOptionsFlagsIntern(hPrinter, model);
  devmode.FixedData.dwDocFeatures = docFeatures;

  WCHAR gpd[MAX_PATH] = {};
  GetDriverPath(hPrinter, gpd, FALSE, FALSE, FALSE, FALSE);
  // Fixed data come from the GPD; the settings XML fills them only when that read fails.
  if (!GetFixedPrinterSettingsFromGPD(&devmode, &docFeatures, gpd))
    GetFixedPrinterSettingsFromXML(hPrinter, &devmode);
  // Quality is switched on by the feature mask. If it is still off, a nonzero result for
  // "*DevNumOfPlanes:" in the GPD adds DOC_FEATURE_QUALITY to both masks, so the quality group
  // below is read.
  if ((docFeatures & DOC_FEATURE_QUALITY) != 0) devmode.FixedData.bQuality = 1;
  if (devmode.FixedData.bQuality == 0 &&
      GetAnyGPDValueFromFile(gpd, "*DevNumOfPlanes:", nullptr, 0) != 0) {
    docFeatures |= DOC_FEATURE_QUALITY;
    devmode.FixedData.dwDocFeatures |= DOC_FEATURE_QUALITY;
    devmode.FixedData.bQuality = 1;
  }

  GetLayoutSizeFromXML(hPrinter, &devmode);
  GetPrintParameterFromXML(hPrinter, &devmode);
  CopyPrintParam(hPrinter, devmode);
  GetMaterialMulticolFromXML(hPrinter, &devmode, deviceOptions);
  // CopyDeviceOptions reads wDispenserMode and wCutterMode as the earlier steps left them, so it
  // must come after those steps.
  CopyDeviceOptions(hPrinter, deviceOptions, devmode);

  // Where the file has no item for a value the printer's stored tables keep theirs; the standard
  // values stand only where nothing is stored yet.
  Init1DBarcodes(&barcodes1D, docFeatures);
  Init2DBarcodes(&barcodes2D, docFeatures);
  // True only when the printer already has stored tables, which then replace the initial ones.
  const bool storedTables =
      ReadBarcodeSettings(hPrinter, nullptr, &barcodes1D, &barcodes2D) == kDevmodeCopied;
  // The file is opened again at path before the groups below read it.
  OpenSettingsXML(hPrinter, 1, path);
  GetBarcodeSettingsFromXML(hPrinter, &devmode, &barcodes1D, !storedTables);
  GetBarcode2D_TTFSettingsFromXML(hPrinter, &barcodes2D);
  GetPrintjobFromXML(hPrinter, &devmode);
  if ((docFeatures & DOC_FEATURE_COLORPRINT) != 0) GetColorPrintFromXML(hPrinter, &devmode);
  if ((docFeatures & DOC_FEATURE_QUALITY) != 0) GetPrintQualitySettingsFromXML(hPrinter, &devmode);
  GetFontSettingsFromXML(hPrinter, &devmode);
}

// The form's name at a 1-based position of the spooler's list into name (MAX_PATH characters);
// false when the list cannot be read or has no such position.
bool FormNameAt(HANDLE hPrinter, DWORD formIndex, HMODULE hModule, DWORD languageOffset,
                LPWSTR name) {
  DWORD needed = 0;
  DWORD returned = 0;
  BYTE probe[4] = {};
  // The first call, with a four-byte buffer, serves only to learn the size in needed; its result
  // is ignored.
  EnumFormsW(hPrinter, 1, probe, sizeof(probe), &needed, &returned);
  if (needed == 0) return false;
  const xjset::CountedHeapPtr<BYTE> block = xjset::AllocCounted<BYTE>(needed);
  if (block == nullptr) return false;
  if (!EnumFormsW(hPrinter, 1, block.get(), needed, &needed, &returned)) {
    DebugPrintW(TEXT("ERROR UI(xmlUI.cpp):  GetFormnameFromSize() EnumForms() failed: %u \r\n"),
                GetLastError());
    return false;
  }
  // formIndex is 1-based, so 0 or a position past the returned count gives false.
  if (formIndex == 0 || formIndex > returned) return false;
  // Index 256 takes the localized name at IDS_FORM_USER_DEFINED plus the language offset instead
  // of the list entry.
  if (formIndex == static_cast<DWORD>(DMPAPER_USER)) {
    LPCWSTR text = hModule != nullptr
                       ? GetResourceString(hModule, IDS_FORM_USER_DEFINED + languageOffset)
                       : kUserDefinedForm;
    return SUCCEEDED(StringCchCopyNW(name, MAX_PATH, text, kFormNameChars));
  }
  const auto* forms = reinterpret_cast<const FORM_INFO_1W*>(block.get());
  // A form without a name gives an empty name, which is still stored.
  LPCWSTR own = forms[formIndex - 1].pName != nullptr ? forms[formIndex - 1].pName : TEXT("");
  static_cast<void>(StringCchCopyNW(name, MAX_PATH, own, kFormNameChars));
  return true;
}

// "FormName" and "TrayFormTable" through the handle; false when a store failed.
bool StoreFormValues(HANDLE handle, LPCWSTR formName, LPCWSTR trayName) {
  // The byte count includes the null, so "A4" is 3 characters and 6 bytes.
  const DWORD formBytes = static_cast<DWORD>((lstrlenW(formName) + 1) * sizeof(WCHAR));
  const DWORD formError =
      SetPrinterDataExW(handle, kPrinterDataKey, kFormName.name, REG_SZ,
                        reinterpret_cast<LPBYTE>(const_cast<LPWSTR>(formName)), formBytes);
  if (formError != ERROR_SUCCESS) {
    DebugPrintW(
        TEXT("ERROR UI(xmlUI.cpp):  GetFormnameFromSize() SetPrinterData FormName ERROR: %d \r\n"),
        formError);
  }
  std::vector<BYTE> table = TrayFormTableBytes(trayName, formName);
  const DWORD tableError =
      SetPrinterDataExW(handle, kPrinterDataKey, kTrayFormTable.name, REG_MULTI_SZ, table.data(),
                        static_cast<DWORD>(table.size()));
  if (tableError != ERROR_SUCCESS) {
    DebugPrintW(TEXT("ERROR UI(xmlUI.cpp):  SetPrinterData TrayFormTable ERROR: %d \r\n"),
                tableError);
  }
  // The table store is attempted even after the name store fails; the result is true only when
  // both succeed.
  return formError == ERROR_SUCCESS && tableError == ERROR_SUCCESS;
}

// The file at path is there and larger than the reader reads a settings file.
bool LargerThanSettingsFile(LPCWSTR path) {
  WIN32_FILE_ATTRIBUTE_DATA attributes{};
  // A file whose attributes cannot be read counts as not larger, so the caller reports CannotOpen.
  return GetFileAttributesExW(path, GetFileExInfoStandard, &attributes) &&
         (attributes.nFileSizeHigh != 0 || attributes.nFileSizeLow > kMaxSettingsFileBytes);
}

// Opens path for the readers and keeps it open when it is a settings file: the root element with
// the "Printer" group, which every settings file has.
SettingsFileImport OpenImportFile(HANDLE hPrinter, LPCWSTR path) {
  // When the reader cannot open the file, its size decides the result: above
  // kMaxSettingsFileBytes, or any nonzero high part, gives TooLarge.
  if (OpenSettingsXML(hPrinter, 1, path) != XML_OK) {
    return LargerThanSettingsFile(path) ? SettingsFileImport::TooLarge
                                        : SettingsFileImport::CannotOpen;
  }
  // On success the document stays open for the import steps that follow.
  if (SettingsXmlHasGroup(TEXT("Printer"))) return SettingsFileImport::Imported;
  DebugPrintW(XJ_TRACE_LINE("ERROR UI", "xmlUI.cpp",
                            "ImportSettingsFile() %s ist keine Einstellungsdatei \r\n"),
              path);
  // The file is closed before the refusal, so nothing is left open.
  CloseXML();
  return SettingsFileImport::NotASettingsFile;
}

// The set-up steps and the record, each step reading the file (the set-up closes it at its end).
bool ImportOpenFile(HANDLE hPrinter, LPCWSTR printerName, LPCWSTR path, POEMCUIPPARAM param) {
  // The set-up's force-colour value is handed on to the record below.
  DWORD forceColor = SetupAdditionalSettings(hPrinter, FALSE, FALSE);
  const DWORD deviceOptions = GetDeviceOptionsFlagsIntern(hPrinter, nullptr);
  OpenSettingsXML(hPrinter, 1, path);
  // A stored private DEVMODE, when present, feeds SetupPrinterParam and is then freed from the
  // process heap. Without one, that step is skipped.
  if (PBYTE stored = GetRegistryBuffer_New(printerName, kPrivateDevmode.name, hPrinter, nullptr);
      stored != nullptr) {
    SetupPrinterParam(hPrinter, deviceOptions, printerName, reinterpret_cast<PXJ_DEVMODE>(stored));
    HeapFree(GetProcessHeap(), 0, stored);
  }
  OpenSettingsXML(hPrinter, 1, path);
  SetupDeviceOptions(hPrinter);
  OpenSettingsXML(hPrinter, 1, path);
  // Device sheet with formFlag 1, so the form is recomputed from the paper sizes.
  return ImportPrivateDevmode(hPrinter, path, param, ImportSheet::Device, 1, &forceColor) != FALSE;
}

}  // namespace

BOOL GetFormnameFromSize(HANDLE hPrinter, DWORD formIndex, HMODULE hModule, DWORD languageOffset) {
  WCHAR formName[MAX_PATH] = {};
  // With no form name there is nothing to store, and that still counts as success.
  if (!FormNameAt(hPrinter, formIndex, hModule, languageOffset, formName)) return TRUE;
  HANDLE high = nullptr;
  BOOL server = FALSE;
  const bool opened = GetHighPrinterHandle(hPrinter, &high, &server) != FALSE;
  // A printer on another server gets no stores and TRUE.
  if (server) return TRUE;
  WCHAR trayName[kTrayNameChars + 1] = {};
  LPCWSTR tray = hModule != nullptr
                     ? GetResourceString(hModule, IDS_TRAY_LABEL_ROLL + languageOffset)
                     : kLabelRollTray;
  // A localized tray name longer than 31 characters is cut there, and the extra buffer element
  // keeps the null.
  static_cast<void>(StringCchCopyNW(trayName, std::size(trayName), tray, kTrayNameChars));
  // The administrator handle is used when it could be opened; otherwise the stores go through
  // hPrinter.
  const bool stored = StoreFormValues(opened ? high : hPrinter, formName, trayName);
  if (opened) ClosePrinter(high);
  return stored ? TRUE : FALSE;
}

BOOL ImportPrivateDevmode(HANDLE hPrinter, LPCWSTR path, POEMCUIPPARAM pOemCUIPParam,
                          ImportSheet sheet, DWORD formFlag, const DWORD* pForceColor) {
  const xjset::CountedHeapPtr<XJ_DEVMODE> devmode =
      xjset::AllocCounted<XJ_DEVMODE>(sizeof(XJ_DEVMODE));
  if (devmode == nullptr) {
    DebugPrintW(TEXT("ERROR UI(xmlUI.cpp):  ImportPrivateDevmode() kein Speicher \r\n"));
    // Every return closes the settings XML, this early one too, so no import leaves the file open
    // for the next reader.
    CloseXML();
    return FALSE;
  }
  // A chosen file is read by every group, also when the caller has not opened it.
  if (path != nullptr) OpenSettingsXML(hPrinter, 1, path);
  const SheetParts parts = PartsOfSheet(pOemCUIPParam, sheet);
  // Without a document sheet's tables the import fills tables of its own, which are stored.
  xjset::CountedHeapPtr<BARCODES_1D> own1D;
  xjset::CountedHeapPtr<BARCODES_2D> own2D;
  BARCODES_1D* barcodes1D = parts.barcodes1D;
  BARCODES_2D* barcodes2D = parts.barcodes2D;
  // Tables are allocated only when no document sheet lent its own; own1D and own2D free them when
  // the call returns.
  if (barcodes1D == nullptr) {
    own1D = xjset::AllocCounted<BARCODES_1D>(sizeof(BARCODES_1D));
    own2D = xjset::AllocCounted<BARCODES_2D>(sizeof(BARCODES_2D));
    barcodes1D = own1D.get();
    barcodes2D = own2D.get();
  }
  // If either allocation fails, the import stops before anything is stored.
  if (barcodes1D == nullptr || barcodes2D == nullptr) {
    DebugPrintW(TEXT("ERROR UI(xmlUI.cpp):  ImportPrivateDevmode() keine Barcodetabellen \r\n"));
    CloseXML();
    return FALSE;
  }
  // Both tables are cleared, the sheet's own too, before BuildRecord fills them from the standard
  // values, the stored tables and the file.
  std::memset(barcodes1D, 0, sizeof(*barcodes1D));
  std::memset(barcodes2D, 0, sizeof(*barcodes2D));

  DWORD docFeatures = 0;
  DWORD deviceOptions = 0;
  BuildRecord(hPrinter, path, *devmode, docFeatures, deviceOptions, *barcodes1D, *barcodes2D);
  // The paper size is recomputed from the record's sizes when formFlag is 1, or when the record
  // names no form (0).
  if (formFlag == 1 || devmode->dmPaperSize == 0)
    GetFormIDfromSizes(hPrinter, devmode.get(), nullptr);
  const HMODULE module =
      pOemCUIPParam != nullptr ? static_cast<HMODULE>(pOemCUIPParam->hModule) : nullptr;
  // dmPaperSize serves as the form's 1-based position in the spooler's list, with 256 as the
  // user-defined form.
  const bool formStored =
      GetFormnameFromSize(hPrinter, devmode->dmPaperSize, module, parts.languageOffset) != FALSE;
  if (pForceColor != nullptr) devmode->wForceColor = static_cast<WORD>(*pForceColor);

  // Without a parameter block the stores get a null printer name and go through hPrinter.
  LPCWSTR printerName = pOemCUIPParam != nullptr ? pOemCUIPParam->pPrinterName : nullptr;
  const bool devmodeStored =
      SaveDevmodeSettings(printerName, hPrinter, devmode.get(), TRUE) != FALSE;
  const bool fixedStored = SaveFixedDataSettings(hPrinter, devmode.get()) != FALSE;
  const bool barcodesStored =
      SaveBarcodeSettings(printerName, hPrinter, barcodes1D, barcodes2D) != FALSE;
  DebugPrintW(TEXT("UI(xmlUI.cpp):  ImportPrivateDevmode() gespeichert: DEVMODE %d, Fixdaten %d, "
                   "Barcodes %d, Formular %d \r\n"),
              devmodeStored, fixedStored, barcodesStored, formStored);

  if (pOemCUIPParam != nullptr) UpdateSheetDevmodes(pOemCUIPParam, *devmode);
  CloseXML();
  // TRUE when any of the three records was stored; the form store is traced but not counted. For
  // example, a failed DEVMODE store with stored fixed data still gives TRUE.
  return devmodeStored || fixedStored || barcodesStored ? TRUE : FALSE;
}

SettingsFileImport ImportSettingsFile(HANDLE hPrinter, LPCWSTR printerName, LPCWSTR path,
                                      POEMCUIPPARAM pOemCUIPParam) {
  // The file stays open only when the result is Imported; every other result returns before a
  // transaction exists.
  const SettingsFileImport opened = OpenImportFile(hPrinter, path);
  if (opened != SettingsFileImport::Imported) return opened;
  // Every step's stores, and the user's copy going, become the printer's settings at once.
  HANDLE transaction = CreateTransaction(nullptr, nullptr, 0, 0, 0, 0, nullptr);
  if (transaction == INVALID_HANDLE_VALUE) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UI", "xmlUI.cpp",
                              "ImportSettingsFile() CreateTransaction ERROR: %lu \r\n"),
                GetLastError());
    CloseXML();
    return SettingsFileImport::NothingStored;
  }
  const bool stored = ImportOpenFile(hPrinter, printerName, path, pOemCUIPParam);
  // The per-user copy is deleted only after the stores succeeded, so a failed import leaves it in
  // place.
  if (stored) HCURegistryLoeschen(printerName);
  // Commit is tried only when something was stored, and a failed commit is reported as
  // NothingStored.
  const bool committed = stored && CommitTransaction(transaction) != FALSE;
  if (stored && !committed) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UI", "xmlUI.cpp",
                              "ImportSettingsFile() CommitTransaction ERROR: %lu \r\n"),
                GetLastError());
  }
  CloseHandle(transaction);
  return committed ? SettingsFileImport::Imported : SettingsFileImport::NothingStored;
}
