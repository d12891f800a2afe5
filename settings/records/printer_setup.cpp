// Setting up the printer-parameter records, the equipment, the label-design facts and the page
// switches when a printer is installed or its settings are imported.
#include <cstring>
#include <iterator>

#include "settings/gpd/gpd_reader.h"
#include "settings/library/driver_files.h"
#include "settings/library/text_helpers.h"
#include "settings/library/trace_output.h"
#include "settings/library/version_info.h"
#include "settings/models/feature_masks.h"
#include "settings/records/printer_param.h"
#include "settings/records/printer_param_internal.h"
#include "settings/stored/registry_storage.h"
#include "settings/stored/stored_values.h"
#include "settings/xml/settings_xml.h"
#include "settings/xml/xml_item_source.h"
#include "settings/xml/xml_record_readers.h"

namespace {

using xjset::CopyXmlRecord;

constexpr WCHAR kSetupCaption[] = TEXT("SetupPrinterParam()");

// Windows code pages of the printer's code-page indexes; any other index has none.
struct CodepageEntry {
  WORD index;
  WORD codepage;
};
constexpr CodepageEntry kCodepages[] = {
    {0, 1252},  {1, 437},   {2, 850},   {9, 852},   {10, 857},  {11, 1250},
    {12, 1251}, {13, 1253}, {14, 1254}, {15, 1257}, {16, 9999},
};

// "EkOffice" option flags of the device options and document features.
struct OptionFlag {
  DWORD mask;
  DWORD flag;
};
constexpr OptionFlag kDeviceOptionFlags[] = {
    {DEVOPTFLAG_CUTTER, 0x1},    {DEVOPTFLAG_SCANNER, 0x2}, {DEVOPTFLAG_APPLICATOR, 0x8},
    {DEVOPTFLAG_DISPENSER, 0x4}, {DEVOPTFLAG_RZTI, 0x80},   {DEVOPTFLAG_RZTC, 0x100},
    {DEVOPTFLAG_TESSIVO, 0x200},
};
constexpr OptionFlag kDocFeatureFlags[] = {{DOC_FEATURE_COLORPRINT, 0x20}};

// The page switches that the per-model file carries for the printer data.
constexpr const StoredValue* kPageSwitches[] = {&kShowHelpButton, &kDisableNothing, &kDisableAll,
                                                &kDisableServer};

// Framing characters of dwSohEtb: 0 SOH and ETB, 1 '^' and '_', else the own ones.
void SetFraming(const PRN_INTERFACE& interface, ETIKORA_PARAM& facts) {
  if (interface.dwSohEtb == 1) {
    facts.dwSOH = 0x5E;
    facts.dwETB = 0x5F;
  } else if (interface.dwSohEtb == 0) {
    facts.dwSOH = 0x01;
    facts.dwETB = 0x17;
  } else {
    facts.dwSOH = interface.dwOwnSoh;
    facts.dwETB = interface.dwOwnEtb;
  }
}

// Stores the first "EkOffice" record of the printer.
void StoreFacts(HANDLE hPrinter, LPCWSTR printerName, const PRINTER_PARAM& param,
                const XJ_DEVMODE* devmode) {
  ETIKORA_PARAM facts{};
  SetFraming(param.Interface, facts);
  if (devmode != nullptr) facts.wCodepage = CodepageOfIndex(devmode->wCodepage);
  facts.dwCompression = param.Interface.bCompression;
  {
    PrinterXmlSource source(hPrinter);
    ReadXmlText(source, TEXT("Printer"), TEXT("<PrinterID>"), nullptr, facts.szPrinterID,
                std::size(facts.szPrinterID) - 1);
  }
  CloseXML();
  SetBufferToRegistry(printerName, kEkOffice.name, hPrinter, &facts, sizeof(facts), FALSE);
}

// The extended code page is never written into a settings file: where the open file has no item
// for it, a printer whose features are stored keeps its bit (true, with the stored interface word
// in storedWord), and only a new one takes the reader's standard.
bool KeepsStoredExtendedCodepage(HANDLE hPrinter, DWORD& storedWord) {
  SUPP_FEATURES stored{};
  DWORD type = 0;
  DWORD needed = 0;
  if (GetPrinterDataW(hPrinter, const_cast<LPWSTR>(kSuppFeatures.name), &type,
                      reinterpret_cast<LPBYTE>(&stored), sizeof(stored),
                      &needed) != ERROR_SUCCESS ||
      needed != sizeof(stored)) {
    return false;
  }
  storedWord = stored.dwFeature[FEATURE_INTERFACE];
  PrinterXmlSource source(hPrinter);
  LONG number = 0;
  return !ReadXmlNumber(source, TEXT("Features"), TEXT("<Interface>"), TEXT("Extended_Codepage"),
                        number);
}

// Shows a failed set-up step to the user.
void ShowSetupError(LPCWSTR text) {
  MessageBoxW(nullptr, text, kSetupCaption, MB_OK | MB_ICONERROR);
}

// Head width and resolution from the GPD's "*OEMCustomData", the head width in 0.01 mm, and the
// plug-in's version text.
void ReadHeadFacts(HANDLE hPrinter, ETIKORA_PARAM& facts) {
  WCHAR gpd[MAX_PATH] = {};
  if (!GetDriverPath(hPrinter, gpd, FALSE, FALSE, FALSE, FALSE) || gpd[0] == 0) return;
  LONG headBytes = 0;
  LONG dpi = 0;
  GetGPDContentOEMCustomData(gpd, &headBytes, &dpi);
  if (headBytes > 0 && dpi > 0) {
    facts.dwPrintHeadBytes = static_cast<DWORD>(headBytes);
    facts.dwDPI = static_cast<DWORD>(dpi);
  }
  // A record without a resolution keeps its head width.
  if (facts.dwDPI != 0) {
    const LONGLONG tenths = RoundToInt(facts.dwPrintHeadBytes * 8.0 / facts.dwDPI * 25.4 * 10);
    facts.dwPrintHeadWidth = static_cast<DWORD>(tenths * 10);
  }
  WCHAR version[kVersionTextChars] = {};
  GetPluginVersion(hPrinter, version, nullptr);
  static_cast<void>(StringCchCopyNW(facts.szDriverVersion, std::size(facts.szDriverVersion),
                                    version, std::size(facts.szDriverVersion) - 1));
}

}  // namespace

