// The printer records of a page image: the byte sink they go to, the job values they are built
// from, and the builders of the records that the PCX and raster-line paths share.
#pragma once

#include <cstddef>

#include "platform.h"
#include "printer_output/images/job_log_sink.h"
#include "settings/devmode/xj_devmode.h"
#include "xjpl/xjpl_record.h"

// Where the image records go: the job's send path (spool and print-data copies), memory in tests.
// Each call is one send; the result is the send path's HRESULT.
class ImageRecordSink {
 public:
  // Bytes of the PCX image output under the send path's colour rule: colourData marks the colour
  // part of a split job, allFiles bytes that belong into every print-data copy.
  virtual HRESULT SendeDaten(const BYTE* data, DWORD size, BOOL colourData, BOOL allFiles) = 0;
  // A comment line (text, value, CR LF) of the PCX image output.
  virtual HRESULT SendeKommentar_PCX(LPCSTR text, LPCSTR value) = 0;
  // Bytes and comment lines of the raster-line records: the first print-data copy only.
  virtual HRESULT SendData_Bitmap(const BYTE* data, DWORD size) = 0;
  virtual HRESULT SendeKommentar_Bitmap(LPCSTR text, LPCSTR value) = 0;

 protected:
  ~ImageRecordSink() = default;
};

// The job values that the image records are built from.
struct ImageOutputJob {
  const XJ_DEVMODE* pDevmode =
      nullptr;             // the job's private DEVMODE (fixed printer data, flags, labels)
  SHORT dmPaperWidth = 0;  // public DEVMODE, 0.1 mm
  SHORT dmPaperLength = 0;
  DWORD dwDocFeatures = 0;  // the print state's document features
  DWORD bLandscape_CC = 0;  // orientation and rotation angle of the page
  DWORD dwWinkel_CC = 0;
  BITMAPINFOHEADER pageHeader{};  // the page image's header (depth, size after rotation)
  char cSoh = 0x01;               // framing characters of every record
  char cEtb = 0x17;
  BOOL bComments = FALSE;  // comment lines wanted
  ImageRecordSink* pSink = nullptr;
  JobLogSink* pLog = nullptr;  // the job log when it is enabled, else null
};

// What SendPCX and SendDSatz return for a page they left out.
inline constexpr LONG kPageLeftOut = -1;

// Room for one framed record of this file.
inline constexpr size_t kImageRecordSize = kXjplRecordSize;

// Record builders: each writes one record into record (without a terminating null) and returns
// its length, or 0 when a value does not fit its field (nothing is ever written wider).
// "%cFCCL--r%07u-%c" / "%cFCCO--r%07u-%c": label length / width in 0.01 mm.
DWORD BuildLabelLengthRecord(char (&record)[kImageRecordSize], char soh, char etb,
                             LONGLONG hundredthsMm);
DWORD BuildLabelWidthRecord(char (&record)[kImageRecordSize], char soh, char etb,
                            LONGLONG hundredthsMm);
// "%cFBM---r1-------%c" (black part) or "%cFBM---r2-------%c" (colour part).
DWORD BuildBitmapModeRecord(char (&record)[kImageRecordSize], char soh, char etb, bool colourPart);
// "%cAX000%06d%06d1%c": an image part at Y and X in 0.01 mm.
DWORD BuildImageRecord(char (&record)[kImageRecordSize], char soh, char etb, LONGLONG y,
                       LONGLONG x);
// "%cD%04d%03d%03d": the 12-byte head of a raster line record (line number, start byte, count).
DWORD BuildRasterLineHead(char (&record)[kImageRecordSize], char soh, LONGLONG line,
                          LONGLONG startByte, LONGLONG count);

// Sends of the two image areas: the PCX output (colour rule) and the raster records (first copy).
enum class ImageArea { Pcx, Raster };

// The rotated label size (length and width in 0.01 mm) when the page was turned so that its
// sides swap, with comment lines; the PCX area sends it into every print-data copy.
void SendRotatedLabelSize(const ImageOutputJob& job, ImageArea area, LONGLONG lengthHundredths,
                          LONGLONG widthHundredths);
// The bitmap mode of a colour printer whose page image is deeper than one bit.
void SendBitmapMode(const ImageOutputJob& job, ImageArea area, BOOL colourPass);

// A job-log line "***  Error - page image not sent: <reason> *** " and a trace line; returns
// kPageLeftOut.
LONG LeavePageOut(const ImageOutputJob& job, LPCWSTR reason);
