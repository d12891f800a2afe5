// The document commands: label size in the short and the extended protocol with every gate, limit
// and unit conversion, their comment lines and failures; label type and material; rotation and
// mirroring; the mounted options' senders with the groups they mark and the DEVMODE fields they
// change; the device settings; and the print start with its end cut.
#include "renderer/commands/document_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "job_fixture.h"
#include "renderer/commands/device_params.h"
#include "settings/models/doc_features.h"
#include "settings/models/feature_masks.h"

namespace {

using xjtest::R;

// What a case may set up: the job's DEVMODE, print state and settings, and the public DEVMODE.
struct JobSetup {
  // Each member is a reference into the fixture, so a setup function changes the very objects that
  // SendLabelSize and the other senders read afterwards.
  XJ_DEVMODE& dm;
  DRUCKDATEN& print;
  TREIBERSTRUKTUREN& settings;
  DEVMODEW& pub;
};
using SetupJob = void (*)(JobSetup&);

// A job at 300 dpi in the extended protocol: 600 dots long (50.8 mm), 1200 dots wide (101.6 mm),
// single labels with a gap of 2 mm, one copy.
class DocumentCommandsTest : public xjtest::PrinterJobTest {
 protected:
  // The base SetUp builds the job first, and only then can the DocDaten block be allocated, which
  // Doc() returns. A fatal ASSERT failure here skips the test body.
  void SetUp() override {
    PrinterJobTest::SetUp();
    ASSERT_EQ(AllocateJobBlockPart(*pdev_.pOp, JobBlockPart::DocDaten), S_OK);
    // The public DEVMODE is handed to the job here. Its dmColor and dmCollate decide colour
    // contrast and sorted print start in the cases below.
    devobj_.pPublicDM = &public_;
    // At 300 dots per inch, 600 dots are 2 in = 50.8 mm and 1200 dots are 101.6 mm, the values
    // carried by kLength and kWidth.
    devmode_.FixedData.wMasterUnit = 300;
    // dwGap counts tenths of a millimetre. 20 is the 2.0 mm of kGap, and the cases with 25 and 650
    // use the same unit.
    devmode_.dwGap = 20;
    // 1 selects the extended FCC records. The cases set 0 or 2 to get the short EE record instead.
    Interface().bExtendedProtocol = 1;
    Print().dwLabelLength = 600;
    Print().dwLabelWidth = 1200;
    // With one copy no copies record is sent. The seven-column case raises this to 3 to make the
    // FBBA record appear.
    Print().dwCopies = 1;
  }

  // The JobSetup is built from the fixture's own objects, so whatever the case's function sets
  // stays in place for the sender call that follows.
  void Apply(SetupJob setup) {
    JobSetup job{.dm = devmode_, .print = Print(), .settings = Settings(), .pub = public_};
    setup(job);
  }
  // Valid only after SetUp has allocated the DocDaten part.
  DOCDATEN& Doc() { return *pdev_.pOp->pDocDaten; }
  // Expected and actual bytes both go through the same dump, so control bytes such as tab, CR and
  // LF show up in a mismatch.
  std::string Spool() const { return xjtest::HexDump(uniDrv_.spool); }
  static std::string Hex(const std::string& bytes) { return xjtest::HexDump(bytes); }

  // The printer "XJ Label" with its stored feature words and mounted options.
  void InstallWith(const SUPP_FEATURES& features, const PRINTER_OPTIONS* options) {
    InstallPrinter();
    StringCchCopyW(Files().szPrinterName, 128, u"XJ Label");
    SetPrinterData("SuppFeatures", xjtest::BytesOf(features));
    // With a null pointer no PrinterOptions value is stored at all, which the senders treat as
    // nothing mounted.
    if (options != nullptr) SetPrinterData("PrinterOptions", xjtest::BytesOf(*options));
  }

