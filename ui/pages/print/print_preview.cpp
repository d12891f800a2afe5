#include "ui/pages/print/print_preview.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>

#include "platform/common_dialogs.h"
#include "settings/library/driver_files.h"
#include "settings/library/trace_output.h"
#include "settings/models/doc_features.h"
#include "ui/bitmaps/page_picture_ids.h"
#include "ui/common/common_ui.h"
#include "ui/pages/file_dialogs.h"
#include "ui/pages/print/preview_views.h"
#include "ui/pages/print/print_page_internal.h"
#include "ui/preview/preview_bitmap.h"

namespace {

// The sample pictures' printer resolutions: the 300-dpi sample serves 300 to 305 dpi.
constexpr WORD kLowestOf300Dpi = 300;
constexpr WORD kHighestOf300Dpi = 305;

// The preview box (left, top, width, height in client pixels) by screen resolution; the last row
// serves 96 dpi and every resolution not listed.
struct PreviewBoxRow {
  int dpi;
  int left, top, width, height;
};
constexpr PreviewBoxRow kPreviewBoxes[] = {
    {120, 400, 195, 175, 250}, {144, 510, 230, 230, 300}, {168, 580, 270, 230, 350},
    {192, 713, 305, 240, 350}, {0, 342, 155, 150, 205},
};

constexpr int kLensWidth = kMagnifierArea.right - kMagnifierArea.left;
constexpr int kLensHeight = kMagnifierArea.bottom - kMagnifierArea.top;

// The frame drawn one pixel around the picture.
constexpr COLORREF kFrameGrey = RGB(0x6E, 0x6E, 0x6E);
// Dark pixels of the colour part, shown grey.
constexpr COLORREF kColourPartGrey =
    RGB(kColourPartDarkGrey, kColourPartDarkGrey, kColourPartDarkGrey);
constexpr int kWhiteEntry = 255;
constexpr int kGreyEntry = 1;
constexpr int kFirstRibbonEntry = 2;  // entries 2 to 6: ribbons 1 to 5
constexpr WORD kFirstTableRibbon = 1;
constexpr WORD kLastTableRibbon = 5;
constexpr int kOwnColourEntry = 8;
constexpr int kProcessedBits = 8;

// The sample picture for the view and the printer: by resolution in the quality view, by ribbon in
// the colour-print view.
UINT SamplePictureId(const XJ_DEVMODE* devmode, DWORD view) {
  if (devmode == nullptr) return IDB_PREVIEW_QUALITY_300;
  if (view == kColourView) {
    switch (devmode->wFarbband) {
      case 1:
      case 5:
        return IDB_PREVIEW_COLOUR_RED;
      case 2:
        return IDB_PREVIEW_COLOUR_YELLOW;
      case 3:
      case 4:
        return IDB_PREVIEW_COLOUR_GREEN_BLUE;
      default:
        return IDB_PREVIEW_QUALITY_300;
    }
  }
  const WORD dpi = devmode->FixedData.wMasterUnit;
  if (dpi < kLowestOf300Dpi) return IDB_PREVIEW_QUALITY_200;
  if (dpi > kHighestOf300Dpi) return IDB_PREVIEW_QUALITY_600;
  return IDB_PREVIEW_QUALITY_300;
}

HBITMAP LoadPicture(const DOCUMENT_UI& block, const XJ_DEVMODE* devmode, HMODULE hModule,
                    DWORD view) {
  if (block.szEigenesBitmap[0] != 0) {
    return static_cast<HBITMAP>(
        LoadImageW(nullptr, block.szEigenesBitmap, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  }
  return static_cast<HBITMAP>(LoadImageW(hModule, MAKEINTRESOURCEW(SamplePictureId(devmode, view)),
                                         IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
}

// A bitmap information header with a full colour table.
struct PaletteInfo {
  BITMAPINFOHEADER header;
  RGBQUAD colours[256];
};

PaletteInfo InfoOf(LONG width, LONG height, WORD bits) {
  PaletteInfo info{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = width;
  info.header.biHeight = height;
  info.header.biPlanes = 1;
  info.header.biBitCount = bits;
  info.header.biCompression = BI_RGB;
  return info;
}

RGBQUAD QuadOf(COLORREF colour) {
  return RGBQUAD{GetBValue(colour), GetGValue(colour), GetRValue(colour), 0};
}

// What the processed classes look like: black but for white paper, and in the colour view the
// colour part's grey, the ribbon colours and the own colour.
void FillDisplayPalette(RGBQUAD* palette, const XJ_DEVMODE& devmode, DWORD view) {
  std::fill(palette, palette + 256, RGBQUAD{0, 0, 0, 0});
  palette[kWhiteEntry] = RGBQUAD{255, 255, 255, 0};
  if (view != kColourView) return;
  palette[kGreyEntry] = QuadOf(kColourPartGrey);
  for (WORD ribbon = kFirstTableRibbon; ribbon <= kLastTableRibbon; ++ribbon)
    palette[kFirstRibbonEntry + ribbon - kFirstTableRibbon] = QuadOf(RibbonTableColour(ribbon));
  palette[kOwnColourEntry] = QuadOf(devmode.dwRGBColorOwn1);
}

bool ColourPrinter(const XJ_DEVMODE& devmode) {
  return (devmode.FixedData.dwDocFeatures & DOC_FEATURE_COLORPRINT) != 0;
}

// Processes the pixels as the renderer will, and writes the result into the picture.
void ProcessPicture(HDC hdc, HBITMAP picture, const BYTE* pixels, DWORD pixelBytes, LONG width,
                    LONG height, WORD bits, const XJ_DEVMODE& devmode, DWORD view) {
  PreviewBitmap image(pixelBytes, width, height, bits, pixels, BM_COPY);
  if (!image.HasPixels()) return;
  const bool ribbonColour = RibbonActive(devmode) && ColourPrinter(devmode);
  const WORD mode = devmode.wDruckmodus;
  const bool filtered = devmode.wGrafikFilter > 1;
  if (mode != 1 || filtered || ribbonColour) {
    image.ConvertToXBit(kProcessedBits, view == kColourView, devmode, pixelBytes);
    if (view == kQualityView && ((mode == 1 && filtered) || mode == 2))
      image.Dithering(devmode, pixelBytes);
  } else {
    image.ConvertToXBit(kProcessedBits, FALSE, devmode, pixelBytes);
  }
  PaletteInfo info = InfoOf(image.Width, image.Height, static_cast<WORD>(image.Bpp));
  info.header.biClrUsed = 256;
  FillDisplayPalette(info.colours, devmode, view);
  SetDIBits(hdc, picture, 0, static_cast<UINT>(image.Height), image.Buffer,
            reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS);
}

// Reads the picture's pixels into the sheet's pixel memory and, when this load is to show them
// processed, processes them. Without memory the picture stays as it was loaded.
void ReadAndProcess(DOCUMENT_UI& block, const XJ_DEVMODE* devmode, HDC hdc, DWORD* filterNext,
                    DWORD view, const BITMAP& described, DWORD pixelBytes,
                    KEPT_BLOCKS& keptBlocks) {
  block.hDIB = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, pixelBytes);
  auto* pixels = static_cast<BYTE*>(block.hDIB != nullptr ? GlobalLock(block.hDIB) : nullptr);
  if (pixels == nullptr) {
    DebugPrintW(XJ_TRACE_LINE("UI", "Vorschau.cpp", "LoadOriginalBitmap() no memory \r\n"));
    return;
  }
  PaletteInfo info = InfoOf(described.bmWidth, described.bmHeight, described.bmBitsPixel);
  GetDIBits(hdc, block.hBitmap, 0, static_cast<UINT>(described.bmHeight), pixels,
            reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
  if (devmode != nullptr) {
    if (*filterNext != 1 || (view == kColourView && devmode->wFarbband == 0)) {
      *filterNext = 1;
    } else {
      // Every reload processes a picture of the same size: the processing's blocks are kept
      // from one to the next, so that none costs fresh memory.
      const KeptBlockScope scope(keptBlocks);
      ProcessPicture(hdc, block.hBitmap, pixels, pixelBytes, described.bmWidth, described.bmHeight,
                     described.bmBitsPixel, *devmode, view);
    }
  }
  GlobalUnlock(block.hDIB);
}

// Where a picture of width x height lies fitted into box, keeping its proportions and centred
// along the side it does not fill. Never narrower or lower than one pixel.
RECT FitIntoBox(int width, int height, const RECT& box) {
  const int boxWidth = box.right - box.left;
  const int boxHeight = box.bottom - box.top;
  const double e = static_cast<double>(width) / boxWidth;
  const double f = static_cast<double>(height) / boxHeight;
  int left = box.left;
  int top = box.top;
  int drawnWidth = boxWidth;
  int drawnHeight = boxHeight;
  if (e > f) {
    drawnHeight = std::max(1, static_cast<int>(std::lround(height / e)));
    top += (boxHeight - drawnHeight) / 2;
  } else if (e < f) {
    drawnWidth = std::max(1, static_cast<int>(std::lround(width / f)));
    left += (boxWidth - drawnWidth) / 2;
  }
  return RECT{left, top, left + drawnWidth, top + drawnHeight};
}

// The grey frame and the whole picture stretched into drawn.
void DrawFramedPicture(HDC hdc, HDC hMemDC, int width, int height, const RECT& drawn) {
  const RECT frame{drawn.left - 1, drawn.top - 1, drawn.right + 1, drawn.bottom + 1};
  HBRUSH grey = CreateSolidBrush(kFrameGrey);
  FillRect(hdc, &frame, grey);
  DeleteObject(grey);
  SetStretchBltMode(hdc, HALFTONE);
  StretchBlt(hdc, drawn.left, drawn.top, drawn.right - drawn.left, drawn.bottom - drawn.top, hMemDC,
             0, 0, width, height, SRCCOPY);
}

// The origin of the magnifier's window along one side: the cursor's share of the drawn picture
// applied to the largest origin, never outside the picture.
int LensOrigin(int largest, int drawnSize, int cursorInPicture) {
  if (largest <= 0) return 0;
  const double origin = static_cast<double>(largest) / drawnSize * cursorInPicture;
  return std::clamp(static_cast<int>(origin), 0, largest);
}

// The file pattern of the page images the renderer saves for a printer: its name up to the first
// blank, then "*-OriginalImage.bmp".
std::u16string PageImagePattern(LPCWSTR printerName) {
  std::u16string name = printerName != nullptr ? printerName : u"";
  name.resize(std::min(name.find(u' '), name.size()));
  return name + u"*-OriginalImage.bmp";
}

// Where the file dialog starts: the own picture's folder, else the folder the renderer writes its
// logs and copies into, else the driver's folder among the user's documents.
std::u16string OwnPictureFolder(const DocumentRecords& records) {
  const std::u16string own = records.block->szEigenesBitmap;
  if (const size_t slash = own.find_last_of(u'\\'); !own.empty() && slash != std::u16string::npos)
    return own.substr(0, slash);
  PRN_INTERFACE printerInterface{};
  ReadPrinterInterface(records.param, printerInterface);
  if (printerInterface.szLogFilePath[0] != 0) return printerInterface.szLogFilePath;
  WCHAR documents[MAX_PATH] = {};
  GetMyDocDriverDirectoryEx(records.param->hPrinter, documents, TRUE, FALSE);
  return documents;
}

}  // namespace

RECT PreviewBoxOf(int dpi) {
  const auto row = std::find_if(std::begin(kPreviewBoxes), std::end(kPreviewBoxes) - 1,
                                [dpi](const PreviewBoxRow& r) { return r.dpi == dpi; });
  return RECT{row->left, row->top, row->left + row->width, row->top + row->height};
}

void ChooseOwnPicture(HWND hDlg, const DocumentRecords& records) {
  if (records.block == nullptr || records.param == nullptr) return;
  static constexpr WCHAR kFilter[] = u"Bitmap file  (*.bmp)\0*.bmp\0All (*.*)\0*.*\0";
  WCHAR file[MAX_PATH] = {};
  lstrcpynW(file, PageImagePattern(records.param->pPrinterName).c_str(), MAX_PATH);
  const std::u16string folder = OwnPictureFolder(records);
  FileDialogRequest request;
  request.folder = folder.c_str();
  request.filter = kFilter;
  request.extension = u"bmp";
  request.title = u"Select a bitmap file ...";
  request.flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  if (!AskForFileName(hDlg, file, request)) return;
  lstrcpynW(records.block->szEigenesBitmap, file, MAX_PATH);
  FreePreview(hDlg, true);
  RepaintPreview(hDlg);
  UpdateWindow(hDlg);
}

DWORD LoadOriginalBitmap(HWND hDlg, PDOCUMENT_UI block, XJ_DEVMODE* devmode, HMODULE hModule,
                         HDC hdc, DWORD* pbVorschauFiltern, DWORD view) {
  PrintPageData* data = PrintData(hDlg);
  if (block == nullptr || data == nullptr || hdc == nullptr || pbVorschauFiltern == nullptr)
    return 0;
  HBITMAP picture = LoadPicture(*block, devmode, hModule, view);
  if (picture == nullptr) {
    DebugPrintW(XJ_TRACE_LINE("UI", "Vorschau.cpp", "LoadOriginalBitmap() LoadImage failed \r\n"));
    return 0;
  }
  block->hMemDC = CreateCompatibleDC(hdc);
  if (block->hMemDC == nullptr) {
    DeleteObject(picture);
    return 0;
  }
  block->hBitmap = picture;
  SelectObject(block->hMemDC, picture);
  BITMAP described{};
  GetObjectW(picture, sizeof described, &described);
  // A top-down picture is held but neither processed nor drawn.
  if (described.bmHeight <= 0 || described.bmWidth <= 0) return 0;
  const DWORD size =
      static_cast<DWORD>(described.bmWidth) * 65536 + static_cast<DWORD>(described.bmHeight);
  const std::uint64_t pixelBytes =
      static_cast<std::uint64_t>(described.bmHeight) *
      ((static_cast<std::uint64_t>(described.bmWidth) * described.bmBitsPixel + 31) / 32) * 4;
  if (pixelBytes == 0 || pixelBytes > UINT32_MAX) return size;
  ReadAndProcess(*block, devmode, hdc, pbVorschauFiltern, view, described,
                 static_cast<DWORD>(pixelBytes), data->previewBlocks);

  const RECT drawn = FitIntoBox(described.bmWidth, described.bmHeight, data->previewBox);
  block->iLinks = drawn.left;
  block->iOben = drawn.top;
  block->iBreite = drawn.right - drawn.left;
  block->iHoehe = drawn.bottom - drawn.top;
  DrawFramedPicture(hdc, block->hMemDC, described.bmWidth, described.bmHeight, drawn);
  return size;
}

void ShowZoom(HWND hDlg, HDC hdc, HDC hMemDC, int width, int height, DWORD, BOOL, INT zoom) {
  if (hdc == nullptr || hMemDC == nullptr || width <= 0 || height <= 0) return;
  POINT cursor{};
  GetCursorPos(&cursor);
  ScreenToClient(hDlg, &cursor);
  const RECT drawn = FitIntoBox(width, height, PreviewBoxOf(kMagnifierDpi));
  const INT z = std::clamp(zoom, kLowestZoom, kHighestZoom);
  const int windowWidth = kLensWidth / z;
  const int windowHeight = kLensHeight / z;
  const int x = LensOrigin(width - windowWidth, drawn.right - drawn.left, cursor.x - drawn.left);
  const int y = LensOrigin(height - windowHeight, drawn.bottom - drawn.top, cursor.y - drawn.top);
  SetStretchBltMode(hdc, BLACKONWHITE);
  StretchBlt(hdc, kMagnifierArea.left, kMagnifierArea.top, kLensWidth, kLensHeight, hMemDC, x, y,
             windowWidth, windowHeight, SRCCOPY);
  DrawFramedPicture(hdc, hMemDC, width, height, drawn);
}

void ShowOriginalBitmap(HDC hdc, const DOCUMENT_UI& block, int width, int height) {
  if (hdc == nullptr || block.hMemDC == nullptr || width <= 0 || height <= 0) return;
  const RECT drawn{block.iLinks, block.iOben, block.iLinks + block.iBreite,
                   block.iOben + block.iHoehe};
  DrawFramedPicture(hdc, block.hMemDC, width, height, drawn);
}

void FreeOriginalBitmap(HDC* hMemDC, HANDLE* hDIB, HBITMAP* hBitmap) {
  if (hMemDC == nullptr || *hMemDC == nullptr) return;
  DeleteDC(*hMemDC);
  if (hBitmap != nullptr && *hBitmap != nullptr) DeleteObject(*hBitmap);
  if (hDIB != nullptr && *hDIB != nullptr) GlobalFree(*hDIB);
  *hMemDC = nullptr;
  if (hDIB != nullptr) *hDIB = nullptr;
  if (hBitmap != nullptr) *hBitmap = nullptr;
}
