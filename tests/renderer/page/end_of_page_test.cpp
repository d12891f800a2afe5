// END_PAGE: the order of what a page sends (the rotated layout, the page image, the external data
// file, the raster end, the "[POST_DATA]" section, the pending texts and the objects, the partner
// module's job name and copies, a continuous label's length fields, the collected commands, the
// field count in either protocol, the "[PRE_PRINTSTART]" section, the print start or a multi-page
// job's copies of the page), its comment lines, the blocks it needs, what a failed send skips, and
// a page whose image did not go out.
#include "renderer/page/end_of_page.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "command_line_fixture.h"
#include "page/object_fixture.h"
#include "platform/simulation.h"
#include "settings/models/doc_features.h"
#include "settings/records/feature_bits.h"

namespace {

using xjtest::DeviceFont;
using xjtest::R;

// The object of "A" in printer font 3, drawn at the fixture's position.
const std::string kObject = R("AM[1]1500;7000;0;1;0;3;1;2;0") + R("BM[1]A");
// The print start of a single-page job without comment lines: the bare line end, then FBC.
const std::string kPrintStart = "\r\n" + R("FBC---r1-------");

// A single-page job of an intact DEVMODE, in the extended protocol, with the page-image heap.
class EndPageTest : public xjtest::ObjectTest {
 protected:
  void SetUp() override {
    ObjectTest::SetUp();
    pdev_.pOp->hBufferHeap = GetProcessHeap();
    StringCchCopyW(devmode_.szPassword, 6, DEVMODE_PASSWORT);
    devmode_.FixedData.lMaxSizeX = 2000;
    devmode_.FixedData.lMaxSizeY = 2000;
    Print().dwCopies = 1;
    public_.dmPaperWidth = 100;
    public_.dmPaperLength = 100;
    devmode_.FixedData.wPrintHeadWidth = 100;
    devobj_.pPublicDM = &public_;
    ASSERT_TRUE(xjsim::PinClock(&xjtest::kStepTime));
  }
  void TearDown() override {
    xjsim::PinClock(nullptr);
    ObjectTest::TearDown();
  }

  HRESULT End() { return EndPage(&devobj_, &uniDrv_); }
  std::string Spool() const { return xjtest::HexDump(uniDrv_.spool); }
  static std::string Hex(const std::string& bytes) { return xjtest::HexDump(bytes); }

