// Pictures of the property pages: bitmap resources scaled to the screen and the model pictures of
// the picture libraries.
#include "settings/dialogs/printer_pictures.h"

#include <string_view>

#include "settings/dialogs/printer_picture_ids.h"
#include "settings/library/driver_files.h"
#include "settings/library/text_helpers.h"
#include "settings/library/trace_output.h"

namespace {

// The resolutions at which pictures are scaled; elsewhere they keep their size.
constexpr int kScaledDpis[] = {96, 120, 144, 168, 192};
// ScaleFactor divides the screen resolution by one of these two values. At 144 dpi a full-size
// picture grows by 1.5 (144 / 96) and a reduced one keeps its size (144 / 144). At 96 dpi a
// reduced one shrinks to two thirds.
constexpr int kFullSizeDpi = 96;
constexpr int kReducedDpi = 144;

// A picture per model family: the first fragment that the model name holds (case-sensitive)
// decides, so a fragment stands before every shorter fragment it contains.
struct ModelPicture {
  std::u16string_view fragment;
  UINT pictureId;
};
constexpr ModelPicture kModelPictures[] = {
    {u"T400U", IDB_LABEL_PRINTER_U},   {u"T400", IDB_LABEL_PRINTER},
    {u"C600D", IDB_COLOR_PRINTER_D},   {u"C600", IDB_COLOR_PRINTER},
    {u"M600V", IDB_PRINT_MODULE_V},    {u"M600", IDB_PRINT_MODULE},
    {u"E200", IDB_CONTINUOUS_PRINTER},
};

// This is checked at compile time: no entry may contain the fragment of an earlier entry, since
// PictureIdOfModel stops at the earlier one. "T400U" before "T400" passes; the reverse order
// fails, because "T400U" contains "T400".
constexpr bool LongerFragmentsComeFirst() {
  for (size_t later = 0; later < std::size(kModelPictures); ++later) {
    for (size_t earlier = 0; earlier < later; ++earlier) {
      if (kModelPictures[later].fragment.find(kModelPictures[earlier].fragment) !=
          std::u16string_view::npos)
        return false;
    }
  }
  return true;
}
static_assert(LongerFragmentsComeFirst(),
              "a model-name fragment stands after a shorter one it contains, which would take it");

// Picture ids from IDB_FIRST_OLDER_MODEL on are looked up in the older library, all others in the
// current one.
constexpr WCHAR kCurrentLibrary[] = TEXT("XJDRVICO.DLL");
constexpr WCHAR kOlderLibrary[] = TEXT("XJDRVICOOLD.DLL");

// Only the listed resolutions scale. For example, 120 dpi gives 120 / 96 = 1.25 with bFullSize and
// 120 / 144 ≈ 0.83 without it, while 100 dpi gives 1.0 either way.
double ScaleFactor(int dpi, BOOL bFullSize) {
  for (const int scaled : kScaledDpis) {
    if (scaled == dpi) return static_cast<double>(dpi) / (bFullSize ? kFullSizeDpi : kReducedDpi);
  }
  return 1.0;
}

// The picture of a model name: that of its first fragment, else the unknown model's.
UINT PictureIdOfModel(LPCWSTR modelName) {
  // A null model name is searched as an empty text, which holds none of the fragments, so it gets
  // IDB_UNKNOWN_MODEL.
  const std::u16string_view name = modelName != nullptr ? modelName : u"";
  for (const ModelPicture& entry : kModelPictures) {
    if (name.find(entry.fragment) != std::u16string_view::npos) return entry.pictureId;
  }
  return IDB_UNKNOWN_MODEL;
}

}  // namespace

BOOL LoadOwnBitmap(HMODULE hModule, HDC hdc, UINT bitmapId, int x, int y, BOOL bFullSize) {
  const auto bitmap = static_cast<HBITMAP>(
      LoadImageW(hModule, MAKEINTRESOURCEW(bitmapId), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
  BITMAP size{};
  // A failed load and a failed size query both end here. The bitmap is freed if one was loaded,
  // and the result is still TRUE, as on success.
  if (bitmap == nullptr || GetObjectW(bitmap, sizeof(size), &size) == 0) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UI", "uiutil.cpp",
                              "LoadOwnBitmap() Bitmap %u nicht geladen, Fehler %lu \r\n"),
                bitmapId, GetLastError());
    if (bitmap != nullptr) DeleteObject(bitmap);
    return TRUE;
  }
  const double factor = ScaleFactor(GetDeviceCaps(hdc, LOGPIXELSX), bFullSize);
  const HDC memory = CreateCompatibleDC(hdc);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  // The previous stretch mode is put back after drawing, but only when SetStretchBltMode reported
  // it, since 0 means the call failed.
  const int oldMode = SetStretchBltMode(hdc, HALFTONE);
  StretchBlt(hdc, x, y, RoundToInt(size.bmWidth * factor), RoundToInt(size.bmHeight * factor),
             memory, 0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
  if (oldMode != 0) SetStretchBltMode(hdc, oldMode);
  // The memory DC's original object is selected back before the DC and the bitmap are deleted,
  // because a bitmap still selected into a DC cannot be deleted.
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
  return TRUE;
}

UINT PictureIdOfModelForTesting(LPCWSTR modelName) { return PictureIdOfModel(modelName); }

BOOL LoadPrinterBitmapFromDLL(HANDLE hPrinter, HDC hdc, int x, int y, BOOL bFixedPicture) {
  // The maker's picture stays unless bFixedPicture is clear, in which case the driver's name picks
  // a model picture.
  UINT pictureId = IDB_MAKER;
  if (!bFixedPicture) {
    WCHAR model[MAX_PATH] = {};
    GetDriverPath(hPrinter, model, FALSE, TRUE, FALSE, FALSE);
    pictureId = PictureIdOfModel(model);
  }
  WCHAR path[MAX_PATH] = {};
  // The chain stops at its first failure. A driver path that cannot be read, or that would
  // overflow MAX_PATH with the separator and the library name, is traced and gives FALSE.
  if (!GetDriverPath(hPrinter, path, FALSE, FALSE, TRUE, FALSE) ||
      FAILED(StringCchCatW(path, MAX_PATH, TEXT("\\"))) ||
      FAILED(StringCchCatW(path, MAX_PATH,
                           pictureId >= IDB_FIRST_OLDER_MODEL ? kOlderLibrary : kCurrentLibrary))) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UI", "uiutil.cpp",
                              "LoadPrinterBitmapFromDLL() Treiberpfad nicht lesbar \r\n"));
    return FALSE;
  }
  // The library is loaded as a data file, so only its resources are used and none of its code
  // runs; it is freed right after drawing.
  const HMODULE library = LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (library == nullptr) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UI", "uiutil.cpp",
                              "LoadPrinterBitmapFromDLL() %s nicht geladen, Fehler %lu \r\n"),
                path, GetLastError());
    return FALSE;
  }
  // The picture is drawn reduced (dpi / 144). LoadOwnBitmap's result is not checked because it is
  // always TRUE.
  LoadOwnBitmap(library, hdc, pictureId, x, y, FALSE);
  FreeLibrary(library);
  return TRUE;
}
