// The raster-line path of a printer without the image-quality path: every line the universal
// driver hands over goes to the printer at once, as a run-length coded ESC 'A' line in compressed
// transmission, else as a D record.
#include <cstring>
#include <iterator>

#include "renderer/commands/print_data_copy.h"
#include "renderer/commands/send_path.h"
#include "renderer/page/band_images.h"
#include "renderer/state/job_block.h"
#include "settings/library/trace_output.h"
#include "settings/models/doc_features.h"
#include "xjpl/xjpl_record.h"

namespace {

// ESC 'A' line: ESC, 'A', 0x01, the start byte and the length of the coded data (16 bits each, low
// byte first), then the coded line.
constexpr BYTE kCodedLineStart[] = {0x1B, 0x41, 0x01};
constexpr size_t kCodedLineHeadSize = 7;
// Run-length code: a run of 2 to 63 equal bytes, or a single byte of 0xC0 or more, is 0xC0 plus
// the count and the byte; a single byte below 0xC0 is itself.
constexpr BYTE kRunMark = 0xC0;
constexpr BYTE kLongestRun = 63;

// Writes one run at out; false, writing nothing, when it does not fit before end.
bool PutRun(BYTE value, BYTE count, BYTE*& out, const BYTE* end) {
  const bool plain = count == 1 && value < kRunMark;
  if (end - out < (plain ? 1 : 2)) return false;
  if (!plain) *out++ = static_cast<BYTE>(kRunMark + count);
  *out++ = value;
  return true;
}

// Codes length (at least 1) bytes of line into [out, end): the number of coded bytes, or 0 when
// they do not fit.
size_t CodeLine(const BYTE* line, DWORD length, BYTE* out, const BYTE* end) {
  BYTE* const start = out;
  BYTE value = line[0];
  BYTE count = 1;
  for (DWORD i = 1; i < length; ++i) {
    if (line[i] == value && count < kLongestRun) {
      ++count;
      continue;
    }
    if (!PutRun(value, count, out, end)) return 0;
    value = line[i];
    count = 1;
  }
  return PutRun(value, count, out, end) ? static_cast<size_t>(out - start) : 0;
}

// Builds the ESC 'A' line in the line buffer: its size, or 0 when the coded line does not fit.
size_t BuildCodedLine(BYTE* buffer, INT startByte, const BYTE* line, DWORD length) {
  std::memset(buffer, 0, kGraphBufSize);
  const size_t coded = CodeLine(line, length, buffer + kCodedLineHeadSize, buffer + kGraphBufSize);
  if (coded == 0) return 0;
  std::memcpy(buffer, kCodedLineStart, sizeof(kCodedLineStart));
  buffer[3] = static_cast<BYTE>(startByte & 0xFF);
  buffer[4] = static_cast<BYTE>((startByte >> 8) & 0xFF);
  buffer[5] = static_cast<BYTE>(coded & 0xFF);
  buffer[6] = static_cast<BYTE>((coded >> 8) & 0xFF);
  return kCodedLineHeadSize + coded;
}

HRESULT SendFirstCopy(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, const void* data, DWORD size) {
  return SendData(pdevobj, pUniDrv, data, size, FALSE, FALSE, CopyFiles::FirstOnly);
}

// The D record of the line: its head, the line's bytes and the end character, each sent only
// when the part before went out.
HRESULT SendDRecord(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, const DRUCKDATEN& print,
                    INT startByte, const BYTE* line, DWORD length) {
  XjplRecordBuffer head;
  head.Format<XjplRecord::D_Band>(print.cSoh, print.dwLine, startByte, length);
  if (!head.Fits()) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "band_images.cpp",
                              "FilterGraphicsKlasse() StringCchPrintfA() failed \r\n"));
    return E_FAIL;
  }
  HRESULT hr = SendFirstCopy(pdevobj, pUniDrv, head.Data(), head.Size());
  if (SUCCEEDED(hr)) hr = SendFirstCopy(pdevobj, pUniDrv, line, length);
  if (SUCCEEDED(hr)) hr = SendFirstCopy(pdevobj, pUniDrv, &print.cEtb, 1);
  return hr;
}

// Says on the debug output which setting and which file disagree when the driver hands over
// raster lines to a job on the image-quality path, which takes its page in bands only: the job
// cannot print until the printer's settings or its GPD are mended.
void ReportLinesOnQualityPath(const OEM_OP& op) {
  const TREIBER_PFAD_DATEI* names = op.pTreiberPfadDatei;
  WCHAR text[2 * MAX_PATH + 256] = {};
  static_cast<void>(StringCchPrintfW(
      text, std::size(text),
      TEXT("%s: printer \"%s\": bQuality is set in the private DEVMODE (the printer's stored ")
          TEXT("\"PrivateDevmode\"), so the page is taken in bands only, but the GPD %s hands it ")
              TEXT("over in raster lines\n"),
      kRendererFileName, names != nullptr ? names->szFullPrinterName : TEXT(""),
      names != nullptr ? names->wcGPD_DateiKomplett : TEXT("")));
  OutputDebugStringW(text);
}

}  // namespace

HRESULT FilterGraphicsKlasse(PDEVOBJ pdevobj, PBYTE pBuf, DWORD dwLen,
                             IPrintOemDriverUni* pUniDrv) {
  OEM_OP* pOp = JobBlockOf(pdevobj);
  if (pOp == nullptr || pOp->pDruckDaten == nullptr || pBuf == nullptr || dwLen == 0) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "band_images.cpp",
                              "FilterGraphicsKlasse() pOp, pDruckDaten or line missing \r\n"));
    return E_FAIL;
  }
  if (pOp->pGraphBuf == nullptr) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "band_images.cpp",
                              "pGraphBuf = NULL, ist DOC_FEATURE_QUALITY aktiv? \r\n"));
    if ((pOp->pDruckDaten->dwDocFeatures & DOC_FEATURE_QUALITY) != 0)
      ReportLinesOnQualityPath(*pOp);
    return E_FAIL;
  }
  DRUCKDATEN& print = *pOp->pDruckDaten;
  print.dwLine += 1;
  const INT startByte = static_cast<INT>(print.dwCursorX / 8) + print.nLeftMargin;
  HRESULT hr = S_OK;
  // A coded line that would not fit the line buffer goes out uncoded.
  const size_t coded =
      print.bCompress == 1 ? BuildCodedLine(pOp->pGraphBuf, startByte, pBuf, dwLen) : 0;
  if (coded != 0) {
    hr = SendFirstCopy(pdevobj, pUniDrv, pOp->pGraphBuf, static_cast<DWORD>(coded));
  } else {
    hr = SendDRecord(pdevobj, pUniDrv, print, startByte, pBuf, dwLen);
  }
  print.dwCursorX = static_cast<DWORD>(print.nCursorOriginX);
  return SUCCEEDED(hr) ? S_OK : E_FAIL;
}
