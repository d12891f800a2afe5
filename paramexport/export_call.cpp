// The steps every export call takes: the answer protocol, the printer, the stored settings, the
// trace and the debug copy.
#include "paramexport/export_call.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "paramexport/equipment_bits.h"
#include "settings/library/trace_output.h"
#include "settings/library/version_info.h"
#include "settings/stored/stored_devmode.h"
#include "settings/stored/stored_values.h"

namespace ekx {

namespace {

// A "PrivateDevmode" of at most this many bytes was stored by a driver before version 2.5.4.
constexpr DWORD kOlderDevmodeSize = 2100;
// The probe of its size starts with this many bytes.
constexpr DWORD kProbeBytes = 4;
// dwDebugFile from this value on asks for the export's trace and debug copy.
constexpr DWORD kDebugFileExport = 2;

// A number of the version text at a character position; 0 behind its end.
INT NumberAt(LPCWSTR text, INT position) {
  return position <= lstrlenW(text) ? _wtoi(text + position) : 0;
}

// A text value below HKEY_LOCAL_MACHINE read whole, then cut to fit text; empty when missing.
void ReadMachineText(LPCWSTR key, LPCWSTR valueName, WCHAR (&text)[kNameChars]) {
  text[0] = 0;
  DWORD size = sizeof(text);
  LSTATUS status = SHGetValueW(HKEY_LOCAL_MACHINE, key, valueName, nullptr, text, &size);
  if (status == ERROR_MORE_DATA) {
    const HeapBlock<WCHAR> whole = AllocateZeroed<WCHAR>(size + sizeof(WCHAR));
    if (whole == nullptr) return;
    status = SHGetValueW(HKEY_LOCAL_MACHINE, key, valueName, nullptr, whole.get(), &size);
    if (status == ERROR_SUCCESS) lstrcpynW(text, whole.get(), static_cast<INT>(kNameChars));
  }
  if (status != ERROR_SUCCESS) text[0] = 0;
  text[kNameChars - 1] = 0;
}

// The log folder of the interface record followed by fileName; false when it does not fit.
bool LogFile(const PRN_INTERFACE& iface, LPCWSTR fileName, WCHAR (&path)[MAX_PATH]) {
  return SUCCEEDED(StringCchCopyNW(path, MAX_PATH, iface.szLogFilePath,
                                   sizeof(iface.szLogFilePath) / sizeof(WCHAR))) &&
         SUCCEEDED(StringCchCatW(path, MAX_PATH, fileName));
}

// The first character of a printer id must be printable; an id that starts otherwise is empty.
// A character above 0xFF is no character of the C library's classification.
bool IdStartsPrintable(WCHAR first) {
  if (first > 0xFF) return false;
  return first < 0x80 || std::isprint(static_cast<unsigned char>(first)) != 0;
}

// The characters of an error comment as it is delivered: without a last blank or line feed.
size_t CommentLength(const char* message) {
  size_t length = std::strlen(message);
  if (length > 0 && (message[length - 1] == ' ' || message[length - 1] == '\n')) --length;
  return length;
}

// Copies length characters of text with a null behind them when the caller's buffer holds them.
bool CopyWhenItFits(const Delivery& delivery, const char* text, size_t length) {
  if (delivery.out == nullptr || delivery.capacity < length + 1) return false;
  std::memcpy(delivery.out, text, length);
  delivery.out[length] = 0;
  return true;
}

}  // namespace

void Deliver(const Delivery& delivery, const char* text, size_t length) {
  if (!CopyWhenItFits(delivery, text, length) || delivery.storeSize)
    *delivery.size = static_cast<DWORD>(length + 1);
}

bool ArgumentsUsable(LPCWSTR printerName, const Delivery& delivery, INT* result) {
  *result = 0;
  if (delivery.size == nullptr) return false;
  if (printerName != nullptr && printerName[0] != 0) return true;
  DeliverMessage(delivery, kWrongPrinterName);
  *result = 1;
  return false;
}

void DeliverMessage(const Delivery& delivery, const char* message) {
  Deliver(delivery, message, CommentLength(message));
}

void DeliverMessageAtOnce(const Delivery& delivery, const char* message) {
  CopyWhenItFits(delivery, message, CommentLength(message));
}

ExportSession::ExportSession(ExportKind kind, LPCWSTR printerName, const Delivery& delivery)
    : kind_(kind), delivery_(delivery) {
  lstrcpynW(printerName_, printerName, static_cast<INT>(kNameChars));
}

ExportSession::~ExportSession() {
  const bool debug = param_ != nullptr && param_->Interface.dwDebugFile >= kDebugFileExport;
  WCHAR path[MAX_PATH];
  if (debug && answer_ != nullptr && debugCopyName_ != nullptr &&
      LogFile(param_->Interface, debugCopyName_, path)) {
    if (FILE* copy = _wfopen(path, TEXT("wt")); copy != nullptr) {
      std::fwrite(answer_->Data(), 1, answer_->Length(), copy);
      std::fclose(copy);
    }
  }
  if (debug) CloseDebugFile();
  ClosePrinter();
}

void ExportSession::OpenPrinterForReading() {
  // Reading the settings needs no more than the right to use the printer, which every user has.
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
  HANDLE opened = nullptr;
  if (OpenPrinterW(printerName_, &opened, &defaults)) {
    hPrinter_ = opened;
    return;
  }
  StringCchPrintfA(message_, kMessageChars, "<!-- OpenPrinter ERROR %d --> ", GetLastError());
  DeliverMessageAtOnce(delivery_, message_);
}

void ExportSession::ClosePrinter() {
  if (hPrinter_ != nullptr) ::ClosePrinter(hPrinter_);
  hPrinter_ = nullptr;
}

bool ExportSession::HasOlderDriver() const {
  BYTE probe[kProbeBytes] = {};
  DWORD size = kProbeBytes;
  DWORD reported = 0;
  DWORD error = ERROR_FILE_NOT_FOUND;
  if (hPrinter_ != nullptr) {
    DWORD type = REG_NONE;
    error = GetPrinterDataExW(hPrinter_, kPrinterDataKey, kPrivateDevmode.name, &type, probe,
                              kProbeBytes, &reported);
  } else {
    WCHAR key[kKeyChars];
    reported = kProbeBytes;
    if (BuildMachineKey(printerName_, Separator::Always, key, kKeyChars)) {
      error = static_cast<DWORD>(
          SHGetValueW(HKEY_LOCAL_MACHINE, key, kPrivateDevmode.name, nullptr, probe, &reported));
    }
  }
  if (error == ERROR_MORE_DATA) size = reported;
  return size <= kOlderDevmodeSize;
}

bool ExportSession::HasProcessHeap() {
  if (GetProcessHeap() != nullptr) return true;
  StringCchPrintfA(message_, kMessageChars, "<!-- GetProcessHeap ERROR %d --> ", GetLastError());
  DeliverMessage(delivery_, message_);
  return false;
}

bool ExportSession::ReadPrinterParam() {
  param_ = AllocateZeroed<PRINTER_PARAM>();
  if (param_ == nullptr) return false;
  if (!GetPrinterParam(hPrinter_, param_.get(), printerName_)) {
    DebugPrintW(EKX_ERROR("GetPrinterParam() %s incomplete \r\n"), printerName_);
  }
  return true;
}

void ExportSession::ReadModelMasks() {
  if (hPrinter_ != nullptr) {
    docFeatures_ = GetDocFeatures(hPrinter_);
    deviceOptions_ = GetDeviceOptionsFlags(hPrinter_);
    return;
  }
  WCHAR key[kKeyChars];
  WCHAR driverName[kNameChars] = {};
  if (BuildMachineKey(printerName_, Separator::WhenNeeded, key, kKeyChars)) {
    ReadMachineText(key, kDriverName.name, driverName);
    ReadMachineText(key, kModel.name, model_);
  }
  docFeatures_ = GetDocFeaturesIntern(nullptr, driverName);
  deviceOptions_ = GetDeviceOptionsFlagsIntern(nullptr, driverName);
}

void ExportSession::OpenTrace(LPCWSTR fileName) {
  WCHAR path[MAX_PATH];
  if (param_->Interface.dwDebugFile < kDebugFileExport ||
      !LogFile(param_->Interface, fileName, path))
    return;
  OpenDebugFile(path);
  DebugPrintW(EKX_TRACE("OpenTrace() %s: %s \r\n"), printerName_, path);
  // The trace shows the record as the call reads it.
  if (kind_ != ExportKind::XmlDocument && hPrinter_ != nullptr)
    GetPrinterParam(hPrinter_, param_.get(), printerName_);
}

bool ExportSession::AllocateAnswer(size_t size) {
  answer_ = std::make_unique<AnswerText>(size);
  if (answer_->Valid()) return true;
  answer_.reset();
  return false;
}

bool ExportSession::DriverIsNewerThan241() {
  WCHAR version[kSetupTextChars] = {};
  if (hPrinter_ != nullptr) {
    GetSetupInformation(hPrinter_, version, nullptr, nullptr);
  } else if (model_[0] != 0) {
    GetSetupInformation(nullptr, version, nullptr, model_);
  }
  if (version[0] == 0) return false;
  const INT major = NumberAt(version, 0);
  const INT minor = NumberAt(version, 2);
  const INT build = NumberAt(version, 4);
  return major > 2 || minor > 4 || (minor == 4 && build >= 2);
}

bool ExportSession::ReadLabelSoftwareRecord() {
  if (!ReadStoredRecord(printerName_, kEkOffice.name, hPrinter_, labelSoftware_)) return false;
  WCHAR* id = labelSoftware_.szPrinterID;
  id[std::size(labelSoftware_.szPrinterID) - 1] = 0;
  labelSoftware_.szDriverVersion[std::size(labelSoftware_.szDriverVersion) - 1] = 0;
  if (!IdStartsPrintable(id[0])) id[0] = 0;
  if (WideCharToMultiByte(CP_ACP, 0, id, -1, printerId_, static_cast<INT>(sizeof(printerId_)),
                          nullptr, nullptr) == 0) {
    printerId_[0] = 0;
  }
  return true;
}

ExportSession::DevmodeRead ExportSession::ReadDevmode() {
  devmode_ = AllocateZeroed<XJ_DEVMODE>();
  if (devmode_ == nullptr) {
    if (HasMessage()) {
      StringCchCatA(message_, kMessageChars, "<!-- PXJ_DEVMODE HeapAlloc ERROR --> \n");
    } else {
      StringCchPrintfA(message_, kMessageChars, "<!-- PXJ_DEVMODE HeapAlloc ERROR %d -->",
                       GetLastError());
    }
    return DevmodeRead::NoMemory;
  }
  devmodeResult_ = ReadDevmodeSettings(hPrinter_, devmode_.get(), nullptr, printerName_);
  if (devmodeResult_ == kDevmodeCopied || devmodeResult_ == kDevmodeFound) return DevmodeRead::Read;
  if (HasMessage()) {
    StringCchCatA(message_, kMessageChars, "\n<!-- ReadDevmodeSettings ERROR --> \n");
  } else {
    StringCchPrintfA(message_, kMessageChars, "<!-- ReadDevmodeSettings ERROR %d -->",
                     devmodeResult_);
  }
  return DevmodeRead::Failed;
}

}  // namespace ekx