  // A collected page image on the quality path, 16 dots wide and 2 rows high at one bit, top row
  // first, each row padded white to 4 bytes: 0 bits are black, so the top row has four black dots
  // in its second byte.
  void CollectPage() {
    Print().dwDocFeatures |= DOC_FEATURE_QUALITY;
    const BYTE rows[8] = {0xFF, 0x0F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    Image().pBufStart = static_cast<BYTE*>(HeapAlloc(GetProcessHeap(), 0, sizeof(rows)));
    ASSERT_NE(Image().pBufStart, nullptr);
    std::memcpy(Image().pBufStart, rows, sizeof(rows));
    Image().dwBufSize = sizeof(rows);
    Image().dwBufOffset = sizeof(rows);
    HeaderOfPage(16, 2);
  }
  // A page header without a page image, as a page whose image could not be kept leaves it.
  void HeaderOfPage(LONG width, LONG height) {
    Print().dwDocFeatures |= DOC_FEATURE_QUALITY;
    Image().bHeadersFilled = 1;
    Image().bmInfoHeader.biSize = sizeof(BITMAPINFOHEADER);
    Image().bmInfoHeader.biWidth = width;
    Image().bmInfoHeader.biHeight = height;
    Image().bmInfoHeader.biPlanes = 1;
    Image().bmInfoHeader.biBitCount = 1;
  }

  DEVMODEW public_{};
};

// The top row's raster line: line 0, start byte 1, one byte, its dots inverted to 1 bits.
const std::string kRasterLine =
    "\x01"
    "D0000001001\xF0\x17";

// ESC 'C', the end of compressed raster data.
const std::string kRasterEnd =
    "\x1b"
    "C";

// A prefix and suffix file with one record in every section, so that a section of another step
// sent at the end of the page shows.
constexpr char kPrefixSuffixLines[] =
    "[POST_DEVICE]\nFCDE--r1-------\n"
    "[POST_DOCUMENT]\nFCCG--r+005----\n"
    "[POST_DATA]\nFBM---r1-------\n"
    "[PRE_PRINTSTART]\nFCDD--r1-------\n"
    "[POST_PRINTSTART]\nFE----r--------\n";
const std::string kPostData = R("FBM---r1-------");
const std::string kPrePrintStart = R("FCDD--r1-------");

// The job reads kPrefixSuffixLines as its prefix and suffix file.
void UsePrefixSuffixFile(PRN_INTERFACE& iface) {
  const std::string host = xjtest::MakeTempDir("prefix") + "/commands.txt";
  std::ofstream(host, std::ios::binary) << kPrefixSuffixLines;
  const std::u16string path = xjtest::HostFileAsPlatformPath(host);
  ASSERT_EQ(StringCchCopyW(iface.szPreSufFilePath, MAX_PATH, path.c_str()), S_OK);
  iface.dwPrePostFix = 1;
  iface.dwDlgEnable |= kDlgEnableSecondGroup;
}

// What the external data file holds: bytes that go out as they are, a zero byte among them.
const std::string kExternalData("<external\0data>\r\n", 17);

// The job sends C:\<folder>\ext.bin, which holds kExternalData, as its external data file with the
// given setting.
void UseExternalFile(PRN_INTERFACE& iface, DWORD setting, const std::string& folder = "data") {
  const std::filesystem::path host =
      std::filesystem::path(xjsim::SystemDir()) / "drive_c" / folder / "ext.bin";
  std::filesystem::create_directories(host.parent_path());
  std::ofstream(host, std::ios::binary) << kExternalData;
  const std::u16string path = u"C:\\" + xjsim::ToUtf16(folder) + u"\\ext.bin";
  ASSERT_EQ(StringCchCopyW(iface.szExternalFilePath, MAX_PATH, path.c_str()), S_OK);
  iface.dwExternalFile = setting;
  iface.dwDlgEnable |= kDlgEnableSecondGroup;
}

// A command-font field line, put on the command list at xjtest::kLineAt (2000, 3000).
constexpr char kCommandLine[] = "AM[]0;4;0BM[]B";

// The records of kCommandLine as field n: its position (y first), its layout, its content.
std::string CommandRecords(int n) {
  const std::string field = std::to_string(n);
  return R("AM[" + field + "]3000;2000;0;4;0") + R("BM[" + field + "]B");
}

// ---------------------------------------------------------------------------
// What a page sends, gate by gate

using SetupPage = void (*)(xjtest::ObjectSetup&, PRN_INTERFACE&, SUPP_FEATURES&);

void NoSetup(xjtest::ObjectSetup&, PRN_INTERFACE&, SUPP_FEATURES&) {}

struct GateCase {
  const char* name;
  bool object;     // the page holds the object "A"
  bool pageImage;  // a collected page image on the quality path
  SetupPage setup;
  std::string expected;
  const char* command = nullptr;  // a line on the page's command list
};

class EndPageGateTest : public EndPageTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(EndPageGateTest, SendsThePageInOrder) {
  const GateCase& c = GetParam();
  if (c.object) {
    ASSERT_TRUE(Draw("A", DeviceFont(3)));
  }
  if (c.pageImage) {
    ASSERT_NO_FATAL_FAILURE(CollectPage());
  }
  xjtest::ObjectSetup s{devmode_, Print(), Doc(),      Settings(),
                        Image(),  Parts(), Commands(), Tables()};
  ASSERT_NO_FATAL_FAILURE(c.setup(s, Interface(), Settings().SuppFeatures));
  if (c.command != nullptr) {
    ASSERT_TRUE(AppendCommandEntry(*pdev_.pOp, c.command, xjtest::kLineAt));
  }
  EXPECT_EQ(End(), S_OK);
  EXPECT_EQ(Spool(), Hex(c.expected));
  EXPECT_EQ(Print().dwPages, 1u);
  EXPECT_EQ(Print().pObjectList, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Gates, EndPageGateTest,
    ::testing::Values(
        GateCase{.name = "EmptyPage",
                 .object = false,
                 .pageImage = false,
                 .setup = NoSetup,
                 .expected = R("FBAA--r0") + kPrintStart},
        GateCase{.name = "ObjectsThenFieldCount",
                 .object = true,
                 .pageImage = false,
                 .setup = NoSetup,
                 .expected = kObject + R("FBAA--r1") + kPrintStart},
        GateCase{.name = "RotateCommandFirst",
                 .object = false,
                 .pageImage = false,
                 .setup = [](xjtest::ObjectSetup& s, PRN_INTERFACE&,
                             SUPP_FEATURES&) { s.doc.bRotateCommand = 1; },
                 .expected = R("FCDN--r1-------") + R("FBAA--r0") + kPrintStart},
        // Comment lines: the times of the page and of its image, the rotation appended to its
        // record, the field count's and the print start's comments.
        GateCase{.name = "CommentLines",
                 .object = false,
                 .pageImage = false,
                 .setup =
                     [](xjtest::ObjectSetup& s, PRN_INTERFACE& iface, SUPP_FEATURES&) {
                       iface.dwPrnFileComment = 1;
                       s.doc.bRotateCommand = 1;
                     },
                 .expected = "\t// END_PAGE 05:06:07,089 \r\n\r\n" + R("FCDN--r1-------") +
                             "\t// !rotate \r\n \r\n" + "\r\n\t// END_BITMAP 05:06:07,089\r\n\r\n" +
                             R("FBAA--r0") + "\t\t\t\t// Objects(Fields) 0\r\n" +
                             R("FBC---r1-------") + "\t// Printstart unsortiert\r\n"},
        // A printer without the graphics path ends compressed raster data with ESC 'C'.
        GateCase{.name = "CompressedRasterEnd",
                 .object = false,
                 .pageImage = false,
                 .setup = [](xjtest::ObjectSetup& s, PRN_INTERFACE&,
                             SUPP_FEATURES&) { s.print.bCompress = 1; },
                 .expected = "\x1b"
                             "C" +
                             R("FBAA--r0") + kPrintStart},
        // The partner module: the job name right-aligned in eight characters, then the copies.
        GateCase{.name = "PartnerModuleJobNameAndCopies",
                 .object = true,
                 .pageImage = false,
                 .setup =
                     [](xjtest::ObjectSetup& s, PRN_INTERFACE& iface, SUPP_FEATURES& features) {
                       features.dwFeature[FEATURE_FENWOLD] = 1;
                       features.dwFeature[FEATURE_INTERFACE] = INTERFACEFLAG_FW_JOBNAME;
                       iface.dwDlgEnable = kDlgEnableFirstGroup;
                       StringCchCopyA(s.print.szJobName, 9, "JOB1");
                       s.print.dwCopies = 3;
                     },
                 .expected = kObject + R("FBE---r    JOB1") + R("FBBA--r00003---") + R("FBAA--r1") +
                             kPrintStart},
        GateCase{.name = "PartnerModuleCopiesWithoutJobNameFeature",
                 .object = false,
                 .pageImage = false,
                 .setup =
                     [](xjtest::ObjectSetup& s, PRN_INTERFACE& iface, SUPP_FEATURES& features) {
                       features.dwFeature[FEATURE_FENWOLD] = 1;
                       iface.dwDlgEnable = kDlgEnableFirstGroup;
                       StringCchCopyA(s.print.szJobName, 9, "JOB1");
                       s.print.dwCopies = 2;
                     },
                 .expected = R("FBBA--r00002---") + R("FBAA--r0") + kPrintStart},
        // 812 dots at 203 dpi are 101.6 mm, sent as 102; a page without fields gets the pair
        // twice, as fields 1 and 2.
        GateCase{.name = "ContinuousLabelLengthFields",
                 .object = false,
                 .pageImage = false,
                 .setup =
                     [](xjtest::ObjectSetup& s, PRN_INTERFACE&, SUPP_FEATURES& features) {
                       features.dwFeature[FEATURE_INTERFACE] = INTERFACEFLAG_CONTLABEL;
                       s.dm.dwLabelType = 1;
                       s.dm.FixedData.wMasterUnit = 203;
                       s.print.dwLabelLength = 812;
                     },
                 .expected = R("A01102-000-00000000000") + R("B01") + R("A02102-000-00000000000") +
                             R("B02") + R("FBAA--r2") + kPrintStart},
        GateCase{.name = "ContinuousLabelAfterAnObject",
                 .object = true,
                 .pageImage = false,
                 .setup =
                     [](xjtest::ObjectSetup& s, PRN_INTERFACE&, SUPP_FEATURES& features) {
                       features.dwFeature[FEATURE_INTERFACE] = INTERFACEFLAG_CONTLABEL;
                       s.dm.dwLabelType = 1;
                       s.print.dwLabelLength = 800;  // 80 mm at 254 dpi
                     },
                 .expected = kObject + R("A02080-000-00000000000") + R("B02") + R("FBAA--r2") +
                             kPrintStart},
        GateCase{
            .name = "StandardProtocolFieldCount",
            .object = false,
            .pageImage = false,
            .setup =
                [](xjtest::ObjectSetup& s, PRN_INTERFACE& iface, SUPP_FEATURES&) {
                  iface.bExtendedProtocol = 0;
                  s.print.dwFields = 7;
                },
            .expected = R("FBA---r07------") + kPrintStart},
        // A split job counts the colour part's fields apart.
        GateCase{
            .name = "SplitJobCountsBothParts",
            .object = false,
            .pageImage = false,
            .setup =
                [](xjtest::ObjectSetup& s, PRN_INTERFACE&, SUPP_FEATURES&) {
                  s.dm.bFarbeExtra = 1;
                  s.print.dwFields = 3;
                  s.print.dwColorFields = 4;
                },
            .expected = R("FBAA--r3") + R("FBAA--r4") + kPrintStart},
        // A multi-page job: the third page's copies from the table, and no print start.
        GateCase{
            .name = "MultiPageThirdPageCopies",
            .object = false,
            .pageImage = false,
            .setup =
                [](xjtest::ObjectSetup& s, PRN_INTERFACE&, SUPP_FEATURES&) {
                  s.print.bMultiPage = 1;
                  s.print.dwPage = 3;
                  s.dm.wKopienProSeite[2] = 7;
                },
            .expected = R("FBAA--r0") + R("FBBE--r00007---")},
        GateCase{
            .name = "MultiPageBeyondTheTable",
            .object = false,
            .pageImage = false,
            .setup =
                [](xjtest::ObjectSetup& s, PRN_INTERFACE&, SUPP_FEATURES&) {
                  s.print.bMultiPage = 1;
                  s.print.dwPage = 11;
                  for (WORD& copies : s.dm.wKopienProSeite) copies = 5;
                },
            .expected = R("FBAA--r0") + R("FBBE--r00001---")},
        GateCase{
            .name = "MultiPageWithoutStartPage",
            .object = false,
            .pageImage = false,
            .setup =
                [](xjtest::ObjectSetup& s, PRN_INTERFACE&, SUPP_FEATURES&) {
                  s.print.bMultiPage = 1;
                  s.print.dwPage = 0;
                  for (WORD& copies : s.dm.wKopienProSeite) copies = 5;
                },
            .expected = R("FBAA--r0") + R("FBBE--r00001---")},
        // The page image goes out before the objects.
        GateCase{.name = "QualityPageImageFirst",
                 .object = true,
                 .pageImage = true,
                 .setup = NoSetup,
                 .expected = kRasterLine + kObject + R("FBAA--r1") + kPrintStart},
        // The external data file follows the page image and precedes the raster end; with the
        // setting 2 the page image is not sent, a setting above 2 counts as 0 (off).
        GateCase{.name = "ExternalDataAfterThePageImage",
                 .object = true,
                 .pageImage = true,
                 .setup = [](xjtest::ObjectSetup&, PRN_INTERFACE& iface,
                             SUPP_FEATURES&) { UseExternalFile(iface, 1); },
                 .expected = kRasterLine + kExternalData + kObject + R("FBAA--r1") + kPrintStart},
        GateCase{
            .name = "ExternalDataBeforeTheRasterEnd",
            .object = false,
            .pageImage = false,
            .setup =
                [](xjtest::ObjectSetup& s, PRN_INTERFACE& iface, SUPP_FEATURES&) {
                  s.print.bCompress = 1;
                  UseExternalFile(iface, 1);
                },
            .expected = kExternalData + kRasterEnd + R("FBAA--r0") + kPrintStart},
        GateCase{.name = "ExternalDataInPlaceOfThePageImage",
                 .object = false,
                 .pageImage = true,
                 .setup = [](xjtest::ObjectSetup&, PRN_INTERFACE& iface,
                             SUPP_FEATURES&) { UseExternalFile(iface, 2); },
                 .expected = kExternalData + R("FBAA--r0") + kPrintStart},
        GateCase{.name = "ExternalFileSettingAboveTwoIsOff",
                 .object = false,
                 .pageImage = true,
                 .setup = [](xjtest::ObjectSetup&, PRN_INTERFACE& iface,
                             SUPP_FEATURES&) { UseExternalFile(iface, 3); },
                 .expected = kRasterLine + R("FBAA--r0") + kPrintStart},
        GateCase{
            .name = "ExternalDataNeedsBothSwitchBits",
            .object = false,
            .pageImage = false,
            .setup =
                [](xjtest::ObjectSetup&, PRN_INTERFACE& iface, SUPP_FEATURES&) {
                  UseExternalFile(iface, 1);
                  iface.dwDlgEnable = 0x1000;
                },
            .expected = R("FBAA--r0") + kPrintStart},
        // The prefix and suffix file: "[POST_DATA]" between the page image and the objects,
        // "[PRE_PRINTSTART]" between the field count and the print start (its line end
        // included), and no section of another step.
        GateCase{.name = "SectionsAroundThePageImageAndObjects",
                 .object = true,
                 .pageImage = true,
                 .setup = [](xjtest::ObjectSetup&, PRN_INTERFACE& iface,
                             SUPP_FEATURES&) { UsePrefixSuffixFile(iface); },
                 .expected = kRasterLine + kPostData + kObject + R("FBAA--r1") + kPrePrintStart +
                             kPrintStart},
        GateCase{
            .name = "PostDataAfterTheRasterEnd",
            .object = true,
            .pageImage = false,
            .setup =
                [](xjtest::ObjectSetup& s, PRN_INTERFACE& iface, SUPP_FEATURES&) {
                  s.print.bCompress = 1;
                  UsePrefixSuffixFile(iface);
                },
            .expected = kRasterEnd + kPostData + kObject + R("FBAA--r1") + kPrePrintStart +
                        kPrintStart},
        GateCase{
            .name = "PrePrintStartBeforeThePagesCopies",
            .object = false,
            .pageImage = false,
            .setup =
                [](xjtest::ObjectSetup& s, PRN_INTERFACE& iface, SUPP_FEATURES&) {
                  s.print.bMultiPage = 1;
                  s.print.dwPage = 1;
                  s.dm.wKopienProSeite[0] = 2;
                  UsePrefixSuffixFile(iface);
                },
            .expected = kPostData + R("FBAA--r0") + kPrePrintStart + R("FBBE--r00002---")},
        GateCase{
            .name = "SectionsNeedBothSwitchBits",
            .object = false,
            .pageImage = false,
            .setup =
                [](xjtest::ObjectSetup&, PRN_INTERFACE& iface, SUPP_FEATURES&) {
                  UsePrefixSuffixFile(iface);
                  iface.dwDlgEnable = 0x0100;
                },
            .expected = R("FBAA--r0") + kPrintStart},
        GateCase{
            .name = "SectionsNeedTheirSetting",
            .object = false,
            .pageImage = false,
            .setup =
                [](xjtest::ObjectSetup&, PRN_INTERFACE& iface, SUPP_FEATURES&) {
                  UsePrefixSuffixFile(iface);
                  iface.dwPrePostFix = 0;
                },
            .expected = R("FBAA--r0") + kPrintStart},
        // The collected commands follow the objects, the partner module's records and the
        // length fields, and their fields are counted in the field count that follows them.
        GateCase{.name = "CommandsAfterTheObjects",
                 .object = true,
                 .pageImage = false,
                 .setup = NoSetup,
                 .expected = kObject + CommandRecords(2) + R("FBAA--r2") + kPrintStart,
                 .command = kCommandLine},
        GateCase{.name = "CommandsAfterThePartnerRecords",
                 .object = false,
                 .pageImage = false,
                 .setup = [](xjtest::ObjectSetup&, PRN_INTERFACE&,
                             SUPP_FEATURES& features) { features.dwFeature[FEATURE_FENWOLD] = 1; },
                 .expected = R("FBBA--r00001---") + CommandRecords(1) + R("FBAA--r1") + kPrintStart,
                 .command = kCommandLine},
        GateCase{
            .name = "CommandsAfterTheLengthFields",
            .object = false,
            .pageImage = false,
            .setup =
                [](xjtest::ObjectSetup& s, PRN_INTERFACE&, SUPP_FEATURES& features) {
                  features.dwFeature[FEATURE_INTERFACE] = INTERFACEFLAG_CONTLABEL;
                  s.dm.dwLabelType = 1;
                  s.print.dwLabelLength = 800;  // 80 mm at 254 dpi
                },
            .expected = R("A01080-000-00000000000") + R("B01") + R("A02080-000-00000000000") +
                        R("B02") + CommandRecords(3) + R("FBAA--r3") + kPrintStart,
            .command = kCommandLine},
        // A command text still pending in the command font's slot is sent with the list: at the
        // slot's position, printer (7000, 1500).
        GateCase{
            .name = "PendingCommandTextAlone",
            .object = false,
            .pageImage = false,
            .setup =
                [](xjtest::ObjectSetup& s, PRN_INTERFACE&, SUPP_FEATURES&) {
                  const std::string text = "AM[]0;4;0BM[]C";
                  text.copy(s.commands.szKommandoZeichen, text.size());
                  s.commands.dwKommandoSize = static_cast<DWORD>(text.size());
                  s.commands.ptlKommandoPos = xjtest::kAt;
                  s.commands.dwCurrentFont = kCommandFontText;
                },
            .expected = R("AM[1]1500;7000;0;4;0") + R("BM[1]C") + R("FBAA--r1") + kPrintStart},
        // Everything a page without the graphics path can send, in one stream.
        GateCase{
            .name = "EverySendInOrder",
            .object = true,
            .pageImage = false,
            .setup =
                [](xjtest::ObjectSetup& s, PRN_INTERFACE& iface, SUPP_FEATURES& features) {
                  s.print.bCompress = 1;
                  features.dwFeature[FEATURE_FENWOLD] = 1;
                  UseExternalFile(iface, 1);
                  UsePrefixSuffixFile(iface);
                },
            .expected = kExternalData + kRasterEnd + kPostData + kObject + R("FBBA--r00001---") +
                        CommandRecords(2) + R("FBAA--r2") + kPrePrintStart + kPrintStart,
            .command = kCommandLine}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The external data file's comment lines

// With comment lines the external data stands between a start line naming the file and an end
// line; a path of 80 characters or more is not named. A named path that makes the start line
// longer than a comment line may be leaves the start line out.
struct ExternalPathCase {
  const char* name;
  std::string folder;     // C:\<folder>\ext.bin
  std::string startLine;  // typed from the start comment and the path
};

class EndPageExternalPathTest : public EndPageTest,
                                public ::testing::WithParamInterface<ExternalPathCase> {};

TEST_P(EndPageExternalPathTest, CommentsTheExternalData) {
  const ExternalPathCase& c = GetParam();
  Interface().dwPrnFileComment = 1;
  ASSERT_NO_FATAL_FAILURE(UseExternalFile(Interface(), 1, c.folder));
  EXPECT_EQ(End(), S_OK);
  EXPECT_EQ(Spool(), Hex("\t// END_PAGE 05:06:07,089 \r\n\r\n"
                         "\r\n\t// END_BITMAP 05:06:07,089\r\n\r\n" +
                         c.startLine + kExternalData + "\t// external Data End\r\n\r\n" +
                         R("FBAA--r0") + "\t\t\t\t// Objects(Fields) 0\r\n" + R("FBC---r1-------") +
                         "\t// Printstart unsortiert\r\n"));
}

// "C:\" and "\ext.bin" add 11 characters to the folder's name.
INSTANTIATE_TEST_SUITE_P(
    Paths, EndPageExternalPathTest,
    ::testing::Values(
        ExternalPathCase{.name = "Named",
                         .folder = "data",
                         .startLine = "\r\n\t// external Data Start: \r\nC:\\data\\ext.bin\r\n"},
        // 29 characters of text, 79 of path and the line end make 110, more than a line holds.
        ExternalPathCase{.name = "Of79CharactersTooLongForTheLine",
                         .folder = std::string(68, 'p'),
                         .startLine = ""},
        ExternalPathCase{.name = "Of80CharactersNotNamed",
                         .folder = std::string(69, 'p'),
                         .startLine = "\r\n\t// external Data Start: \r\n\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Pending texts

// The texts still pending when the page ends become its objects in a fixed order: the barcode,
// then the vector text, then the device-font text; their field numbers and the order they are
// sent in show it.
TEST_F(EndPageTest, PendingTextsBecomeObjectsBarcodeVectorDevice) {
  KVBB_BUFFER& k = Commands();
  auto pending = [](char* slot, DWORD& size, const std::string& text) {
    text.copy(slot, text.size());
    size = static_cast<DWORD>(text.size());
  };
  pending(k.szBitmapZeichen, k.dwBitmapSize, "Dev");
  k.ptlBitmapPos = xjtest::kAt;
  k.BitmapDescription = DeviceFont(3);
  pending(k.szVektorZeichen, k.dwVektorSize, "Vec");
  k.ptlVektorPos = xjtest::kAt;
  k.VektorDescription = xjtest::VectorFont(3, 10);
  pending(k.szBarcodeZeichen, k.dwBarcodeSize, "123");
  k.ptlBarcodePos = xjtest::kAt;
  k.BarcodeDescription = xjtest::Barcode(30);
  k.dwCurrentFont = kBarcodeFontText;  // the barcode's slot is finished only while it is current
  EXPECT_EQ(End(), S_OK);
  EXPECT_TRUE(xjtest::HoldsInOrder(
      uniDrv_.spool, {R("BM[1]123"), R("BM[2]Vec"), R("BM[3]Dev"), R("FBAA--r3"), kPrintStart}));
  EXPECT_EQ(k.dwBarcodeSize + k.dwVektorSize + k.dwBitmapSize, 0u);
}

// ---------------------------------------------------------------------------
// The page image

TEST_F(EndPageTest, ThePageImageIsFreedAndItsHeadersCleared) {
  CollectPage();
  EXPECT_EQ(End(), S_OK);
  EXPECT_EQ(Image().pBufStart, nullptr);
  EXPECT_EQ(Image().dwBufSize, 0u);
  EXPECT_EQ(Image().bHeadersFilled, 0u);
  EXPECT_EQ(Image().bmInfoHeader.biWidth, 0);
  EXPECT_EQ(Image().bmInfoHeader.biHeight, 0);
}

// A page whose image failed to reach the spool reports the failure; its objects and commands are
// skipped, the field count still goes out, the print start does not.
TEST_F(EndPageTest, AFailedImageWriteFailsThePageWithoutPrintStart) {
  ASSERT_TRUE(Draw("A", DeviceFont(3)));
  CollectPage();
  uniDrv_.FailSpoolWrite(1, E_FAIL);
  EXPECT_EQ(End(), E_FAIL);
  EXPECT_EQ(Spool(), Hex(R("FBAA--r1")));
  EXPECT_EQ(Print().pObjectList, nullptr);
  EXPECT_EQ(Print().dwPages, 1u);
}

// A page whose image was lost while its bands came in (its header stands, its buffer is gone):
// after some of its bands, or at its first band, before or after the job's first page image set
// the quality path.
struct LostPageCase {
  const char* name;
  LONG height;   // of the bands taken before the image was lost
  bool quality;  // the job is on the quality path already
};

class LostPageTest : public EndPageTest, public ::testing::WithParamInterface<LostPageCase> {};

TEST_P(LostPageTest, FailsThePageWithoutPrintStart) {
  HeaderOfPage(16, GetParam().height);
  if (!GetParam().quality) Print().dwDocFeatures &= ~DOC_FEATURE_QUALITY;
  EXPECT_EQ(End(), E_FAIL);
  EXPECT_EQ(Spool(), Hex(R("FBAA--r0")));
  EXPECT_EQ(Image().bHeadersFilled, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, LostPageTest,
    ::testing::Values(
        LostPageCase{.name = "AfterSomeBands", .height = 2, .quality = true},
        LostPageCase{.name = "FirstBandRefused", .height = 0, .quality = true},
        LostPageCase{.name = "FirstPageAfterSomeBands", .height = 2, .quality = false},
        LostPageCase{.name = "FirstPageFirstBandRefused", .height = 0, .quality = false}),
    [](const auto& info) { return std::string(info.param.name); });

// A page that fits neither way round is not processed: no image, the rest of the page as usual.
TEST_F(EndPageTest, APageLargerThanThePrintableAreaSendsNoImage) {
  CollectPage();
  devmode_.FixedData.lMaxSizeX = 15;
  devmode_.FixedData.lMaxSizeY = 15;
  EXPECT_EQ(End(), S_OK);
  EXPECT_EQ(Spool(), Hex(R("FBAA--r0") + kPrintStart));
}

// The turned page fits: wider than lMaxSizeX, but within lMaxSizeY, and its height within
// lMaxSizeX.
TEST_F(EndPageTest, APageThatFitsTurnedIsProcessed) {
  CollectPage();
  devmode_.FixedData.lMaxSizeX = 2;
  devmode_.FixedData.lMaxSizeY = 16;
  EXPECT_EQ(End(), S_OK);
  EXPECT_EQ(Spool(), Hex(kRasterLine + R("FBAA--r0") + kPrintStart));
}

// A quality page without a size ends the step: nothing of the page is sent.
TEST_F(EndPageTest, AQualityPageWithoutSizeEndsTheStep) {
  OpenLog();
  Print().dwDocFeatures |= DOC_FEATURE_QUALITY;
  EXPECT_EQ(End(), S_OK);
  EXPECT_EQ(uniDrv_.spool, "");
  EXPECT_EQ(LogText(),
            "\r\n [END_PAGE] ERROR bmInfoHeader.biHeight or bmInfoHeader.biWidth = 0\r\n");
}

// ---------------------------------------------------------------------------
// Failures and the blocks END_PAGE needs

// A failed object send skips the partner module's records; field count and print start follow.
TEST_F(EndPageTest, AFailedObjectSendSkipsThePartnerRecords) {
  ASSERT_TRUE(Draw("A", DeviceFont(3)));
  Feature(FEATURE_FENWOLD) = 1;
  Print().dwCopies = 2;
  uniDrv_.FailSpoolWrite(1, E_FAIL);
  EXPECT_EQ(End(), E_FAIL);
  EXPECT_EQ(Spool(), Hex(R("FBAA--r1") + kPrintStart));
}

// A failed send of the raster end, the objects, the partner module's copies or the length
// fields skips the collected commands and fails the page; the field count, the
// "[PRE_PRINTSTART]" section and the print start still go out. Each page has the prefix and
// suffix file, whose "[POST_DATA]" record is spool write 1 unless the raster end precedes it.
struct FailedSendCase {
  const char* name;
  bool object;
  SetupPage setup;
  DWORD failingWrite;  // the spool write that fails
  std::string expected;
};

class EndPageFailedSendTest : public EndPageTest,
                              public ::testing::WithParamInterface<FailedSendCase> {};

TEST_P(EndPageFailedSendTest, SkipsTheCommands) {
  const FailedSendCase& c = GetParam();
  if (c.object) {
    ASSERT_TRUE(Draw("A", DeviceFont(3)));
  }
  xjtest::ObjectSetup s{devmode_, Print(), Doc(),      Settings(),
                        Image(),  Parts(), Commands(), Tables()};
  ASSERT_NO_FATAL_FAILURE(UsePrefixSuffixFile(Interface()));
  c.setup(s, Interface(), Settings().SuppFeatures);
  ASSERT_TRUE(AppendCommandEntry(*pdev_.pOp, kCommandLine, xjtest::kLineAt));
  // Not E_FAIL: that would make a compressed job's send answer with its abort write.
  uniDrv_.FailSpoolWrite(c.failingWrite, E_ACCESSDENIED);
  EXPECT_EQ(End(), E_ACCESSDENIED);
  EXPECT_EQ(Spool(), Hex(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Sends, EndPageFailedSendTest,
    ::testing::Values(
        FailedSendCase{.name = "RasterEnd",
                       .object = true,
                       .setup = [](xjtest::ObjectSetup& s, PRN_INTERFACE&,
                                   SUPP_FEATURES&) { s.print.bCompress = 1; },
                       .failingWrite = 1,
                       .expected = kPostData + R("FBAA--r1") + kPrePrintStart + kPrintStart},
        FailedSendCase{.name = "Objects",
                       .object = true,
                       .setup = NoSetup,
                       .failingWrite = 2,
                       .expected = kPostData + R("FBAA--r1") + kPrePrintStart + kPrintStart},
        FailedSendCase{
            .name = "PartnerCopies",
            .object = false,
            .setup = [](xjtest::ObjectSetup&, PRN_INTERFACE&,
                        SUPP_FEATURES& features) { features.dwFeature[FEATURE_FENWOLD] = 1; },
            .failingWrite = 2,
            .expected = kPostData + R("FBAA--r0") + kPrePrintStart + kPrintStart},
        // The first pair fails: no second pair, the field it counted stays counted.
        FailedSendCase{.name = "LengthFields",
                       .object = false,
                       .setup =
                           [](xjtest::ObjectSetup& s, PRN_INTERFACE&, SUPP_FEATURES& features) {
                             features.dwFeature[FEATURE_INTERFACE] = INTERFACEFLAG_CONTLABEL;
                             s.dm.dwLabelType = 1;
                           },
                       .failingWrite = 2,
                       .expected = kPostData + R("FBAA--r1") + kPrePrintStart + kPrintStart}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EndPageTest, WithoutTheIntegrityStringTheLogSaysSo) {
  OpenLog();
  devmode_.szPassword[0] = u'Y';
  EXPECT_EQ(End(), S_OK);
  EXPECT_EQ(LogText(), "\r\n [END_PAGE] Achtung, Probleme mit pXJ_Devmode\r\n");
  EXPECT_EQ(Spool(), Hex(R("FBAA--r0") + kPrintStart));
}

TEST_F(EndPageTest, WithoutThePageImageHeapNothingIsSent) {
  OpenLog();
  pdev_.pOp->hBufferHeap = nullptr;
  EXPECT_EQ(End(), E_FAIL);
  EXPECT_EQ(uniDrv_.spool, "");
  EXPECT_EQ(LogText(), "\r\n [END_PAGE] ERROR pOemPDev->pOp->hBufferHeap = 0\r\n");
}

TEST_F(EndPageTest, WithoutTheImageBlockNothingIsSent) {
  OpenLog();
  HeapFree(pdev_.pOp->hBildverarbeitungHeap, 0, pdev_.pOp->pBildverarbeitung);
  pdev_.pOp->pBildverarbeitung = nullptr;
  pdev_.pOp->hBildverarbeitungHeap = nullptr;
  EXPECT_EQ(End(), E_FAIL);
  EXPECT_EQ(uniDrv_.spool, "");
  EXPECT_EQ(LogText(), "\r\n [END_PAGE] ERROR Strukturen = NULL\r\n");
}

TEST_F(EndPageTest, WithoutAJobBlockItFails) {
  DEVOBJ empty{};
  OEMPDEV pdev{};
  empty.pdevOEM = &pdev;
  EXPECT_EQ(EndPage(&empty, &uniDrv_), E_FAIL);
  EXPECT_EQ(uniDrv_.spool, "");
}

}  // namespace
