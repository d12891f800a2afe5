// Pictures of the property pages: the model picture a driver name picks, LoadOwnBitmap's size at
// each screen resolution, and LoadPrinterBitmapFromDLL drawing from the picture libraries in the
// driver folder (the model's picture, the maker's, nothing when a library is missing).
#include "settings/dialogs/printer_pictures.h"

#include <filesystem>

#include "page_fixture.h"
#include "printer_fixture.h"
#include "settings/dialogs/printer_picture_ids.h"
#include "settings/library/trace_output.h"

namespace {

// ---------------------------------------------------------------------------
// The picture of a model name

struct ModelCase {
  const char* name;
  const char16_t* model;
  UINT pictureId;
};

class ModelPictureTest : public ::testing::TestWithParam<ModelCase> {};

// The tests show that a longer fragment is checked before a shorter one it contains, so XJT400U
// gives 55002 rather than the 55001 of XJT400. A fragment may sit anywhere in the name, as in
// OEM-T400-300. Matching is case-sensitive, so xjt400 gets the default 55100, the same as a name
// with no known fragment or an empty name.
TEST_P(ModelPictureTest, FirstFragmentTheNameHoldsDecides) {
  EXPECT_EQ(PictureIdOfModelForTesting(GetParam().model), GetParam().pictureId);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ModelPictureTest,
    ::testing::Values(
        ModelCase{"LongerFragmentBeforeTheOneItHolds", u"XJT400U", 55002},
        ModelCase{"BareFamily", u"XJT400", 55001}, ModelCase{"ColourDual", u"XJC600D", 55012},
        ModelCase{"Colour", u"XJC600", 55011}, ModelCase{"ModuleVariant", u"XJM600V", 40001},
        ModelCase{"Module", u"XJM600", 40000}, ModelCase{"OlderModel", u"XJE200", 60000},
        ModelCase{"FragmentInsideTheName", u"OEM-T400-300", 55001},
        ModelCase{"CaseCounts", u"xjt400", 55100}, ModelCase{"NoFragment", u"XJGENERIC", 55100},
        ModelCase{"Empty", u"", 55100}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Drawing on the fixture page

// The fixture page with a printer of the given model whose driver folder holds the libraries the
// test asks for; drawing goes through a DC of the page.
class PictureTest : public xjtest::PageTest {
 protected:
  // The simulated system is built fresh before PageTest::SetUp creates the page, so the page and
  // its DC belong to that system, and the DC can only be taken once the page exists.
  void SetUp() override {
    xjtest::UseFreshSystem();
    xjsim::PinUser(nullptr);
    ASSERT_EQ(xjsim::CreateSystem(), static_cast<DWORD>(ERROR_SUCCESS));
    PageTest::SetUp();
    dc_ = GetDC(page_);
    ASSERT_NE(dc_, nullptr);
  }

  // The DC is released before the base tears the page down. The printer and library are freed only
  // if the test opened them, because tests that call neither leave them null.
  void TearDown() override {
    ReleaseDC(page_, dc_);
    if (printer_ != nullptr) ClosePrinter(printer_);
    if (library_ != nullptr) FreeLibrary(library_);
    PageTest::TearDown();
  }

  // Installs the model's driver with the given files besides its GPD and opens a printer of it.
  void InstallModel(const std::string& gpd, const std::vector<std::string>& libraries) {
    // Each model gets its own temporary folder named after the GPD, and that folder becomes the
    // driver folder whose libraries LoadPrinterBitmapFromDLL searches.
    const std::string folder = xjtest::MakeTempDir(gpd.c_str());
    std::vector<std::string> files = libraries;
    // The GPD joins the requested libraries, so an empty list installs a driver whose folder holds
    // only the model file.
    files.push_back(xjsettest::ModelFile(gpd));
    for (const std::string& file : files) {
      std::filesystem::copy_file(
          file, std::filesystem::path(folder) / std::filesystem::path(file).filename(),
          std::filesystem::copy_options::overwrite_existing);
    }
    ASSERT_EQ(xjsim::InstallDriver("XJ Sample", folder, "2.6.0.3", "3/17/2025"),
              static_cast<DWORD>(ERROR_SUCCESS));
    xjsim::Printer added;
    added.name = "Sample";
    added.driver = "XJ Sample";
    added.port = "LPT1:";
    ASSERT_EQ(xjsim::AddPrinter(added), static_cast<DWORD>(ERROR_SUCCESS));
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
    // If opening fails, the ASSERT leaves printer_ null, and TearDown then skips ClosePrinter.
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"Sample"), &printer_, &defaults));
  }

