#include "renderer/page/band_images.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "renderer/commands/param_senders_internal.h"
#include "renderer/page/band_images_internal.h"
#include "renderer/state/job_block.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/library/trace_output.h"
#include "settings/models/doc_features.h"

namespace {

// A band with this callback id brings its colours without the printer palette.
constexpr DWORD kOwnColoursCallback = 5;
constexpr WORD kBmpSignature = 0x4D42;  // "BM"
constexpr DWORD kBmpHeadersSize = 54;   // file and information header
constexpr DWORD kMostPaletteColours = 256;
constexpr DWORD kMostBytes = std::numeric_limits<DWORD>::max();
constexpr RGBQUAD kBlack = {0, 0, 0, 0};
constexpr RGBQUAD kWhite = {0xFF, 0xFF, 0xFF, 0};

// The job log's lines after the page buffer could not grow, each with its own line ends.
constexpr LPCWSTR kMemoryLogLines[] = {
    TEXT("\r\n Memory allocation ERROR - please restart your application.\r\n"),
    TEXT("In addition: open a cmd window and type in the following commands:\r\n"),
    TEXT("net stop spooler\r\n"),
    TEXT("net start spooler\r\n\n"),
};
// The job log's line for a page whose image was lost.
constexpr LPCWSTR kPageLostLogLine =
    TEXT("\r\nImageProcessing() page image lost, the rest of the page's bands are left out \r\n");

// Writes a line into the job log when the job keeps an open one; withLineEnd adds CR LF.
void WriteJobLog(const OEM_OP* pOp, LPCWSTR line, BOOL withLineEnd) {
  CLogFile* log = JobLogOf(pOp);
  if (log != nullptr && log->m_bOpened == 1) log->WriteLine(line, nullptr, withLineEnd);
}

// What a band works on; every pointer is set once BandJobOf succeeded.
struct BandJob {
  PDEVOBJ pdevobj;
  POEMPDEV pdev;
  OEM_OP* op;
  BILDVERARBEITUNG* image;
  DRUCKDATEN* print;
  BILDANTEILE* parts;
  XJ_DEVMODE* devmode;  // null when the job has no private DEVMODE
};

// The blocks of a band's job; false, with the job-log line that names the first missing one of
// the page-image state, its heap and the print state, when one is missing.
bool BandJobOf(PDEVOBJ pdevobj, BandJob& job) {
  job.pdevobj = pdevobj;
  job.pdev = pdevobj != nullptr ? static_cast<POEMPDEV>(pdevobj->pdevOEM) : nullptr;
  job.op = JobBlockOf(pdevobj);
  if (job.op == nullptr) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "band_images.cpp", "ImageProcessing() pOp ERROR \r\n"));
    return false;
  }
  const OEM_OP& op = *job.op;
  LPCWSTR missing =
      op.pBildverarbeitung == nullptr
          ? TEXT("\r\nImageProcessing() pOemPDev->pOp->pBildverarbeitung ERROR ")
      : op.hBufferHeap == nullptr ? TEXT("\r\nImageProcessing() pOemPDev->pOp->hBufferHeap ERROR ")
      : op.pDruckDaten == nullptr ? TEXT("\r\nImageProcessing() pOemPDev->pOp->pDruckDaten  ERROR ")
                                  : nullptr;
  if (missing != nullptr) {
    WriteJobLog(&op, missing, TRUE);
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "band_images.cpp", "ImageProcessing() %s\r\n"),
                missing + 2);
    return false;
  }
  job.image = op.pBildverarbeitung;
  job.print = op.pDruckDaten;
  job.parts = op.pBildanteile;
  job.devmode = static_cast<XJ_DEVMODE*>(pdevobj->pOEMDM);
  return true;
}

// The band fits the printer's largest page in one of the two orientations.
bool FitsLargestPage(const FIXED_PRINTER_DATA& fixed, LONG width, LONG height) {
  return (width <= fixed.lMaxSizeX && height <= fixed.lMaxSizeY) ||
         (width <= fixed.lMaxSizeY && height <= fixed.lMaxSizeX);
}

