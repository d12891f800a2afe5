#include "renderer/page/page_image_output.h"

#include <cstdlib>
#include <memory>

#include "printer_output/images/bitmap.h"
#include "printer_output/images/image_job.h"
#include "printer_output/images/image_records.h"
#include "printer_output/images/jpeg_writer.h"
#include "printer_output/images/kept_blocks.h"
#include "printer_output/images/pcx_output.h"
#include "printer_output/images/raster_records.h"
#include "renderer/commands/param_senders_internal.h"
#include "renderer/commands/send_path.h"
#include "renderer/page/band_images.h"
#include "renderer/state/oem_pdev.h"
#include "settings/library/trace_output.h"
#include "settings/models/doc_features.h"

namespace {

constexpr RGBQUAD kBlackAndWhite[2] = {
    {.rgbBlue = 0, .rgbGreen = 0, .rgbRed = 0, .rgbReserved = 0},
    {.rgbBlue = 255, .rgbGreen = 255, .rgbRed = 255, .rgbReserved = 0}};
// Ribbon colours: 0 black, 1 to 6 a colour printed apart from black, 7 all colours.
constexpr WORD kFirstRibbonColour = 1;
constexpr WORD kLastRibbonColour = 6;
constexpr WORD kAllColoursRibbon = 7;
// dwPrnFileComment 3: comment lines and the page's image files beside the copy.
constexpr DWORD kCommentsAndImageFiles = 3;
// "PreviewFile" 2: the preview as JPEG.
constexpr WORD kJpegPreview = 2;
// "PreviewRatio": 0 keeps the ratio by width, 1 by height, above that none.
constexpr WORD kRatioByWidth = 0;
constexpr WORD kRatioByHeight = 1;

bool IsSplitColour(WORD ribbon) {
  return ribbon >= kFirstRibbonColour && ribbon <= kLastRibbonColour;
}

void Trace(LPCSTR what) {
  DebugPrintW(XJ_TRACE_LINE("UNI", "end_of_page.cpp", "EndPage() %S \r\n"), what);
}

// Where the page's image records go: PCX records and their comments under the send path's colour
// rule, raster records and theirs into the first copy file only, except that the colour part's
// raster records go under the colour rule too: in a job split over two printers they belong to
// the colour printer's copy, not the black one's. Keeps the first failed write.
class PageRecordSink final : public ImageRecordSink {
 public:
  PageRecordSink(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv)
      : pdevobj_(pdevobj), pUniDrv_(pUniDrv) {}

  HRESULT SendeDaten(const BYTE* data, DWORD size, BOOL colourData, BOOL allFiles) override {
    return Keep(SendData(pdevobj_, pUniDrv_, data, size, colourData, allFiles));
  }
  HRESULT SendeKommentar_PCX(LPCSTR text, LPCSTR value) override {
    return SendeKommentar(text, value, pdevobj_, pUniDrv_);
  }
  HRESULT SendData_Bitmap(const BYTE* data, DWORD size) override {
    if (colourPass_) return Keep(SendData(pdevobj_, pUniDrv_, data, size, TRUE, FALSE));
    return Keep(SendData(pdevobj_, pUniDrv_, data, size, FALSE, TRUE, CopyFiles::FirstOnly));
  }
  HRESULT SendeKommentar_Bitmap(LPCSTR text, LPCSTR value) override {
    if (colourPass_) return SendeKommentar(text, value, pdevobj_, pUniDrv_);
    return SendeKommentar(text, value, pdevobj_, pUniDrv_, CopyFiles::FirstOnly);
  }

  // The records that follow belong to the colour part (or the black one).
  void StartPass(BOOL colourPass) { colourPass_ = colourPass != FALSE; }
  HRESULT FirstFailure() const { return failure_; }

 private:
  HRESULT Keep(HRESULT hr) {
    KeepFirstFailure(failure_, hr);
    return hr;
  }

  PDEVOBJ pdevobj_;
  IPrintOemDriverUni* pUniDrv_;
  bool colourPass_ = false;
  HRESULT failure_ = S_OK;
};

// The job log as the image operations write into it.
class JobLogLines final : public JobLogSink {
 public:
  explicit JobLogLines(CLogFile& log) : log_(log) {}
  void WriteLogLine(LPCWSTR line) override { log_.Write(TEXT("%s"), line); }

