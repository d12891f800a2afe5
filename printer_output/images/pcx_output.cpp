#include "printer_output/images/pcx_output.h"

#include <cmath>
#include <cstring>

#include "printer_output/images/bitmap_internal.h"
#include "settings/library/trace_output.h"
#include "settings/models/doc_features.h"

namespace {

// Up to 50 runs of white rows at which the image is cut; a start of 0 marks an empty slot.
struct Gap {
  LONG start = 0;
  LONG length = 0;
};
constexpr int kMaxGaps = 50;
// A run of white rows shorter than this is no gap; a row with content drops a run shorter than
// kKeptRunOnContent.
constexpr LONG kMinGapRows = 21;
constexpr LONG kKeptRunOnContent = 20;

bool IsWhiteRow(const BYTE* row, DWORD size) {
  BYTE all = 0xFF;
  for (DWORD i = 0; i < size; ++i) all &= row[i];
  return all == 0xFF;
}

// Finds the gaps among rows first to last.
void FindGaps(const PCX& pcx, LONG first, LONG last, Gap (&gaps)[kMaxGaps]) {
  int current = 0;
  for (LONG row = first; row <= last && current < kMaxGaps; ++row) {
    Gap& gap = gaps[current];
    if (!IsWhiteRow(pcx.Data + static_cast<size_t>(row) * pcx.SLSize, pcx.SLSize)) {
      if (gap.length < kKeptRunOnContent) gap = Gap{};
      continue;
    }
    if (gap.start == 0) gap.start = row;
    if (gap.start + gap.length == row) {
      ++gap.length;
      continue;
    }
    // The white row meets a run that ended earlier: keep it as a gap or drop it; this row starts
    // no run.
    if (gap.length < kMinGapRows) {
      gap = Gap{};
    } else {
      ++current;
    }
  }
}

// The offset of the multi-column layout in 0.01 mm, or 0.
LONGLONG MultiColumnOffset(const XJ_DEVMODE& dm) {
  if ((dm.FixedData.dwDocFeatures & DOC_FEATURE_UNICODE) == 0 ||
      (dm.dwFlags & PDMFLAG_MULTICOL) == 0 || dm.sMultiColNumber <= 1) {
    return 0;
  }
  return (static_cast<LONGLONG>(dm.dwMultiLabelWidth) + dm.dwMultiGapWidth) *
         (dm.sMultiColNumber - 1) * 10;
}

// Rows of white at the top and at the bottom.
LONG WhiteRowsFromTop(const PCX& pcx) {
  LONG rows = 0;
  while (rows < pcx.Height &&
         IsWhiteRow(pcx.Data + static_cast<size_t>(rows) * pcx.SLSize, pcx.SLSize))
    ++rows;
  return rows;
}

LONG WhiteRowsFromBottom(const PCX& pcx) {
  LONG rows = 0;
  while (
      rows < pcx.Height &&
      IsWhiteRow(pcx.Data + static_cast<size_t>(pcx.Height - 1 - rows) * pcx.SLSize, pcx.SLSize)) {
    ++rows;
  }
  return rows;
}

// Sends the rows the header announces as one part. pcxYMax and pcxYMin count rows from the bottom
// (the last row is 0), so the part is rows Height - 1 - pcxYMax to Height - 1 - pcxYMin, as many as
// the header's height pcxYMax - pcxYMin + 1: header and data cannot disagree.
void SendAnnouncedRows(PCX& pcx, const ImageOutputJob& job, LONG y, LONG x, BOOL colourPass,
                       BYTE* rle) {
  const LONG height = pcx.Height;
  pcx.SendPCXDataToPrinter(job, height - 1 - pcx.PCXHeader.pcxYMax, height - pcx.PCXHeader.pcxYMin,
                           y, x, colourPass, rle);
}

void PartEnd(const ImageOutputJob& job) {
  if (job.bComments) (void)job.pSink->SendeKommentar_PCX("", "");
}

// The label length of a document label with its white bottom rows taken off.
void SendDocumentLabelLength(const ImageOutputJob& job, LONGLONG fullHeightHundredths,
                             LONG bottomRows) {
  const XJ_DEVMODE& dm = *job.pDevmode;
  const LONGLONG length = static_cast<LONGLONG>(dm.wBelegOffset) * 100 + fullHeightHundredths -
                          static_cast<LONGLONG>(bottomRows) * 254 / dm.FixedData.wMasterUnit * 10;
  char record[kImageRecordSize];
  const DWORD size = BuildLabelLengthRecord(record, job.cSoh, job.cEtb, length);
  if (size == 0) return;
  const HRESULT hr =
      job.pSink->SendeDaten(reinterpret_cast<const BYTE*>(record), size, FALSE, TRUE);
  if (!job.bComments || FAILED(hr)) return;
  char value[32];
  if (SUCCEEDED(StringCchPrintfA(value, 32, "%3.1f mm ", static_cast<double>(length) / 100.0))) {
    (void)job.pSink->SendeKommentar_PCX("\t// Belegdruck ", value);
  }
}

}  // namespace

