// The quality path's band images: bands of 1, 8 and 24 bits stacked into the page buffer top row
// first, the palette and BMP file header of the page, blank bands, the checks of a page's first
// band, the landscape join beside the page, the image-part table's last entry, the page buffer's
// growth, and a page whose buffer could not grow.
#include "renderer/page/band_images.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "job_fixture.h"
#include "renderer/job/document_flow.h"
#include "settings/models/doc_features.h"

namespace {

constexpr RGBQUAD kBlack = {0, 0, 0, 0};
constexpr RGBQUAD kWhite = {0xFF, 0xFF, 0xFF, 0};

bool operator==(const RGBQUAD& a, const RGBQUAD& b) {
  return a.rgbBlue == b.rgbBlue && a.rgbGreen == b.rgbGreen && a.rgbRed == b.rgbRed &&
         a.rgbReserved == b.rgbReserved;
}

// A band as the universal driver hands it over: its header and its rows, each padded to 4 bytes.
struct Band {
  BITMAPINFOHEADER header{};
  std::vector<BYTE> bits;

  LONG RowBytes() const { return (header.biWidth * header.biBitCount + 31) / 32 * 4; }
  // The bytes of one row.
  std::vector<BYTE> Row(LONG row) const {
    const auto start = bits.begin() + row * RowBytes();
    return std::vector<BYTE>(start, start + RowBytes());
  }
};

// A band of width by |height| pixels; byte i of row r holds seed + 16 r + i.
Band MakeBand(LONG width, LONG height, WORD bitCount, BYTE seed) {
  Band band;
  band.header.biSize = sizeof(BITMAPINFOHEADER);
  band.header.biWidth = width;
  band.header.biHeight = height;
  band.header.biPlanes = 1;
  band.header.biBitCount = bitCount;
  band.header.biXPelsPerMeter = 11811;
  band.header.biYPelsPerMeter = 11811;
  const LONG rows = height < 0 ? -height : height;
  band.header.biSizeImage = static_cast<DWORD>(band.RowBytes() * rows);
  for (LONG r = 0; r < rows; ++r) {
    for (LONG i = 0; i < band.RowBytes(); ++i)
      band.bits.push_back(static_cast<BYTE>(seed + 16 * r + i));
  }
  return band;
}

std::vector<BYTE> Joined(std::initializer_list<std::vector<BYTE>> pieces) {
  std::vector<BYTE> all;
  for (const std::vector<BYTE>& piece : pieces) all.insert(all.end(), piece.begin(), piece.end());
  return all;
}

std::vector<BYTE> Bytes(size_t count, BYTE value) { return std::vector<BYTE>(count, value); }

// A job on the quality path at 254 dpi (one dot per 0.1 mm) whose largest page is 200 by 400 dots,
// on a two-colour device with an indexed palette, with the page-image state, its palettes and the
// image-part table.
class BandTest : public xjtest::JobTest {
 protected:
  void SetUp() override {
    JobTest::SetUp();
    for (JobBlockPart part :
         {JobBlockPart::Bildanteile, JobBlockPart::Bildverarbeitung, JobBlockPart::RGBBuffer}) {
      ASSERT_EQ(AllocateJobBlockPart(*pdev_.pOp, part), S_OK);
    }
    pdev_.pOp->hBufferHeap = GetProcessHeap();
    pdev_.cPalColors = 2;
    devmode_.FixedData.wMasterUnit = 254;
    devmode_.FixedData.lMaxSizeX = 200;
    devmode_.FixedData.lMaxSizeY = 400;
    public_.dmOrientation = DMORIENT_PORTRAIT;
    devobj_.pPublicDM = &public_;
    UseIndexedPalette();
  }
  void TearDown() override {
    FailHeapAllocationForTesting(0);
    if (pdev_.hPalette != nullptr) EngDeletePalette(pdev_.hPalette);
    JobTest::TearDown();
  }

  BILDVERARBEITUNG& Image() { return *pdev_.pOp->pBildverarbeitung; }
  BILDANTEILE& Parts() { return *pdev_.pOp->pBildanteile; }

  HRESULT Take(Band& band, DWORD callback = 1, BOOL blank = FALSE) {
    IPPARAMS params{sizeof(IPPARAMS), {0, 0}, nullptr, TRUE, blank};
    return ImageProcessing(&devobj_, band.bits.data(), &band.header, callback, &params);
  }
  std::vector<BYTE> Page() {
    return std::vector<BYTE>(Image().pBufStart, Image().pBufStart + Image().dwBufSize);
  }
  // The PDEV's palette: entry i red i, green 0x80, blue 255 - i.
  void UseIndexedPalette(ULONG entries = 256) {
    ULONG colours[256];
    for (ULONG i = 0; i < entries; ++i) colours[i] = i | 0x8000 | (255 - i) << 16;
    pdev_.hPalette = EngCreatePalette(PAL_INDEXED, entries, colours, 0, 0, 0);
    ASSERT_NE(pdev_.hPalette, nullptr);
  }

