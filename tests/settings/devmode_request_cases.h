// The DevMode requests' cases that both plug-ins answer: the buffer sizes of each request, the
// models' defaults and the conversions of a stored record, with the helpers that set them up. The
// settings core's tests run them on the user-interface plug-in's requests; the renderer's tests run
// them on both plug-ins', so that where the two differ shows.
#pragma once

#include <cstring>
#include <vector>

#include "platform.h"
#include "settings/devmode/xj_devmode.h"
#include "stored_devmode_fixture.h"

namespace xjsettest {

// What a request leaves untouched in a buffer.
inline constexpr BYTE kBufferFill = 0xbd;

// A record's header with another version, so that rewriting the header shows.
inline void SetOldHeader(XJ_DEVMODE& record) {
  record.dmOEMExtra.dwSize = 2216;
  std::memcpy(&record.dmOEMExtra.dwSignature, "XJDM", 4);
  record.dmOEMExtra.dwVersion = 1;
}

// A request block of the universal driver for the printer: the private parts in and out, the
// public DEVMODEs where given, and a buffer of the record's size.
inline OEMDMPARAM RequestBlock(HANDLE printer, PVOID privateIn, PVOID privateOut,
                               PDEVMODEW publicIn = nullptr, PDEVMODEW publicOut = nullptr) {
  return {.cbSize = sizeof(OEMDMPARAM),
          .pdriverobj = nullptr,
          .hPrinter = printer,
          .hModule = nullptr,
          .pPublicDMIn = publicIn,
          .pPublicDMOut = publicOut,
          .pOEMDMIn = privateIn,
          .pOEMDMOut = privateOut,
          .cbBufSize = kXjDevmodeSize};
}

// ---------------------------------------------------------------------------
// Buffers: a buffer that cannot hold the record gets nothing and ERROR_INSUFFICIENT_BUFFER

struct DevModeBufferCase {
  const char* name;
  DWORD mode;
  DWORD cbBufSize;
  HRESULT result;
  DWORD lastError;  // of a failed request; 0 where the request succeeds
  DWORD reportedSize;
};

inline constexpr DevModeBufferCase kDevModeBufferCases[] = {
    {.name = "DefaultEmpty",
     .mode = OEMDM_DEFAULT,
     .cbBufSize = 0,
     .result = E_FAIL,
     .lastError = ERROR_INSUFFICIENT_BUFFER,
     .reportedSize = 2216},
    {.name = "DefaultTooSmall",
     .mode = OEMDM_DEFAULT,
     .cbBufSize = 2215,
     .result = E_FAIL,
     .lastError = ERROR_INSUFFICIENT_BUFFER,
     .reportedSize = 2216},
    {.name = "DefaultExact",
     .mode = OEMDM_DEFAULT,
     .cbBufSize = 2216,
     .result = S_OK,
     .lastError = 0,
     .reportedSize = 2216},
    {.name = "DefaultLarge",
     .mode = OEMDM_DEFAULT,
     .cbBufSize = 3000,
     .result = S_OK,
     .lastError = 0,
     .reportedSize = 2216},
    {.name = "ConvertEmpty",
     .mode = OEMDM_CONVERT,
     .cbBufSize = 0,
     .result = E_FAIL,
     .lastError = ERROR_INSUFFICIENT_BUFFER,
     .reportedSize = 2216},
    {.name = "ConvertTooSmall",
     .mode = OEMDM_CONVERT,
     .cbBufSize = 2215,
     .result = E_FAIL,
     .lastError = ERROR_INSUFFICIENT_BUFFER,
     .reportedSize = 2216},
    {.name = "ConvertExact",
     .mode = OEMDM_CONVERT,
     .cbBufSize = 2216,
     .result = S_OK,
     .lastError = 0,
     .reportedSize = 2216},
    {.name = "ConvertLarge",
     .mode = OEMDM_CONVERT,
     .cbBufSize = 3000,
     .result = S_OK,
     .lastError = 0,
     .reportedSize = 3000},
    {.name = "MergeEmpty",
     .mode = OEMDM_MERGE,
     .cbBufSize = 0,
     .result = E_FAIL,
     .lastError = ERROR_INSUFFICIENT_BUFFER,
     .reportedSize = 2216},
    {.name = "MergeTooSmall",
     .mode = OEMDM_MERGE,
     .cbBufSize = 2215,
     .result = E_FAIL,
     .lastError = ERROR_INSUFFICIENT_BUFFER,
     .reportedSize = 2216},
    {.name = "MergeExact",
     .mode = OEMDM_MERGE,
     .cbBufSize = 2216,
     .result = S_OK,
     .lastError = 0,
     .reportedSize = 2216},
    {.name = "MergeLarge",
     .mode = OEMDM_MERGE,
     .cbBufSize = 3000,
     .result = S_OK,
     .lastError = 0,
     .reportedSize = 3000},
};

// A request into a buffer of 3001 bytes of kBufferFill that starts with a header of another
// version: the label printer's request block with cbBufSize, an input record and two public
// DEVMODEs. Not copyable: the block points into it.
class BufferRequest {
 public:
  BufferRequest(HANDLE printer, DWORD cbBufSize)
      : output(3001, kBufferFill), input(LabelRecord(300, 300, 2)) {
    XJ_DEVMODE header;
    SetOldHeader(header);
    std::memcpy(output.data(), &header, sizeof(OEM_DMEXTRAHEADER));
    before = output;
    param = RequestBlock(printer, &input, output.data(), &publicIn, &publicOut);
    param.cbBufSize = cbBufSize;
  }
  BufferRequest(const BufferRequest&) = delete;
  BufferRequest& operator=(const BufferRequest&) = delete;

