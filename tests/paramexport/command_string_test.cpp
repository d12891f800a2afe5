// The writers of the current command-string format: each group's records with the mask bits and
// the comment lines, typed from the record formats.
#include "paramexport/command_string.h"

#include <gtest/gtest.h>

#include "export_fixture.h"
#include "paramexport/answer_text.h"
#include "platform/sim_time.h"
#include "settings/models/feature_masks.h"
#include "support/test_support.h"

namespace {

using xjparamtest::R;

// Holds the two inputs every writer takes. Both members are value-initialised, so any field an
// arrange function leaves alone is zero. This is why, for example, the interface group stays
// silent unless Interface sets its enable bits.
struct Settings {
  PRINTER_PARAM param{};
  XJ_DEVMODE devmode{};
};

// ---------------------------------------------------------------------------
// The device groups and the document parameters

struct DocumentCase {
  const char* name;
  // Fills the zeroed Settings before the writers run. Several cases call a shared helper and then
  // override single fields.
  void (*arrange)(Settings&);
  // Handed to all four writers. It is also the only input here that selects alignment centring,
  // multicolumn, material, colour contrast and the ribbon-control override.
  DWORD docFeatures;
  // Reaches FillPrinterParam only. In these cases it matters just for DEVOPTFLAG_RIBBON_SAVE,
  // which lets the FCDJ ribbon-save record out.
  DWORD deviceOptions;
  // Passed to CommandWriter. Cases with a set bit expect whole groups to vanish: 0x200 drops the
  // interface group and 0x2 drops the photocell group.
  DWORD mask;
  // In these cases 1 adds a tab-prefixed comment line after each record plus the "<!-- Devmode -->
  // \n" marker line. Both 0 and 2 leave all of these out, as CommentsTwoWriteNoCommentLines shows.
  INT comments;
  std::string expected;
};

// Each case pins the system clock first, because the interface group writes a time record whose
// digits come from the clock and the expected strings are fixed.
class DocumentTest : public ::testing::TestWithParam<DocumentCase> {
 protected:
  void SetUp() override {
    // SYSTEMTIME runs year, month, weekday, day, hour, minute, second, millisecond, so this is
    // 14:05:09, which shows up as the digits 140509 in the time record of InterfaceWithComments.
    SYSTEMTIME clock{2026, 3, 3, 4, 14, 5, 9, 0};
    // ASSERT_TRUE stops the case here if the pin fails, so no case compares against an unpinned
    // time.
    ASSERT_TRUE(xjsim::PinClock(&clock));
  }
  // Called after each case, pairing with the pin in SetUp.
  void TearDown() override { xjsim::PinClock(nullptr); }
};

// Runs the four writers in a fixed order into one buffer. With comments on, records from
// FillPrinterParam (interface, photocell, shift) come before the Devmode marker and the devmode
// records after it. The expected strings follow that order.
TEST_P(DocumentTest, WritesTheRecordsInTheirOrder) {
  const DocumentCase& c = GetParam();
  Settings s;
  c.arrange(s);
  // One buffer for all four calls, so each writer appends behind the previous one.
  ekx::AnswerText text(ekx::kCommandStringSize);
  // The framing is taken from the interface settings, so a case changes framing only through
  // dwSohEtb and the own SOH/ETB values.
  ekx::CommandWriter out(text, ekx::ExportFraming(s.param.Interface), c.comments, c.mask);
  // The devmode cutter mode goes in as its own argument. With dwDataMemory 3, cutter mode 2 writes
  // FCGD r2, while cutter mode 5 or 0xFFFFFFFF writes r1 (see the two DataMemory cases).
  ekx::FillPrinterParam(out, s.param, c.docFeatures, s.devmode.cutter_dwMode, c.deviceOptions);
  ekx::ParamStartDoc(out, s.devmode, c.docFeatures);
  ekx::ParamStartPage(out, s.param, s.devmode, c.docFeatures, nullptr, false, u"none");
  ekx::FillDevmodeDeviceParam(out, s.param, s.devmode);
  // Only Length() bytes are copied, so trailing buffer contents do not count. Framing bytes such
  // as 0x02 and 0x03 compare like any other byte.
  EXPECT_EQ(xjtest::HexDump(std::string(text.Data(), text.Length())), xjtest::HexDump(c.expected));
}

// Bit 0 of dwDlgEnable gates the whole group: InterfaceSwitchedOff keeps only 0x10 and expects
// nothing. With comments on, the resulting records are the time, clear-memory, data-memory and two
// RD records.
void Interface(Settings& s) {
  PRN_INTERFACE& i = s.param.Interface;
  i.dwDlgEnable = 0x11;
  i.dwPrinterTime = 1;
  i.dwClearPrintMemory = 1;
  i.dwDataMemory = 3;
  s.param.Features.dwFeature[FEATURE_INTERFACE] = 0x4;
  s.devmode.cutter_dwMode = 2;
}

// Type 7 with feature bits 0x1|0x2|0x20|0x40 writes FCDE r4, while 0x1|0x10|0x20 gives r5. Ribbon
// control 2 writes r11 and 1 writes r10. wRibbonSave 3 becomes FCDJ r2 when the device option
// allows it.
void Photocell(Settings& s) {
  s.param.Photocell.dwDlgEnable = 0x11;
  s.param.Photocell.dwPhotocellType = 7;
  s.param.Photocell.dwRibbonControl = 2;
  s.param.Photocell.wRibbonSave = 3;
  s.param.Features.dwFeature[FEATURE_PHOTOCELL] = 0x1 | 0x2 | 0x20 | 0x40;
}

// Aggregate order starts with lRCorrection (NegativeRCorrection overrides it). The comment lines
// read the next values in tenths: -125 is sent as -00125 and commented "-12.5", and 40 is sent as
// +00040 with "4.0".
void Shift(Settings& s) {
  s.param.ShiftOptim = {25, -125, 40, 3, -7, 0x1100};
  s.param.Features.dwFeature[FEATURE_SHIFTOPTIM] = 0x3E;
}

// Rotated and mirrored each write 1, three rotation steps write r3 with a 270-degree comment, and
// alignment 2 writes r2, commented as right. Each record also needs its DOC_FEATURE bit.
void Layout(Settings& s) {
  s.devmode.dwFlags = PDMFLAG_ROTATED | PDMFLAG_MIRRORED;
  s.devmode.wRotate90Steps = 3;
  s.devmode.dwAusrichtung = 2;
}

// Offsets are written signed and three digits wide, so -45 becomes -045 and 120 becomes +120.
// Contrast 95 becomes 095. The colour contrast record FCAB-2 needs DOC_FEATURE_COLORPRINT.
void PrintValues(Settings& s) {
  s.param.Features.dwFeature[FEATURE_PRINT] = 0x1 | 0x2 | 0x8 | 0x10;
  s.devmode.lYOffset = -45;
  s.devmode.lXOffset = 120;
  s.devmode.dwSpeed = 150;
  s.devmode.dwContrast = 95;
  s.devmode.dwColorContrast = 80;
}

// Label change 1, tear-off offset 35 written as +035, and scan position 12 commented as 12%. The
// scan-position record goes when mask bit 0x2 is set, as in CaretFraming.
void DeviceValues(Settings& s) {
  s.param.Features.dwFeature[FEATURE_PRINT] = 0x40 | 0x4;
  s.param.Features.dwFeature[FEATURE_PHOTOCELL] = 0x8;
  s.devmode.wLabelChange = 1;
  s.devmode.lTearOffOffset = 35;
  s.devmode.wAbtastPosition = 12;
}

// Sets every group at once. It is used with an all-ones mask, where only label change and tear-off
// offset remain, so none of the mask bits removes those two records.
void Everything(Settings& s) {
  Interface(s);
  Photocell(s);
  Shift(s);
  Layout(s);
  PrintValues(s);
  DeviceValues(s);
  s.devmode.bSendCodepage = 1;
  s.devmode.wMaxMaterial = 3;
}

constexpr DWORD kContinuous = DOC_FEATURE_ONLY_CONTINUOUS;  // keeps the label type out

INSTANTIATE_TEST_SUITE_P(
    Groups, DocumentTest,
    ::testing::Values(
        DocumentCase{.name = "InterfaceWithComments",
                     .arrange = Interface,
                     .docFeatures = kContinuous,
                     .deviceOptions = 0,
                     .mask = 0,
                     .comments = 1,
                     .expected = R("FCIB--r140509--") + "\t// Time \n" + R("FGA---r--------") +
                                 "\t// delete print memory \n" + R("FCGD--r2-------") +
                                 "\t// Data memory \n" + R("RD----r0-------") +
                                 R("RD----r2-------") + "\t// old job aborted \n" +
                                 "<!-- Devmode --> \n"},
        DocumentCase{.name = "DataMemoryThreeBecomesOneWithAnIntervalCutter",
                     .arrange =
                         [](Settings& s) {
                           // Without time and clear-memory records, and with the RD records also
                           // absent, the data-memory record is left alone. Cutter mode 5 turns the
                           // 3 into 1.
                           Interface(s);
                           s.param.Interface.dwPrinterTime = 0;
                           s.param.Interface.dwClearPrintMemory = 0;
                           s.param.Interface.dwQueueJob = 1;
                           s.devmode.cutter_dwMode = 5;
                         },
                     .docFeatures = kContinuous,
                     .deviceOptions = 0,
                     .mask = 0,
                     .comments = 0,
                     .expected = R("FCGD--r1-------")},
        DocumentCase{.name = "DataMemoryThreeBecomesOneWithoutCutterMode",
                     .arrange =
                         [](Settings& s) {
                           // Same reduction as above, but reached through dwSendParam and a cutter
                           // mode of 0xFFFFFFFF, which again turns data memory 3 into r1.
                           Interface(s);
                           s.param.Interface.dwPrinterTime = 0;
                           s.param.Interface.dwClearPrintMemory = 0;
                           s.param.Interface.dwSendParam = 1;
                           s.devmode.cutter_dwMode = 0xFFFFFFFF;
                         },
                     .docFeatures = kContinuous,
                     .deviceOptions = 0,
                     .mask = 0,
                     .comments = 0,
                     .expected = R("FCGD--r1-------")},
        DocumentCase{.name = "InterfaceMasked",
                     .arrange = Interface,
                     .docFeatures = kContinuous,
                     .deviceOptions = 0,
                     .mask = 0x200,
                     .comments = 0,
                     .expected = ""},
        DocumentCase{.name = "InterfaceSwitchedOff",
                     .arrange =
                         [](Settings& s) {
                           // 0x10 clears bit 0, and with it the entire interface output.
                           Interface(s);
                           s.param.Interface.dwDlgEnable = 0x10;
                         },
                     .docFeatures = kContinuous,
                     .deviceOptions = 0,
                     .mask = 0,
                     .comments = 0,
                     .expected = ""},
        DocumentCase{
            .name = "PhotocellUltrasonicWinsAndRibbonSave",
            .arrange = Photocell,
            .docFeatures = kContinuous,
            .deviceOptions = DEVOPTFLAG_RIBBON_SAVE,
            .mask = 0,
            .comments = 1,
            .expected = R("FCDE--r4-------") + "\t// Photocell Type 7 \n" + R("FCDB--r11------") +
                        "\t// Ribbon-Control OnOff:1 - WeakStrong:1 \n" + R("FCDJ--r2-------") +
                        "\t// Ribbon Save \n" + "<!-- Devmode --> \n"},
        DocumentCase{.name = "PhotocellSecondNormalAndWeakRibbonControl",
                     .arrange =
                         [](Settings& s) {
                           // Dropping 0x2 and 0x40 from the feature word removes the ribbon-save
                           // record and changes the photocell type record from r4 to r5. Ribbon
                           // control 1 then writes r10.
                           Photocell(s);
                           s.param.Features.dwFeature[FEATURE_PHOTOCELL] = 0x1 | 0x10 | 0x20;
                           s.param.Photocell.dwRibbonControl = 1;
                         },
                     .docFeatures = kContinuous,
                     .deviceOptions = 0,
                     .mask = 0,
                     .comments = 0,
                     .expected = R("FCDE--r5-------") + R("FCDB--r10------")},
        DocumentCase{.name = "NoRibbonControlOfTheModel",
                     .arrange =
                         [](Settings& s) {
                           // DOC_FEATURE_NO_RIBBON_CONTROL forces FCDB r00 although
                           // dwRibbonControl is still 2. No type record appears because only
                           // feature bit 0x2 is left, and ribbon save still goes out.
                           Photocell(s);
                           s.param.Features.dwFeature[FEATURE_PHOTOCELL] = 0x2;
                         },
                     .docFeatures = kContinuous | DOC_FEATURE_NO_RIBBON_CONTROL,
                     .deviceOptions = DEVOPTFLAG_RIBBON_SAVE,
                     .mask = 0,
                     .comments = 0,
                     .expected = R("FCDB--r00------") + R("FCDJ--r2-------")},
        DocumentCase{.name = "PhotocellMasked",
                     .arrange = Photocell,
                     .docFeatures = kContinuous,
                     .deviceOptions = DEVOPTFLAG_RIBBON_SAVE,
                     .mask = 0x2,
                     .comments = 0,
                     .expected = ""},
        DocumentCase{.name = "ShiftOptimisation",
                     .arrange = Shift,
                     .docFeatures = kContinuous,
                     .deviceOptions = 0,
                     .mask = 0,
                     .comments = 1,
                     .expected = R("FCDRFCr00025---") + "\t// R correction 25 \n" +
                                 R("FCDRSXr-00125--") + "\t// X Shift -12.5 \n" +
                                 R("FCDRSYr+00040--") + "\t// Y Shift 4.0 \n" +
                                 R("FCDRSRr000003--") + "\t// lanes 3 \n" + R("FCDRSZr-00007--") +
                                 "\t// R Shift -0.7 \n" + "<!-- Devmode --> \n"},
        DocumentCase{.name = "NegativeRCorrection",
                     .arrange =
                         [](Settings& s) {
                           // A negative correction keeps the same record width with the sign in
                           // front, so -3 is written as -0003 where +25 was 00025.
                           Shift(s);
                           s.param.ShiftOptim.lRCorrection = -3;
                         },
                     .docFeatures = kContinuous,
                     .deviceOptions = 0,
                     .mask = 0,
                     .comments = 0,
                     .expected = R("FCDRFCr-0003---") + R("FCDRSXr-00125--") +
                                 R("FCDRSYr+00040--") + R("FCDRSRr000003--") +
                                 R("FCDRSZr-00007--")},
        DocumentCase{.name = "ShiftWithoutFeatureWord",
                     .arrange =
                         [](Settings& s) {
                           // A zero feature word suppresses all five shift records even though
                           // every value is set.
                           Shift(s);
                           s.param.Features.dwFeature[FEATURE_SHIFTOPTIM] = 0;
                         },
                     .docFeatures = kContinuous,
                     .deviceOptions = 0,
                     .mask = 0,
                     .comments = 0,
                     .expected = ""},
        DocumentCase{.name = "CodepageLabelTypeAndMaterial",
                     .arrange =
                         [](Settings& s) {
                           // Codepage 12 writes r12, label type 1 writes r1 commented Endless, and
                           // material 2 of a maximum of 3 is written four digits wide as 0002.
                           // Without the continuous-only flag the label-type record is present.
                           s.devmode.bSendCodepage = 1;
                           s.devmode.wCodepage = 12;
                           s.devmode.dwLabelType = 1;
                           s.devmode.wMaxMaterial = 3;
                           s.devmode.dwMaterial = 2;
                         },
                     .docFeatures = DOC_FEATURE_MATERIAL,
                     .deviceOptions = 0,
                     .mask = 0,
                     .comments = 1,
                     .expected = "<!-- Devmode --> \n" + R("FCCN--r12------") +
                                 "\t// Codepage 12 \n" + R("FCDA--r1-------") +
                                 "\t// Label Type Endless 1 \n" + R("FCDNC-r0002----") +
                                 "\t// Material 2 \n"},
        DocumentCase{.name = "OneDigitCodepageAndSingleLabels",
                     .arrange =
                         [](Settings& s) {
                           // A one-digit codepage is written unpadded as r5. With wMaxMaterial
                           // left at zero, no material record follows the label type 0 record.
                           s.devmode.bSendCodepage = 1;
                           s.devmode.wCodepage = 5;
                         },
                     .docFeatures = DOC_FEATURE_MATERIAL,
                     .deviceOptions = 0,
                     .mask = 0,
                     .comments = 1,
                     .expected = "<!-- Devmode --> \n" + R("FCCN--r5-------") +
                                 "\t// Codepage 5 \n" + R("FCDA--r0-------") +
                                 "\t// Label Type Single 0 \n"},
        DocumentCase{.name = "MultiColumnLimits",
                     .arrange =
                         [](Settings& s) {
                           // Out-of-range values are held at the record limits: a column count of
                           // -1 is sent as 9, and a width of 123000 as 99999, commented 9999.9 mm.
                           // The gap width produces no record of its own here.
                           s.devmode.dwFlags = PDMFLAG_MULTICOL;
                           s.devmode.sMultiColNumber = -1;
                           s.devmode.dwMultiLabelWidth = 123000;
                           s.devmode.dwMultiGapWidth = 456;
                         },
                     .docFeatures = kContinuous | DOC_FEATURE_MULTICOL,
                     .deviceOptions = 0,
                     .mask = 0,
                     .comments = 1,
                     .expected = "<!-- Devmode --> \n" + R("FCCHA-r9-------") +
                                 "\t// MultiColumn 9 \n" + R("FCCHB-r99999-----") +
                                 "\t// MultiColumn ColWidth 9999.9 mm \n"},
        DocumentCase{.name = "SingleColumn",
                     .arrange = [](Settings& s) { s.devmode.sMultiColNumber = 4; },
                     .docFeatures = kContinuous | DOC_FEATURE_MULTICOL,
                     .deviceOptions = 0,
                     .mask = 0,
                     .comments = 0,
                     .expected = R("FCCHA-r1-------")},
        DocumentCase{.name = "RotationMirrorStepsAlignment",
                     .arrange = Layout,
                     .docFeatures = kContinuous | DOC_FEATURE_ROTATE | DOC_FEATURE_MIRROR |
                                    DOC_FEATURE_ROTATE_STEPS | DOC_FEATURE_ALIGN,
                     .deviceOptions = 0,
                     .mask = 0,
                     .comments = 1,
                     .expected = "<!-- Devmode --> \n" + R("FCDN--r1-------") +
                                 "\t// Label Rotated - yes \n" + R("FCDND-r3-------") +
                                 "\t// Label Rotated - 270\260 \n" + R("FCDO--r1-------") +
                                 "\t// Label Mirrored - yes \n" + R("FCCJ--r2-------") +
                                 "\t// Label Alignment - right \n"},
        DocumentCase{.name = "MultiColumnLabelsAreNeitherRotatedNorMirrored",
                     .arrange =
                         [](Settings& s) {
                           // Adding PDMFLAG_MULTICOL turns the rotate and mirror records to 0.
                           // DOC_FEATURE_ALIGN_CENTER then overrides dwAusrichtung 2 and writes
                           // alignment r1.
                           Layout(s);
                           s.devmode.dwFlags |= PDMFLAG_MULTICOL;
                         },
                     .docFeatures = kContinuous | DOC_FEATURE_ROTATE | DOC_FEATURE_MIRROR |
                                    DOC_FEATURE_ALIGN_CENTER,
                     .deviceOptions = 0,
                     .mask = 0,
                     .comments = 1,
                     .expected = "<!-- Devmode --> \n" + R("FCDN--r0-------") +
                                 "\t// Label Rotated - no \n" + R("FCDO--r0-------") +
                                 "\t// Label Mirrored - no \n" + R("FCCJ--r1-------") +
                                 "\t// Label Alignment - center \n"},
        DocumentCase{
            .name = "OffsetsSpeedAndContrasts",
            .arrange = PrintValues,
            .docFeatures = kContinuous | DOC_FEATURE_COLORPRINT,
            .deviceOptions = 0,
            .mask = 0,
            .comments = 1,
            .expected = "<!-- Devmode --> \n" + R("FCCD--r-045----") + "\t// Y Offset -45 \n" +
                        R("FCCE--r+120----") + "\t// X Offset +120 \n" + R("FCAA--r150-----") +
                        "\t// Speed 150 \n" + R("FCAB--r095-----") + "\t// Contrast 95 \n" +
                        R("FCAB-2r080-----") + "\t// Color Contrast 80 \n"},
        DocumentCase{.name = "ContinuousMaterialHasNoYOffset",
                     .arrange =
                         [](Settings& s) {
                           // With label type 1 the Y offset record is written as +000 instead of
                           // -045. The mask hides the speed and both contrasts, so that record and
                           // the X offset are left.
                           PrintValues(s);
                           s.devmode.dwLabelType = 1;
                         },
                     .docFeatures = kContinuous,
                     .deviceOptions = 0,
                     .mask = 0x200000 | 0x400000 | 0x800000,
                     .comments = 0,
                     .expected = R("FCCD--r+000----")},
        DocumentCase{.name = "ThePartnerModuleDecidesXOffsetAndContrast",
                     .arrange =
                         [](Settings& s) {
                           // The partner feature bit 0x8 with fw_dwDlgEnable 0x1100, together with
                           // the two mask bits, leaves only the X offset out of the five
                           // print-value records.
                           PrintValues(s);
                           s.param.Features.dwFeature[FEATURE_FENWOLD] = 0x8;
                           s.devmode.fw_dwDlgEnable = 0x1100;
                         },
                     .docFeatures = kContinuous | DOC_FEATURE_COLORPRINT,
                     .deviceOptions = 0,
                     .mask = 0x100000 | 0x400000,
                     .comments = 0,
                     .expected = R("FCCE--r+120----")},
        DocumentCase{.name = "DeviceValues",
                     .arrange = DeviceValues,
                     .docFeatures = kContinuous,
                     .deviceOptions = 0,
                     .mask = 0,
                     .comments = 1,
                     .expected = "<!-- Devmode --> \n" + R("FCSDFCr1-------") +
                                 "\t// Label change 1 \n" + R("FCCG--r+035----") +
                                 "\t// TearOff Offset 35 \n" + R("FCDEA-r12------") +
                                 "\t// Label Scanposition 12% \n"},
        DocumentCase{.name = "FullMaskLeavesLabelChangeAndTearOff",
                     .arrange = Everything,
                     .docFeatures = 0x7FFFFE,
                     .deviceOptions = DEVOPTFLAG_RIBBON_SAVE,
                     .mask = 0xFFFFFFFF,
                     .comments = 1,
                     .expected = "<!-- Devmode --> \n" + R("FCSDFCr1-------") +
                                 "\t// Label change 1 \n" + R("FCCG--r+035----") +
                                 "\t// TearOff Offset 35 \n"},
        DocumentCase{
            .name = "CommentsTwoWriteNoCommentLines",
            .arrange = DeviceValues,
            .docFeatures = kContinuous,
            .deviceOptions = 0,
            .mask = 0,
            .comments = 2,
            .expected = R("FCSDFCr1-------") + R("FCCG--r+035----") + R("FCDEA-r12------")},
        DocumentCase{.name = "CaretFraming",
                     .arrange =
                         [](Settings& s) {
                           // dwSohEtb 1 frames each record with a caret in front and an underscore
                           // behind. Mask 0x2 drops the scan-position record, so two framed
                           // records remain.
                           DeviceValues(s);
                           s.param.Interface.dwSohEtb = 1;
                         },
                     .docFeatures = kContinuous,
                     .deviceOptions = 0,
                     .mask = 0x2,
                     .comments = 0,
                     .expected = "^FCSDFCr1-------_^FCCG--r+035----_"},
        DocumentCase{.name = "OwnFraming",
                     .arrange =
                         [](Settings& s) {
                           // With dwSohEtb 2 the own framing values are used. Only the low byte of
                           // 0x102 reaches the output, so each record is wrapped in 0x02 and 0x03.
                           DeviceValues(s);
                           s.param.Interface.dwSohEtb = 2;
                           s.param.Interface.dwOwnSoh = 0x102;
                           s.param.Interface.dwOwnEtb = 0x03;
                         },
                     .docFeatures = kContinuous,
                     .deviceOptions = 0,
                     .mask = 0x2,
                     .comments = 0,
                     .expected = "\x02"
                                 "FCSDFCr1-------\x03\x02"
                                 "FCCG--r+035----\x03"}),
    [](const auto& info) { return std::string(info.param.name); });

// Divides by ten and rounds halves away from zero on both sides: 1155 goes to 116 and -15 to -2,
// while 1154 and -14 round toward zero. The cutter width record in SeparateOffsetsAndCutterExtras
// shows the same 1155-to-116 result.
TEST(RoundToTenthTest, RoundsHalvesAwayFromZero) {
  EXPECT_EQ(ekx::RoundToTenth(1155), 116);
  EXPECT_EQ(ekx::RoundToTenth(1154), 115);
  EXPECT_EQ(ekx::RoundToTenth(-15), -2);
  EXPECT_EQ(ekx::RoundToTenth(-14), -1);
  EXPECT_EQ(ekx::RoundToTenth(0), 0);
}

// A size of 8 leaves room for 7 characters plus the terminating null. Appending "defghij" keeps
// only "defg", returns false and still ends with the null. Once the buffer is full any append
// fails. CutBack(2) leaves a length of 2, not two characters fewer.
TEST(AnswerTextTest, CutsWhatDoesNotFitAndKeepsItsNull) {
  ekx::AnswerText text(8);
  EXPECT_TRUE(text.Append("%s", "abc"));
  EXPECT_FALSE(text.Append("%s", "defghij"));
  EXPECT_EQ(std::string(text.Data(), text.Length()), "abcdefg");
  EXPECT_EQ(text.Data()[7], 0);
  EXPECT_FALSE(text.Append("x"));
  text.CutBack(2);
  EXPECT_EQ(std::string(text.Data()), "ab");
}

// ---------------------------------------------------------------------------
// The mounted options and the print modules, with the equipment of the printer data

struct OptionCase {
  const char* name;
  // Fills both the devmode settings and the equipment record. The equipment reaches the writers
  // only through the stored registry-style value, since it is not passed to them.
  void (*arrange)(Settings&, PRINTER_OPTIONS&);
  DWORD mask;
  INT comments;
  std::string expected;
};

// StoreValue and Open come from the ExportTest base; this class only adds the case parameter.
class OptionTest : public xjparamtest::ExportTest,
                   public ::testing::WithParamInterface<OptionCase> {};

// The equipment is stored under the printer's name before the printer is opened. Then both writers
// append to one buffer, option records first and print-module records after them.
TEST_P(OptionTest, WritesTheRecordsOfTheMountedEquipment) {
  const OptionCase& c = GetParam();
  Settings s;
  PRINTER_OPTIONS equipment{};
  c.arrange(s, equipment);
  StoreValue(xjparamtest::kPrinter, "PrinterOptions", xjparamtest::BytesOf(equipment));
  ekx::AnswerText text(ekx::kCommandStringSize);
  ekx::CommandWriter out(text, ekx::ExportFraming(s.param.Interface), c.comments, c.mask);
  const HANDLE printer = Open(xjparamtest::kPrinterW);
  ekx::FillDevmodePrinterParam(out, s.param, s.devmode, xjparamtest::kPrinterW, printer);
  ekx::FillDevmodeRZTPrinterParam(out, s.param, s.devmode, xjparamtest::kPrinterW, printer);
  EXPECT_EQ(xjtest::HexDump(std::string(text.Data(), text.Length())), xjtest::HexDump(c.expected));
}

// Equipment bits 0x1|0x10|0x100|0x1000 make dispenser and cutter active. Level 2450 is written as
// +25, offset 30 as +030, and interval 5 as 0005. With these feature words the cutter offset
// yields only its comment line, with no record of its own.
void DispenserAndCutter(Settings& s, PRINTER_OPTIONS& e) {
  e.dwAusstattung = 0x1 | 0x10 | 0x100 | 0x1000;
  s.param.Features.dwFeature[FEATURE_DISPENSER] = 0x1;
  s.param.Features.dwFeature[FEATURE_CUTTER] = 0x1;
  s.devmode.dispenser_dwMode = 2;
  s.devmode.dispenser_dwLevel = 2450;
  s.devmode.dispenser_dwOffset = 30;
  s.devmode.cutter_dwMode = 4;
  s.devmode.cutter_dwInterval = 5;
  s.devmode.cutter_dwOffset = 40;
}

// Equipment 0x10000|0x100000 makes the scanner active, and its mode 4 is written as 1. Offset 125
// and length 300 are commented in millimetres as 12.5 and 30.0. Delay and timeout go out four
// digits wide.
void ActiveScanner(Settings& s, PRINTER_OPTIONS& e) {
  e.dwAusstattung = 0x10000 | 0x100000;
  s.devmode.scanner_dwMode = 4;
  s.devmode.scanner_dwPort = 0;
  s.devmode.scanner_dwNoReads = 3;
  s.devmode.scanner_dwFeedLabels = 2;
  s.devmode.scanner_dwOffset = 125;
  s.devmode.scanner_dwLength = 300;
  s.devmode.scanner_dwScan = 1;
  s.devmode.scanner_dwDelay = 50;
  s.devmode.scanner_dwTimeout = 2000;
}

// Writes thirteen records in fixed order from FCPA to FCPO. Flag-like values are written as one
// digit and times as four, so 7 becomes 0007. Mask bit 0x80 removes them all.
void ActiveApplicator(Settings& s, PRINTER_OPTIONS& e) {
  e.dwAusstattung = 0x1000000 | 0x10000000;
  XJ_DEVMODE& d = s.devmode;
  d.applicator_dwMode = 2;
  d.applicator_dwApplMode = 1;
  d.applicator_dwDelayAirOn = 10;
  d.applicator_dwDelayAirOff = 500;
  d.applicator_dwVacuumControl = 1;
  d.applicator_dwBlowtime = 100;
  d.applicator_dwWaitPosition = 0;
  d.applicator_dwRollTime = 20;
  d.applicator_dwCleaningTime = 100;
  d.applicator_dwTimeoutHub = 3000;
  d.applicator_dwPressureControl = 1;
  d.applicator_dwPressureTime = 50;
  d.applicator_dwVacuumDelay = 7;
}

// Several values are scaled or padded on output: a service point distance of 12 is written as 0120
// and commented 120, cycle 4 as 04, and the first label offset 120 as 001200. The lanes value
// produces no record. Mask bit 0x20 removes all of these records.
void PrintModules(Settings& s, PRINTER_OPTIONS& e) {
  e.dwAusstattungRZT = 0x1000 | 0x10 | 0x10000000 | 0x100000;
  e.dwTessivoType = 1;
  s.param.Features.dwFeature[FEATURE_RZT] = 0x1 | 0x8 | 0x10 | 0x40 | 0x80 | 0x100 | 0x200;
  s.param.Features.dwFeature[FEATURE_RZTC] = 0x8 | 0x10;
  s.param.Features.dwFeature[FEATURE_FENWOLD] = 0x70;
  XJ_DEVMODE& d = s.devmode;
  d.rzti_dwServicePtDistance = 12;
  d.rzti_dwBackSpeed = 200;
  d.rzti_dwMode = 3;
  d.rzti_dwCycle = 4;
  d.rzti_dwPrintposition = 830;
  d.rzti_dwOffset = 25;
  d.rzti_dwRibbonSpeed = 90;
  d.rztc_dwMode = 2;
  d.rztc_dwOffset = 150;
  d.rztc_dwOffsetUnit = 1;
  d.rztc_dwCycle = 6;
  d.fw_dwSend = 0x30;
  d.fw_dwDlgEnable = 0x11;
  d.fw_dwLabelOffset = 120;
  d.fw_dwGap = 30;
  d.fw_dwLanes = 2;
}

INSTANTIATE_TEST_SUITE_P(
    Equipment, OptionTest,
    ::testing::Values(
        OptionCase{.name = "MountedButInactiveCutter",
                   .arrange =
                       [](Settings& s, PRINTER_OPTIONS& e) {
                         // With equipment 0x100 alone, the cutter is mounted but not active: only
                         // a cutter mode record with 0 is written, and the dispenser group is
                         // absent.
                         DispenserAndCutter(s, e);
                         e.dwAusstattung = 0x100;
                       },
                   .mask = 0,
                   .comments = 1,
                   .expected = R("FCDD--r0-------") + "\t// Cutter Mode 0 \n"},
        OptionCase{.name = "DispenserTakesTheSharedOffset",
                   .arrange = DispenserAndCutter,
                   .mask = 0,
                   .comments = 1,
                   .expected = R("FCDC--r2-------") + "\t// Dispenser Mode 2 \n" +
                               R("FCCF--r+25-----") + "\t// Dispenser PhotocellLevel 25 \n" +
                               R("FCCC--r+030----") + "\t// Dispenser extra Offset 30 \n" +
                               R("FCDD--r4-------") + "\t// Cutter Mode 4 \n" +
                               R("FBBD--r0005----") + "\t// Cutter Interval 5 \n" +
                               "\t// Cutter Offset 40 \n"},
        OptionCase{.name = "SeparateOffsetsAndCutterExtras",
                   .arrange =
                       [](Settings& s, PRINTER_OPTIONS& e) {
                         // Dispenser bits 0x20|0x80 move the dispenser offset to its own FCSDA
                         // record and drop the level record. The cutter bits add the offset,
                         // double offset (+015), width (1155 rounded to 116) and control records.
                         DispenserAndCutter(s, e);
                         s.param.Features.dwFeature[FEATURE_DISPENSER] = 0x20 | 0x80;
                         s.param.Features.dwFeature[FEATURE_CUTTER] = 0x2 | 0x4 | 0x8 | 0x10;
                         s.devmode.cutter_dwMode = 1;
                         s.devmode.cutter_dwDoubleOffset = 15;
                         s.devmode.cutter_dwWidth = 1155;
                         s.devmode.cutter_dwControl = 1;
                       },
                   .mask = 0,
                   .comments = 0,
                   .expected = R("FCDC--r2-------") + R("FCSDA-r+030----") + R("FCDD--r1-------") +
                               R("FCSCA-r+040----") + R("FCSCB-r+015----") + R("FCSCC-r116-----") +
                               R("FCSCD-r1-------")},
        OptionCase{.name = "DispenserModeNotConfiguredAndCutterMasked",
                   .arrange =
                       [](Settings& s, PRINTER_OPTIONS& e) {
                         // A dispenser mode of 0xFFFFFFFF drops the dispenser group, and mask 0x10
                         // drops the cutter group, so nothing is written.
                         DispenserAndCutter(s, e);
                         s.devmode.dispenser_dwMode = 0xFFFFFFFF;
                       },
                   .mask = 0x10,
                   .comments = 0,
                   .expected = ""},
        OptionCase{.name = "EquipmentSwitchedOff",
                   .arrange =
                       [](Settings& s, PRINTER_OPTIONS& e) {
                         // As with the interface group, clearing bit 0 of the enable word silences
                         // the whole equipment output.
                         DispenserAndCutter(s, e);
                         e.dwDlgEnable = 0x10;
                       },
                   .mask = 0,
                   .comments = 0,
                   .expected = ""},
        OptionCase{.name = "InactiveScanner",
                   .arrange =
                       [](Settings& s, PRINTER_OPTIONS& e) {
                         // Mounted without the active bit, the scanner writes a single mode record
                         // commented 0, and none of the scan detail records.
                         ActiveScanner(s, e);
                         e.dwAusstattung = 0x10000;
                       },
                   .mask = 0,
                   .comments = 1,
                   .expected = R("FCDM--r0100----") + "\t// Scanner Mode 0 \n"},
        OptionCase{.name = "ActiveScannerModeFourIsSentAsOne",
                   .arrange = ActiveScanner,
                   .mask = 0,
                   .comments = 1,
                   .expected = R("FCDM--r1021----") + "\t// Scanner Mode 1 \n" +
                               R("FCDMA-r0125----") + "\t// Scan offset 12.5 mm \n" +
                               R("FCDMB-r0300----") + "\t// Scan lenght 30.0 mm \n" +
                               R("FCDMC-r1-------") + "\t// Scan mode \n" + R("FCDMD-r0050----") +
                               "\t// Scan delay 50 ms \n" + R("FCDME-r2000----") +
                               "\t// Scan timeout 2000 ms \n"},
        OptionCase{.name = "Applicator",
                   .arrange = ActiveApplicator,
                   .mask = 0,
                   .comments = 0,
                   .expected = R("FCPA--r2-------") + R("FCPB--r1-------") + R("FCPC--r0010----") +
                               R("FCPD--r0500----") + R("FCPE--r1-------") + R("FCPF--r0100----") +
                               R("FCPG--r0-------") + R("FCPH--r0020----") + R("FCPK--r0100----") +
                               R("FCPL--r3000----") + R("FCPM--r1-------") + R("FCPN--r0050----") +
                               R("FCPO--r0007----")},
        OptionCase{.name = "ApplicatorMasked",
                   .arrange = ActiveApplicator,
                   .mask = 0x80,
                   .comments = 0,
                   .expected = ""},
        OptionCase{
            .name = "PrintModulesAndPartner",
            .arrange = PrintModules,
            .mask = 0,
            .comments = 1,
            .expected = R("FCADD-r0120----") + "\t// RZT i Service Point Distance 120 \n" +
                        R("FCADG-r200-----") + "\t// RZT i BackSpeed 200 \n" +
                        R("FCADH-r3-------") + "\t// RZT i Mode 3 \n" + R("FCADI-r04------") +
                        "\t// RZT i Cycle 4 \n" + R("FCADK-r00830---") +
                        "\t// RZT i Printposition 830 \n" + R("FCADL-r0025----") +
                        "\t// RZT i Offset 25 \n" + R("FCADM-r090-----") +
                        "\t// RZT i RibbonSpeed 90 \n" + R("FCADO-r0-------") +
                        "\t// Tessivo i mode \n" + R("FCDC--r2-------") + "\t// RZTc Mode 2 \n" +
                        R("FCADLAr00150--1") + "\t// RZTc Offset 150 1 \n" + R("FCADI-r06------") +
                        "\t// RZTc Cycle 6 \n" + R("FCNB--r001200--") +
                        "\t// First Label Offset 120 \n" + R("FCCM--r00030---") + "\t// Gap 30 \n"},
        OptionCase{
            .name = "ModuleCOfTheProductFamily",
            .arrange =
                [](Settings& s, PRINTER_OPTIONS& e) {
                  // With only 0x10|0x10000000 mounted and the module-C feature word cleared, just
                  // the mode record FCDC r2 and FCADO remain. Tessivo type 0 writes r1 where type
                  // 1 wrote r0.
                  PrintModules(s, e);
                  e.dwAusstattungRZT = 0x10 | 0x10000000;
                  e.dwTessivoType = 0;
                  s.param.Features.dwFeature[FEATURE_RZTC] = 0;
                },
            .mask = 0,
            .comments = 0,
            .expected = R("FCDC--r2-------") + R("FCADO-r1-------")},
        OptionCase{.name = "PrintModulesMasked",
                   .arrange = PrintModules,
                   .mask = 0x20,
                   .comments = 0,
                   .expected = ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