// The palette of the page by the band's depth and the printer's colours; false when the colour
// table of an 8-bit band cannot be filled.
bool SetPagePalette(const BandJob& job, const BITMAPINFOHEADER& band, DWORD dwCallbackID) {
  BILDVERARBEITUNG& image = *job.image;
  if (dwCallbackID != kOwnColoursCallback) {
    if (band.biBitCount == 1) {
      job.pdev->cPalColors = 2;
      image.prgbq[0] = kBlack;
      image.prgbq[1] = kWhite;
      DebugPrintW(XJ_TRACE_LINE("UNI", "band_images.cpp", "Zweierpalette angelegt \r\n"));
    } else if (band.biBitCount == 8) {
      job.pdev->cPalColors = kMostPaletteColours;
      if (!bFillColorTable(job.pdevobj)) return false;
      DebugPrintW(XJ_TRACE_LINE("UNI", "band_images.cpp", "Achterpalette angelegt \r\n"));
    }
    image.bPaletteUsed = 1;
  }
  if ((job.print->dwDocFeatures & DOC_FEATURE_COLORPRINT) != 0) {
    job.pdev->cPalColors = kMostPaletteColours;
    if (image.prgbq250Grey != nullptr)
      std::copy_n(image.prgbq250Grey, kPaletteEntries, image.prgbq);
  }
  return true;
}

// The first band of a page: takes its header fields for the page, then checks it against the
// printer and sets the page's palette. A band refused here leaves the page with its header and
// without a buffer: the page image is lost, and the page's remaining bands are refused.
bool TakePageHeader(const BandJob& job, BITMAPINFOHEADER& band, DWORD dwCallbackID) {
  BILDVERARBEITUNG& image = *job.image;
  band.biHeight = std::abs(band.biHeight);
  BITMAPINFOHEADER& page = image.bmInfoHeader;
  page.biSize = band.biSize;
  page.biWidth = band.biWidth;
  page.biPlanes = band.biPlanes;
  page.biBitCount = band.biBitCount;
  page.biCompression = band.biCompression;
  page.biXPelsPerMeter = band.biXPelsPerMeter;
  page.biYPelsPerMeter = band.biYPelsPerMeter;
  page.biClrUsed = band.biClrUsed;
  page.biClrImportant = band.biClrImportant;
  image.bHeadersFilled = 1;
  if (job.devmode == nullptr || job.devmode->FixedData.wMasterUnit == 0) {
    WriteJobLog(job.op, TEXT("\r\nImageProcessing() FixedData ERROR "), TRUE);
    return false;
  }
  if (!FitsLargestPage(job.devmode->FixedData, band.biWidth, band.biHeight)) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "band_images.cpp",
                              "ImageProcessing() Format zu groß oder FixedData \r\n"));
    WriteJobLog(job.op, TEXT("\r\nImageProcessing() Papierformat zu groß oder FixedData ERROR "),
                TRUE);
    return false;
  }
  if (image.prgbq == nullptr) {
    WriteJobLog(job.op, TEXT("\r\nImageProcessing() prgbq ERROR "), TRUE);
    return false;
  }
  return SetPagePalette(job, band, dwCallbackID);
}

// The page has its header but no buffer: the job log tells the user, and the page's remaining
// bands are refused.
HRESULT LosePage(const BandJob& job) {
  WriteJobLog(job.op, kPageLostLogLine, FALSE);
  return E_FAIL;
}

// The page buffer could not grow: it is gone, and with it the page.
HRESULT LosePageBuffer(const BandJob& job) {
  vFreeBuffer(job.pdev);
  job.image->dwBufSize = 0;
  job.image->dwBufOffset = 0;
  for (LPCWSTR line : kMemoryLogLines) WriteJobLog(job.op, line, FALSE);
  return LosePage(job);
}

// Puts the band below the page collected so far and records the page's size after it.
void AppendBand(const BandJob& job, const BYTE* bits, const BITMAPINFOHEADER& band, bool blank) {
  BILDVERARBEITUNG& image = *job.image;
  const DWORD room = image.dwBufSize - image.dwBufOffset;
  const DWORD count = std::min(band.biSizeImage, room);
  BYTE* target = image.pBufStart + image.dwBufOffset;
  if (blank) {
    std::memset(target, 0xFF, count);
  } else {
    std::memcpy(target, bits, count);
  }
  if (job.parts == nullptr) return;
  BILDANTEILE& parts = *job.parts;
  parts.wBildTeile = NextImagePart(parts.wBildTeile);
  parts.iBildTeilePosY[parts.wBildTeile] = image.bmInfoHeader.biHeight;
  parts.iBildTeilePosX[parts.wBildTeile] = image.bmInfoHeader.biWidth;
}

