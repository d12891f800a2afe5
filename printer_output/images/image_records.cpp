/*
 * Builds the framed printer records of a page image into fixed-size buffers and sends them through
 * the job's ImageRecordSink. ImageArea::Pcx goes through SendeDaten and the PCX comment call, the
 * other area through the bitmap calls. Each builder checks that every value fits its fixed-width
 * decimal field and returns 0 otherwise, and FormatRecord checks the arguments against the
 * catalogue format at compile time. The send helpers skip a record of length 0 and add a comment
 * line only when comments are wanted and the send succeeded.
 */
#include "printer_output/images/image_records.h"

#include "settings/library/trace_output.h"
#include "settings/models/doc_features.h"
#include "xjpl/xjpl_record.h"

namespace {

// Largest value of a decimal field of n digits.
constexpr LONGLONG MaxOfDigits(int digits) {
  LONGLONG max = 1;
  for (int i = 0; i < digits; ++i) max *= 10;
  return max - 1;
}

// Negative values fail too, since the fields carry no sign; 7 digits allow values up to 9999999.
bool Fits(LONGLONG value, int digits) { return value >= 0 && value <= MaxOfDigits(digits); }

// Formats a record of the command catalogue into record; its length up to the first null (a null
// framing character leaves the record empty), or 0 when it did not fit.
template <XjplRecord id, typename... Args>
DWORD FormatRecord(char (&record)[kImageRecordSize], Args... args) {
  static_assert(xjpl_detail::ArgumentsMatch<Args...>(XjplEntryOf(id).format),
                "the arguments do not match the record's format");
  // StringCchPrintfA fails when the record would not fit kImageRecordSize, and that case returns
  // 0, the same as a value that did not fit its field.
  const HRESULT hr = StringCchPrintfA(record, kImageRecordSize, XjplEntryOf(id).format, args...);
  return SUCCEEDED(hr) ? static_cast<DWORD>(lstrlenA(record)) : 0;
}

HRESULT Send(const ImageOutputJob& job, ImageArea area, const char* bytes, DWORD size,
             BOOL colourData, BOOL allFiles) {
  const auto* data = reinterpret_cast<const BYTE*>(bytes);
  return area == ImageArea::Pcx ? job.pSink->SendeDaten(data, size, colourData, allFiles)
                                : job.pSink->SendData_Bitmap(data, size);
}

void Comment(const ImageOutputJob& job, ImageArea area, LPCSTR text, LPCSTR value) {
  if (area == ImageArea::Pcx) {
    (void)job.pSink->SendeKommentar_PCX(text, value);
  } else {
    (void)job.pSink->SendeKommentar_Bitmap(text, value);
  }
}

// A label size record with its comment "%3.1f mm " (the value in mm) when comments are wanted
// and the record went out.
void SendLabelSizeRecord(const ImageOutputJob& job, ImageArea area, const char* record, DWORD size,
                         LPCSTR comment, LONGLONG hundredths) {
  if (size == 0) return;
  // A label size is never colour data, and in the PCX area it goes into every print-data copy.
  const HRESULT hr = Send(job, area, record, size, FALSE, TRUE);
  if (!job.bComments || FAILED(hr)) return;
  char value[32];
  if (SUCCEEDED(
          StringCchPrintfA(value, 32, "%3.1f mm ", static_cast<double>(hundredths) / 100.0))) {
    Comment(job, area, comment, value);
  }
}

}  // namespace

DWORD BuildLabelLengthRecord(char (&record)[kImageRecordSize], char soh, char etb,
                             LONGLONG hundredthsMm) {
  // 7 digits cap the length at 9999999 hundredths, 99999.99 mm, so the UINT cast cannot change the
  // value.
  if (!Fits(hundredthsMm, 7)) return 0;
  return FormatRecord<XjplRecord::FCCL>(record, soh, static_cast<UINT>(hundredthsMm), etb);
}

DWORD BuildLabelWidthRecord(char (&record)[kImageRecordSize], char soh, char etb,
                            LONGLONG hundredthsMm) {
  if (!Fits(hundredthsMm, 7)) return 0;
  return FormatRecord<XjplRecord::FCCO>(record, soh, static_cast<UINT>(hundredthsMm), etb);
}