  // The buffer's first 12 bytes, the header of the current record.
  std::vector<BYTE> Header() const { return {output.begin(), output.begin() + 12}; }
  // The buffer's bytes up to the record's size, and behind it.
  std::vector<BYTE> Record() const { return {output.begin(), output.begin() + 2216}; }
  std::vector<BYTE> BehindTheRecord() const { return {output.begin() + 2216, output.end()}; }

  std::vector<BYTE> output;
  std::vector<BYTE> before;  // the buffer before the request
  XJ_DEVMODE input;
  DEVMODEW publicIn{};
  DEVMODEW publicOut{};
  OEMDMPARAM param{};
};

// ---------------------------------------------------------------------------
// Defaults of the user-interface plug-in, which follow the model's document features

struct DevModeDefaultCase {
  const char* name;
  const char* driver;
  const char* gpd;
  DWORD labelType;
  DWORD gap;
  WORD ribbon;
  DWORD docFeatures;
};

inline constexpr DevModeDefaultCase kDevModeDefaultCases[] = {
    {.name = "LabelPrinter",
     .driver = "XJ T400",
     .gpd = "XJT400.GPD",
     .labelType = 0,
     .gap = 20,
     .ribbon = 0,
     .docFeatures = 0x15E},
    {.name = "ColourPrinter",
     .driver = "XJ C600",
     .gpd = "XJC600.GPD",
     .labelType = 0,
     .gap = 20,
     .ribbon = 1,
     .docFeatures = 0x2195E},
    {.name = "ContinuousOnly",
     .driver = "XJ E200",
     .gpd = "XJE200.GPD",
     .labelType = 1,
     .gap = 0,
     .ribbon = 0,
     .docFeatures = 0x4001},
};

// ---------------------------------------------------------------------------
// Conversion: the stored record (LabelRecord(600, 1000, 1)) into an output record, by the input's
// size and signature; the user-interface plug-in takes it only with a priority

struct DevModeConvertCase {
  const char* name;
  bool stored;
  DWORD priority;  // the user-interface plug-in's argument; the renderer's conversion has none
  DWORD inputSize;
  const char* inputSignature;
  size_t uiBytes;  // how many bytes of the stored record the output receives
  size_t rendererBytes;
};

inline constexpr DevModeConvertCase kDevModeConvertCases[] = {
    {.name = "PriorityTakesTheStoredRecord",
     .stored = true,
     .priority = 1,
     .inputSize = 2216,
     .inputSignature = "XJDM",
     .uiBytes = 2216,
     .rendererBytes = 2216},
    {.name = "PriorityZeroKeepsTheOutput",
     .stored = true,
     .priority = 0,
     .inputSize = 2216,
     .inputSignature = "XJDM",
     .uiBytes = 0,
     .rendererBytes = 2216},
    {.name = "OtherSignatureIsIgnored",
     .stored = true,
     .priority = 1,
     .inputSize = 2216,
     .inputSignature = "ABCD",
     .uiBytes = 0,
     .rendererBytes = 0},
    {.name = "ShortInputTakesItsSize",
     .stored = true,
     .priority = 1,
     .inputSize = 1000,
     .inputSignature = "XJDM",
     .uiBytes = 1000,
     .rendererBytes = 1000},
    {.name = "LargeInputTakesTheRecordsSize",
     .stored = true,
     .priority = 1,
     .inputSize = 4000,
     .inputSignature = "XJDM",
     .uiBytes = 2216,
     .rendererBytes = 2216},
    {.name = "NothingStored",
     .stored = false,
     .priority = 1,
     .inputSize = 2216,
     .inputSignature = "XJDM",
     .uiBytes = 0,
     .rendererBytes = 0},
};

// The input record of a conversion case: LabelRecord(400, 400, 2) with the case's size and
// signature.
inline XJ_DEVMODE ConvertInput(const DevModeConvertCase& c) {
  XJ_DEVMODE input = LabelRecord(400, 400, 2);
  input.dmOEMExtra.dwSize = c.inputSize;
  std::memcpy(&input.dmOEMExtra.dwSignature, c.inputSignature, 4);
  return input;
}

// The record a conversion leaves in an output that held before: the current header, then the
// first storedBytes bytes of the stored record over it.
inline std::vector<BYTE> ConvertedRecord(XJ_DEVMODE before, const XJ_DEVMODE& stored,
                                         size_t storedBytes) {
  before.dmOEMExtra.dwVersion = kXjDevmodeVersion;
  std::vector<BYTE> bytes = RecordBytes(before);
  std::memcpy(bytes.data(), &stored, storedBytes);
  return bytes;
}

}  // namespace xjsettest