// The BMP file header of the page, and the marks of a job that sends its pages as images.
void FinishBand(const BandJob& job) {
  BILDVERARBEITUNG& image = *job.image;
  const DWORD paletteBytes = 4 * job.pdev->cPalColors;
  BITMAPFILEHEADER& file = image.bmFileHeader;
  file.bfType = kBmpSignature;
  file.bfSize = image.bmInfoHeader.biSizeImage + kBmpHeadersSize + paletteBytes;
  file.bfReserved1 = 0;
  file.bfReserved2 = 0;
  file.bfOffBits = kBmpHeadersSize + (image.bPaletteUsed != 0 ? paletteBytes : 0);
  if (job.devmode != nullptr) job.devmode->FixedData.bQuality = 1;
  job.print->dwDocFeatures |= DOC_FEATURE_QUALITY;
}

// A zero-filled block for a new page image: the block of the job's last page when it is large
// enough (it grows in place from there), else a fresh one from the page image's heap, which the
// job keeps in place of the smaller one.
BYTE* NewPageBuffer(OEM_OP& op, DWORD bytes) {
  BYTE*& kept = op.pBildverarbeitung->keptBlocks.pPageImage;
  if (kept != nullptr && op.hBufferHeap == GetProcessHeap() &&
      HeapSize(GetProcessHeap(), 0, kept) >= bytes) {
    BYTE* block = kept;
    kept = nullptr;
    std::memset(block, 0, bytes);
    return block;
  }
  if (kept != nullptr) HeapFree(GetProcessHeap(), 0, kept);
  kept = nullptr;
  return static_cast<BYTE*>(HeapAlloc(op.hBufferHeap, HEAP_ZERO_MEMORY, bytes));
}

}  // namespace

bool PageImageLost(const BILDVERARBEITUNG& image) {
  return image.bHeadersFilled == 1 && image.pBufStart == nullptr;
}

HRESULT ImageProcessing(PDEVOBJ pdevobj, PBYTE pSrcBitmap, PBITMAPINFOHEADER pBitmapInfoHeader,
                        DWORD dwCallbackID, PIPPARAMS pIPParams) {
  if (pSrcBitmap == nullptr || pBitmapInfoHeader == nullptr ||
      pBitmapInfoHeader->biSizeImage == 0) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "band_images.cpp", "ImageProcessing() no band \r\n"));
    return E_FAIL;
  }
  BandJob job{};
  if (!BandJobOf(pdevobj, job)) return E_FAIL;
  BILDVERARBEITUNG& image = *job.image;
  BITMAPINFOHEADER& band = *pBitmapInfoHeader;
  if (PageImageLost(image)) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "band_images.cpp",
                              "ImageProcessing() page image lost, band left out \r\n"));
    return E_FAIL;
  }
  image.dwBufOffset = image.dwBufSize;
  if (image.bHeadersFilled == 0 && !TakePageHeader(job, band, dwCallbackID)) return LosePage(job);
  image.bmInfoHeader.biHeight += std::abs(band.biHeight);
  image.bmInfoHeader.biSizeImage += band.biSizeImage;
  if (image.dwBufSize == 0 && job.parts != nullptr) job.parts->wBildTeile = 0;
  if (bGrowBuffer(job.pdev, band.biSizeImage) == 0) return LosePageBuffer(job);
  const bool blank = pIPParams != nullptr && pIPParams->bBlankBand;
  const PageJoin join = PageJoinOf(pdevobj->pPublicDM, job.devmode, job.parts, band);
  if (join.beside) {
    if (!JoinBeside(*job.op, join, pSrcBitmap, band, blank)) return LosePageBuffer(job);
  } else {
    AppendBand(job, pSrcBitmap, band, blank);
  }
  FinishBand(job);
  return S_OK;
}