WORD CodepageOfIndex(WORD index) {
  for (const CodepageEntry& entry : kCodepages) {
    if (entry.index == index) return entry.codepage;
  }
  return 0;
}

BOOL SetupPrinterParam(HANDLE hPrinter, DWORD deviceOptions, LPCWSTR printerName,
                       PXJ_DEVMODE devmode) {
  DWORD storedInterface = 0;
  const bool keepExtendedCodepage = KeepsStoredExtendedCodepage(hPrinter, storedInterface);
  PRINTER_PARAM param;
  if (!GetDefaultPrinterParam(&param, hPrinter)) return FALSE;
  if (keepExtendedCodepage) {
    DWORD& word = param.Features.dwFeature[FEATURE_INTERFACE];
    word = (word & ~INTERFACEFLAG_EXTENDED_CODEPAGE) |
           (storedInterface & INTERFACEFLAG_EXTENDED_CODEPAGE);
  }
  if ((deviceOptions & DEVOPTFLAG_PROTOCOL) != 0) {
    param.Interface.bCompression = 1;
    param.Interface.bExtendedProtocol = 1;
  }
  const DWORD error =
      SetPrinterDataW(hPrinter, const_cast<LPWSTR>(kSuppFeatures.name), REG_BINARY,
                      reinterpret_cast<LPBYTE>(&param.Features), sizeof(param.Features));
  if (error != ERROR_SUCCESS) {
    WCHAR text[kXmlValueChars] = {};
    static_cast<void>(StringCchPrintfW(
        text, kXmlValueChars,
        TEXT("Registry Access Denied - SetPrinterData(REG_KEY_FEATURES) 0x%x "), error));
    ShowSetupError(text);
  }
  BOOL result = TRUE;
  if (!SavePrinterParam(&param, hPrinter, nullptr)) {
    ShowSetupError(TEXT("Registry Access Denied - SavePrinterParam ... "));
    result = FALSE;
  }
  const DWORD docFeatures = GetDocFeaturesIntern(hPrinter, nullptr);
  const DWORD modelOptions = GetDeviceOptionsFlagsIntern(hPrinter, nullptr);
  StoreFacts(hPrinter, printerName, param, devmode);
  SetupEtikoraParam(hPrinter, printerName, docFeatures, modelOptions);
  return result;
}