PCX::PCX(LONG width, LONG height, const BYTE* rows) {
  Width = static_cast<WORD>(width & 0xFFFF);
  Height = static_cast<WORD>(height & 0xFFFF);
  SLSize = (static_cast<DWORD>(Width) + 31) / 32 * 4;
  DataSize = SLSize * Height;
  Data = AllocPixels(DataSize);
  if (Data != nullptr && rows != nullptr) {
    for (DWORD i = 0; i < Height; ++i)
      std::memcpy(Data + (Height - 1 - i) * SLSize, rows + i * SLSize, SLSize);
  }
  PCXHeader.manufacturer = 10;
  PCXHeader.version = 5;
  PCXHeader.encoding = 1;
  PCXHeader.bitsPerPixel = static_cast<BYTE>(BitsPerPixel);
  PCXHeader.pcxXMax = static_cast<WORD>(Width - 1);
  PCXHeader.pcxYMax = static_cast<WORD>(Height - 1);
  PCXHeader.planes = static_cast<BYTE>(Planes);
  PCXHeader.bytesPerLine = static_cast<WORD>(SLSize / Planes);
  PCXHeader.paletteInfo = 1;
}

PCX::~PCX() { FreePixels(Data); }

LONG PCX::Round(double value) {
  if (value >= 65536.0) {
    const double multiples = std::floor(value / 65536.0);
    DebugPrintW(XJ_TRACE_LINE("UNI", "PCX.cpp", "PCX::Round() %d x 65536 \r\n"),
                static_cast<INT>(multiples));
    return static_cast<LONG>(multiples) * 65536 + Round_GraphicsUni(value - multiples * 65536.0);
  }
  return Round_GraphicsUni(value);
}

size_t PcxEncodeRow(const BYTE* row, size_t size, BYTE* out) {
  BYTE* o = out;
  size_t i = 0;
  while (i < size) {
    const BYTE b = row[i];
    size_t run = 1;
    while (i + run < size && row[i + run] == b) ++run;
    i += run;
    // A run that reaches 63 is written at once and counting starts again from 0.
    for (; run >= 63; run -= 63) {
      *o++ = 0xFF;
      *o++ = b;
    }
    if (run == 1 && b < 0xC0) {
      *o++ = b;
    } else if (run >= 1) {
      *o++ = static_cast<BYTE>(0xC0 + run);
      *o++ = b;
    }
  }
  return static_cast<size_t>(o - out);
}

void PCX::SendPCXDataToPrinter(const ImageOutputJob& job, LONG firstRow, LONG endRow, LONG y,
                               LONG x, BOOL colourPass, BYTE* rle) {
  if (Data == nullptr) return;
  const XJ_DEVMODE& dm = *job.pDevmode;
  if (dm.FixedData.wMasterUnit == 0) {
    DebugPrintW(
        XJ_TRACE_LINE("ERROR UNI", "PCX.cpp", "PCX::SendPCXDataToPrinter() dwMasterUnit = 0 \r\n"));
    return;
  }
  const LONGLONG offset = MultiColumnOffset(dm);
  if (offset != 0)
    DebugPrintW(XJ_TRACE_LINE("UNI", "PCX.cpp", "dwMulticolOffset: %d \r\n"),
                static_cast<INT>(offset));
  char record[kImageRecordSize];
  const DWORD size = BuildImageRecord(record, job.cSoh, job.cEtb, y, x + offset);
  if (size == 0) return;
  (void)job.pSink->SendeDaten(reinterpret_cast<const BYTE*>(record), size, colourPass, FALSE);
  (void)job.pSink->SendeDaten(reinterpret_cast<const BYTE*>(&PCXHeader), sizeof PCXHeader,
                              colourPass, FALSE);
  size_t coded = 0;
  for (LONG row = firstRow; row < endRow; ++row) {
    coded += PcxEncodeRow(Data + static_cast<size_t>(row) * SLSize, SLSize, rle + coded);
  }
  (void)job.pSink->SendeDaten(rle, static_cast<DWORD>(coded), colourPass, FALSE);
  if (BitsPerPixel == 8 && Planes == 1) {
    const BYTE marker = 0x0C;
    (void)job.pSink->SendeDaten(&marker, 1, colourPass, FALSE);
    (void)job.pSink->SendeDaten(Palette, sizeof Palette, colourPass, FALSE);
  }
}