DWORD bGrowBuffer(POEMPDEV pOemPDev, DWORD dwAdditional) {
  OEM_OP* pOp = pOemPDev != nullptr ? pOemPDev->pOp : nullptr;
  if (pOp == nullptr || pOp->pBildverarbeitung == nullptr) return 0;
  if (pOp->hBufferHeap == nullptr) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "band_images.cpp",
                              "bGrowBuffer() hBufferHeap ist ungültig \r\n"));
    return 0;
  }
  BILDVERARBEITUNG& image = *pOp->pBildverarbeitung;
  const DWORD oldSize = image.pBufStart != nullptr ? image.dwBufSize : 0;
  BYTE* grown = nullptr;
  if (dwAdditional <= kMostBytes - oldSize) {
    image.dwBufSize = oldSize + dwAdditional;
    if (image.pBufStart == nullptr) {
      grown = NewPageBuffer(*pOp, image.dwBufSize);
    } else {
      // A block that is already large enough stays where it is, its new part cleared.
      const SIZE_T heapSize = HeapSize(pOp->hBufferHeap, 0, image.pBufStart);
      if (heapSize != static_cast<SIZE_T>(-1) && heapSize >= image.dwBufSize) {
        grown = image.pBufStart;
        std::memset(grown + oldSize, 0, dwAdditional);
      } else {
        grown = static_cast<BYTE*>(
            HeapReAlloc(pOp->hBufferHeap, HEAP_ZERO_MEMORY, image.pBufStart, image.dwBufSize));
      }
    }
  } else {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  }
  if (grown == nullptr) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "band_images.cpp", "HeapAlloc failed! ERROR %d \r\n"),
                static_cast<INT>(GetLastError()));
    vFreeBuffer(pOemPDev);
    image.dwBufSize = 0;
    image.dwBufOffset = 0;
    return 0;
  }
  image.pBufStart = grown;
  return image.dwBufSize;
}

void vFreeBuffer(POEMPDEV pOemPDev) {
  if (pOemPDev == nullptr || pOemPDev->pOp == nullptr ||
      pOemPDev->pOp->pBildverarbeitung == nullptr)
    return;
  OEM_OP& op = *pOemPDev->pOp;
  BILDVERARBEITUNG& image = *op.pBildverarbeitung;
  if (image.pBufStart == nullptr || op.hBufferHeap == nullptr) return;
  if (op.hBufferHeap == GetProcessHeap() && image.keptBlocks.pPageImage == nullptr) {
    // Kept for the job's next page.
    image.keptBlocks.pPageImage = image.pBufStart;
  } else if (!HeapFree(op.hBufferHeap, 0, image.pBufStart)) {
    DebugPrintW(
        XJ_TRACE_LINE("ERROR UNI", "band_images.cpp", "vFreeBuffer() HeapFree ERROR %u \r\n"),
        GetLastError());
    return;
  }
  image.pBufStart = nullptr;
  image.dwBufSize = 0;
}

BOOL bFillColorTable(PDEVOBJ pdevobj) {
  const OEM_OP* pOp = JobBlockOf(pdevobj);
  RGBQUAD* prgbq =
      pOp != nullptr && pOp->pBildverarbeitung != nullptr ? pOp->pBildverarbeitung->prgbq : nullptr;
  if (prgbq == nullptr) {
    DebugPrintW(
        XJ_TRACE_LINE("ERROR UNI", "band_images.cpp", "bFillColorTable() prgbq ERROR \r\n"));
    return FALSE;
  }
  const auto* pOemPDev = static_cast<const OEMPDEV*>(pdevobj->pdevOEM);
  const UINT colours = std::min(pOemPDev->cPalColors, kMostPaletteColours);
  PALETTEENTRY entries[kMostPaletteColours] = {};
  if (colours == 0 || GetPaletteEntries(pOemPDev->hPalette, 0, colours, entries) == 0) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "band_images.cpp",
                              "bFillColorTable() GetPaletteEntries ERROR \r\n"));
    return FALSE;
  }
  for (size_t i = 0; i < kPaletteEntries; ++i) {
    const PALETTEENTRY entry = i < colours ? entries[i] : PALETTEENTRY{};
    prgbq[i].rgbRed = entry.peRed;
    prgbq[i].rgbGreen = entry.peGreen;
    prgbq[i].rgbBlue = entry.peBlue;
  }
  prgbq[colours - 1].rgbRed = prgbq[colours - 1].rgbGreen = prgbq[colours - 1].rgbBlue = 0xFF;
  return TRUE;
}