  // Default-initialised, so dmColor and dmCollate are 0 unless a case sets them.
  DEVMODEW public_{};
};

// The three records of the default job: 600 dots at 300 dpi are 508 tenths of a millimetre,
// written as 0005080; the 2 mm gap is 00200; 1200 dots are 1016 tenths, written as 0010160.
const std::string kLength = R("FCCL--r0005080-");
const std::string kGap = R("FCCM--r00200---");
const std::string kWidth = R("FCCO--r0010160-");

// ---------------------------------------------------------------------------
// Label size

struct LabelSizeCase {
  const char* name;
  // A plain function pointer: only capture-free lambdas convert to it, so a case's setup can
  // depend on nothing but the JobSetup it receives.
  SetupJob setup;
  std::string expected;
  // Only NothingToSendFails expects E_FAIL; every other case of the table expects S_OK.
  HRESULT result;
};

class LabelSizeTest : public DocumentCommandsTest,
                      public ::testing::WithParamInterface<LabelSizeCase> {};

TEST_P(LabelSizeTest, SendsTheLabelRecords) {
  const LabelSizeCase& c = GetParam();
  Apply(c.setup);
  // Both the result and the whole spool are checked. An empty expected string means no byte may be
  // written.
  EXPECT_EQ(SendLabelSize(&devobj_, &uniDrv_), c.result);
  EXPECT_EQ(Spool(), Hex(c.expected));
}

// Among the one-line cases, a gap of 650 (65 mm) is cut to 500 tenths and label type 1 sends a
// zero gap. A continuous-only model sends no gap record at all. A width of 2000000 dots is cut to
// 999999, which at 300 dpi is 846666 tenths, written 8466660. A zero length drops only the length
// record, and DOC_FEATURE_MULTICOL alone sends one column.
INSTANTIATE_TEST_SUITE_P(
    Records, LabelSizeTest,
    ::testing::Values(
        LabelSizeCase{.name = "Extended",
                      .setup = [](JobSetup&) {},
                      .expected = kLength + kGap + kWidth,
                      .result = S_OK},
        LabelSizeCase{.name = "ShortProtocolInWholeMillimetres",
                      .setup = [](JobSetup& j) { j.settings.Interface.bExtendedProtocol = 0; },
                      .expected = R("EE020051") + kWidth,
                      .result = S_OK},
        LabelSizeCase{.name = "ShortProtocolGapRoundsHalfUp",
                      .setup =
                          [](JobSetup& j) {
                            // Here 2 gives the short protocol just as 0 does.
                            j.settings.Interface.bExtendedProtocol = 2;
                            // 2.5 mm rounds up to 3 in the short record (EE03), while the length
                            // stays 51 mm.
                            j.dm.dwGap = 25;
                          },
                      .expected = R("EE030051") + kWidth,
                      .result = S_OK},
        LabelSizeCase{.name = "GapLimitedTo50mm",
                      .setup = [](JobSetup& j) { j.dm.dwGap = 650; },
                      .expected = kLength + R("FCCM--r05000---") + kWidth,
                      .result = S_OK},
        LabelSizeCase{.name = "ContinuousMaterialHasNoGap",
                      .setup = [](JobSetup& j) { j.dm.dwLabelType = 1; },
                      .expected = kLength + R("FCCM--r00000---") + kWidth,
                      .result = S_OK},
        LabelSizeCase{
            .name = "ModelForContinuousMaterialOnly",
            .setup = [](JobSetup& j) { j.print.dwDocFeatures = DOC_FEATURE_ONLY_CONTINUOUS; },
            .expected = kLength + kWidth,
            .result = S_OK},
        LabelSizeCase{.name = "PartnerModuleLongFormsWithoutGap",
                      .setup =
                          [](JobSetup& j) {
                            // In the short protocol, the partner module's contrast flag makes the
                            // extended length and width records go out instead of the EE record,
                            // with no gap record at all.
                            j.settings.Interface.bExtendedProtocol = 0;
                            j.settings.SuppFeatures.dwFeature[FEATURE_FENWOLD] =
                                FENWOLDFLAG_CONTRAST;
                          },
                      .expected = kLength + kWidth,
                      .result = S_OK},
        LabelSizeCase{.name = "DevmodeSizeWins",
                      .setup =
                          [](JobSetup& j) {
                            // Priority 3 makes the DEVMODE paper size replace the job's sizes in
                            // dots.
                            j.dm.wPrioritaet = 3;
                            // dmPaperLength is taken as tenths of a millimetre: 700 is 70.0 mm,
                            // sent as 0007000, and the width of 500 is 50.0 mm, sent as 0005000.
                            j.dm.dmPaperLength = 700;
                            j.dm.dmPaperWidth = 500;
                          },
                      .expected = R("FCCL--r0007000-") + kGap + R("FCCO--r0005000-"),
                      .result = S_OK},
        LabelSizeCase{.name = "WidthLimitedTo999999Dots",
                      .setup = [](JobSetup& j) { j.print.dwLabelWidth = 2000000; },
                      .expected = kLength + kGap + R("FCCO--r8466660-"),
                      .result = S_OK},
        LabelSizeCase{.name = "ZeroLengthSendsNoLength",
                      .setup = [](JobSetup& j) { j.print.dwLabelLength = 0; },
                      .expected = kGap + kWidth,
                      .result = S_OK},
        LabelSizeCase{.name = "NothingToSendFails",
                      .setup =
                          [](JobSetup& j) {
                            // With no length, no width and a continuous-only model, nothing at all
                            // is written, and the result is E_FAIL even though alignment and
                            // columns are offered.
                            j.print.dwLabelLength = 0;
                            j.print.dwLabelWidth = 0;
                            j.print.dwDocFeatures = DOC_FEATURE_ONLY_CONTINUOUS |
                                                    DOC_FEATURE_ALIGN | DOC_FEATURE_MULTICOL;
                          },
                      .expected = "",
                      .result = E_FAIL},
        LabelSizeCase{.name = "AlignmentRight",
                      .setup =
                          [](JobSetup& j) {
                            j.print.dwDocFeatures = DOC_FEATURE_ALIGN;
                            // The value 2 is sent as it stands in the FCCJ record, right after the
                            // width.
                            j.dm.dwAusrichtung = 2;
                          },
                      .expected = kLength + kGap + kWidth + R("FCCJ--r2-------"),
                      .result = S_OK},
        LabelSizeCase{.name = "AlignmentNotSent",
                      .setup =
                          [](JobSetup& j) {
                            j.print.dwDocFeatures = DOC_FEATURE_ALIGN;
                            // 3 sends no alignment record, and the next case shows that 9 sends
                            // none either.
                            j.dm.dwAusrichtung = 3;
                          },
                      .expected = kLength + kGap + kWidth,
                      .result = S_OK},
        LabelSizeCase{.name = "AlignmentAboveThreeNotSent",
                      .setup =
                          [](JobSetup& j) {
                            j.print.dwDocFeatures = DOC_FEATURE_ALIGN;
                            j.dm.dwAusrichtung = 9;
                          },
                      .expected = kLength + kGap + kWidth,
                      .result = S_OK},
        LabelSizeCase{.name = "CentreForcedByTheModel",
                      .setup =
                          [](JobSetup& j) {
                            // DOC_FEATURE_ALIGN_CENTER alone, without DOC_FEATURE_ALIGN, still
                            // sends alignment. It forces r1 even though the DEVMODE holds 3, a
                            // value that sends nothing otherwise.
                            j.print.dwDocFeatures = DOC_FEATURE_ALIGN_CENTER;
                            j.dm.dwAusrichtung = 3;
                          },
                      .expected = kLength + kGap + kWidth + R("FCCJ--r1-------"),
                      .result = S_OK},
        LabelSizeCase{.name = "OneColumn",
                      .setup = [](JobSetup& j) { j.print.dwDocFeatures = DOC_FEATURE_MULTICOL; },
                      .expected = kLength + kGap + kWidth + R("FCCHA-r1-------"),
                      .result = S_OK},
        LabelSizeCase{.name = "SevenColumnsOf40mmWith2mmGaps",
                      .setup =
                          [](JobSetup& j) {
                            // Columns need both the model feature and PDMFLAG_MULTICOL in the
                            // DEVMODE; the feature alone gives the one-column record.
                            j.print.dwDocFeatures = DOC_FEATURE_MULTICOL;
                            j.print.dwCopies = 3;
                            j.dm.dwFlags = PDMFLAG_MULTICOL;
                            j.dm.sMultiColNumber = 7;
                            // Seven columns of 400 tenths (40.0 mm) each: the width record carries
                            // one column, 0004000, in place of the job's 101.6 mm.
                            j.dm.dwMultiLabelWidth = 400;
                            // The column width is label plus gap, 400 + 20 = 420. The three copies
                            // then add the FBBA record at the end.
                            j.dm.dwMultiGapWidth = 20;
                          },
                      .expected = kLength + kGap + R("FCCO--r0004000-") + R("FCCHA-r7-------") +
                                  R("FCCHB-r420-----") + R("FBBA--r00003---"),
                      .result = S_OK},
        LabelSizeCase{.name = "ColumnsLimitedToNineAndNoCopiesForThePartnerModule",
                      .setup =
                          [](JobSetup& j) {
                            // With the partner module's contrast flag in the extended protocol,
                            // neither the gap record nor the copies record is sent.
                            j.settings.SuppFeatures.dwFeature[FEATURE_FENWOLD] =
                                FENWOLDFLAG_CONTRAST;
                            j.print.dwDocFeatures = DOC_FEATURE_MULTICOL;
                            j.dm.dwFlags = PDMFLAG_MULTICOL;
                            // 12 columns are cut to 9. The column width 99990 + 20 = 100010 is cut
                            // to 99999, while the width record keeps 99990 tenths as 0999900.
                            j.dm.sMultiColNumber = 12;
                            j.dm.dwMultiLabelWidth = 99990;
                            j.dm.dwMultiGapWidth = 20;
                          },
                      .expected = kLength + R("FCCO--r0999900-") + R("FCCHA-r9-------") +
                                  R("FCCHB-r99999-----"),
                      .result = S_OK},
        LabelSizeCase{.name = "YOffsetOfContinuousMaterialIsZero",
                      .setup =
                          [](JobSetup& j) {
                            j.settings.SuppFeatures.dwFeature[FEATURE_PRINT] = PRINTFLAG_Y_OFFSET;
                            j.dm.dwLabelType = 1;
                            // On continuous material (label type 1), a Y offset of -15 goes out as
                            // -000, and the gap as zero.
                            j.dm.lYOffset = -15;
                          },
                      .expected = kLength + R("FCCM--r00000---") + kWidth + R("FCCD--r-000----"),
                      .result = S_OK},
        LabelSizeCase{
            .name = "Offsets",
            .setup =
                [](JobSetup& j) {
                  j.settings.SuppFeatures.dwFeature[FEATURE_PRINT] =
                      PRINTFLAG_Y_OFFSET | PRINTFLAG_X_OFFSET;
                  // Offsets are signed tenths of a millimetre: -15 is -015 (-1.5 mm in the comment
                  // lines) and 25 is +025. The Y record comes before the X record.
                  j.dm.lYOffset = -15;
                  j.dm.lXOffset = 25;
                },
            .expected = kLength + kGap + kWidth + R("FCCD--r-015----") + R("FCCE--r+025----"),
            .result = S_OK},
        LabelSizeCase{.name = "Speed",
                      .setup =
                          [](JobSetup& j) {
                            j.settings.SuppFeatures.dwFeature[FEATURE_PRINT] = PRINTFLAG_SPEED;
                            // The speed is written in three digits: 4 becomes 004.
                            j.dm.dwSpeed = 4;
                          },
                      .expected = kLength + kGap + kWidth + R("FCAA--r004-----"),
                      .result = S_OK},
        LabelSizeCase{
            .name = "ColourJobOnAColourModel",
            .setup =
                [](JobSetup& j) {
                  // A colour model, a colour public DEVMODE (dmColor 2) and the contrast flag give
                  // two FCAB records: the colour contrast 60 marked with 2, then the plain
                  // contrast 75.
                  j.settings.SuppFeatures.dwFeature[FEATURE_PRINT] = PRINTFLAG_CONTRAST;
                  j.print.dwDocFeatures = DOC_FEATURE_COLORPRINT;
                  j.pub.dmColor = 2;
                  j.dm.dwColorContrast = 60;
                  j.dm.dwContrast = 75;
                },
            .expected = kLength + kGap + kWidth + R("FCAB-2r060-----") + R("FCAB--r075-----"),
            .result = S_OK},
        LabelSizeCase{.name = "ColourJobOnAMonochromeModel",
                      .setup =
                          [](JobSetup& j) {
                            // Without DOC_FEATURE_COLORPRINT the colour contrast is dropped even
                            // for a colour job.
                            j.settings.SuppFeatures.dwFeature[FEATURE_PRINT] = PRINTFLAG_CONTRAST;
                            j.pub.dmColor = 2;
                            j.dm.dwColorContrast = 60;
                            j.dm.dwContrast = 75;
                          },
                      .expected = kLength + kGap + kWidth + R("FCAB--r075-----"),
                      .result = S_OK},
        LabelSizeCase{.name = "MonochromeJobOnAColourModel",
                      .setup =
                          [](JobSetup& j) {
                            j.settings.SuppFeatures.dwFeature[FEATURE_PRINT] = PRINTFLAG_CONTRAST;
                            j.print.dwDocFeatures = DOC_FEATURE_COLORPRINT;
                            // dmColor 1 on a colour model sends only the plain contrast.
                            j.pub.dmColor = 1;
                            j.dm.dwContrast = 100;
                          },
                      .expected = kLength + kGap + kWidth + R("FCAB--r100-----"),
                      .result = S_OK}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentCommandsTest, UnitConversions) {
  EXPECT_EQ(MasterUnitToMm10(600, 300), 508);
  EXPECT_EQ(MasterUnitToMm(600, 300), 51);
  EXPECT_EQ(MasterUnitToMm10(600, 600), 254);
  EXPECT_EQ(MasterUnitToMm(75, 300), 6);     // 6.35 mm
  EXPECT_EQ(MasterUnitToMm10(3, 254), 3);    // 3.0
  EXPECT_EQ(MasterUnitToMm10(5, 203), 6);    // 6.26
  EXPECT_EQ(MasterUnitToMm10(600, 0), 508);  // a master unit of 0 counts as 300
}

TEST_F(DocumentCommandsTest, MasterUnitZeroCountsAs300) {
  devmode_.FixedData.wMasterUnit = 0;
  EXPECT_EQ(SendLabelSize(&devobj_, &uniDrv_), S_OK);
  EXPECT_EQ(Spool(), Hex(kLength + kGap + kWidth));
  // The fallback leaves at least one trace line for this source file.
  EXPECT_FALSE(TraceLinesOf("document_commands.cpp").empty());
}

TEST_F(DocumentCommandsTest, WithoutAPublicDevmodeTheJobIsMonochrome) {
  // With no public DEVMODE there is no dmColor to read. A colour model then sends only the plain
  // contrast, as for a monochrome job.
  devobj_.pPublicDM = nullptr;
  Feature(FEATURE_PRINT) = PRINTFLAG_CONTRAST;
  Print().dwDocFeatures = DOC_FEATURE_COLORPRINT;
  devmode_.dwContrast = 75;
  EXPECT_EQ(SendLabelSize(&devobj_, &uniDrv_), S_OK);
  EXPECT_EQ(Spool(), Hex(kLength + kGap + kWidth + R("FCAB--r075-----")));
}

TEST_F(DocumentCommandsTest, CommentLinesOfTheExtendedProtocol) {
  // 1 makes every record carry a tab, a // comment and CR LF.
  Interface().dwPrnFileComment = 1;
  // PRINTFLAG_X_OFFSET is set while lXOffset stays 0, so +000 is still sent: a flagged offset goes
  // out even when it is zero.
  Feature(FEATURE_PRINT) =
      PRINTFLAG_Y_OFFSET | PRINTFLAG_X_OFFSET | PRINTFLAG_CONTRAST | PRINTFLAG_SPEED;
  Print().dwDocFeatures = DOC_FEATURE_ALIGN | DOC_FEATURE_MULTICOL;
  // Alignment 1 is written as r1 and commented as center.
  devmode_.dwAusrichtung = 1;
  devmode_.lYOffset = -15;
  devmode_.dwSpeed = 4;
  devmode_.dwContrast = 75;
  EXPECT_EQ(SendLabelSize(&devobj_, &uniDrv_), S_OK);
  // In this test the records come in the order length, gap, width, alignment, columns, Y, X,
  // speed, contrast. The gap comment has two spaces before 2.0, the other lengths one.
  const std::string expected =
      kLength + "\t// Label Length 50.8 mm \r\n" + kGap + "\t// Gap Length  2.0 mm \r\n" + kWidth +
      "\t// Label Width 101.6 mm \r\n" + R("FCCJ--r1-------") +
      "\t// Label Alignment - center\r\n" + R("FCCHA-r1-------") + "\t// MultiColumn 1\r\n" +
      R("FCCD--r-015----") + "\t// Y-Offset -1.5 mm \r\n" + R("FCCE--r+000----") +
      "\t// X-Offset +0.0 mm \r\n" + R("FCAA--r004-----") + "\t// Speed 4 \r\n" +
      R("FCAB--r075-----") + "\t// Contrast 75 \r\n";
  EXPECT_EQ(Spool(), Hex(expected));
}

TEST_F(DocumentCommandsTest, CommentLinesOfTheShortProtocolAndColumns) {
  Interface().bExtendedProtocol = 0;
  // Comment lines appear here although only bEnableBackup is set and dwPrnFileComment is left as
  // the fixture has it. The EE record's comment ends with an extra CR LF.
  Interface().bEnableBackup = 1;
  Print().dwDocFeatures = DOC_FEATURE_MULTICOL;
  Print().dwCopies = 3;
  devmode_.dwFlags = PDMFLAG_MULTICOL;
  devmode_.sMultiColNumber = 7;
  devmode_.dwMultiLabelWidth = 400;
  devmode_.dwMultiGapWidth = 20;
  // The EE record takes the place of both the length and the gap records. The column records still
  // use tenths of a millimetre: 400 is 40.0 mm and 420 is 42.0 mm.
  EXPECT_EQ(SendLabelSize(&devobj_, &uniDrv_), S_OK);
  const std::string expected =
      R("EE020051") + "\t// Gap Length 2, LabelLength 51 \r\n\r\n" + R("FCCO--r0004000-") +
      "\t// Label Width (Multi label) 40.0 mm \r\n" + R("FCCHA-r7-------") +
      "\t// MultiColumn 7\r\n" + R("FCCHB-r420-----") + "\t// MultiColumn ColWidth 42.0 mm \r\n" +
      R("FBBA--r00003---") + "\t// Copies 3\r\n";
  EXPECT_EQ(Spool(), Hex(expected));
}

TEST_F(DocumentCommandsTest, CommentLinesOfColoursAndContinuousMaterial) {
  // A value of 3 turns comment lines on as well.
  Interface().dwPrnFileComment = 3;
  Feature(FEATURE_PRINT) = PRINTFLAG_CONTRAST;
  Print().dwDocFeatures = DOC_FEATURE_COLORPRINT;
  public_.dmColor = 2;
  // Continuous material writes the gap as 00000 and comments it as 0 mm, not 0.0 mm.
  devmode_.dwLabelType = 1;
  devmode_.dwColorContrast = 60;
  devmode_.dwContrast = 75;
  // No X offset record appears, since PRINTFLAG_X_OFFSET is not among the flags here.
  devmode_.lXOffset = 0;
  EXPECT_EQ(SendLabelSize(&devobj_, &uniDrv_), S_OK);
  const std::string expected = kLength + "\t// Label Length 50.8 mm \r\n" + R("FCCM--r00000---") +
                               "\t// Gap Length  0 mm \r\n" + kWidth +
                               "\t// Label Width 101.6 mm \r\n" + R("FCAB-2r060-----") +
                               "\t// Color Contrast 60 \r\n" + R("FCAB--r075-----") +
                               "\t// Contrast 75 \r\n";
  EXPECT_EQ(Spool(), Hex(expected));
}

// A failed width stops alignment and columns; the offsets still go out and give the result.
TEST_F(DocumentCommandsTest, AFailedWidthSkipsAlignmentAndColumns) {
  Print().dwDocFeatures = DOC_FEATURE_ALIGN | DOC_FEATURE_MULTICOL;
  Feature(FEATURE_PRINT) = PRINTFLAG_X_OFFSET;
  devmode_.lXOffset = 5;
  // Writes count from 1. The third write is the width, logged as an empty string, and the
  // alignment and columns after it are skipped.
  uniDrv_.FailSpoolWrite(3, E_FAIL);
  // The result follows the last record, the X offset, which succeeds, so S_OK comes back despite
  // the failed width.
  EXPECT_EQ(SendLabelSize(&devobj_, &uniDrv_), S_OK);
  EXPECT_EQ(uniDrv_.spoolWrites,
            (std::vector<std::string>{kLength, kGap, "", R("FCCE--r+005----")}));
}

TEST_F(DocumentCommandsTest, TheLastFailureFailsAll) {
  Feature(FEATURE_PRINT) = PRINTFLAG_X_OFFSET;
  // The fourth write is the X offset, the last record, so its failure decides the result. The
  // HRESULT of the failed write is not passed on: E_FAIL is returned instead.
  uniDrv_.FailSpoolWrite(4, E_OUTOFMEMORY);
  EXPECT_EQ(SendLabelSize(&devobj_, &uniDrv_), E_FAIL);
  // Assigning {} returns the spool stub to its default state before the next run.
  uniDrv_ = {};
  Feature(FEATURE_PRINT) = PRINTFLAG_CONTRAST;
  // With only the contrast flag set, the contrast is the fourth and last record.
  uniDrv_.FailSpoolWrite(4, E_ACCESSDENIED);
  EXPECT_EQ(SendLabelSize(&devobj_, &uniDrv_), E_FAIL);
  // A failed contrast comment line fails it too.
  uniDrv_ = {};
  Interface().dwPrnFileComment = 1;
  // With comments on, the writes are length, comment, gap, comment, width, comment, contrast,
  // comment. The eighth write is the contrast's comment line.
  uniDrv_.FailSpoolWrite(8, E_FAIL);
  EXPECT_EQ(SendLabelSize(&devobj_, &uniDrv_), E_FAIL);
  // at(6) is the seventh write, the contrast record, sent as 000 from the untouched dwContrast.
  EXPECT_EQ(uniDrv_.spoolWrites.at(6), R("FCAB--r000-----"));
}

TEST_F(DocumentCommandsTest, LabelSizeNeedsTheJobAndItsDevmode) {
  // Without the OEM DEVMODE the sender fails before writing anything.
  devobj_.pOEMDM = nullptr;
  EXPECT_EQ(SendLabelSize(&devobj_, &uniDrv_), E_FAIL);
  devobj_.pOEMDM = &devmode_;
  // A DEVOBJ with a DEVMODE but no job fails as well.
  DEVOBJ noPdev{};
  noPdev.pOEMDM = &devmode_;
  EXPECT_EQ(SendLabelSize(&noPdev, &uniDrv_), E_FAIL);
  EXPECT_EQ(uniDrv_.spool, "");
  // Each failed call leaves one trace line, two in all, and the first marks the function's end
  // with ERROR.
  const std::vector<std::string> lines = TraceLinesOf("document_commands.cpp");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("SendLabelSize() Ende ERROR"), std::string::npos);
}

// The product family's print module runs at the speed of its type; without its stored options
// no speed is sent.
TEST_F(DocumentCommandsTest, SpeedOfTheProductFamilysModule) {
  SUPP_FEATURES features{};
  PRINTER_OPTIONS options{};
  Feature(FEATURE_PRINT) = PRINTFLAG_SPEED;
  // DEVOPTFLAG_TESSIVO makes the speed depend on the stored module type.
  Settings().dwDeviceOptionFlags = DEVOPTFLAG_TESSIVO;
  devmode_.dwSpeed = 4;
  devmode_.dwSpeed_Tessi_c = 7;
  // Installed without PrinterOptions, no speed record is sent at all, although PRINTFLAG_SPEED is
  // set.
  InstallWith(features, nullptr);
  EXPECT_EQ(SendLabelSize(&devobj_, &uniDrv_), S_OK);
  EXPECT_EQ(Spool(), Hex(kLength + kGap + kWidth));
  // Type 0 sends dwSpeed_Tessi_c (7); type 1 sends the ordinary dwSpeed (4).
  for (auto [type, speed] : {std::pair{0, R("FCAA--r007-----")}, {1, R("FCAA--r004-----")}}) {
    SCOPED_TRACE(type);
    uniDrv_ = {};
    options.dwTessivoType = static_cast<WORD>(type);
    // The stored options change between calls and the results follow, so the sender reads them on
    // each call.
    SetPrinterData("PrinterOptions", xjtest::BytesOf(options));
    EXPECT_EQ(SendLabelSize(&devobj_, &uniDrv_), S_OK);
    EXPECT_EQ(Spool(), Hex(kLength + kGap + kWidth + speed));
  }
}

// ---------------------------------------------------------------------------
// Material

struct MaterialCase {
  const char* name;
  DWORD docFeatures;
  // The job's dwSendParam: 0 and 1 still send, while 2 sends nothing.
  DWORD sendParam;
  DWORD labelType;
  // A maximum of 0 means no material is offered, so no material record is sent.
  WORD maxMaterial;
  WORD material;
  std::string expected;  // with comment lines
  // E_INVALIDARG in exactly the cases where nothing is written.
  HRESULT result;
};

class MaterialTest : public DocumentCommandsTest,
                     public ::testing::WithParamInterface<MaterialCase> {};

TEST_P(MaterialTest, SendsLabelTypeAndMaterial) {
  const MaterialCase& c = GetParam();
  // Comments are on in every case, so each expected string includes its comment lines.
  Interface().dwPrnFileComment = 1;
  Print().dwDocFeatures = c.docFeatures;
  Print().dwSendParam = c.sendParam;
  devmode_.dwLabelType = c.labelType;
  devmode_.wMaxMaterial = c.maxMaterial;
  devmode_.dwMaterial = c.material;
  EXPECT_EQ(SendMaterial(&devobj_, &uniDrv_, &devmode_), c.result);
  EXPECT_EQ(Spool(), Hex(c.expected));
}

// Label type 0 is single, and the type 2 of the Endless case is sent as r1 as well. The material
// number is not limited by wMaxMaterial: 12 goes out with a maximum of 9. A continuous-only model
// sends no label type.
INSTANTIATE_TEST_SUITE_P(
    Records, MaterialTest,
    ::testing::Values(
        MaterialCase{.name = "SingleLabels",
                     .docFeatures = 0,
                     .sendParam = 0,
                     .labelType = 0,
                     .maxMaterial = 0,
                     .material = 0,
                     .expected = R("FCDA--r0-------") + "\t// LabelType single 0\r\n",
                     .result = S_OK},
        MaterialCase{.name = "Endless",
                     .docFeatures = 0,
                     .sendParam = 1,
                     .labelType = 2,
                     .maxMaterial = 0,
                     .material = 0,
                     .expected = R("FCDA--r1-------") + "\t// LabelType endless 1\r\n",
                     .result = S_OK},
        MaterialCase{.name = "Material",
                     .docFeatures = DOC_FEATURE_MATERIAL,
                     .sendParam = 0,
                     .labelType = 1,
                     .maxMaterial = 5,
                     .material = 3,
                     .expected = R("FCDA--r1-------") + "\t// LabelType endless 1\r\n" +
                                 R("FCDNC-r0003----") + "\t// Material 3\r\n",
                     .result = S_OK},
        MaterialCase{.name = "NoMaterialsOffered",
                     .docFeatures = DOC_FEATURE_MATERIAL,
                     .sendParam = 0,
                     .labelType = 0,
                     .maxMaterial = 0,
                     .material = 3,
                     .expected = R("FCDA--r0-------") + "\t// LabelType single 0\r\n",
                     .result = S_OK},
        MaterialCase{.name = "ContinuousOnlyModelSendsNoType",
                     .docFeatures = DOC_FEATURE_ONLY_CONTINUOUS,
                     .sendParam = 0,
                     .labelType = 1,
                     .maxMaterial = 0,
                     .material = 0,
                     .expected = "",
                     .result = E_INVALIDARG},
        MaterialCase{.name = "ContinuousOnlyModelWithMaterial",
                     .docFeatures = DOC_FEATURE_ONLY_CONTINUOUS | DOC_FEATURE_MATERIAL,
                     .sendParam = 0,
                     .labelType = 1,
                     .maxMaterial = 9,
                     .material = 12,
                     .expected = R("FCDNC-r0012----") + "\t// Material 12\r\n",
                     .result = S_OK},
        MaterialCase{.name = "NoParametersSent",
                     .docFeatures = DOC_FEATURE_MATERIAL,
                     .sendParam = 2,
                     .labelType = 0,
                     .maxMaterial = 5,
                     .material = 3,
                     .expected = "",
                     .result = E_INVALIDARG}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentCommandsTest, MaterialNeedsADevmode) {
  // A null DEVMODE gives E_INVALIDARG and writes no byte.
  EXPECT_EQ(SendMaterial(&devobj_, &uniDrv_, nullptr), E_INVALIDARG);
  EXPECT_EQ(uniDrv_.spool, "");
}

// ---------------------------------------------------------------------------
// Rotation and mirroring

struct RotateCase {
  const char* name;
  DWORD docFeatures;
  DWORD flags;
  // Read only when the model has DOC_FEATURE_ROTATE_STEPS.
  WORD steps;
  std::string expected;  // with comment lines
};

class RotateMirrorTest : public DocumentCommandsTest,
                         public ::testing::WithParamInterface<RotateCase> {};

TEST_P(RotateMirrorTest, SendsWhatTheModelOffers) {
  const RotateCase& c = GetParam();
  Interface().dwPrnFileComment = 1;
  Print().dwDocFeatures = c.docFeatures;
  devmode_.dwFlags = c.flags;
  devmode_.wRotate90Steps = c.steps;
  // S_OK is expected in every case of the table, including the one that writes nothing.
  EXPECT_EQ(SendRotateMirror(&devobj_, &uniDrv_, &devmode_), S_OK);
  EXPECT_EQ(Spool(), Hex(c.expected));
}

// The pair that sends the rotate record first, then the mirror record, each as 0 or 1.
constexpr DWORD kRotateAndMirror = DOC_FEATURE_ROTATE | DOC_FEATURE_MIRROR;

// PDMFLAG_MULTICOL forces both records to 0, and with DOC_FEATURE_MIRROR alone the rotate flag is
// ignored. Step values are sent unchanged. Only 1, 2 and 3 get 90, 180 and 270 in the comment, and
// 5 is commented as 0 degrees.
INSTANTIATE_TEST_SUITE_P(
    Records, RotateMirrorTest,
    ::testing::Values(
        RotateCase{.name = "Rotated",
                   .docFeatures = kRotateAndMirror,
                   .flags = PDMFLAG_ROTATED,
                   .steps = 0,
                   .expected = R("FCDN--r1-------") + "\t// Label Rotated - yes\r\n" +
                               R("FCDO--r0-------") + "\t// Label Mirrored - no\r\n"},
        RotateCase{.name = "Mirrored",
                   .docFeatures = kRotateAndMirror,
                   .flags = PDMFLAG_MIRRORED,
                   .steps = 0,
                   .expected = R("FCDN--r0-------") + "\t// Label Rotated - no\r\n" +
                               R("FCDO--r1-------") + "\t// Label Mirrored - yes\r\n"},
        RotateCase{.name = "MultiColumnJobIsNeither",
                   .docFeatures = kRotateAndMirror,
                   .flags = PDMFLAG_ROTATED | PDMFLAG_MIRRORED | PDMFLAG_MULTICOL,
                   .steps = 0,
                   .expected = R("FCDN--r0-------") + "\t// Label Rotated - no\r\n" +
                               R("FCDO--r0-------") + "\t// Label Mirrored - no\r\n"},
        RotateCase{.name = "MirrorOnly",
                   .docFeatures = DOC_FEATURE_MIRROR,
                   .flags = PDMFLAG_ROTATED | PDMFLAG_MIRRORED,
                   .steps = 0,
                   .expected = R("FCDO--r1-------") + "\t// Label Mirrored - yes\r\n"},
        RotateCase{.name = "Steps90",
                   .docFeatures = DOC_FEATURE_ROTATE_STEPS,
                   .flags = 0,
                   .steps = 1,
                   .expected = R("FCDND-r1-------") + "\t// Label Rotated 90\xB0\r\n"},
        RotateCase{.name = "Steps180",
                   .docFeatures = DOC_FEATURE_ROTATE_STEPS,
                   .flags = 0,
                   .steps = 2,
                   .expected = R("FCDND-r2-------") + "\t// Label Rotated 180\xB0\r\n"},
        RotateCase{.name = "Steps270",
                   .docFeatures = DOC_FEATURE_ROTATE_STEPS,
                   .flags = 0,
                   .steps = 3,
                   .expected = R("FCDND-r3-------") + "\t// Label Rotated 270\xB0\r\n"},
        RotateCase{.name = "StepsUnknown",
                   .docFeatures = DOC_FEATURE_ROTATE_STEPS,
                   .flags = 0,
                   .steps = 5,
                   .expected = R("FCDND-r5-------") + "\t// Label Rotated 0\xB0\r\n"},
        RotateCase{.name = "NothingOffered",
                   .docFeatures = 0,
                   .flags = PDMFLAG_ROTATED,
                   .steps = 2,
                   .expected = ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentCommandsTest, RotateMirrorResults) {
  // A null DEVMODE returns 0.
  EXPECT_EQ(SendRotateMirror(&devobj_, &uniDrv_, nullptr), 0);
  Print().dwDocFeatures = kRotateAndMirror;
  // The second write, the mirror record, is the last one, so its failure fails the call.
  uniDrv_.FailSpoolWrite(2, E_FAIL);
  EXPECT_EQ(SendRotateMirror(&devobj_, &uniDrv_, &devmode_), E_FAIL);
  uniDrv_ = {};
  // A failed first write, the rotate record, alone still ends in S_OK because the mirror write
  // after it succeeds: the result follows the last record.
  uniDrv_.FailSpoolWrite(1, E_FAIL);
  EXPECT_EQ(SendRotateMirror(&devobj_, &uniDrv_, &devmode_), S_OK);
}

// ---------------------------------------------------------------------------
// Print start and end cut

struct StartPrintCase {
  const char* name;
  DWORD comment;
  DWORD flags;
  SHORT collate;
  // Doc().dwNo_FBC: 1 suppresses both the print start and the end cut.
  DWORD noFbc;
  DWORD endCut;
  // Assigned to bSendPrintStart, where 1 suppresses the FBC record.
  DWORD noPrintStart;
  std::string expected;
  // dwEndCut after the call: an end cut that was sent is cleared to 0, one that was not sent keeps
  // its value.
  DWORD endCutAfter;
};

class StartPrintTest : public DocumentCommandsTest,
                       public ::testing::WithParamInterface<StartPrintCase> {};

TEST_P(StartPrintTest, SendsPrintStartAndEndCut) {
  const StartPrintCase& c = GetParam();
  Interface().dwPrnFileComment = c.comment;
  Interface().bSendPrintStart = c.noPrintStart;
  devmode_.dwFlags = c.flags;
  public_.dmCollate = c.collate;
  Doc().dwNo_FBC = c.noFbc;
  Doc().dwEndCut = c.endCut;
  EXPECT_EQ(SendStartPrint(&devobj_, &uniDrv_), S_OK);
  EXPECT_EQ(Spool(), Hex(c.expected));
  EXPECT_EQ(Doc().dwEndCut, c.endCutAfter);
}

// With comments off a bare CR LF goes first. An unsorted print start carries 1, while a sorted
// one, from PDMFLAG_JOBDRUCK_SORTIERT or dmCollate 1, carries dashes. The end cut FCDD follows and
// is sent even when the print start is suppressed, but not with dwNo_FBC. With comments on and the
// print start suppressed, nothing is written.
INSTANTIATE_TEST_SUITE_P(
    Records, StartPrintTest,
    ::testing::Values(
        StartPrintCase{.name = "CommentsOffSendALineEndFirst",
                       .comment = 0,
                       .flags = 0,
                       .collate = 0,
                       .noFbc = 0,
                       .endCut = 0,
                       .noPrintStart = 0,
                       .expected = "\r\n" + R("FBC---r1-------"),
                       .endCutAfter = 0},
        StartPrintCase{.name = "Unsorted",
                       .comment = 1,
                       .flags = 0,
                       .collate = 0,
                       .noFbc = 0,
                       .endCut = 0,
                       .noPrintStart = 0,
                       .expected = R("FBC---r1-------") + "\t// Printstart unsortiert\r\n",
                       .endCutAfter = 0},
        StartPrintCase{.name = "SortedByTheDevmode",
                       .comment = 1,
                       .flags = PDMFLAG_JOBDRUCK_SORTIERT,
                       .collate = 0,
                       .noFbc = 0,
                       .endCut = 0,
                       .noPrintStart = 0,
                       .expected = R("FBC---r--------") + "\t// Printstart sortiert\r\n",
                       .endCutAfter = 0},
        StartPrintCase{.name = "SortedByThePublicDevmode",
                       .comment = 0,
                       .flags = 0,
                       .collate = 1,
                       .noFbc = 0,
                       .endCut = 0,
                       .noPrintStart = 0,
                       .expected = "\r\n" + R("FBC---r--------"),
                       .endCutAfter = 0},
        StartPrintCase{.name = "EndCut",
                       .comment = 1,
                       .flags = 0,
                       .collate = 0,
                       .noFbc = 0,
                       .endCut = 1,
                       .noPrintStart = 0,
                       .expected = R("FBC---r1-------") + "\t// Printstart unsortiert\r\n" +
                                   R("FCDD--r1-------") + "\t// Endcut  \r\n",
                       .endCutAfter = 0},
        StartPrintCase{.name = "EndCutWithoutPrintStart",
                       .comment = 0,
                       .flags = 0,
                       .collate = 0,
                       .noFbc = 0,
                       .endCut = 1,
                       .noPrintStart = 1,
                       .expected = "\r\n" + R("FCDD--r1-------"),
                       .endCutAfter = 0},
        StartPrintCase{.name = "NoPrintStartNorEndCut",
                       .comment = 0,
                       .flags = 0,
                       .collate = 0,
                       .noFbc = 1,
                       .endCut = 1,
                       .noPrintStart = 0,
                       .expected = "\r\n",
                       .endCutAfter = 1},
        StartPrintCase{.name = "PrintStartSuppressed",
                       .comment = 1,
                       .flags = 0,
                       .collate = 0,
                       .noFbc = 0,
                       .endCut = 0,
                       .noPrintStart = 1,
                       .expected = "",
                       .endCutAfter = 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentCommandsTest, StartPrintWithNothingSentIsZero) {
  Interface().dwPrnFileComment = 1;
  // With comments on and dwNo_FBC set, nothing is written and the result is 0.
  Doc().dwNo_FBC = 1;
  EXPECT_EQ(SendStartPrint(&devobj_, &uniDrv_), 0);
  // The first write, the FBC record, fails: E_FAIL is returned and the spool stays empty.
  uniDrv_.FailSpoolWrite(1, E_FAIL);
  Doc().dwNo_FBC = 0;
  EXPECT_EQ(SendStartPrint(&devobj_, &uniDrv_), E_FAIL);
  EXPECT_EQ(uniDrv_.spool, "");
}

// ---------------------------------------------------------------------------
// Mounted options

constexpr DWORD kCutterActive = P_OPTIONS_CUTTER * 0x11;
constexpr DWORD kDispenserActive = P_OPTIONS_DISPENSER * 0x11;

class OptionsTest : public DocumentCommandsTest {
 protected:
  void SetUp() override {
    DocumentCommandsTest::SetUp();
    features_.dwFeature[FEATURE_CUTTER] = CUTTERFLAG_MODE;
    features_.dwFeature[FEATURE_DISPENSER] = DISPENSERFLAG_ON;
    // 0x11 lets the groups go out; with 0x10 none do.
    options_.dwDlgEnable = 0x11;
    // The cutter mode 2 and dispenser mode 3 are the defaults that the tests change.
    devmode_.cutter_dwMode = 2;
    devmode_.dispenser_dwMode = 3;
  }
  BOOL Send() {
    // InstallWith stores features_ and options_ as printer data before the call, so every change
    // to them must come before Send.
    InstallWith(features_, &options_);
    return SendDevmodePrinterParam(&devobj_, &uniDrv_, &devmode_);
  }
  SUPP_FEATURES features_{};
  PRINTER_OPTIONS options_{};
};

// Beside a working cutter the dispenser is sent with mode 0, and keeps it for the job.
TEST_F(OptionsTest, CutterThenDispenser) {
  options_.dwAusstattung = kCutterActive | kDispenserActive;
  devmode_.cutter_dwOffset = 12;
  EXPECT_TRUE(Send());
  // Cutter mode r2 and offset +012 come first, then the dispenser with r0 instead of its own mode
  // 3.
  EXPECT_EQ(Spool(), Hex(R("FCDD--r2-------") + R("FCCC--r+012----") + R("FCDC--r0-------")));
  // The 0 is written back into the caller's DEVMODE.
  EXPECT_EQ(devmode_.dispenser_dwMode, 0u);
  // dwSentParamGroups gathers one bit for each group handled.
  EXPECT_EQ(Settings().dwSentParamGroups, kSentCutter | kSentDispenser);
}

TEST_F(OptionsTest, HeldBackDevicesStillCountAsSent) {
  options_.dwAusstattung = kCutterActive | kDispenserActive;
  // Mode 7 holds both devices back: no bytes are sent and the dispenser mode is left unchanged,
  // yet both group bits are set.
  devmode_.cutter_dwMode = 7;
  devmode_.dispenser_dwMode = 7;
  EXPECT_TRUE(Send());
  EXPECT_EQ(uniDrv_.spool, "");
  EXPECT_EQ(devmode_.dispenser_dwMode, 7u);
  EXPECT_EQ(Settings().dwSentParamGroups, kSentCutter | kSentDispenser);
}

// A cutter in mode 0 does not work: the dispenser keeps its mode.
TEST_F(OptionsTest, IdleCutterLeavesTheDispenser) {
  options_.dwAusstattung = kCutterActive | kDispenserActive;
  devmode_.cutter_dwMode = 0;
  devmode_.dispenser_dwMode = 1;
  devmode_.dispenser_dwLevel = 5;
  EXPECT_TRUE(Send());
  // Cutter r0 and +000, then the dispenser r1, its level 5 as +05, and another FCCC record at
  // +000.
  EXPECT_EQ(Spool(), Hex(R("FCDD--r0-------") + R("FCCC--r+000----") + R("FCDC--r1-------") +
                         R("FCCF--r+05-----") + R("FCCC--r+000----")));
  EXPECT_EQ(devmode_.dispenser_dwMode, 1u);
}

TEST_F(OptionsTest, SwitchedOffGroupSendsNothing) {
  options_.dwAusstattung = kCutterActive | kDispenserActive;
  // Only the upper bit of dwDlgEnable is set, so no group is sent or marked.
  options_.dwDlgEnable = 0x10;
  EXPECT_TRUE(Send());
  EXPECT_EQ(uniDrv_.spool, "");
  EXPECT_EQ(Settings().dwSentParamGroups, 0u);
}

TEST_F(OptionsTest, WithoutStoredOptionsNothingIsMounted) {
  InstallWith(features_, nullptr);
  EXPECT_TRUE(SendDevmodePrinterParam(&devobj_, &uniDrv_, &devmode_));
  EXPECT_EQ(uniDrv_.spool, "");
  EXPECT_EQ(Settings().dwSentParamGroups, 0u);
}

// The print modules: both kinds without the product family's module, only the one of its type
// with it, none while parameters are not sent.
struct ModuleCase {
  const char* name;
  DWORD ausstattungRzt;
  WORD type;
  DWORD sendParam;
  DWORD groups;
  std::string expected;
};

class PrintModuleTest : public OptionsTest, public ::testing::WithParamInterface<ModuleCase> {};

TEST_P(PrintModuleTest, RunsTheModulesOfTheType) {
  const ModuleCase& c = GetParam();
  // Both module features are set in every case, so only the mounted flags, the type and
  // dwSendParam vary.
  features_.dwFeature[FEATURE_RZT] = RZTFLAG_SERVICEPNT;
  features_.dwFeature[FEATURE_RZTC] = RZTCFLAG_IO_STATIC;
  options_.dwAusstattungRZT = c.ausstattungRzt;
  options_.dwTessivoType = c.type;
  // dwSendParam 1 stops both modules.
  Print().dwSendParam = c.sendParam;
  EXPECT_TRUE(Send());
  EXPECT_EQ(Settings().dwSentParamGroups, c.groups);
  EXPECT_EQ(Spool(), Hex(c.expected));
}

// Both module flags, each doubled by 0x11.
constexpr DWORD kBothModules = (P_OPTIONS_RZTI | P_OPTIONS_RZTC) * 0x11;
// With the first feature bit of each: the i-type's service position, the c-type's mode.
const std::string kIModule = R("FCADD-r0000----");
const std::string kCModule = R("FCDC--r0-------");

// Without P_OPTIONS_TESSIVO both modules are sent, i before c. With it, type 0 keeps only the c
// module and adds FCADO-r1 after it, type 1 keeps only the i module, and type 2 sends none. The
// group bits follow what was sent.
INSTANTIATE_TEST_SUITE_P(
    Groups, PrintModuleTest,
    ::testing::Values(ModuleCase{.name = "Both",
                                 .ausstattungRzt = kBothModules,
                                 .type = 0,
                                 .sendParam = 0,
                                 .groups = kSentRZTi | kSentRZTc,
                                 .expected = kIModule + kCModule},
                      ModuleCase{.name = "OnlyIType",
                                 .ausstattungRzt = P_OPTIONS_RZTI * 0x11,
                                 .type = 0,
                                 .sendParam = 0,
                                 .groups = kSentRZTi,
                                 .expected = kIModule},
                      ModuleCase{.name = "FamilyTypeC",
                                 .ausstattungRzt = kBothModules | P_OPTIONS_TESSIVO,
                                 .type = 0,
                                 .sendParam = 0,
                                 .groups = kSentRZTc,
                                 .expected = kCModule + R("FCADO-r1-------")},
                      ModuleCase{.name = "FamilyTypeI",
                                 .ausstattungRzt = kBothModules | P_OPTIONS_TESSIVO,
                                 .type = 1,
                                 .sendParam = 0,
                                 .groups = kSentRZTi,
                                 .expected = kIModule},
                      ModuleCase{.name = "FamilyOtherType",
                                 .ausstattungRzt = kBothModules | P_OPTIONS_TESSIVO,
                                 .type = 2,
                                 .sendParam = 0,
                                 .groups = 0,
                                 .expected = ""},
                      ModuleCase{.name = "ParametersNotSent",
                                 .ausstattungRzt = kBothModules,
                                 .type = 0,
                                 .sendParam = 1,
                                 .groups = 0,
                                 .expected = ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A scanner in mode 5 and an applicator in mode 4 send nothing but count as sent.
TEST_F(OptionsTest, HeldBackScannerAndApplicator) {
  options_.dwAusstattung = (P_OPTIONS_SCANNER | P_OPTIONS_APPLICATOR) * 0x11;
  // Mode 5 holds the scanner back and mode 4 the applicator, with both groups still marked.
  devmode_.scanner_dwMode = 5;
  devmode_.applicator_dwMode = 4;
  EXPECT_TRUE(Send());
  EXPECT_EQ(uniDrv_.spool, "");
  EXPECT_EQ(Settings().dwSentParamGroups, kSentScanner | kSentApplicator);
}

// The partner module's gap goes out while parameters are sent and the module is mounted.
TEST_F(OptionsTest, PartnerModule) {
  features_.dwFeature[FEATURE_FENWOLD] = FENWOLDFLAG_GAP;
  options_.dwAusstattungRZT = P_OPTIONS_FENWOLD * 0x11;
  // fw_dwDlgEnable and fw_dwSend choose what the partner module sends; only the gap flag is set
  // here.
  devmode_.fw_dwDlgEnable = 0x11;
  devmode_.fw_dwSend = FENWOLDFLAG_GAP;
  // 30 tenths of a millimetre go out as 00300 in the same FCCM record kind as the label gap.
  devmode_.fw_dwGap = 30;
  EXPECT_TRUE(Send());
  EXPECT_EQ(Spool(), Hex(R("FCCM--r00300---")));
  // dwSendParam 1 stops the record. So does a module flag set only in its lower place rather than
  // doubled.
  for (auto [rzt, sendParam] : {std::pair{P_OPTIONS_FENWOLD * 0x11, 1u}, {P_OPTIONS_FENWOLD, 0u}}) {
    uniDrv_ = {};
    options_.dwAusstattungRZT = rzt;
    // The options are stored directly here because the loop calls the sender without Send.
    SetPrinterData("PrinterOptions", xjtest::BytesOf(options_));
    Print().dwSendParam = sendParam;
    EXPECT_TRUE(SendDevmodePrinterParam(&devobj_, &uniDrv_, &devmode_));
    EXPECT_EQ(uniDrv_.spool, "");
  }
}

TEST_F(OptionsTest, AFailedGroupIsLoggedAndTheOthersGoOn) {
  // OpenLog lets the failure reach LogText.
  OpenLog();
  options_.dwAusstattung = kCutterActive | kDispenserActive;
  // The first write, the cutter mode, fails. Its offset record still follows, and the call still
  // returns TRUE.
  uniDrv_.FailSpoolWrite(1, E_FAIL);
  EXPECT_TRUE(Send());
  EXPECT_EQ(uniDrv_.spoolWrites,
            (std::vector<std::string>{"", R("FCCC--r+000----"), R("FCDC--r3-------"),
                                      R("FCCF--r+00-----"), R("FCCC--r+000----")}));
  // Because the cutter failed, the dispenser keeps mode 3 and sends r3, unlike in
  // CutterThenDispenser.
  EXPECT_EQ(devmode_.dispenser_dwMode, 3u);
  // One log line names the function and the failed group.
  EXPECT_EQ(LogText(), "SendDevmodePrinterParam() FEATURE_CUTTER Error\r\n");
}

TEST_F(OptionsTest, OptionsNeedTheJob) {
  // A null DEVMODE, or a DEVOBJ without a job, gives FALSE.
  EXPECT_FALSE(SendDevmodePrinterParam(&devobj_, &uniDrv_, nullptr));
  DEVOBJ noPdev{};
  EXPECT_FALSE(SendDevmodePrinterParam(&noPdev, &uniDrv_, &devmode_));
  EXPECT_FALSE(SendDeviceSettingsParam(&noPdev, &uniDrv_, &devmode_));
}

// ---------------------------------------------------------------------------
// Device settings

struct DeviceSettingsCase {
  const char* name;
  // Stored among the printer's feature words by InstallWith, not set on the job directly.
  DWORD photocell;  // FEATURE_PHOTOCELL
  DWORD print;      // FEATURE_PRINT
  SetupJob setup;
  std::string expected;  // with comment lines
};

class DeviceSettingsTest : public DocumentCommandsTest,
                           public ::testing::WithParamInterface<DeviceSettingsCase> {};

TEST_P(DeviceSettingsTest, SendsWhatTheModelHas) {
  const DeviceSettingsCase& c = GetParam();
  SUPP_FEATURES features{};
  features.dwFeature[FEATURE_PHOTOCELL] = c.photocell;
  features.dwFeature[FEATURE_PRINT] = c.print;
  InstallWith(features, nullptr);
  Interface().dwPrnFileComment = 1;
  // The setup runs after InstallWith and the comment switch, so a case cannot undo either.
  Apply(c.setup);
  EXPECT_TRUE(SendDeviceSettingsParam(&devobj_, &uniDrv_, &devmode_));
  EXPECT_EQ(Spool(), Hex(c.expected));
}

// wLabelChange goes out as FCSDFC r1 only with PRINTFLAG_LABELCHANGE. In NoneOnTheModel the same
// value sends nothing, and neither do the photocell, offset, contrast and speed flags with the
// default DEVMODE.
INSTANTIATE_TEST_SUITE_P(
    Records, DeviceSettingsTest,
    ::testing::Values(
        DeviceSettingsCase{.name = "ScanPosition",
                           .photocell = PHOTOCELLFLAG_SCANPOSITION,
                           .print = 0,
                           .setup = [](JobSetup& j) { j.dm.wAbtastPosition = 45; },
                           .expected = R("FCDEA-r45------") + "\t// Label Scanposition 45 %\r\n"},
        DeviceSettingsCase{.name = "ModifiedScanPosition",
                           .photocell = PHOTOCELLFLAG_SCANPOSITION,
                           .print = 0,
                           .setup =
                               [](JobSetup& j) {
                                 j.dm.wAbtastPosition = 45;
                                 // wModScanPosition 1 replaces wAbtastPosition by
                                 // sValScanPosition, sent in two digits as 07.
                                 j.dm.wModScanPosition = 1;
                                 j.dm.sValScanPosition = 7;
                               },
                           .expected = R("FCDEA-r07------") + "\t// Label Scanposition 7 %\r\n"},
        DeviceSettingsCase{.name = "LabelChange",
                           .photocell = 0,
                           .print = PRINTFLAG_LABELCHANGE,
                           .setup = [](JobSetup& j) { j.dm.wLabelChange = 1; },
                           .expected = R("FCSDFCr1-------") + "\t// Label change  1 \r\n"},
        DeviceSettingsCase{.name = "TearOffOffset",
                           .photocell = 0,
                           .print = PRINTFLAG_TEAROFF_OFFSET,
                           .setup = [](JobSetup& j) { j.dm.lTearOffOffset = 12; },
                           .expected = R("FCCG--r+012----") + "\t// TearOff Offset  12 \r\n"},
        DeviceSettingsCase{.name = "TearOffOffsetZeroed",
                           .photocell = 0,
                           .print = PRINTFLAG_TEAROFF_OFFSET,
                           .setup =
                               [](JobSetup& j) {
                                 j.dm.lTearOffOffset = 12;
                                 // wTearOffset0 sends the tear-off offset as +000 whatever
                                 // lTearOffOffset holds.
                                 j.dm.wTearOffset0 = 1;
                               },
                           .expected = R("FCCG--r+000----") + "\t// TearOff Offset  0 \r\n"},
        DeviceSettingsCase{.name = "NoneOnTheModel",
                           .photocell = PHOTOCELLFLAG_TYPE | PHOTOCELLFLAG_RIBBON_CONTROL |
                                        PHOTOCELLFLAG_SENSIBILITY,
                           .print = PRINTFLAG_Y_OFFSET | PRINTFLAG_X_OFFSET | PRINTFLAG_CONTRAST |
                                    PRINTFLAG_SPEED | PRINTFLAG_SPEED_STEPS10,
                           .setup = [](JobSetup& j) { j.dm.wLabelChange = 1; },
                           .expected = ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentCommandsTest, DeviceSettingsWithoutMemoryForTheParameters) {
  // The first heap allocation fails, so the parameters cannot be built: FALSE is returned and no
  // byte is written.
  FailHeapAllocationForTesting(1);
  EXPECT_FALSE(SendDeviceSettingsParam(&devobj_, &uniDrv_, &devmode_));
  FailHeapAllocationForTesting(0);
  EXPECT_EQ(uniDrv_.spool, "");
}

TEST_F(DocumentCommandsTest, ZeroedTearOffOffsetStaysForTheJob) {
  SUPP_FEATURES features{};
  features.dwFeature[FEATURE_PRINT] = PRINTFLAG_TEAROFF_OFFSET;
  InstallWith(features, nullptr);
  devmode_.lTearOffOffset = 12;
  devmode_.wTearOffset0 = 1;
  EXPECT_TRUE(SendDeviceSettingsParam(&devobj_, &uniDrv_, &devmode_));
  // The zeroed offset is written back into the DEVMODE, not only into the record.
  EXPECT_EQ(devmode_.lTearOffOffset, 0);
}

}  // namespace