  void LoadCurrentLibrary() {
    // The library is loaded only as a data file: its bitmaps are read as resources and none of its
    // code runs.
    library_ = LoadLibraryExW(xjtest::HostFileAsPlatformPath(XJ_PICTURE_LIBRARY).c_str(), nullptr,
                              LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(library_, nullptr);
  }

  // Keeps only the recorded draw events, so other UI events logged during a call don't break the
  // comparisons.
  static std::vector<std::string> DrawEvents() { return EventsStartingWith("draw "); }

  // A pixel of the page, copied into a 1 x 1 DIB section.
  COLORREF PixelAt(int x, int y) const {
    BITMAPINFO info{};
    // A height of -1 makes the DIB top-down, and 32 bits per pixel make bits point at one
    // four-byte pixel stored as blue, green, red, then an unused byte.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 1, -1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const HBITMAP pixel = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HDC probe = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(probe, pixel);
    EXPECT_TRUE(BitBlt(probe, 0, 0, 1, 1, dc_, x, y, SRCCOPY));
    const auto* p = static_cast<const BYTE*>(bits);
    // The bytes are swapped back into RGB order, because the DIB stores blue first.
    const COLORREF color = RGB(p[2], p[1], p[0]);
    // The old object is selected back before the DC and bitmap are deleted, because a bitmap can't
    // be deleted while a DC still has it selected.
    SelectObject(probe, old);
    DeleteDC(probe);
    DeleteObject(pixel);
    return color;
  }

  HDC dc_ = nullptr;
  HANDLE printer_ = nullptr;
  HMODULE library_ = nullptr;
};

struct ScaleCase {
  const char* name;
  int dpi;
  BOOL fullSize;
  int side;  // of the 96 x 96 picture as drawn
};

class OwnBitmapTest : public PictureTest, public ::testing::WithParamInterface<ScaleCase> {};

// The drawn side follows the screen dpi: full size uses the dpi itself, and reduced uses two
// thirds of it. For example, at 120 dpi the 96 x 96 picture is drawn at 120, or at 120 * 2 / 3 =
// 80 when reduced.
TEST_P(OwnBitmapTest, ScalesThePictureToTheScreen) {
  const ScaleCase& c = GetParam();
  LoadCurrentLibrary();
  ASSERT_TRUE(xjsim::ui::SetScreenDpi(c.dpi));
  // Events left over from setting the dpi are cleared, so only the draws of this call are
  // compared.
  xjsim::ui::ClearEvents();
  EXPECT_TRUE(LoadOwnBitmap(library_, dc_, IDB_MAKER, 12, 34, c.fullSize));
  const std::string side = std::to_string(c.side);
  EXPECT_EQ(DrawEvents(),
            std::vector<std::string>{"draw window=300 StretchBlt dst=12,34," + side + "," + side +
                                     " src=bitmap(res 56000, 96x96) mode=HALFTONE"});
  // The blit is done in HALFTONE mode, but afterwards the DC reports BLACKONWHITE, so HALFTONE
  // doesn't stay on the page's DC.
  EXPECT_EQ(GetStretchBltMode(dc_), BLACKONWHITE);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, OwnBitmapTest,
    ::testing::Values(
        ScaleCase{.name = "FullSize96", .dpi = 96, .fullSize = TRUE, .side = 96},
        ScaleCase{.name = "Reduced96", .dpi = 96, .fullSize = FALSE, .side = 64},
        ScaleCase{.name = "FullSize120", .dpi = 120, .fullSize = TRUE, .side = 120},
        ScaleCase{.name = "Reduced120", .dpi = 120, .fullSize = FALSE, .side = 80},
        ScaleCase{.name = "FullSize144", .dpi = 144, .fullSize = TRUE, .side = 144},
        ScaleCase{.name = "Reduced144", .dpi = 144, .fullSize = FALSE, .side = 96},
        ScaleCase{.name = "FullSize168", .dpi = 168, .fullSize = TRUE, .side = 168},
        ScaleCase{.name = "Reduced168", .dpi = 168, .fullSize = FALSE, .side = 112},
        ScaleCase{.name = "FullSize192", .dpi = 192, .fullSize = TRUE, .side = 192},
        ScaleCase{.name = "Reduced192", .dpi = 192, .fullSize = FALSE, .side = 128},
        ScaleCase{.name = "OtherDpiFullSize", .dpi = 100, .fullSize = TRUE, .side = 96},
        ScaleCase{.name = "OtherDpiReduced", .dpi = 100, .fullSize = FALSE, .side = 96}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PictureTest, OwnBitmapPixelsLandOnThePage) {
  LoadCurrentLibrary();
  // Drawn at full size from 0,0 at the current dpi, the picture's pixels can be read back from the
  // page at picture coordinates.
  EXPECT_TRUE(LoadOwnBitmap(library_, dc_, IDB_MAKER, 0, 0, TRUE));
  // The maker's picture: a blue diamond around a black bar, on white.
  EXPECT_EQ(PixelAt(0, 0), RGB(255, 255, 255));
  EXPECT_EQ(PixelAt(48, 25), RGB(0, 84, 166));
  EXPECT_EQ(PixelAt(48, 40), RGB(0, 0, 0));
}

TEST_F(PictureTest, MissingBitmapIsTracedAndNothingDrawn) {
  LoadCurrentLibrary();
  // The trace goes to a file on the simulated system, and it is closed before being read back.
  ASSERT_TRUE(OpenDlgDebugFile(u"C:\\pictures-dlg-dbg.txt"));
  xjsim::ui::ClearEvents();
  // Id 2100 isn't in the library. The call still returns TRUE, draws nothing, and writes an error
  // naming the id and the system error code to the trace.
  EXPECT_TRUE(LoadOwnBitmap(library_, dc_, 2100, 0, 0, TRUE));
  CloseDebugFile();
  EXPECT_EQ(DrawEvents(), std::vector<std::string>());
  const std::string trace = xjtest::ReadPlatformFile(u"C:\\pictures-dlg-dbg.txt");
  EXPECT_NE(
      trace.find(
          "\rERROR UI(uiutil.cpp):  LoadOwnBitmap() Bitmap 2100 nicht geladen, Fehler 1814 \r"),
      std::string::npos)
      << trace;
}

struct LibraryCase {
  const char* name;
  const char* gpd;
  std::vector<std::string> libraries;
  // With fixedPicture set, the maker's picture (56000) is drawn instead of the model's picture.
  BOOL fixedPicture;
  BOOL result;
  std::vector<std::string> drawn;
};

class PrinterBitmapTest : public PictureTest, public ::testing::WithParamInterface<LibraryCase> {};

TEST_P(PrinterBitmapTest, DrawsFromTheLibraryInTheDriverFolder) {
  const LibraryCase& c = GetParam();
  InstallModel(c.gpd, c.libraries);
  xjsim::ui::ClearEvents();
  // The picture is drawn at 300,100 on the page. Whether a picture was drawn is judged from both
  // the return value and the recorded draws.
  EXPECT_EQ(LoadPrinterBitmapFromDLL(printer_, dc_, 300, 100, c.fixedPicture), c.result);
  EXPECT_EQ(DrawEvents(), c.drawn);
}

// Both picture libraries are copied into the driver folder; some models' pictures come from the
// older library.
const std::vector<std::string> kBothLibraries = {XJ_PICTURE_LIBRARY, XJ_OLDER_PICTURE_LIBRARY};

// At 96 dpi pictures are drawn at 2/3 of their size: 64 x 64.
INSTANTIATE_TEST_SUITE_P(
    Libraries, PrinterBitmapTest,
    ::testing::Values(LibraryCase{.name = "ModelPicture",
                                  .gpd = "XJT400U.GPD",
                                  .libraries = kBothLibraries,
                                  .fixedPicture = FALSE,
                                  .result = TRUE,
                                  .drawn = {"draw window=300 StretchBlt dst=300,100,64,64 "
                                            "src=bitmap(res 55002, 96x96) mode=HALFTONE"}},
                      LibraryCase{.name = "MakersPicture",
                                  .gpd = "XJT400U.GPD",
                                  .libraries = kBothLibraries,
                                  .fixedPicture = TRUE,
                                  .result = TRUE,
                                  .drawn = {"draw window=300 StretchBlt dst=300,100,64,64 "
                                            "src=bitmap(res 56000, 96x96) mode=HALFTONE"}},
                      LibraryCase{.name = "OlderModelFromTheOlderLibrary",
                                  .gpd = "XJE200.GPD",
                                  .libraries = kBothLibraries,
                                  .fixedPicture = FALSE,
                                  .result = TRUE,
                                  .drawn = {"draw window=300 StretchBlt dst=300,100,64,64 "
                                            "src=bitmap(res 60000, 96x96) mode=HALFTONE"}},
                      LibraryCase{.name = "UnknownModel",
                                  .gpd = "XJGENERIC.GPD",
                                  .libraries = kBothLibraries,
                                  .fixedPicture = FALSE,
                                  .result = TRUE,
                                  .drawn = {"draw window=300 StretchBlt dst=300,100,64,64 "
                                            "src=bitmap(res 55100, 96x96) mode=HALFTONE"}},
                      LibraryCase{.name = "NoLibrary",
                                  .gpd = "XJT400U.GPD",
                                  .libraries = {},
                                  .fixedPicture = FALSE,
                                  .result = FALSE,
                                  .drawn = {}},
                      LibraryCase{.name = "OlderLibraryMissing",
                                  .gpd = "XJE200.GPD",
                                  .libraries = {XJ_PICTURE_LIBRARY},
                                  .fixedPicture = FALSE,
                                  .result = FALSE,
                                  .drawn = {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
