// Printer font faces known to the pages, on a stand-in font list: the symbology lists with their
// ids (sorted, the " LP" form only for 1D, duplicates without an id, GS1 Datamatrix and Aztec
// hidden by the feature bit), the command-font test and the vector-font test.
#include "ui/pages/printer_faces.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "pages/strings_module_fixture.h"
#include "platform/sim_fonts.h"
#include "settings/models/doc_features.h"
#include "ui/resource_ids.h"

namespace {

constexpr char kPrinter[] = "XJ Faces";
constexpr char16_t kPrinterW[] = u"XJ Faces";

// The list as the user sees it: each entry's text and item data.
using Entries = std::vector<std::pair<std::u16string, LRESULT>>;

// A font list of whole families, each with one font of the family's name.
std::vector<xjsim::ui::InstalledFont> Families(const std::vector<std::u16string>& names) {
  std::vector<xjsim::ui::InstalledFont> fonts;
  for (const std::u16string& name : names) fonts.push_back({name, name});
  return fonts;
}

class PrinterFacesTest : public xjuitest::StringsModuleTest {
 protected:
  void SetUp() override {
    StringsModuleTest::SetUp();
    param_.cbSize = sizeof param_;
    param_.hModule = module_;
    list_ = CreateWindowExW(0, WC_COMBOBOXW, u"", WS_POPUP | CBS_DROPDOWNLIST | CBS_SORT, 0, 0, 200,
                            200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(list_, nullptr);
    ResetVectorFontsForTesting();
  }

  void TearDown() override {
    DestroyWindow(list_);
    xjsim::ui::SetInstalledFonts(std::nullopt);
    ResetVectorFontsForTesting();
    StringsModuleTest::TearDown();
  }

  static void Install(const std::vector<std::u16string>& families) {
    xjsim::ui::SetInstalledFonts(Families(families));
  }

  Entries ListEntries() const {
    Entries entries;
    const LRESULT count = SendMessageW(list_, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      WCHAR text[64] = {};
      SendMessageW(list_, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      entries.emplace_back(text, SendMessageW(list_, CB_GETITEMDATA, static_cast<WPARAM>(i), 0));
    }
    return entries;
  }

  OEMCUIPPARAM param_{};
  HWND list_ = nullptr;
};

// ---------------------------------------------------------------------------
// The 1D list

struct ListCase {
  const char* name;
  std::vector<std::u16string> installed;
  Entries expected;
};

class Barcode1DListTest : public PrinterFacesTest,
                          public ::testing::WithParamInterface<ListCase> {};

TEST_P(Barcode1DListTest, OffersTheInstalledSymbologiesWithTheirIds) {
  const ListCase& c = GetParam();
  Install(c.installed);
  EXPECT_EQ(Fill1DBarcodeList(list_, list_, &param_), c.expected.empty() ? FALSE : TRUE);
  EXPECT_EQ(Any1DBarcodeFaceFound(), c.expected.empty() ? FALSE : TRUE);
  EXPECT_EQ(ListEntries(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Barcode1DListTest,
    ::testing::Values(
        ListCase{"Nothing", {u"Swiss 721 Bold LP", u"XJ QR Code"}, {}},
        ListCase{"OldPznFaceAlone", {u"XJ PZN-Code 2:1"}, {{u"PZN7 Code 2:1", 41}}},
        // Two faces with one text: only the first entry carries the id.
        ListCase{"OldAndNewPznFaces",
                 {u"XJ PZN-Code 2:1", u"XJ PZN7 Code 2:1"},
                 {{u"PZN7 Code 2:1", 41}, {u"PZN7 Code 2:1", 0}}},
        ListCase{"OlderLpForm", {u"Code 39 2:1 LP"}, {{u"Code 39 2:1", 30}}},
        ListCase{
            "RatioVariants",
            {u"XJ Code 39 5:2", u"XJ Code 2/5 interleaved 3:1", u"XJ PZN8 Code 5:2"},
            {{u"Code 2/5 interleaved 3:1", 311}, {u"Code 39 5:2", 302}, {u"PZN8 Code 5:2", 602}}},
        // Sorted by text whatever the order of the tries.
        ListCase{"SortedByText",
                 {u"XJ UPC A", u"XJ Code 93", u"XJ EAN 8", u"XJ CODABAR", u"XJ GS1 128"},
                 {{u"Codabar 5:2", 36},
                  {u"Code 93", 40},
                  {u"EAN 8", 32},
                  {u"GS1 128", 39},
                  {u"UPC A", 34}}},
        // Found by the prefix "Code 128" first, then given its own id.
        ListCase{"Code128AWithoutPlainCode128", {u"XJ Code 128 A"}, {{u"Code 128 A", 47}}},
        ListCase{"Code128Family",
                 {u"XJ Code 128 B", u"XJ Code 128"},
                 {{u"Code 128", 37}, {u"Code 128 B", 48}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A name buffer that cannot be had ends the test of that name without adding its text.
TEST_F(PrinterFacesTest, ANameBufferThatCannotBeHadAddsNothing) {
  Install({u"XJ Code 39 2:1", u"EAN 13 LP"});
  FailHeapAllocationForTesting(1);
  EXPECT_FALSE(Add1DBarcodeName(list_, list_, u"Code 39 2:1", IDS_BARCODE_CODE39_21, module_));
  // The second buffer, of the older form "EAN 13 LP".
  FailHeapAllocationForTesting(2);
  EXPECT_FALSE(Add1DBarcodeName(list_, list_, u"EAN 13", IDS_BARCODE_EAN13, module_));
  FailHeapAllocationForTesting(0);
  EXPECT_TRUE(ListEntries().empty());
  EXPECT_TRUE(Add1DBarcodeName(list_, list_, u"EAN 13", IDS_BARCODE_EAN13, module_));
  EXPECT_EQ(ListEntries(), (Entries{{u"EAN 13", 0}}));
}

// ---------------------------------------------------------------------------
// The 2D list

struct List2DCase {
  const char* name;
  std::vector<std::u16string> installed;
  DWORD docFeatures;
  Entries expected;
};

class Barcode2DListTest : public PrinterFacesTest,
                          public ::testing::WithParamInterface<List2DCase> {};

TEST_P(Barcode2DListTest, OffersTheInstalledFacesWithTheirIds) {
  const List2DCase& c = GetParam();
  Install(c.installed);
  EXPECT_EQ(Fill2DBarcodeList(list_, list_, IDS_OFFSET_FRENCH, c.docFeatures, &param_),
            c.expected.empty() ? FALSE : TRUE);
  EXPECT_EQ(ListEntries(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Barcode2DListTest,
    ::testing::Values(
        List2DCase{"QrCode", {u"XJ QR Code"}, 0, {{u"QR Code", 57}}},
        // Only the "XJ " form names a 2D face.
        List2DCase{"NoLpForm", {u"QR Code LP", u"QR Code", u"XJ Code 39 2:1"}, 0, {}},
        List2DCase{
            "Gs1DatamatrixAndAztec",
            {u"XJ Aztec", u"XJ GS1 Datamatrix", u"XJ GS1 Databar", u"XJ ITF 5:2"},
            0,
            {{u"Aztec", 61}, {u"GS1 Databar", 54}, {u"GS1 Datamatrix", 59}, {u"ITF 5:2", 55}}},
        List2DCase{"HiddenByTheFeatureBit",
                   {u"XJ Aztec", u"XJ GS1 Datamatrix", u"XJ GS1 Databar", u"XJ ITF 5:2"},
                   DOC_FEATURE_NO_GS1DM_AZTEC,
                   {{u"GS1 Databar", 54}, {u"ITF 5:2", 55}}},
        List2DCase{"OnlyHiddenFaces",
                   {u"XJ Aztec", u"XJ GS1 Datamatrix"},
                   DOC_FEATURE_NO_GS1DM_AZTEC,
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrinterFacesTest, EachListHasItsOwnFoundFlag) {
  Install({u"XJ QR Code"});
  EXPECT_FALSE(Fill1DBarcodeList(list_, list_, &param_));
  EXPECT_TRUE(Fill2DBarcodeList(list_, list_, 0, 0, &param_));
  EXPECT_FALSE(Any1DBarcodeFaceFound());
  EXPECT_TRUE(Any2DBarcodeFaceFound());
}

// ---------------------------------------------------------------------------
// The command font

struct CommandFontCase {
  const char* name;
  std::vector<xjsim::ui::InstalledFont> installed;
  DWORD before;
  DWORD after;
};

class CommandFontTest : public PrinterFacesTest,
                        public ::testing::WithParamInterface<CommandFontCase> {};

TEST_P(CommandFontTest, SetsTheFlagWhenAFaceOfTheTableIsNamedWithXjpl) {
  const CommandFontCase& c = GetParam();
  xjsim::ui::SetInstalledFonts(c.installed);
  DWORD found = c.before;
  TestCommandFont(list_, &found);
  EXPECT_EQ(found, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandFontTest,
    ::testing::Values(
        CommandFontCase{"Nothing", {}, 0, 0},
        CommandFontCase{"CommandFont", Families({u"XJPL Command LP"}), 0, 1},
        CommandFontCase{"RfidAndTextFaces",
                        Families({u"XJ RFID", u"OCR-B", u"Monospace 821", u"Swiss 721 Bold LP"}), 0,
                        0},
        // The flag is only ever set.
        CommandFontCase{"FoundBefore", {}, 1, 1},
        // A text face counts when one of its fonts has "XJPL" in its full name.
        CommandFontCase{
            "TextFaceNamedWithXjpl", {{u"OCR-B", u"OCR-B"}, {u"OCR-B", u"OCR-B XJPL"}}, 0, 1},
        // Only the families of the table are looked at.
        CommandFontCase{"XjplFaceOutsideTheTable", Families({u"XJPL Command"}), 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The vector fonts

struct VectorFontCase {
  const char* name;
  std::vector<std::u16string> installed;
  int vectorFontMax;  // -1: the printer has no such value
  INT expected;
};

class VectorFontTest : public PrinterFacesTest,
                       public ::testing::WithParamInterface<VectorFontCase> {
 protected:
  HANDLE Printer(int vectorFontMax) {
    EXPECT_EQ(xjtest::AddPrinterOfBareDriver(kPrinter, "XJ Bare"),
              static_cast<DWORD>(ERROR_SUCCESS));
    if (vectorFontMax >= 0)
      SetData(kPrinter, "VectorFontMax", REG_DWORD,
              xjsettest::DwordBytes(static_cast<DWORD>(vectorFontMax)));
    return Open(kPrinterW);
  }
};

TEST_P(VectorFontTest, CountsTheFirstInstalledVectorFontUpToTheMaximum) {
  const VectorFontCase& c = GetParam();
  Install(c.installed);
  EXPECT_EQ(TestVectorFonts(list_, Printer(c.vectorFontMax)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VectorFontTest,
    ::testing::Values(VectorFontCase{"MaximumZero", {u"Swiss 721 Bold LP", u"Monospace LP"}, 0, 0},
                      VectorFontCase{"NoMaximum", {u"Swiss 721 Bold LP"}, -1, 0},
                      VectorFontCase{"MonospaceLp", {u"Monospace LP"}, 23, 1},
                      VectorFontCase{"Monospace821", {u"Monospace 821"}, 23, 1},
                      VectorFontCase{"AboveTheMaximum", {u"Monospace 821"}, 10, 0},
                      VectorFontCase{"AtTheMaximum", {u"Monospace 821"}, 11, 1},
                      // A maximum above 23 counts as 23.
                      VectorFontCase{"MaximumAbove23", {u"OCR-B"}, 40, 1},
                      // The walk stops at the first font found.
                      VectorFontCase{"TwoFonts", {u"Swiss 721 Bold LP", u"Zevor 721 AR"}, 23, 1},
                      // Their numbers 23 and 24 are not vector fonts of the page.
                      VectorFontCase{
                          "CommandAndRfidFaces", {u"XJPL Command LP", u"XJ RFID"}, 23, 0},
                      VectorFontCase{"Nothing", {}, 23, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrinterFacesTest, TheVectorFontCountStaysForTheProcess) {
  ASSERT_EQ(xjtest::AddPrinterOfBareDriver(kPrinter, "XJ Bare"), static_cast<DWORD>(ERROR_SUCCESS));
  SetData(kPrinter, "VectorFontMax", REG_DWORD, xjsettest::DwordBytes(23));
  const HANDLE printer = Open(kPrinterW);
  Install({u"OCR A Extended"});
  ASSERT_EQ(TestVectorFonts(list_, printer), 1);
  Install({});
  EXPECT_EQ(TestVectorFonts(list_, printer), 1);
}

}  // namespace