  DEVMODEW public_{};
};

// ---------------------------------------------------------------------------
// Bands of a portrait page

struct StackCase {
  const char* name;
  WORD bitCount;
  LONG width;
  LONG secondHeight;  // the first band is 3 rows, given top-down (-3)
};

class StackTest : public BandTest, public ::testing::WithParamInterface<StackCase> {};

TEST_P(StackTest, PutsEachBandBelowThePage) {
  const StackCase& c = GetParam();
  pdev_.cPalColors = 256;
  Band first = MakeBand(c.width, -3, c.bitCount, 0x10);
  Band second = MakeBand(c.width, c.secondHeight, c.bitCount, 0x80);
  ASSERT_EQ(Take(first), S_OK);
  ASSERT_EQ(Take(second), S_OK);

  EXPECT_EQ(Page(), Joined({first.bits, second.bits}));
  EXPECT_EQ(Image().dwBufSize, first.header.biSizeImage + second.header.biSizeImage);
  EXPECT_EQ(first.header.biHeight, 3);  // the first band's header is made top-down positive
  const BITMAPINFOHEADER& page = Image().bmInfoHeader;
  EXPECT_EQ(page.biSize, sizeof(BITMAPINFOHEADER));
  EXPECT_EQ(page.biWidth, c.width);
  EXPECT_EQ(page.biHeight, 5);  // every band adds the magnitude of its height
  EXPECT_EQ(page.biPlanes, 1);
  EXPECT_EQ(page.biBitCount, c.bitCount);
  EXPECT_EQ(page.biXPelsPerMeter, 11811);
  EXPECT_EQ(page.biSizeImage, Image().dwBufSize);
  EXPECT_EQ(Parts().wBildTeile, 2);
  EXPECT_EQ(Parts().iBildTeilePosY[1], 3);
  EXPECT_EQ(Parts().iBildTeilePosY[2], 5);
  EXPECT_EQ(Parts().iBildTeilePosX[2], c.width);
  EXPECT_EQ(Print().dwDocFeatures & DOC_FEATURE_QUALITY, DOC_FEATURE_QUALITY);
  EXPECT_EQ(devmode_.FixedData.bQuality, 1u);
}

INSTANTIATE_TEST_SUITE_P(Depths, StackTest,
                         ::testing::Values(StackCase{"OneBitBottomUpSecond", 1, 40, 2},
                                           StackCase{"OneBitTopDownSecond", 1, 40, -2},
                                           StackCase{"EightBit", 8, 6, -2},
                                           StackCase{"TwentyFourBit", 24, 5, -2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BandTest, SecondBandFollowsTheFirstBandsBytes) {
  Band first = MakeBand(32, -100, 1, 0x00);
  Band second = MakeBand(32, 100, 1, 0x40);
  ASSERT_EQ(Take(first), S_OK);
  EXPECT_EQ(first.header.biHeight, 100);
  EXPECT_EQ(Image().bmInfoHeader.biHeight, 100);
  ASSERT_EQ(Take(second), S_OK);
  EXPECT_EQ(Image().bmInfoHeader.biHeight, 200);
  EXPECT_EQ(std::vector<BYTE>(Image().pBufStart + 400, Image().pBufStart + 800), second.bits);
}

TEST_F(BandTest, BlankBandAddsWhiteBytes) {
  Band first = MakeBand(16, -2, 8, 0x10);
  Band blank = MakeBand(16, -3, 8, 0x20);
  ASSERT_EQ(Take(first), S_OK);
  ASSERT_EQ(Take(blank, 1, TRUE), S_OK);
  EXPECT_EQ(Page(), Joined({first.bits, Bytes(48, 0xFF)}));
}

// ---------------------------------------------------------------------------
// The page's palette and BMP file header

struct PaletteCase {
  const char* name;
  WORD bitCount;
  DWORD callback;
  DWORD docFeatures;
  DWORD cPalColors;  // expected
  DWORD bPaletteUsed;
  DWORD bfOffBits;
  RGBQUAD entry0;
  RGBQUAD entry1;
  RGBQUAD entry255;
  bool withoutColourPalette = false;  // the job prepared no colour palette
};

class PaletteTest : public BandTest, public ::testing::WithParamInterface<PaletteCase> {};

TEST_P(PaletteTest, FirstBandSetsThePalette) {
  const PaletteCase& c = GetParam();
  pdev_.cPalColors = 256;  // as a colour device starts
  Print().dwDocFeatures = c.docFeatures;
  for (size_t i = 0; i < 256; ++i) {
    Image().prgbq[i] = RGBQUAD{0x11, 0x22, 0x33, 0};
    Image().prgbq250Grey[i] = RGBQUAD{static_cast<BYTE>(i), 0x44, 0x55, 0};
  }
  if (c.withoutColourPalette) Image().prgbq250Grey = nullptr;
  Band band = MakeBand(8, -2, c.bitCount, 0);
  ASSERT_EQ(Take(band, c.callback), S_OK);

  EXPECT_EQ(pdev_.cPalColors, c.cPalColors);
  EXPECT_EQ(Image().bPaletteUsed, c.bPaletteUsed);
  EXPECT_TRUE(Image().prgbq[0] == c.entry0);
  EXPECT_TRUE(Image().prgbq[1] == c.entry1);
  EXPECT_TRUE(Image().prgbq[255] == c.entry255);
  // The packed header's fields are read as values.
  const BITMAPFILEHEADER& file = Image().bmFileHeader;
  const WORD type = file.bfType;
  const DWORD size = file.bfSize, offBits = file.bfOffBits;
  const int reserved = file.bfReserved1 + file.bfReserved2;
  EXPECT_EQ(type, 0x4D42);
  EXPECT_EQ(size, band.header.biSizeImage + 54 + 4 * c.cPalColors);
  EXPECT_EQ(reserved, 0);
  EXPECT_EQ(offBits, c.bfOffBits);
}

INSTANTIATE_TEST_SUITE_P(Bands, PaletteTest,
                         ::testing::Values(PaletteCase{.name = "OneBitGetsBlackAndWhite",
                                                       .bitCount = 1,
                                                       .callback = 1,
                                                       .docFeatures = 0,
                                                       .cPalColors = 2,
                                                       .bPaletteUsed = 1,
                                                       .bfOffBits = 62,
                                                       .entry0 = kBlack,
                                                       .entry1 = kWhite,
                                                       .entry255 = {0x11, 0x22, 0x33, 0}},
                                           // PALETTEENTRY red, green, blue into RGBQUAD red, green,
                                           // blue; the last entry white.
                                           PaletteCase{.name = "EightBitTakesThePdevPalette",
                                                       .bitCount = 8,
                                                       .callback = 1,
                                                       .docFeatures = 0,
                                                       .cPalColors = 256,
                                                       .bPaletteUsed = 1,
                                                       .bfOffBits = 1078,
                                                       .entry0 = {0xFF, 0x80, 0x00, 0},
                                                       .entry1 = {0xFE, 0x80, 0x01, 0},
                                                       .entry255 = kWhite},
                                           PaletteCase{.name = "TwentyFourBitKeepsThePalette",
                                                       .bitCount = 24,
                                                       .callback = 1,
                                                       .docFeatures = 0,
                                                       .cPalColors = 256,
                                                       .bPaletteUsed = 1,
                                                       .bfOffBits = 1078,
                                                       .entry0 = {0x11, 0x22, 0x33, 0},
                                                       .entry1 = {0x11, 0x22, 0x33, 0},
                                                       .entry255 = {0x11, 0x22, 0x33, 0}},
                                           PaletteCase{.name = "OwnColoursUseNoPalette",
                                                       .bitCount = 1,
                                                       .callback = 5,
                                                       .docFeatures = 0,
                                                       .cPalColors = 256,
                                                       .bPaletteUsed = 0,
                                                       .bfOffBits = 54,
                                                       .entry0 = {0x11, 0x22, 0x33, 0},
                                                       .entry1 = {0x11, 0x22, 0x33, 0},
                                                       .entry255 = {0x11, 0x22, 0x33, 0}},
                                           PaletteCase{.name = "ColourPrinterTakesTheColourPalette",
                                                       .bitCount = 1,
                                                       .callback = 1,
                                                       .docFeatures = DOC_FEATURE_COLORPRINT,
                                                       .cPalColors = 256,
                                                       .bPaletteUsed = 1,
                                                       .bfOffBits = 1078,
                                                       .entry0 = {0x00, 0x44, 0x55, 0},
                                                       .entry1 = {0x01, 0x44, 0x55, 0},
                                                       .entry255 = {0xFF, 0x44, 0x55, 0}},
                                           // The colour palette replaces the PDEV's.
                                           PaletteCase{.name = "ColourPrinterEightBit",
                                                       .bitCount = 8,
                                                       .callback = 1,
                                                       .docFeatures = DOC_FEATURE_COLORPRINT,
                                                       .cPalColors = 256,
                                                       .bPaletteUsed = 1,
                                                       .bfOffBits = 1078,
                                                       .entry0 = {0x00, 0x44, 0x55, 0},
                                                       .entry1 = {0x01, 0x44, 0x55, 0},
                                                       .entry255 = {0xFF, 0x44, 0x55, 0}},
                                           // The band's palette stays, with 256 colours.
                                           PaletteCase{.name = "ColourPrinterWithoutColourPalette",
                                                       .bitCount = 1,
                                                       .callback = 1,
                                                       .docFeatures = DOC_FEATURE_COLORPRINT,
                                                       .cPalColors = 256,
                                                       .bPaletteUsed = 1,
                                                       .bfOffBits = 1078,
                                                       .entry0 = kBlack,
                                                       .entry1 = kWhite,
                                                       .entry255 = {0x11, 0x22, 0x33, 0},
                                                       .withoutColourPalette = true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A PDEV palette of fewer than 256 colours: the table takes that many, the last of them white, and
// the rest of the 256 entries lose their colour. The reserved bytes are not the table's.
struct ColourTableCase {
  const char* name;
  ULONG paletteEntries;  // of the PDEV's palette
  DWORD cPalColors;
};

class ColourTableTest : public BandTest, public ::testing::WithParamInterface<ColourTableCase> {};

TEST_P(ColourTableTest, FillsTheFirstColoursOnly) {
  const ColourTableCase& c = GetParam();
  EngDeletePalette(pdev_.hPalette);
  UseIndexedPalette(c.paletteEntries);
  pdev_.cPalColors = c.cPalColors;
  for (size_t i = 0; i < 256; ++i) Image().prgbq[i] = RGBQUAD{0x11, 0x22, 0x33, 0x77};
  ASSERT_EQ(bFillColorTable(&devobj_), TRUE);
  for (DWORD i = 0; i < 256; ++i) {
    SCOPED_TRACE(i);
    RGBQUAD expected = {0, 0, 0, 0x77};  // beyond the palette's colours
    if (i + 1 < c.cPalColors)
      expected = {static_cast<BYTE>(255 - i), 0x80, static_cast<BYTE>(i), 0x77};
    if (i + 1 == c.cPalColors) expected = {0xFF, 0xFF, 0xFF, 0x77};
    EXPECT_TRUE(Image().prgbq[i] == expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Palettes, ColourTableTest,
                         ::testing::Values(ColourTableCase{"SixteenOfSixteen", 16, 16},
                                           ColourTableCase{"SixteenOfTheFull256", 256, 16}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BandTest, ColourTableFailsWithoutPaletteEntries) {
  pdev_.cPalColors = 256;
  EngDeletePalette(pdev_.hPalette);
  pdev_.hPalette = nullptr;
  EXPECT_EQ(bFillColorTable(&devobj_), FALSE);  // no PDEV palette
  pdev_.hPalette = EngCreatePalette(PAL_BGR, 0, nullptr, 0, 0, 0);
  EXPECT_EQ(bFillColorTable(&devobj_), FALSE);  // a direct palette has no entries
  Image().prgbq = nullptr;
  EXPECT_EQ(bFillColorTable(&devobj_), FALSE);
  EXPECT_EQ(TraceLinesOf("band_images.cpp"),
            (std::vector<std::string>{
                "ERROR UNI(band_images.cpp):  bFillColorTable() GetPaletteEntries ERROR ",
                "ERROR UNI(band_images.cpp):  bFillColorTable() GetPaletteEntries ERROR ",
                "ERROR UNI(band_images.cpp):  bFillColorTable() prgbq ERROR "}));
}

// ---------------------------------------------------------------------------
// The checks of a page's first band

// The job log's line for a page whose image was lost.
const char kPageLostLine[] =
    "\r\nImageProcessing() page image lost, the rest of the page's bands are left out \r\n";

struct FirstBandCase {
  const char* name;
  WORD masterUnit;
  LONG width;
  LONG height;
  WORD bitCount;
  bool withoutPrinterPalette;
  bool withoutPdevPalette;
  const char* log;  // the job log's line
};

class FirstBandTest : public BandTest, public ::testing::WithParamInterface<FirstBandCase> {};

// A refused first band loses the page: the bands after it would make a page without its top.
TEST_P(FirstBandTest, RefusedFirstBandLosesThePage) {
  const FirstBandCase& c = GetParam();
  OpenLog();
  devmode_.FixedData.wMasterUnit = c.masterUnit;
  RGBQUAD* palette = Image().prgbq;
  if (c.withoutPrinterPalette) Image().prgbq = nullptr;
  const HPALETTE pdevPalette = pdev_.hPalette;
  if (c.withoutPdevPalette) pdev_.hPalette = nullptr;
  Band refused = MakeBand(c.width, -c.height, c.bitCount, 0x10);
  EXPECT_EQ(Take(refused), E_FAIL);
  EXPECT_EQ(Image().bHeadersFilled, 1u);
  EXPECT_EQ(Image().bmInfoHeader.biWidth, c.width);
  EXPECT_EQ(Image().bmInfoHeader.biHeight, 0);
  EXPECT_EQ(Image().pBufStart, nullptr);

  // Put right, the page's next band is still refused, without another log line.
  devmode_.FixedData.wMasterUnit = 254;
  Image().prgbq = palette;
  pdev_.hPalette = pdevPalette;
  Band next = MakeBand(16, -2, 1, 0x20);
  EXPECT_EQ(Take(next), E_FAIL);
  EXPECT_EQ(Image().pBufStart, nullptr);
  EXPECT_EQ(LogText(), std::string(c.log) + kPageLostLine);

  // The next page starts afresh.
  ASSERT_EQ(StartPage(&devobj_, &uniDrv_), S_OK);
  EXPECT_EQ(Take(next), S_OK);
  EXPECT_EQ(Image().bmInfoHeader.biWidth, 16);
  EXPECT_EQ(Image().bmInfoHeader.biHeight, 2);
  EXPECT_EQ(Page(), next.bits);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, FirstBandTest,
    ::testing::Values(
        FirstBandCase{.name = "MasterUnitZero",
                      .masterUnit = 0,
                      .width = 16,
                      .height = 2,
                      .bitCount = 1,
                      .withoutPrinterPalette = false,
                      .withoutPdevPalette = false,
                      .log = "\r\nImageProcessing() FixedData ERROR \r\n"},
        FirstBandCase{
            .name = "FitsNeitherWay",
            .masterUnit = 254,
            .width = 401,
            .height = 2,
            .bitCount = 1,
            .withoutPrinterPalette = false,
            .withoutPdevPalette = false,
            .log = "\r\nImageProcessing() Papierformat zu gro\xDF oder FixedData ERROR \r\n"},
        FirstBandCase{
            .name = "TallerThanTheLargestPage",
            .masterUnit = 254,
            .width = 16,
            .height = 401,
            .bitCount = 1,
            .withoutPrinterPalette = false,
            .withoutPdevPalette = false,
            .log = "\r\nImageProcessing() Papierformat zu gro\xDF oder FixedData ERROR \r\n"},
        FirstBandCase{.name = "NoPrinterPalette",
                      .masterUnit = 254,
                      .width = 16,
                      .height = 2,
                      .bitCount = 1,
                      .withoutPrinterPalette = true,
                      .withoutPdevPalette = false,
                      .log = "\r\nImageProcessing() prgbq ERROR \r\n"},
        FirstBandCase{.name = "EightBitWithoutPdevPalette",
                      .masterUnit = 254,
                      .width = 16,
                      .height = 2,
                      .bitCount = 8,
                      .withoutPrinterPalette = false,
                      .withoutPdevPalette = true,
                      .log = ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BandTest, WideBandFitsTheLargestPageTurned) {
  Band band = MakeBand(300, -2, 1, 0);  // 300 > 200 wide, but at most 400 when turned
  EXPECT_EQ(Take(band), S_OK);
}

struct MissingBlockCase {
  const char* name;
  int block;  // 0 page-image state, 1 its heap, 2 print state
  const char* log;
};

class MissingBlockTest : public BandTest, public ::testing::WithParamInterface<MissingBlockCase> {};

TEST_P(MissingBlockTest, BandIsRefusedWithALogLine) {
  const MissingBlockCase& c = GetParam();
  OpenLog();
  OEM_OP& op = *pdev_.pOp;
  BILDVERARBEITUNG* image = op.pBildverarbeitung;
  DRUCKDATEN* print = op.pDruckDaten;
  if (c.block == 0) op.pBildverarbeitung = nullptr;
  if (c.block == 1) op.hBufferHeap = nullptr;
  if (c.block == 2) op.pDruckDaten = nullptr;
  Band band = MakeBand(16, -2, 1, 0);
  EXPECT_EQ(Take(band), E_FAIL);
  op.pBildverarbeitung = image;
  op.pDruckDaten = print;
  EXPECT_EQ(LogText(), c.log);
  EXPECT_EQ(image->pBufStart, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, MissingBlockTest,
    ::testing::Values(
        MissingBlockCase{"PageImageState", 0,
                         "\r\nImageProcessing() pOemPDev->pOp->pBildverarbeitung ERROR \r\n"},
        MissingBlockCase{"Heap", 1, "\r\nImageProcessing() pOemPDev->pOp->hBufferHeap ERROR \r\n"},
        MissingBlockCase{"PrintState", 2,
                         "\r\nImageProcessing() pOemPDev->pOp->pDruckDaten  ERROR \r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The page buffer

TEST_F(BandTest, GrowingKeepsThePageAndZeroFillsTheNewBytes) {
  Band band = MakeBand(16, -2, 8, 0x10);
  ASSERT_EQ(Take(band, 5), S_OK);
  EXPECT_EQ(bGrowBuffer(&pdev_, 5), 37u);
  EXPECT_EQ(Page(), Joined({band.bits, Bytes(5, 0x00)}));
  // A size beyond 32 bits is a growth that fails: the page image is freed.
  EXPECT_EQ(bGrowBuffer(&pdev_, 0xFFFFFFFF - 36), 0u);
  EXPECT_EQ(Image().pBufStart, nullptr);
  EXPECT_EQ(Image().dwBufSize, 0u);
  ASSERT_EQ(bGrowBuffer(&pdev_, 3), 3u);
  pdev_.pOp->hBufferHeap = nullptr;
  EXPECT_EQ(bGrowBuffer(&pdev_, 5), 0u);
  EXPECT_EQ(TraceLinesOf("band_images.cpp"),
            (std::vector<std::string>{
                "ERROR UNI(band_images.cpp):  HeapAlloc failed! ERROR 8 ",
                "ERROR UNI(band_images.cpp):  bGrowBuffer() hBufferHeap ist ung\xFCltig "}));
  pdev_.pOp->hBufferHeap = GetProcessHeap();
}

// The next page's bands go into the block of the page before (the job keeps it): the new page
// holds its own bytes, and what it grows by is zero, whatever the block held before.
TEST_F(BandTest, TheNextPageFillsTheBufferOfTheLastPage) {
  Band first = MakeBand(16, -2, 8, 0x10);
  Band second = MakeBand(16, -2, 8, 0x20);
  ASSERT_EQ(Take(first), S_OK);
  ASSERT_EQ(Take(second), S_OK);
  const BYTE* block = Image().pBufStart;
  ASSERT_EQ(StartPage(&devobj_, &uniDrv_), S_OK);
  EXPECT_EQ(Image().pBufStart, nullptr);
  Band third = MakeBand(16, -2, 8, 0x30);
  ASSERT_EQ(Take(third), S_OK);
  EXPECT_EQ(Image().pBufStart, block);
  EXPECT_EQ(Page(), third.bits);
  EXPECT_EQ(bGrowBuffer(&pdev_, 8), 40u);
  EXPECT_EQ(Page(), Joined({third.bits, Bytes(8, 0x00)}));
}

const std::string kLostPageLog =
    std::string(
        "\r\n Memory allocation ERROR - please restart your application.\r\n"
        "In addition: open a cmd window and type in the following commands:\r\n"
        "net stop spooler\r\n"
        "net start spooler\r\n\n") +
    kPageLostLine;

TEST_F(BandTest, PageWhoseBufferCannotGrowRefusesItsOtherBands) {
  OpenLog();
  Band first = MakeBand(16, -2, 1, 0x10);
  Band second = MakeBand(16, -2, 1, 0x20);
  Band third = MakeBand(16, -2, 1, 0x30);
  ASSERT_EQ(Take(first), S_OK);
  FailHeapAllocationForTesting(1);
  EXPECT_EQ(Take(second), E_FAIL);
  EXPECT_EQ(Image().pBufStart, nullptr);
  EXPECT_EQ(Image().dwBufSize, 0u);
  EXPECT_EQ(Image().dwBufOffset, 0u);
  const LONG blocks = OutstandingHeapBlocksForTesting();
  EXPECT_EQ(Take(third), E_FAIL);  // not copied to the start of a new buffer
  EXPECT_EQ(Image().pBufStart, nullptr);
  EXPECT_EQ(OutstandingHeapBlocksForTesting(), blocks);
  EXPECT_EQ(LogText(), kLostPageLog);

  // The next page starts afresh.
  ASSERT_EQ(StartPage(&devobj_, &uniDrv_), S_OK);
  EXPECT_EQ(Take(third), S_OK);
  EXPECT_EQ(Page(), third.bits);
  EXPECT_EQ(Image().bmInfoHeader.biHeight, 2);
  EXPECT_EQ(Parts().wBildTeile, 1);
}

TEST_F(BandTest, FirstBandWhoseBufferCannotBeHadLosesThePage) {
  Band first = MakeBand(16, -2, 1, 0x10);
  FailHeapAllocationForTesting(1);
  EXPECT_EQ(Take(first), E_FAIL);
  EXPECT_EQ(Image().pBufStart, nullptr);
  EXPECT_EQ(Image().dwBufSize, 0u);
  EXPECT_EQ(Take(first), E_FAIL);
  EXPECT_EQ(Image().pBufStart, nullptr);
}

// ---------------------------------------------------------------------------
// The image-part table

TEST_F(BandTest, ImagePartIndexStopsAtTheTablesLastEntry) {
  for (int i = 0; i < 152; ++i) {
    Band band = MakeBand(8, -1, 8, static_cast<BYTE>(i));
    ASSERT_EQ(Take(band), S_OK) << i;
  }
  EXPECT_EQ(Parts().wBildTeile, 149);
  EXPECT_EQ(Parts().iBildTeilePosY[148], 148);
  EXPECT_EQ(Parts().iBildTeilePosY[149], 152);  // the last entry follows the page
  EXPECT_EQ(Parts().iBildTeilePosX[149], 8);
  EXPECT_EQ(Parts().iBildTeilePosX[0], 0);  // the entry behind the table is not written
  EXPECT_EQ(Image().bmInfoHeader.biHeight, 152);
  EXPECT_EQ(Image().dwBufSize, 152u * 8);
}

// ---------------------------------------------------------------------------
// The landscape join

// One join: the bytes per row from the old page (s1), from the band (s2) and left white (pad),
// and the page's width after it.
struct JoinStep {
  size_t s1;
  size_t s2;
  size_t pad;
  LONG pageWidth;
};

struct JoinCase {
  const char* name;
  WORD bitCount;
  SHORT paperLength;  // 0.1 mm = dots at 254 dpi
  LONG bandWidth;     // dots
  std::vector<JoinStep> steps;
};

class JoinTest : public BandTest, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(JoinTest, PutsBandsBesideThePage) {
  const JoinCase& c = GetParam();
  public_.dmOrientation = DMORIENT_LANDSCAPE;
  public_.dmPaperLength = c.paperLength;
  public_.dmPaperWidth = 2;
  constexpr LONG kRows = 2;
  std::vector<Band> bands;
  for (size_t i = 0; i <= c.steps.size(); ++i)
    bands.push_back(MakeBand(c.bandWidth, -kRows, c.bitCount, static_cast<BYTE>(0x40 * i)));
  const DWORD bandBytes = bands[0].header.biSizeImage;
  ASSERT_EQ(Take(bands[0]), S_OK);
  std::vector<std::vector<BYTE>> rows = {bands[0].Row(0), bands[0].Row(1)};
  for (size_t i = 0; i < c.steps.size(); ++i) {
    SCOPED_TRACE(i + 1);
    const JoinStep& step = c.steps[i];
    Band& band = bands[i + 1];
    const std::vector<std::vector<BYTE>> bandRows = {band.Row(0), band.Row(1)};
    ASSERT_EQ(Take(band), S_OK);
    std::vector<BYTE> expected;
    for (LONG r = 0; r < kRows; ++r) {
      const std::vector<BYTE>& fromBand = bandRows[r];
      rows[r] = Joined({std::vector<BYTE>(rows[r].begin(), rows[r].begin() + step.s1),
                        std::vector<BYTE>(fromBand.begin(), fromBand.begin() + step.s2),
                        Bytes(step.pad, 0xFF)});
      expected.insert(expected.end(), rows[r].begin(), rows[r].end());
    }
    const std::vector<BYTE> page = Page();
    EXPECT_EQ(page.size(), (i + 2) * bandBytes);
    EXPECT_EQ(std::vector<BYTE>(page.begin(), page.begin() + expected.size()), expected);
    // The page's new size goes into both headers.
    for (const BITMAPINFOHEADER* header : {&Image().bmInfoHeader, &band.header}) {
      EXPECT_EQ(header->biWidth, step.pageWidth);
      EXPECT_EQ(header->biHeight, 2);
      EXPECT_EQ(header->biSizeImage, (i + 2) * bandBytes);
    }
    EXPECT_EQ(Parts().wBildTeile, i + 2);
  }
}

// Widths in bytes of the bands' depth: w bytes a band, L bytes the paper, R bytes a full row,
// P = L / w parts rounded up.
INSTANTIATE_TEST_SUITE_P(Depths, JoinTest,
                         ::testing::Values(
                             // 80 dots: L 10, R 12; bands of 32 dots: w 4, P 3.
                             JoinCase{.name = "OneBitThreeParts",
                                      .bitCount = 1,
                                      .paperLength = 80,
                                      .bandWidth = 32,
                                      .steps = {{4, 4, 0, 64}, {8, 2, 2, 80}}},
                             // 10 dots: L 10, R 12; bands of 4 dots: w 4, P 3.
                             JoinCase{.name = "EightBitThreeParts",
                                      .bitCount = 8,
                                      .paperLength = 10,
                                      .bandWidth = 4,
                                      .steps = {{4, 4, 0, 8}, {8, 2, 2, 10}}},
                             // 10 dots: L 10, R 12; bands of 8 dots: w 8, P 2.
                             JoinCase{.name = "EightBitTwoParts",
                                      .bitCount = 8,
                                      .paperLength = 10,
                                      .bandWidth = 8,
                                      .steps = {{8, 2, 2, 10}}},
                             // 10 dots: L 30, R 32; bands of 4 dots: w 12, P 3.
                             JoinCase{.name = "TwentyFourBitThreeParts",
                                      .bitCount = 24,
                                      .paperLength = 10,
                                      .bandWidth = 4,
                                      .steps = {{12, 12, 0, 8}, {24, 6, 2, 10}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A band goes beside the page only while its width in 0.1 mm, rounded, is below the paper length
// less one; at that width it goes below the page.
struct JoinBoundaryCase {
  const char* name;
  WORD masterUnit;    // dots per inch
  SHORT paperLength;  // 0.1 mm
  LONG bandWidth;     // dots, 8 bits
  LONG pageWidth;     // expected
  LONG pageHeight;
  std::vector<BYTE> firstRow;  // the page's first row, from its first bytes
};

class JoinBoundaryTest : public BandTest, public ::testing::WithParamInterface<JoinBoundaryCase> {};

TEST_P(JoinBoundaryTest, JoinsOnlyBandsNarrowerThanThePaper) {
  const JoinBoundaryCase& c = GetParam();
  devmode_.FixedData.wMasterUnit = c.masterUnit;
  public_.dmOrientation = DMORIENT_LANDSCAPE;
  public_.dmPaperLength = c.paperLength;
  public_.dmPaperWidth = 2;
  Band first = MakeBand(c.bandWidth, -2, 8, 0x10);
  Band second = MakeBand(c.bandWidth, -2, 8, 0x80);
  ASSERT_EQ(Take(first), S_OK);
  ASSERT_EQ(Take(second), S_OK);
  EXPECT_EQ(Image().bmInfoHeader.biWidth, c.pageWidth);
  EXPECT_EQ(Image().bmInfoHeader.biHeight, c.pageHeight);
  const std::vector<BYTE> page = Page();
  ASSERT_GE(page.size(), c.firstRow.size());
  EXPECT_EQ(std::vector<BYTE>(page.begin(), page.begin() + c.firstRow.size()), c.firstRow);
}

INSTANTIATE_TEST_SUITE_P(
    Widths, JoinBoundaryTest,
    ::testing::Values(
        // 9 dots are 9 tenths, not below 10 - 1: the two bands of 2 rows are stacked.
        JoinBoundaryCase{
            .name = "AtThePaperLengthLessOne",
            .masterUnit = 254,
            .paperLength = 10,
            .bandWidth = 9,
            .pageWidth = 9,
            .pageHeight = 4,
            .firstRow = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B}},
        // 8 tenths: joined, L 10 bytes, w 8, P 2: 8 + 2 + 2 white of the 12-byte row.
        JoinBoundaryCase{
            .name = "BelowThePaperLengthLessOne",
            .masterUnit = 254,
            .paperLength = 10,
            .bandWidth = 8,
            .pageWidth = 10,
            .pageHeight = 2,
            .firstRow = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x80, 0x81, 0xFF, 0xFF}},
        // 7 dots at 300 dpi are 5.93 tenths, rounded 6, not below 7 - 1: stacked.
        JoinBoundaryCase{.name = "RoundedUpToThePaperLengthLessOne",
                         .masterUnit = 300,
                         .paperLength = 7,
                         .bandWidth = 7,
                         .pageWidth = 7,
                         .pageHeight = 4,
                         .firstRow = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17}},
        // 6 dots are 5.08 tenths, rounded 5: joined, L = round(8.27) = 8 bytes, w 6, P 2, R 8:
        // 6 + 2, no white; the page 2 dots high (round(2.36)).
        JoinBoundaryCase{.name = "RoundedBelowThePaperLengthLessOne",
                         .masterUnit = 300,
                         .paperLength = 7,
                         .bandWidth = 6,
                         .pageWidth = 8,
                         .pageHeight = 2,
                         .firstRow = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x80, 0x81}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BandTest, BlankBandJoinsAsWhite) {
  public_.dmOrientation = DMORIENT_LANDSCAPE;
  public_.dmPaperLength = 10;
  public_.dmPaperWidth = 1;
  Band first = MakeBand(8, -1, 8, 0x10);
  Band blank = MakeBand(8, -1, 8, 0x20);
  ASSERT_EQ(Take(first), S_OK);
  ASSERT_EQ(Take(blank, 1, TRUE), S_OK);
  EXPECT_EQ(Page(), Joined({first.bits, Bytes(8, 0xFF)}));  // 8 + 2 + 2 pad, then the rest white
}

TEST_F(BandTest, JoinReadsNoFurtherThanTheOldPagesCopy) {
  public_.dmOrientation = DMORIENT_LANDSCAPE;
  public_.dmPaperLength = 10;
  public_.dmPaperWidth = 100;
  Band first = MakeBand(8, -100, 8, 0x10);
  ASSERT_EQ(Take(first, 5), S_OK);
  // A band of 100 rows whose header claims the bytes of 2: the copy of the old page holds twice
  // that, 32 bytes, so the join stops after 4 rows of 8 bytes from it.
  Band second = MakeBand(8, -100, 8, 0x20);
  second.header.biSizeImage = 16;
  second.bits.resize(16);
  ASSERT_EQ(Take(second, 5), S_OK);
  const std::vector<BYTE> page = Page();
  ASSERT_EQ(page.size(), 816u);
  const std::vector<BYTE> white = Bytes(2, 0xFF);
  const std::vector<BYTE> joined = Joined({first.Row(0),
                                           {0x20, 0x21},
                                           white,  //
                                           first.Row(1),
                                           {0x30, 0x31},
                                           white,  //
                                           first.Row(2),
                                           white,
                                           white,  //
                                           first.Row(3),
                                           white,
                                           white});
  EXPECT_EQ(std::vector<BYTE>(page.begin(), page.begin() + 48), joined);
  EXPECT_EQ(std::vector<BYTE>(page.begin() + 48, page.end()), Bytes(816 - 48, 0xFF));
  EXPECT_EQ(TraceLinesOf("band_images.cpp"),
            std::vector<std::string>{
                "ERROR UNI(band_images.cpp):  ImageProcessing() Speicher zu klein S1 "});
}

// A join stops before a piece that would read past its source or reach the end of the new block,
// with a trace that names the piece. The new block holds at least rows x (S1 + S2 + padding)
// bytes, so only a band whose header claims fewer bytes than its rows hold gets there. Bands of 8
// bits; the first band's byte i of row r is 0x10 + 16 r + i, the second's 0x80 + 16 r + i.
struct JoinStopCase {
  const char* name;
  SHORT paperLength;  // 0.1 mm = dots
  LONG bandWidth;
  LONG firstRows;
  DWORD firstBytes;  // what the first band's header claims
  LONG secondRows;
  DWORD secondBytes;
  std::vector<BYTE> page;  // expected
  const char* trace;
};

class JoinStopTest : public BandTest, public ::testing::WithParamInterface<JoinStopCase> {};

TEST_P(JoinStopTest, TracesThePieceThatDoesNotFit) {
  const JoinStopCase& c = GetParam();
  public_.dmOrientation = DMORIENT_LANDSCAPE;
  public_.dmPaperLength = c.paperLength;
  public_.dmPaperWidth = 2;
  Band first = MakeBand(c.bandWidth, -c.firstRows, 8, 0x10);
  Band second = MakeBand(c.bandWidth, -c.secondRows, 8, 0x80);
  for (auto [band, bytes] : {std::pair{&first, c.firstBytes}, std::pair{&second, c.secondBytes}}) {
    band->header.biSizeImage = bytes;
    band->bits.resize(bytes);
  }
  ASSERT_EQ(Take(first, 5), S_OK);
  ASSERT_EQ(Take(second, 5), S_OK);
  EXPECT_EQ(Page(), c.page);
  const std::string trace = "ERROR UNI(band_images.cpp):  ImageProcessing() Speicher zu klein ";
  EXPECT_EQ(TraceLinesOf("band_images.cpp"), std::vector<std::string>{trace + c.trace + " "});
}

// The copy of the old page: the first band's bytes, then the zero bytes the page grew by.
INSTANTIATE_TEST_SUITE_P(
    Pieces, JoinStopTest,
    ::testing::Values(
        // L 10, w 2, P 5, part 1 of them: S1 2, S2 2, no padding; the band's rows are 4 bytes
        // apart in its 16-byte block (its 8 bytes, then white), so row 4 would read its bytes 16
        // to 17.
        JoinStopCase{.name = "BandRowBeyondItsBytes",
                     .paperLength = 10,
                     .bandWidth = 2,
                     .firstRows = 2,
                     .firstBytes = 8,
                     .secondRows = 100,
                     .secondBytes = 8,
                     .page = {0x10, 0x11, 0x80, 0x81, 0x12, 0x13, 0x90, 0x91, 0x20, 0x21, 0xFF,
                              0xFF, 0x22, 0x23, 0xFF, 0xFF},
                     .trace = "S2"},
        // L 10, w 4, P 3, part 1: S1 4, S2 4, no padding; the new block is 16 bytes (2 rows of 8,
        // twice the page's 8), and row 1's band piece would fill its bytes 12 to 15, up to its end.
        JoinStopCase{.name = "BandPieceReachesTheNewBlocksEnd",
                     .paperLength = 10,
                     .bandWidth = 4,
                     .firstRows = 1,
                     .firstBytes = 4,
                     .secondRows = 2,
                     .secondBytes = 4,
                     .page = {0x10, 0x11, 0x12, 0x13, 0x80, 0x81, 0x82, 0x83},
                     .trace = "S2"},
        // L 10, w 6, P 2: S1 6, S2 4, padding 12 - 10 = 2; the new block is 12 bytes (1 row of 12,
        // twice the page's 6), and the row's padding would fill its bytes 10 and 11, up to its end.
        JoinStopCase{.name = "PaddingReachesTheNewBlocksEnd",
                     .paperLength = 10,
                     .bandWidth = 6,
                     .firstRows = 1,
                     .firstBytes = 3,
                     .secondRows = 1,
                     .secondBytes = 3,
                     .page = {0x10, 0x11, 0x12, 0x00, 0x00, 0x00},
                     .trace = "Offset"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
