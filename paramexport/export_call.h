// One call of an export: the printer opened for reading (or, when that fails, found below
// HKEY_LOCAL_MACHINE), its settings read anew, the answer built in a heap block and handed to the
// caller by the answer protocol, and everything freed before the call returns.
#pragma once

#include <cstddef>
#include <memory>

#include "paramexport/answer_text.h"
#include "paramexport/export_readers.h"
#include "platform.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/records/printer_records.h"

namespace ekx {

// The caller's buffer and its size. A text goes in with its null when the buffer holds it by the
// size the caller gave; otherwise (a null buffer among it) nothing is copied and *size receives the
// size the text needs. With storeSize (the older format) *size receives that size also when the
// text was copied. Only the text that ends the call sets *size, so a caller that asks for the size
// and then fetches with it gets that text.
struct Delivery {
  Delivery(LPSTR buffer, DWORD* sizeOfBuffer, bool storeNeeded)
      : out(buffer),
        size(sizeOfBuffer),
        capacity(sizeOfBuffer != nullptr ? *sizeOfBuffer : 0),
        storeSize(storeNeeded) {}

  LPSTR out;
  DWORD* size;
  DWORD capacity;  // *size as the caller gave it
  bool storeSize;
};

// Delivers length characters of text by the answer protocol; the text ends the call.
void Deliver(const Delivery& delivery, const char* text, size_t length);

// Delivers an error comment that ends the call: a comment whose text ends in a blank or a line feed
// goes without that last character, so every comment arrives whole.
void DeliverMessage(const Delivery& delivery, const char* message);

// Copies an error comment at once while the call goes on, when the buffer holds it; the text that
// ends the call replaces it where that fits, and tells the size.
void DeliverMessageAtOnce(const Delivery& delivery, const char* message);

// The error comment of a call without a printer name.
inline constexpr char kWrongPrinterName[] = "<!-- wrong pPrinterName --> ";

// Characters of the error-comment buffer, with its null.
inline constexpr size_t kMessageChars = 100;

// Characters of the printer name and of the model name, with their null.
inline constexpr size_t kNameChars = MAX_PATH;

enum class ExportKind { CommandString, XmlDocument, OlderCommandString };

// What every export call reads before it writes its answer.
class ExportSession {
 public:
  ExportSession(ExportKind kind, LPCWSTR printerName, const Delivery& delivery);
  ~ExportSession();
  ExportSession(const ExportSession&) = delete;
  ExportSession& operator=(const ExportSession&) = delete;

  // Opens the printer for reading; on failure the error comment is delivered at once and the
  // session reads the printer's values below HKEY_LOCAL_MACHINE.
  void OpenPrinterForReading();
  void ClosePrinter();
  // A printer whose stored "PrivateDevmode" has at most 2100 bytes (or none) has an older driver.
  bool HasOlderDriver() const;
  // False, with the error comment delivered, when the process has no heap.
  bool HasProcessHeap();
  // Reads the printer-parameter record; false when no memory could be had for it.
  bool ReadPrinterParam();
  // The model masks, through the printer or from the model the registry names.
  void ReadModelMasks();
  // Opens the trace file in the log folder when the interface record asks for traces.
  void OpenTrace(LPCWSTR fileName);
  // The answer block of the given size; false when no memory could be had for it.
  bool AllocateAnswer(size_t size);
  // Whether the label-software record is to be read: a driver newer than 2.4.1.
  bool DriverIsNewerThan241();
  // The printer id of "EkOffice" in the ANSI code page, and the record; false when it has none.
  bool ReadLabelSoftwareRecord();
  // Reads the private DEVMODE; false (with the error comment in the message) when it could not be
  // read or had no memory.
  enum class DevmodeRead { Read, Failed, NoMemory };
  DevmodeRead ReadDevmode();
  // The debug copy of the answer, written when the call ends.
  void KeepDebugCopy(LPCWSTR fileName) { debugCopyName_ = fileName; }

  ExportKind kind() const { return kind_; }
  LPCWSTR printerName() const { return printerName_; }
  HANDLE printer() const { return hPrinter_; }
  const Delivery& delivery() const { return delivery_; }
  PRINTER_PARAM& param() { return *param_; }
  DWORD docFeatures() const { return docFeatures_; }
  DWORD deviceOptions() const { return deviceOptions_; }
  XJ_DEVMODE& devmode() { return *devmode_; }
  DWORD devmodeResult() const { return devmodeResult_; }
  AnswerText& answer() { return *answer_; }
  char* message() { return message_; }
  bool HasMessage() const { return message_[0] != 0; }
  const ETIKORA_PARAM& labelSoftware() const { return labelSoftware_; }
  const char* printerId() const { return printerId_; }

 private:
  ExportKind kind_;
  WCHAR printerName_[kNameChars] = {};
  Delivery delivery_;
  HANDLE hPrinter_ = nullptr;
  HeapBlock<PRINTER_PARAM> param_;
  HeapBlock<XJ_DEVMODE> devmode_;
  DWORD devmodeResult_ = 0;
  DWORD docFeatures_ = 0;
  DWORD deviceOptions_ = 0;
  WCHAR model_[kNameChars] = {};  // "Model" below HKEY_LOCAL_MACHINE without a printer
  bool traceOpen_ = false;
  LPCWSTR debugCopyName_ = nullptr;
  std::unique_ptr<AnswerText> answer_;
  char message_[kMessageChars] = {};
  ETIKORA_PARAM labelSoftware_{};
  char printerId_[32] = {};
};

// The first checks of every export: a null size pointer (result 0) and a missing printer name
// (its error comment, result 1). False, with the result, when the call ends there.
bool ArgumentsUsable(LPCWSTR printerName, const Delivery& delivery, INT* result);

// Writes a command string's records of the session's settings.
using CommandRecordWriter = void (*)(ExportSession& session, DWORD dwMask, INT bComments);

// The steps of a command-string call around its records (the current or the older format): the
// settings read, the printer id line, the DEVMODE, the final blank, the answer delivered. The
// current format hands a printer of an older driver to GetDeviceParamString_Old.
INT RunCommandString(ExportKind kind, LPCWSTR pPrinterName, const Delivery& delivery, DWORD dwMask,
                     INT bComments, CommandRecordWriter writeRecords);

// The bodies of the exports (paramexport/param_export.h).
INT ExportCommandString(LPCWSTR pPrinterName, LPSTR pOutString, DWORD* dwSize, DWORD dwMask,
                        INT bComments);
INT ExportXmlDocument(LPCWSTR pPrinterName, LPSTR pOutString, DWORD* dwSize, DWORD dwMask);

}  // namespace ekx
