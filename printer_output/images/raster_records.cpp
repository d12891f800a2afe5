/*
 * Turns a one-bit page bitmap into XJPL D records, one for each row that has at least one printed
 * dot. SendDSatz first checks the page against the record's limits (row count, byte reach) and
 * works out the left margin from the print head and label widths. It then sends the label size
 * (only for a non-colour job) and the bitmap mode, and walks the stored rows. Each row is trimmed
 * of leading and trailing 0xFF bytes and inverted so printed dots become 1 bits. SendRasterLine
 * then sends the record's head, data and end character in that order.
 */
#include "printer_output/images/raster_records.h"

#include <cstdlib>

#include "printer_output/images/bitmap_internal.h"
#include "settings/library/trace_output.h"
#include "settings/models/doc_features.h"

namespace {

// Line numbers have four digits, start byte and count three.
constexpr LONG kMaxRasterRows = 10000;
constexpr LONG kMaxRasterByte = 999;

// The left margin in bytes: the print head's width less the label's, in dots, over 8. A label
// wider than the print head gets margin 0 and a job-log line.
LONG LeftMarginBytes(const ImageOutputJob& job) {
  const XJ_DEVMODE& dm = *job.pDevmode;
  const LONG mu = dm.FixedData.wMasterUnit;
  // Head width in 0.1 mm: the stored value, else the head's bytes times 8 dots converted through
  // the master unit as dots per inch, e.g. 104 bytes at 203 gives 832 / 203 * 25.4 * 10 ≈ 1041.
  const LONG headWidth =
      dm.FixedData.wPrintHeadWidth != 0
          ? dm.FixedData.wPrintHeadWidth
          : Round_GraphicsUni(dm.FixedData.dwHeadWidthByte * 8.0 / mu * 25.4 * 10);
  // A rotated page takes its label width from the page header's pixel width converted to 0.1 mm;
  // otherwise the job's paper width is used.
  const LONG labelWidth = (dm.dwFlags & PDMFLAG_DREHEN) != 0
                              ? Round_GraphicsUni(job.pageHeader.biWidth * 254.0 / mu)
                              : job.dmPaperWidth;
  LONG offset = headWidth - labelWidth;
  if (offset < 0) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "Bitmap.cpp", "Bitmap::SendDSatz() wOffset %d < 0 \r\n"),
                offset);
    if (job.pLog != nullptr) {
      job.pLog->WriteLogLine(
          TEXT("***  Warning - label wider than the print head, left margin set to 0 *** "));
    }
    offset = 0;
  }
  // The offset goes back to dots, then to bytes, e.g. offset 200 at mu 203: 203 * 200 / 254 = 159
  // dots (integer division), and 159 / 8 = 19.875 goes to Round_GraphicsUni.
  const LONG marginDots = mu * offset / 254;
  return Round_GraphicsUni(marginDots / 8.0);
}

// Sends one D record: head, bytes and end character, each only when the part before went out.
HRESULT SendRasterLine(const ImageOutputJob& job, LONG line, LONG startByte, const BYTE* bytes,
                       LONG count) {
  char head[kImageRecordSize];
  const DWORD headSize = BuildRasterLineHead(head, job.cSoh, line, startByte, count);
  // A zero size means no head was built; the line is abandoned before any byte goes out.
  if (headSize == 0) return E_FAIL;
  HRESULT hr = job.pSink->SendData_Bitmap(reinterpret_cast<const BYTE*>(head), headSize);
  if (SUCCEEDED(hr)) hr = job.pSink->SendData_Bitmap(bytes, static_cast<DWORD>(count));
  const BYTE end = static_cast<BYTE>(job.cEtb);
  if (SUCCEEDED(hr)) hr = job.pSink->SendData_Bitmap(&end, 1);
  // The comment line's result is ignored; hr stays the record's own.
  if (SUCCEEDED(hr) && job.bComments) (void)job.pSink->SendeKommentar_Bitmap("\r\n", "");
  return hr;
}

}  // namespace

LONG SendDSatz(const Bitmap& bitmap, const ImageOutputJob& job, BOOL colourPass) {
  if (!bitmap.HasPixels()) return LeavePageOut(job, TEXT("no image data"));
  if (bitmap.Bpp != 1) return LeavePageOut(job, TEXT("not a one-bit image"));
  const XJ_DEVMODE& dm = *job.pDevmode;
  const LONG mu = dm.FixedData.wMasterUnit;
  if (mu == 0) {
    DebugPrintW(
        XJ_TRACE_LINE("ERROR UNI", "Bitmap.cpp", "Bitmap::SendDSatz() dwMasterUnit = 0 \r\n"));
    return LeavePageOut(job, TEXT("master unit 0"));
  }
  if (bitmap.Height > kMaxRasterRows)
    return LeavePageOut(job, TEXT("more than 10000 rows for raster lines"));
  const LONG margin = LeftMarginBytes(job);
  // The last byte sent sits at margin plus the row's last index, e.g. margin 20 with 980-byte rows
  // reaches exactly 999 and is still accepted.
  if (margin + bitmap.ScanLineSize - 1 > kMaxRasterByte) {
    return LeavePageOut(job, TEXT("raster line beyond byte 999"));
  }
  ScratchBuffer line(static_cast<size_t>(bitmap.ScanLineSize));
  if (line.get() == nullptr) return LeavePageOut(job, TEXT("not enough memory"));
  const bool rotated = (dm.dwFlags & PDMFLAG_DREHEN) != 0;
  const LONG width =
      rotated ? Round_GraphicsUni(job.pageHeader.biWidth * 254.0 / mu) : job.dmPaperWidth;
  const LONG length = rotated ? Round_GraphicsUni(std::abs(job.pageHeader.biHeight) * 254.0 / mu)
                              : job.dmPaperLength;
  if ((job.dwDocFeatures & DOC_FEATURE_COLORPRINT) == 0) {
    SendRotatedLabelSize(job, ImageArea::Raster, static_cast<LONGLONG>(length) * 10,
                         static_cast<LONGLONG>(width) * 10);
  }
  SendBitmapMode(job, ImageArea::Raster, colourPass);
  const LONG rowBytes = bitmap.ScanLineSize;
  for (LONG stored = 0; stored < bitmap.Height; ++stored) {
    const BYTE* row = bitmap.Buffer + static_cast<size_t>(stored) * rowBytes;
    LONG first = 0;
    while (first < rowBytes && row[first] == 0xFF) ++first;
    // A row of only 0xFF bytes has no printed dot and sends no record.
    if (first == rowBytes) continue;
    LONG last = rowBytes - 1;
    while (row[last] == 0xFF) --last;
    for (LONG i = first; i <= last; ++i) line.get()[i - first] = static_cast<BYTE>(~row[i]);
    (void)SendRasterLine(job, bitmap.Height - 1 - stored, first + margin, line.get(),
                         last - first + 1);
  }
  return 1;
}