 private:
  CLogFile& log_;
};

// The base of the page's image file names: the job's file name in the system code page, kept
// when the job keeps files (a log, a copy, a backup or a preview); empty otherwise.
class ImageFileNames {
 public:
  explicit ImageFileNames(const OEM_OP& op) {
    const PRN_INTERFACE& iface = op.pTreiberstrukturen->Interface;
    if (iface.bLogFileEnable != 1 && iface.dwPrnFileComment == 0 && iface.bEnableBackup != 1 &&
        iface.wPreviewFile == 0) {
      return;
    }
    if (WideCharToMultiByte(CP_ACP, 0, op.pTreiberPfadDatei->wcPrnFileName, -1, base_, MAX_PATH - 1,
                            nullptr, nullptr) == 0) {
      base_[0] = '\0';
    }
  }

  bool Has() const { return base_[0] != '\0'; }

  // The base with suffix as a path; false without a base or when the name does not fit.
  bool Path(LPCSTR suffix, WCHAR (&path)[MAX_PATH]) const {
    char name[MAX_PATH] = {};
    return Has() && SUCCEEDED(StringCchCopyA(name, MAX_PATH, base_)) &&
           SUCCEEDED(StringCchCatA(name, MAX_PATH, suffix)) &&
           MultiByteToWideChar(CP_ACP, 0, name, -1, path, MAX_PATH) != 0;
  }

 private:
  char base_[MAX_PATH] = {};
};

// The next page starts with empty headers.
void ClearPageImage(BILDVERARBEITUNG& image) {
  image.bHeadersFilled = 0;
  image.bmFileHeader = {};
  image.bmInfoHeader = {};
  image.bPaletteUsed = 0;
}

// Saves bitmap as base + suffix; a failure only writes a trace line.
void SaveImageFile(const Bitmap& bitmap, const ImageFileNames& names, LPCSTR suffix) {
  WCHAR path[MAX_PATH] = {};
  if (!names.Path(suffix, path) || bitmap.Save(path) != kSaveOk) Trace("image file not saved");
}

// The processing of one page image, step by step.
class PageImage {
 public:
  PageImage(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, OEM_OP& op, XJ_DEVMODE& dm)
      : pdevobj_(pdevobj),
        op_(op),
        dm_(dm),
        image_(*op.pBildverarbeitung),
        print_(*op.pDruckDaten),
        iface_(op.pTreiberstrukturen->Interface),
        names_(op),
        sink_(pdevobj, pUniDrv),
        pUniDrv_(pUniDrv) {
    if (CLogFile* log = JobLogOf(&op)) log_ = std::make_unique<JobLogLines>(*log);
    colourPrint_ = (print_.dwDocFeatures & DOC_FEATURE_COLORPRINT) != 0;
    job_.settings = ImageSettingsOf(dm, print_.dwDocFeatures);
    job_.prgbq = image_.prgbq;
    job_.prgbq250Grey = image_.prgbq250Grey;
    job_.wPageBitCount = image_.bmInfoHeader.biBitCount;
    job_.pLog = log_.get();
    job_.pNewZaehler = &static_cast<POEMPDEV>(pdevobj->pdevOEM)->iNewZaehler;
  }

  HRESULT Send() {
    MakePage();
    SavePreview();
    SplitColourPart();
    FreePageBuffer();
    PreparePage();
    HRESULT hr = S_OK;
    if (PageHasContent()) {
      if (iface_.dwPrnFileComment == kCommentsAndImageFiles && print_.bMemCard == 0 &&
          names_.Has()) {
        SaveImageFile(*page_, names_, "-Black1Bit.bmp");
      }
      hr = SendPart(*page_, FALSE);
    }
    KeepFirstFailure(hr, SendColourPart());
    ClearPage();
    return hr;
  }

 private:
  // The page bitmap from the collected bands, top row first; one bit gets black and white.
  void MakePage() {
    const BITMAPINFOHEADER& header = image_.bmInfoHeader;
    page_ = std::make_unique<Bitmap>(header.biWidth, std::abs(header.biHeight), header.biBitCount,
                                     image_.pBufStart,
                                     image_.pBufStart != nullptr ? image_.dwBufSize : 0, BM_FLIP);
    if (page_->Bpp == 1) {
      page_->SetPalette(kBlackAndWhite);
    } else if (iface_.dwPrnFileComment == kCommentsAndImageFiles && names_.Has()) {
      SaveImageFile(*page_, names_, "-OriginalImage.bmp");
    }
  }

