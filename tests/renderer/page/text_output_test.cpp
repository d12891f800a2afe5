// The text-output hook: the dispatch by font, the pending texts each kind finishes first and their
// order, the heading markers of document labels within and across jobs, the text colour and its
// match with the ribbon, the job-log line of every text, and what happens without the job's blocks.
#include "renderer/page/text_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page/text_fixture.h"
#include "renderer/page/text_buffers.h"
#include "settings/models/doc_features.h"

namespace {

using xjtest::DeviceText;
using xjtest::RecordedText;
using xjtest::TrueTypeText;

class TextOutTest : public xjtest::TextTest {};

// ---------------------------------------------------------------------------
// Dispatch by font

struct DispatchCase {
  const char* name;
  RecordedText text;
  void (*setup)(XJ_DEVMODE&);
  bool back;       // the text went to the driver's own DrvTextOut
  DWORD font;      // dwCurrentFont afterwards (it starts at 0)
  size_t objects;  // objects made
};

void Imported(XJ_DEVMODE&) {}
void Inverse(XJ_DEVMODE& dm) { dm.dwFlags = PDMFLAG_INVERS; }
void PrinterFontsAsPixels(XJ_DEVMODE& dm) { dm.bUseInternalBMP = 1; }
void NotImported(XJ_DEVMODE& dm) { dm.szPassword[0] = u'x'; }

const RecordedText kHello = DeviceText(u"Hello", {300, 150});
const RecordedText kSpeed = TrueTypeText(u"<!SPEED 100>", {300, 150}, xjtest::kCommandFace);
const RecordedText kSpeedInAnotherFace =
    TrueTypeText(u"<!SPEED 100>", {300, 150}, u"XJPL Command LP 2");
const RecordedText kParcel = TrueTypeText(u"Parcel", {300, 150});
const RecordedText kRaster = {u"Parcel", {300, 150}, u"System", FO_TYPE_RASTER, 0};

// clang-format off
const DispatchCase kDispatchCases[] = {
    {.name = "DeviceFont", .text = kHello, .setup = Imported, .back = false, .font = kDeviceFontText, .objects = 1},
    // Device fonts do not need the integrity string of imported settings.
    {.name = "DeviceFontNotImported", .text = kHello, .setup = NotImported, .back = false, .font = kDeviceFontText, .objects = 1},
    {.name = "InverseDeviceFont", .text = kHello, .setup = Inverse, .back = true, .font = kOtherText, .objects = 0},
    // Printer fonts drawn as pixels: a device font is no TrueType font.
    {.name = "DeviceFontAsPixels", .text = kHello, .setup = PrinterFontsAsPixels, .back = true, .font = kOtherText, .objects = 0},
    {.name = "CommandFont", .text = kSpeed, .setup = Imported, .back = false, .font = kCommandFontText, .objects = 0},
    {.name = "OnlyTheExactCommandFace", .text = kSpeedInAnotherFace, .setup = Imported, .back = true, .font = kOtherText, .objects = 0},
    // A wrong integrity string touches nothing: the kind of the last text stays.
    {.name = "CommandFontNotImported", .text = kSpeed, .setup = NotImported, .back = true, .font = 0, .objects = 0},
    {.name = "WindowsFace", .text = kParcel, .setup = Imported, .back = true, .font = kOtherText, .objects = 0},
    {.name = "RasterFont", .text = kRaster, .setup = Imported, .back = true, .font = kOtherText, .objects = 0},
};
// clang-format on

class DispatchTest : public xjtest::TextTest, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(DispatchTest, SendsTheTextItsWay) {
  const DispatchCase& c = GetParam();
  c.setup(devmode_);
  EXPECT_TRUE(Draw(c.text));
  EXPECT_EQ(HandedBack().size(), c.back ? 1u : 0u);
  EXPECT_EQ(Commands().dwCurrentFont, c.font);
  EXPECT_EQ(Objects().size(), c.objects);
}

INSTANTIATE_TEST_SUITE_P(Fonts, DispatchTest, ::testing::ValuesIn(kDispatchCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Texts without a device object or PDEV are refused; without the job block or one of its parts they
// go to the driver unchanged (with a job-log line for a missing part).
TEST_F(TextOutTest, WithoutTheJobsBlocksTheTextGoesToTheDriver) {
  xjsim::TextObject object(xjtest::FieldsOf(DeviceText(u"Hello", {300, 150})));
  SURFOBJ noDevice{};
  EXPECT_FALSE(TextOut(&noDevice, object.String(), object.Font(), nullptr, nullptr, nullptr,
                       nullptr, nullptr, nullptr, MIX_COPYPEN));
  OpenLog();
  HeapFree(GetProcessHeap(), 0, pdev_.pOp->pDocDaten);
  pdev_.pOp->pDocDaten = nullptr;
  EXPECT_TRUE(Draw(DeviceText(u"Hello", {300, 150})));
  EXPECT_EQ(HandedBack(), std::vector<std::u16string>{u"Hello"});
  EXPECT_EQ(LogText(), "\r\n [TextOut] ERROR mind. eine Struktur = NULL\r\n");
  EXPECT_TRUE(Objects().empty());
}

// Text handed back for a wrong integrity string, and text that becomes pixels, leave a trace line.
TEST_F(TextOutTest, TracesTheTextItHandsBack) {
  devmode_.szPassword[0] = u'x';
  EXPECT_TRUE(Draw(TrueTypeText(u"A", {300, 150})));
  xjsettest::SetPassword(devmode_);
  EXPECT_TRUE(Draw(TrueTypeText(u"B", {300, 150})));
  EXPECT_EQ(
      TraceLinesOf("ddiTextOutUni.cpp"),
      (std::vector<std::string>{
          "UNI(ddiTextOutUni.cpp):  TextOut(ERROR) szPassword: xq#7j falsch ",
          "UNI(ddiTextOutUni.cpp):  TextOut() von dem Text muss ein Bitmap erzeugt werden "}));
}

// ---------------------------------------------------------------------------
// Pending texts finished before a text of another kind, in their order

struct FlushCase {
  const char* name;
  RecordedText text;
  DWORD currentFont;  // the kind of the text that filled the barcode or command slot
  std::vector<std::string> objects;
  DWORD commands;  // entries of the command list afterwards
};

class FlushOrderTest : public xjtest::TextTest, public ::testing::WithParamInterface<FlushCase> {};

// Every slot holds a text; the barcode slot and the command slot are finished only while their
// kind was handled last.
TEST_P(FlushOrderTest, FinishesThePendingTextsInOrder) {
  const FlushCase& c = GetParam();
  KVBB_BUFFER& k = Commands();
  Pending(k.szBitmapZeichen, k.dwBitmapSize, "device");
  k.ptlBitmapPos = {100, 100};
  k.wBitmapId = 3;
  k.BitmapDescription = xjtest::DeviceFont(3);
  Pending(k.szVektorZeichen, k.dwVektorSize, "vector");
  k.ptlVektorPos = {100, 200};
  k.VektorDescription = xjtest::VectorFont(3, 100);
  Pending(k.szBarcodeZeichen, k.dwBarcodeSize, "12345");
  k.ptlBarcodePos = {100, 300};
  k.BarcodeDescription = xjtest::Barcode(30);
  Pending(k.szKommandoZeichen, k.dwKommandoSize, "<!SPEED 50>");
  k.ptlKommandoPos = {100, 400};
  k.dwCurrentFont = c.currentFont;
  EXPECT_TRUE(Draw(c.text));
  EXPECT_EQ(ObjectTexts(), c.objects);
  EXPECT_EQ(k.nCommands, c.commands);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FlushOrderTest,
                         ::testing::Values(
                             // Text as pixels: device, vector, barcode, command.
                             FlushCase{"PixelsAfterBarcode",
                                       TrueTypeText(u"Parcel", {300, 500}),
                                       kBarcodeFontText,
                                       {"device", "vector", "12345"},
                                       0},
                             FlushCase{"PixelsAfterCommand",
                                       TrueTypeText(u"Parcel", {300, 500}),
                                       kCommandFontText,
                                       {"device", "vector"},
                                       1},
                             // Device text: vector, barcode, command; then its own slot, whose text
                             // was not handled last, and the new text.
                             FlushCase{"DeviceTextAfterBarcode",
                                       DeviceText(u"Hello", {300, 500}),
                                       kBarcodeFontText,
                                       {"vector", "12345", "device", "Hello"},
                                       0},
                             FlushCase{"DeviceTextAfterCommand",
                                       DeviceText(u"Hello", {300, 500}),
                                       kCommandFontText,
                                       {"vector", "device", "Hello"},
                                       1},
                             // Command text: device, vector, barcode.
                             FlushCase{
                                 "CommandTextAfterBarcode",
                                 TrueTypeText(u"<!SPEED 90>", {300, 500}, xjtest::kCommandFace),
                                 kBarcodeFontText,
                                 {"device", "vector", "12345"},
                                 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Heading markers of document labels

class HeadingTest : public xjtest::TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    devmode_.dwLabelType = 2;  // document label
    devmode_.wBelegFontH1 = 10;
  }
  // A job block of the next job, set up as the fixture's.
  void NextJob() {
    DeletePrnObject(&pdev_);
    ReleaseJobBlock(&pdev_);
    ASSERT_EQ(AllocateOemOp(&pdev_), S_OK);
    for (JobBlockPart part :
         {JobBlockPart::TreiberPfadDatei, JobBlockPart::Treiberstrukturen, JobBlockPart::DruckDaten,
          JobBlockPart::DocDaten, JobBlockPart::Bildanteile, JobBlockPart::KVBBBuffer,
          JobBlockPart::Bildverarbeitung, JobBlockPart::ZeichenBuffer, JobBlockPart::PrivDevmode}) {
      ASSERT_EQ(AllocateJobBlockPart(*pdev_.pOp, part), S_OK);
    }
    Print().cSoh = 0x01;
    Print().cEtb = 0x17;
    Print().dwLabelWidth = 1000;
    Print().dwLabelLength = 800;
    Interface().bExtendedProtocol = 1;
    Doc().sPaperOrientation = 1;
    Image().dmColor = 1;
  }
  // The printer font of the objects made so far.
  std::vector<WORD> Fonts() {
    std::vector<WORD> fonts;
    for (const PRN_OBJECT* o : Objects()) {
      const std::string records(o->pszSendData, o->cbSendData);
      fonts.push_back(static_cast<WORD>(std::stoi(records.substr(records.find(";0;1;0;") + 7))));
    }
    return fonts;
  }
};

// The markers print nothing; between them every text is device text in the heading font, face
// wBelegFontH1 + 1 (printer font 28).
TEST_F(HeadingTest, MarkersSwitchTheHeadingFont) {
  EXPECT_TRUE(Draw(TrueTypeText(u"<h1>", {300, 100})));
  EXPECT_TRUE(Draw(TrueTypeText(u"Title", {300, 150})));
  EXPECT_TRUE(Draw(TrueTypeText(u"</h1>", {300, 200})));
  EXPECT_TRUE(Draw(TrueTypeText(u"Body", {300, 250})));
  EXPECT_EQ(ObjectTexts(), std::vector<std::string>{"Title"});
  EXPECT_EQ(Fonts(), std::vector<WORD>{28});
  EXPECT_EQ(HandedBack(), std::vector<std::u16string>{u"Body"});
}

// A job that ends inside a heading leaves the next job alone: the switch goes with its job block.
TEST_F(HeadingTest, TheHeadingEndsWithItsJob) {
  EXPECT_TRUE(Draw(TrueTypeText(u"<h1>", {300, 100})));
  EXPECT_TRUE(Draw(TrueTypeText(u"Title", {300, 150})));
  NextJob();
  EXPECT_TRUE(Draw(TrueTypeText(u"Next job", {300, 150})));
  EXPECT_TRUE(Objects().empty());
  EXPECT_EQ(HandedBack(), std::vector<std::u16string>{u"Next job"});
}

// Other labels print the markers like any text.
TEST_F(HeadingTest, OnlyDocumentLabelsHaveHeadings) {
  devmode_.dwLabelType = 0;
  EXPECT_TRUE(Draw(TrueTypeText(u"<h1>", {300, 100})));
  EXPECT_TRUE(Draw(TrueTypeText(u"Title", {300, 150})));
  EXPECT_EQ(HandedBack(), (std::vector<std::u16string>{u"<h1>", u"Title"}));
}

// ---------------------------------------------------------------------------
// Text colour

struct RibbonCase {
  const char* name;
  COLORREF colour;
  WORD ribbon;
  DWORD tolerance;
  DWORD expected;
};

// The palette of 250 greys and colours as the start of the job fills it; entry 1 may be moved to
// show the signed comparison.
std::vector<RGBQUAD> ColourPalette(RGBQUAD entry1 = {0, 0, 0, 0}) {
  std::vector<RGBQUAD> palette(256, RGBQUAD{128, 128, 128, 0});
  palette[1] = entry1;
  palette[2] = {54, 65, 239, 0};   // red
  palette[3] = {0, 242, 255, 0};   // yellow
  palette[4] = {90, 178, 0, 0};    // green
  palette[5] = {219, 159, 0, 0};   // blue
  palette[6] = {40, 148, 247, 0};  // orange
  palette[8] = {245, 245, 245, 0};
  return palette;
}

// clang-format off
const RibbonCase kRibbonCases[] = {
    {.name = "RedOnRed", .colour = RGB(239, 65, 54), .ribbon = 1, .tolerance = 90, .expected = 2},
    {.name = "NearRed", .colour = RGB(200, 65, 54), .ribbon = 1, .tolerance = 90, .expected = 2},
    {.name = "FarRed", .colour = RGB(100, 65, 54), .ribbon = 1, .tolerance = 90, .expected = 0},
    // Distance 40 is not below a limit of 40.
    {.name = "AtTheLimit", .colour = RGB(199, 65, 54), .ribbon = 1, .tolerance = 40, .expected = 0},
    // A tolerance above 999 is squared (Sq): 1600 allows distances below 40.
    {.name = "Sq", .colour = RGB(200, 65, 54), .ribbon = 1, .tolerance = 1600, .expected = 2},
    {.name = "Sq40", .colour = RGB(199, 65, 54), .ribbon = 1, .tolerance = 1600, .expected = 0},
    {.name = "Orange", .colour = RGB(247, 148, 40), .ribbon = 5, .tolerance = 90, .expected = 6},
    {.name = "Own", .colour = RGB(240, 240, 240), .ribbon = 6, .tolerance = 90, .expected = 8},
    {.name = "NearBlack", .colour = RGB(5, 0, 0), .ribbon = 0, .tolerance = 90, .expected = 1},
    {.name = "Black", .colour = RGB(0, 0, 0), .ribbon = 0, .tolerance = 90, .expected = 0},
    {.name = "AllColours", .colour = RGB(239, 65, 54), .ribbon = 7, .tolerance = 90, .expected = 0},
};
// clang-format on

class RibbonColourTest : public ::testing::TestWithParam<RibbonCase> {};

TEST_P(RibbonColourTest, MatchesTheRibbonsEntry) {
  const RibbonCase& c = GetParam();
  const std::vector<RGBQUAD> palette = ColourPalette();
  EXPECT_EQ(MatchRibbonColor(c.colour, palette.data(), c.tolerance, c.ribbon), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Colours, RibbonColourTest, ::testing::ValuesIn(kRibbonCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The comparison with entry 1 adds the signed differences: +10, -10 and 0 count as black.
TEST(RibbonColour, SignedDifferencesToEntryOne) {
  const std::vector<RGBQUAD> palette = ColourPalette({20, 20, 20, 0});
  EXPECT_EQ(MatchRibbonColor(RGB(30, 10, 20), palette.data(), 1000000, 1), 0u);
  EXPECT_EQ(MatchRibbonColor(RGB(30, 10, 21), palette.data(), 1000000, 1), 2u);
}

// A colour printer's RGB colours (blue in the low byte from the device) are matched with the
// ribbon; palette indices and monochrome printers keep the brush's colour; a handled text's colour
// is kept for the pending text it fills.
TEST_F(TextOutTest, TakesTheTextColour) {
  const std::vector<RGBQUAD> palette = ColourPalette();
  Image().prgbq250Grey = const_cast<RGBQUAD*>(palette.data());
  Image().dmColor = 2;
  devmode_.wFarbband = 1;
  devmode_.dwColorTolerance = 90;
  Print().dwDocFeatures = DOC_FEATURE_COLORPRINT;
  EXPECT_TRUE(Draw(DeviceText(u"Red", {300, 150}), 0xEF4136));  // red 239, green 65, blue 54
  EXPECT_EQ(Image().ulTextColor, 2u);
  EXPECT_EQ(Image().ulPrevTextColor, 2u);
  EXPECT_TRUE(Draw(DeviceText(u"Index", {300, 200}), 7));
  EXPECT_EQ(Image().ulTextColor, 7u);
  Print().dwDocFeatures = 0;
  EXPECT_TRUE(Draw(DeviceText(u"Mono", {300, 250}), 0xEF4136));
  EXPECT_EQ(Image().ulTextColor, 0xEF4136u);
}

// ---------------------------------------------------------------------------
// The job-log line of a text

TEST_F(TextOutTest, WritesAJobLogLinePerText) {
  OpenLog();
  EXPECT_TRUE(Draw(DeviceText(u"Hello", {300, 150})));
  EXPECT_TRUE(Draw(TrueTypeText(u"Parcel", {300, 200})));
  EXPECT_TRUE(Draw(TrueTypeText(u" ", {300, 250}, xjtest::kCommandFace)));  // no line
  EXPECT_TRUE(Draw(TrueTypeText(u"<!x>", {300, 250}, xjtest::kCommandFace)));
  // A colour page of 256 colours names the colour.
  pdev_.cPalColors = 256;
  Image().dmColor = 2;
  EXPECT_TRUE(Draw(DeviceText(u"Red", {300, 300}), 3));
  EXPECT_TRUE(Draw(DeviceText(u"Own", {300, 350}), 9));
  EXPECT_EQ(LogText(),
            "XJPL Font 3: Hello\r\n"
            "Arial: Parcel\r\n"
            "XJPL Command LP: <!x>\r\n"
            "XJPL Font 3 (yellow): Red\r\n"
            "XJPL Font 3 (own 2): Own\r\n");
}

TEST(TextConversions, RewriteTheCharactersInPlace) {
  std::u16string text = u"A\u0141z";  // A, L with stroke (0x0141), z
  EXPECT_TRUE(ConvertToNormalWide(text.data(), 3));
  EXPECT_EQ(text, u"A\u0041z");
  EXPECT_TRUE(ConvertCrystalString(text.data(), 2));
  EXPECT_EQ(text, u"^^z");  // 0x41 + 29 = 0x5E; the third character is left alone
  EXPECT_FALSE(ConvertCrystalString(nullptr, 1));
  EXPECT_FALSE(ConvertToNormalWide(nullptr, 1));
}

}  // namespace