LONG PCX::SendToPrinter(const ImageOutputJob& job, BOOL colourPass) {
  const XJ_DEVMODE& dm = *job.pDevmode;
  const LONG mu = dm.FixedData.wMasterUnit;
  if (mu == 0) {
    DebugPrintW(
        XJ_TRACE_LINE("ERROR UNI", "PCX.cpp", "PCX::SendToPrinter() dwMasterUnit = 0 \r\n"));
    return LeavePageOut(job, TEXT("master unit 0"));
  }
  const LONG height = Height;
  const LONG wX = Round((PCXHeader.pcxXMax + 1) * 254.0 / mu) * 10;
  const LONG fullY = Round((PCXHeader.pcxYMax + 1) * 254.0 / mu) * 10;
  if (fullY > 999999 || wX + MultiColumnOffset(dm) > 999999) {
    return LeavePageOut(job, TEXT("image position beyond 9999.99 mm"));
  }
  ScratchBuffer rle(2 * static_cast<size_t>(DataSize) + 2);
  if (rle.get() == nullptr) return LeavePageOut(job, TEXT("not enough memory"));
  SendRotatedLabelSize(job, ImageArea::Pcx, fullY, wX);
  SendBitmapMode(job, ImageArea::Pcx, colourPass);
  const LONG top = WhiteRowsFromTop(*this);
  if (top < PCXHeader.pcxYMax) PCXHeader.pcxYMax = static_cast<WORD>(PCXHeader.pcxYMax - top);
  const LONG bottom = WhiteRowsFromBottom(*this);
  PCXHeader.pcxYMin = static_cast<WORD>(PCXHeader.pcxYMin + bottom);
  const LONG wY = fullY - Round(bottom * 254.0 / mu) * 10;
  Gap gaps[kMaxGaps];
  FindGaps(*this, top, height - bottom - 1, gaps);
  if (gaps[0].length == 0) {
    if (wY < 1) {
      DebugPrintW(XJ_TRACE_LINE(
          "ERROR UNI", "PCX.cpp",
          "PCX::SendToPrinter() wY ist kleiner 0, also scheinbar leeres Etikett \r\n"));
      if (job.pLog != nullptr)
        job.pLog->WriteLogLine(TEXT("***  Warning - no picture content detected *** "));
      return bottom;
    }
    // Rows height - pcxYMax - 1 to height - B: T to height - B, except when the only printed row
    // is the last one (T = height - 1 leaves pcxYMax at height - 1), where the header announces
    // the whole page and the whole page is sent.
    SendAnnouncedRows(*this, job, wY, wX, colourPass, rle.get());
  } else {
    // Each part: rows T to s[0] + 1, s[j] + n[j] to s[j + 1] + 1, s[m] + n[m] to height - B.
    const LONG h1 = height - 1;
    PCXHeader.pcxYMax = static_cast<WORD>(h1 - top);
    PCXHeader.pcxYMin = static_cast<WORD>(h1 - gaps[0].start);
    SendAnnouncedRows(*this, job, wY - Round((h1 - gaps[0].start - bottom) * 254.0 / mu) * 10, wX,
                      colourPass, rle.get());
    PartEnd(job);
    int last = 0;
    for (int j = 0; j + 1 < kMaxGaps && gaps[j + 1].length > 0; ++j) {
      const Gap& gap = gaps[j];
      const Gap& next = gaps[j + 1];
      PCXHeader.pcxYMax = static_cast<WORD>(h1 - gap.length - gap.start);
      PCXHeader.pcxYMin = static_cast<WORD>(h1 - next.start);
      SendAnnouncedRows(*this, job, wY - Round((h1 - next.start - bottom) * 254.0 / mu * 10), wX,
                        colourPass, rle.get());
      PartEnd(job);
      last = j + 1;
    }
    PCXHeader.pcxYMax = static_cast<WORD>(h1 - gaps[last].start - gaps[last].length);
    PCXHeader.pcxYMin = static_cast<WORD>(bottom);
    SendAnnouncedRows(*this, job, wY, wX, colourPass, rle.get());
    PartEnd(job);
    PartEnd(job);
  }
  if (dm.dwLabelType == 2 && bottom > 0) SendDocumentLabelLength(job, fullY, bottom);
  return bottom;
}

LONG SendPCX(const Bitmap& bitmap, const ImageOutputJob& job, BOOL colourPass) {
  if (!bitmap.HasPixels()) return LeavePageOut(job, TEXT("no image data"));
  if (bitmap.Bpp != 1) return LeavePageOut(job, TEXT("not a one-bit image"));
  if (bitmap.Height > 65535 || bitmap.Width > 65535) {
    DebugPrintW(
        XJ_TRACE_LINE("UNI", "Bitmap.cpp", "Bitmap::SendPCX() es sind %d Bildteile notwendig \r\n"),
        bitmap.Height / 65535);
    return LeavePageOut(job, TEXT("larger than 65535 dots"));
  }
  PCX pcx(bitmap.Width, bitmap.Height, bitmap.Buffer);
  if (pcx.Data == nullptr) return LeavePageOut(job, TEXT("not enough memory"));
  for (int i = 0; i < 16; ++i) {
    const RGBQUAD& e = bitmap.Palette[i];
    const BYTE rgb[3] = {e.rgbRed, e.rgbGreen, e.rgbBlue};
    std::memcpy(pcx.PCXHeader.colourMap + 3 * i, rgb, 3);
    std::memcpy(pcx.Palette + 3 * i, rgb, 3);
  }
  return pcx.SendToPrinter(job, colourPass);
}