  // The preview of a page of 2 bits or more: resized and saved as BMP, or as JPEG.
  void SavePreview() {
    if (iface_.wPreviewFile == 0 || page_->Bpp < 2 || image_.pBufStart == nullptr) return;
    const BITMAPINFOHEADER& header = image_.bmInfoHeader;
    Bitmap preview(header.biWidth, std::abs(header.biHeight), header.biBitCount, image_.pBufStart,
                   image_.dwBufSize, BM_FLIP);
    if (!preview.Resize(job_, iface_.wPreviewWidth, iface_.wPreviewHeight,
                        iface_.wPreviewRatio == kRatioByWidth,
                        iface_.wPreviewRatio == kRatioByHeight)) {
      Trace("preview not resized");
    }
    WCHAR bmpPath[MAX_PATH] = {};
    if (!names_.Path("-Resize.bmp", bmpPath) || preview.Save(bmpPath) != kSaveOk) {
      Trace("preview not saved");
      return;
    }
    if (iface_.wPreviewFile != kJpegPreview) return;
    WCHAR jpgPath[MAX_PATH] = {};
    JpegEncoder encoder;
    // The BMP file stays when no JPEG file took its place.
    if (names_.Path("-Resize.jpg", jpgPath) && SaveJpgFile(encoder, bmpPath, jpgPath))
      DeleteFileW(bmpPath);
  }

  // On a colour printer with a ribbon colour, the ribbon colour's pixels of a 24-bit page go
  // into a bitmap of their own; the page becomes its 8-bit class image.
  void SplitColourPart() {
    if (!colourPrint_ || !IsSplitColour(dm_.wFarbband) || page_->Bpp != 24) return;
    colour_ = std::make_unique<Bitmap>(page_->Width, page_->Height, 8, nullptr, 0, BM_COPY);
    colour_->SetPalette(image_.prgbq6Colors);
    BOOL found = FALSE;
    if (!page_->ConvertToXBit(job_, 8, colour_.get(), FALSE, &found) || !found) {
      Trace("no colour found");
      colour_.reset();
    }
  }

  void FreePageBuffer() {
    if (image_.pBufStart != nullptr) vFreeBuffer(static_cast<POEMPDEV>(pdevobj_->pdevOEM));
  }

  // Classification, rotation, dithering and the step to one bit, as the print mode asks.
  void PreparePage() {
    const WORD mode = dm_.wDruckmodus;
    const WORD filter = dm_.wGrafikFilter;
    if (mode == 1 && filter <= 1 && !colourPrint_ &&
        !page_->ConvertToXBit(job_, 8, nullptr, FALSE, nullptr))
      Trace("page not classified");
    print_.iBitmapOffset = 0;
    print_.iBitmapOffsetLinks = 0;
    if ((mode != 0 || colourPrint_) && print_.dwWinkel_CC != 0) {
      if (!page_->Rotate(job_, static_cast<FLOAT>(print_.dwWinkel_CC))) Trace("page not rotated");
      image_.bmInfoHeader.biWidth = page_->Width;
      image_.bmInfoHeader.biHeight = page_->Height;
    }
    if ((mode == 1 && filter >= 2) || mode == 2) {
      if (page_->Bpp < 2) {
        Trace("page of one bit not dithered");
      } else if (page_->Dithering(job_) != DitherResult::Dithered) {
        Trace("no image content to dither");
      }
    }
    if (page_->Bpp > 1 && !page_->ConvertToXBit(job_, 1, nullptr, FALSE, nullptr))
      Trace("page not converted to one bit");
  }

  // In standard mode with a black or all-colour ribbon only a page with a printed dot counts.
  bool PageHasContent() {
    if (dm_.wDruckmodus != 0 || (dm_.wFarbband != 0 && dm_.wFarbband != kAllColoursRibbon))
      return true;
    page_->SetPalette(kBlackAndWhite);
    return page_->CheckInhalt() != FALSE;
  }