BOOL SetupDeviceOptions(HANDLE hPrinter) {
  DEVICE_OPTIONS options{};
  OpenSettingsXML(hPrinter, 1, nullptr);
  options.dwOptions = GetDeviceOptionsFlagsIntern(hPrinter, nullptr);
  if (options.dwOptions != 0) {
    options.dwSize = sizeof(options);
    options.dwVersion = kDeviceOptionsVersion;
    CopyXmlRecord(GetAusstattungParamFromXML_new(hPrinter), options.Options);
  }
  PRN_INTERFACE interface {};
  CopyXmlRecord(GetDataTransmissionParamFromXML_new(hPrinter), interface);
  const BOOL saved =
      SaveDeviceOptions(&options, hPrinter, nullptr, interface.dwSendParam != 0 ? TRUE : FALSE);
  CloseXML();
  return saved;
}

BOOL SetupEtikoraParam(HANDLE hPrinter, LPCWSTR printerName, DWORD docFeatures,
                       DWORD deviceOptions) {
  ETIKORA_PARAM facts{};
  if (!ReadStoredRecord(printerName, kEkOffice.name, hPrinter, facts)) {
    DebugPrintW(TEXT("UI(PrnParamUI.cpp):  SetupEtikoraParam() kein EkOffice \r\n"));
    return TRUE;
  }
  ReadHeadFacts(hPrinter, facts);
  facts.dwOptions = 0;
  for (const OptionFlag& option : kDeviceOptionFlags) {
    if ((deviceOptions & option.mask) != 0) facts.dwOptions |= option.flag;
  }
  for (const OptionFlag& option : kDocFeatureFlags) {
    if ((docFeatures & option.mask) != 0) facts.dwOptions |= option.flag;
  }
  if ((docFeatures & DOC_FEATURE_ALIGN_CENTER) != 0) facts.dwAusrichtung = 1;
  if (facts.dwAusrichtung > 2) facts.dwAusrichtung = 2;
  // The record is a stored value: its texts end within their fields.
  facts.szDriverVersion[std::size(facts.szDriverVersion) - 1] = 0;
  facts.szPrinterID[std::size(facts.szPrinterID) - 1] = 0;
  return SetBufferToRegistry(printerName, kEkOffice.name, hPrinter, &facts, sizeof(facts), FALSE);
}

DWORD SetupAdditionalSettings(HANDLE hPrinter, BOOL closeFlag, BOOL writeFlag) {
  PrinterXmlSource source(hPrinter);
  WCHAR tag[kXmlTagChars];
  for (const StoredValue* value : kPageSwitches) {
    if (!writeFlag) break;
    LONG number = 0;
    static_cast<void>(StringCchPrintfW(tag, kXmlTagChars, TEXT("<%s>"), value->name));
    ReadXmlNumber(source, TEXT("Printer"), tag, nullptr, number);
    DWORD data = static_cast<DWORD>(number);
    const DWORD error = SetPrinterDataW(hPrinter, const_cast<LPWSTR>(value->name), REG_DWORD,
                                        reinterpret_cast<LPBYTE>(&data), sizeof(data));
    if (error != ERROR_SUCCESS) {
      DebugPrintW(
          TEXT(
              "ERROR UI(PrnParamUI.cpp):  SetupAdditionalSettings() SetPrinterData %s ERROR %lu \r\n"),
          value->name, error);
    }
  }
  LONG forceColor = 0;
  ReadXmlNumber(source, TEXT("Printer"), TEXT("<ForceColor>"), nullptr, forceColor);
  if (closeFlag == 1) CloseXML();
  return static_cast<DWORD>(forceColor);
}