DWORD BuildBitmapModeRecord(char (&record)[kImageRecordSize], char soh, char etb, bool colourPart) {
  return colourPart ? FormatRecord<XjplRecord::FBM_2>(record, soh, etb)
                    : FormatRecord<XjplRecord::FBM_1>(record, soh, etb);
}

DWORD BuildImageRecord(char (&record)[kImageRecordSize], char soh, char etb, LONGLONG y,
                       LONGLONG x) {
  if (!Fits(y, 6) || !Fits(x, 6)) return 0;
  return FormatRecord<XjplRecord::AX>(record, soh, static_cast<INT>(y), static_cast<INT>(x), etb);
}

DWORD BuildRasterLineHead(char (&record)[kImageRecordSize], char soh, LONGLONG line,
                          LONGLONG startByte, LONGLONG count) {
  if (!Fits(line, 4) || !Fits(startByte, 3) || !Fits(count, 3)) return 0;
  return FormatRecord<XjplRecord::D_Bitmap>(record, soh, static_cast<INT>(line),
                                            static_cast<INT>(startByte), static_cast<INT>(count));
}

void SendRotatedLabelSize(const ImageOutputJob& job, ImageArea area, LONGLONG lengthHundredths,
                          LONGLONG widthHundredths) {
  const DWORD flags = job.pDevmode->dwFlags;
  if ((flags & PDMFLAG_DREHEN) == 0 || (flags & PDMFLAG_DREHEN_OHNE_FORMAT) != 0) return;
  const DWORD angle = job.dwWinkel_CC;
  // Portrait (0) swaps at every angle but 0 and 180, landscape (1) at every angle but 90 and 270,
  // and any other orientation value never: landscape at 180 sends the sizes, landscape at 90 does
  // not.
  const bool sidesSwap = job.bLandscape_CC == 0
                             ? angle != 0 && angle != 180
                             : job.bLandscape_CC == 1 && angle != 90 && angle != 270;
  if (!sidesSwap) return;
  // One buffer serves both records: each builder runs as an argument before its send, so the width
  // overwrites the length only after the length went out.
  char record[kImageRecordSize];
  SendLabelSizeRecord(job, area, record,
                      BuildLabelLengthRecord(record, job.cSoh, job.cEtb, lengthHundredths),
                      "\t// LabelLength (Rotated) ", lengthHundredths);
  SendLabelSizeRecord(job, area, record,
                      BuildLabelWidthRecord(record, job.cSoh, job.cEtb, widthHundredths),
                      "\t// LabelWidth (Rotated) ", widthHundredths);
}

void SendBitmapMode(const ImageOutputJob& job, ImageArea area, BOOL colourPass) {
  // Only a colour printer with a page image of 2 bits or more gets a mode record.
  if ((job.dwDocFeatures & DOC_FEATURE_COLORPRINT) == 0 || job.pageHeader.biBitCount < 2) return;
  char record[kImageRecordSize];
  // A ribbon colour of 7 or more selects the colour part even on the black pass.
  const bool colourPart = colourPass || job.pDevmode->wFarbband >= 7;
  const DWORD size = BuildBitmapModeRecord(record, job.cSoh, job.cEtb, colourPart);
  const HRESULT hr = Send(job, area, record, size, colourPass, TRUE);
  if (!job.bComments || FAILED(hr)) return;
  // The comment follows only a successful send: empty text in the PCX area, CR LF in the raster
  // area.
  Comment(job, area, area == ImageArea::Pcx ? "" : "\r\n", "");
}

LONG LeavePageOut(const ImageOutputJob& job, LPCWSTR reason) {
  DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "PCX.cpp", "page image not sent: %s \r\n"), reason);
  if (job.pLog != nullptr) {
    WCHAR line[160];
    // A reason too long for the 160-character line makes the format fail and drops the log line;
    // the trace line was already written.
    if (SUCCEEDED(StringCchPrintfW(line, 160, TEXT("***  Error - page image not sent: %s *** "),
                                   reason))) {
      job.pLog->WriteLogLine(line);
    }
  }
  return kPageLeftOut;
}