  // The colour part: converted to one bit, turned like the page, saved and sent.
  HRESULT SendColourPart() {
    if (!colourPrint_ || !IsSplitColour(dm_.wFarbband)) return S_OK;
    if (colour_ == nullptr) {
      if (JobWantsCommentLines(&op_)) {
        static_cast<void>(SendeKommentar("\t \t// No color found. Please check your settings.", "",
                                         pdevobj_, pUniDrv_));
      }
      return S_OK;
    }
    if (!colour_->ConvertToXBit(job_, 1, nullptr, TRUE, nullptr))
      Trace("colour part not converted");
    if (print_.dwWinkel_CC != 0 && !colour_->Rotate(job_, static_cast<FLOAT>(print_.dwWinkel_CC)))
      Trace("colour part not rotated");
    if (iface_.dwPrnFileComment == kCommentsAndImageFiles && names_.Has())
      SaveImageFile(*colour_, names_, "-Colour1Bit.bmp");
    return SendPart(*colour_, TRUE);
  }

  // Sends one part as PCX records in compressed transmission, else as raster records. E_FAIL
  // when the part was left out, the failed write's result when one failed.
  HRESULT SendPart(const Bitmap& part, BOOL colourPass) {
    ImageOutputJob out;
    out.pDevmode = &dm_;
    if (const DEVMODEW* pub = pdevobj_->pPublicDM) {
      out.dmPaperWidth = pub->dmPaperWidth;
      out.dmPaperLength = pub->dmPaperLength;
    } else if (const DOCDATEN* doc = op_.pDocDaten) {
      out.dmPaperWidth = doc->dmPaperWidth;
      out.dmPaperLength = doc->dmPaperLength;
    }
    out.dwDocFeatures = print_.dwDocFeatures;
    out.bLandscape_CC = print_.bLandscape_CC;
    out.dwWinkel_CC = print_.dwWinkel_CC;
    out.pageHeader = image_.bmInfoHeader;
    out.cSoh = print_.cSoh;
    out.cEtb = print_.cEtb;
    out.bComments = JobWantsCommentLines(&op_) ? TRUE : FALSE;
    sink_.StartPass(colourPass);
    out.pSink = &sink_;
    out.pLog = log_.get();
    const LONG sent =
        print_.bCompress == 1 ? SendPCX(part, out, colourPass) : SendDSatz(part, out, colourPass);
    if (FAILED(sink_.FirstFailure())) return sink_.FirstFailure();
    return sent == kPageLeftOut ? E_FAIL : S_OK;
  }

  // The page image is gone; the next page starts with empty headers.
  void ClearPage() {
    image_.dwFarbpixel = job_.dwFarbpixel;
    page_.reset();
    colour_.reset();
    if (image_.pBufStart != nullptr) vFreeBuffer(static_cast<POEMPDEV>(pdevobj_->pdevOEM));
    ClearPageImage(image_);
  }

  PDEVOBJ pdevobj_;
  OEM_OP& op_;
  XJ_DEVMODE& dm_;
  BILDVERARBEITUNG& image_;
  DRUCKDATEN& print_;
  const PRN_INTERFACE& iface_;
  ImageFileNames names_;
  PageRecordSink sink_;
  IPrintOemDriverUni* pUniDrv_;
  std::unique_ptr<JobLogLines> log_;
  bool colourPrint_ = false;
  ImageJob job_;
  std::unique_ptr<Bitmap> page_;
  std::unique_ptr<Bitmap> colour_;
};

}  // namespace

bool PageImageWanted(const OEM_OP& op, const XJ_DEVMODE& dm) {
  const DRUCKDATEN& print = *op.pDruckDaten;
  const BITMAPINFOHEADER& header = op.pBildverarbeitung->bmInfoHeader;
  if ((print.dwDocFeatures & DOC_FEATURE_QUALITY) == 0 || header.biBitCount == 0 ||
      op.pTreiberstrukturen->Interface.dwExternalFile > 1) {
    return false;
  }
  const LONGLONG width = header.biWidth;
  const LONGLONG height = std::llabs(header.biHeight);
  const LONGLONG maxX = dm.FixedData.lMaxSizeX;
  const LONGLONG maxY = dm.FixedData.lMaxSizeY;
  return (width <= maxX && height <= maxY) || (width <= maxY && height <= maxX);
}

HRESULT DropLostPageImage(OEM_OP& op) {
  DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "end_of_page.cpp", "EndPage() pBufStart = NULL \r\n"));
  ClearPageImage(*op.pBildverarbeitung);
  return E_FAIL;
}

HRESULT SendPageImage(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, OEM_OP& op, XJ_DEVMODE& dm) {
  // The page's bitmaps and scratch blocks are those of the job's last page where they fit.
  KeptBlockScope keptBlocks(op.pBildverarbeitung->keptBlocks);
  return PageImage(pdevobj, pUniDrv, op, dm).Send();
}
