// The older command-string format: its device groups from the legacy values, its document
// parameters, and its call on a printer of an older driver.
#include "paramexport/command_string_old.h"

#include <gtest/gtest.h>

#include "export_fixture.h"
#include "paramexport/answer_text.h"
#include "settings/models/feature_masks.h"
#include "support/test_support.h"

namespace {

using xjparamtest::R;

// What the older writers read, with every legacy block at hand.
struct Older {
  // Value-initialised, so every feature word, dialog switch and interface field stays zero unless
  // a case's arrange function sets it.
  PRINTER_PARAM param{};
  XJ_DEVMODE devmode{};
  // Holds the legacy blocks; each stays empty until Make allocates it, and deviceOptions is what
  // tells the writers which of them to look at.
  ekx::PDEVICE_OPTIONS options;
  DWORD docFeatures = DOC_FEATURE_ONLY_CONTINUOUS;  // keeps the label type out
  // DEVOPTFLAG_* bits; each helper below ORs in the flag of the block it makes.
  DWORD deviceOptions = 0;
  // Passed to OlderSettings on its own, apart from the DEVMODE's wCutterMode and the cutter
  // block's dwMode.
  DWORD cutterMode = 0;

  // With both modes at 7 the Cutter case writes the block's mode 5; setting wCutterMode to 1, as
  // CutterModeOfTheDevmodeWins does, writes mode 1 instead.
  Older() {
    devmode.wCutterMode = 7;  // the DEVMODE's legacy modes do not count
    devmode.wDispenserMode = 7;
  }
  // Allocates a zero-filled Block into the caller's HeapBlock, replacing any block it held, and
  // returns it so a case can assign the fields in one brace list.
  template <typename Block>
  Block& Make(ekx::HeapBlock<Block>& block) {
    block = ekx::AllocateZeroed<Block>();
    return *block;
  }
};

// One parameterised case: the arrange function sets up an Older, then the groups are written with
// the given mask and comment switch and compared byte for byte with expected.
struct OlderCase {
  const char* name;
  void (*arrange)(Older&);
  DWORD mask;
  // 1 appends the tab-and-slashes comment after each record, 0 writes the bare records; the same
  // arrange gives both forms in the cutter cases.
  INT comments;
  std::string expected;
};

class OlderGroupsTest : public ::testing::TestWithParam<OlderCase> {};

// Builds a fresh writer over a text of the full command-string size, framed by the interface
// group, so each case sees only what FillPrinterParam adds.
TEST_P(OlderGroupsTest, WritesTheGroupsOfTheLegacyValues) {
  const OlderCase& c = GetParam();
  Older o;
  c.arrange(o);
  ekx::AnswerText text(ekx::kCommandStringSize);
  ekx::CommandWriter out(text, ekx::ExportFraming(o.param.Interface), c.comments, c.mask);
  // Aggregate in declaration order; the last two members are fixed for every case here.
  const ekx::older::OlderSettings settings{o.param,         o.devmode,    o.options, o.docFeatures,
                                           o.deviceOptions, o.cutterMode, nullptr,   u"none"};
  const size_t written = ekx::older::FillPrinterParam(out, settings);
  const std::string result(text.Data(), text.Length());
  // Hex dumps, so a stray tab, space or newline in the records shows in the failure.
  EXPECT_EQ(xjtest::HexDump(result), xjtest::HexDump(c.expected));
  // The return value counts the bytes the groups appended, which here is the whole text.
  EXPECT_EQ(written, result.size());
}

// The block's fields appear in the output as mode 5, interval 8, offset 30, doublecut 12, cut
// width 116 from 1155, and control flag 1.
void Cutter(Older& o) {
  o.param.Features.dwFeature[FEATURE_CUTTER] = 0x1 | 0x2 | 0x4 | 0x10;
  o.deviceOptions |= DEVOPTFLAG_CUTTER;
  ekx::LEGACY_CUTTER& cutter = o.Make(o.options.cutter);
  cutter = {5, 8, 30, 12, 1155, 1, 0x110000};
}

// The block's mode 3 is overridden by the DEVMODE's mode in the cases that set it; 2450 is written
// as photocell level 25 and 40 as the extra offset.
void Dispenser(Older& o) {
  o.param.Features.dwFeature[FEATURE_DISPENSER] = 0x1;
  o.deviceOptions |= DEVOPTFLAG_DISPENSER;
  o.Make(o.options.dispenser) = {3, 2450, 40, 0x1100};
}

// Mode 3 is sent as 1, and 125, 300, 1, 50 and 2000 appear in the FCDMA to FCDME records.
void Scanner(Older& o) {
  o.deviceOptions |= DEVOPTFLAG_SCANNER;
  o.Make(o.options.scanner) = {3, 1, 2, 3, 125, 300, 1, 50, 2000, 0, 0x11000000};
}

// -12, 5, 120 and 30 become the head-down, ribbon-start, first-label-offset (as 001200) and gap
// records.
void Partner(Older& o) {
  o.param.Features.dwFeature[FEATURE_FENWOLD] = 0x2 | 0x4 | 0x10 | 0x20 | 0x40;
  o.deviceOptions |= DEVOPTFLAG_FENWOLD;
  o.Make(o.options.fenwold) = {0x36, 0, -12, 5, 0, 120, 30, 2, 0};
}

// Also sets the Tessivo flag and type 1, which add the "Tessivo i mode" record after the module's
// own two.
void ModuleI(Older& o) {
  o.param.Features.dwFeature[FEATURE_RZT] = 0x1 | 0x10;
  o.deviceOptions |= DEVOPTFLAG_RZTI | DEVOPTFLAG_TESSIVO;
  o.Make(o.options.rzti) = {12, {0, 0}, 200, 3, 4, 25, 90, 830, 0x1100};
  o.options.dwTessivoType = 1;
}

// The cycle record is shorter than the others, so its comment follows two tabs.
void ModuleC(Older& o) {
  o.param.Features.dwFeature[FEATURE_RZTC] = 0x8 | 0x10;
  o.deviceOptions |= DEVOPTFLAG_RZTC;
  o.Make(o.options.rztc) = {2, 150, 1, 6, 0x110000};
}

INSTANTIATE_TEST_SUITE_P(
    Groups, OlderGroupsTest,
    ::testing::Values(
        OlderCase{.name = "InterfaceNeedsTheSecondSwitchPairAndSendsRibbonSave",
                  .arrange =
                      [](Older& o) {
                        // 0x1100 is the switch pair the data-memory and ribbon-save records need;
                        // the next case's 0x11 with the same kind of values writes nothing.
                        o.param.Interface.dwDlgEnable = 0x1100;
                        o.param.Interface.dwDataMemory = 3;
                        o.cutterMode = 2;
                        o.param.Interface.wRibbonSave = 3;
                      },
                  .mask = 0,
                  .comments = 1,
                  .expected = R("FCGD--r2-------") + "\t// Data memory \n" + R("FCDJ--r2-------") +
                              "\t// Ribbon Save \n"},
        OlderCase{.name = "InterfaceWithTheFirstPairOnly",
                  .arrange =
                      [](Older& o) {
                        // Only the first pair of switches is set, so the interface group
                        // contributes no record at all.
                        o.param.Interface.dwDlgEnable = 0x11;
                        o.param.Interface.dwDataMemory = 1;
                      },
                  .mask = 0,
                  .comments = 0,
                  .expected = ""},
        OlderCase{.name = "PhotocellSensibilityAndScanPosition",
                  .arrange =
                      [](Older& o) {
                        o.param.Photocell.dwDlgEnable = 0x11000000;
                        o.param.Features.dwFeature[FEATURE_PHOTOCELL] = 0x1 | 0x4 | 0x2 | 0x8;
                        o.param.Photocell.dwPhotocellType = 1;
                        // Becomes "Sensibility 7"; reserved12 below becomes "Label Scanposition
                        // 15%", and dwRibbonControl 1 becomes "OnOff:1".
                        o.param.Photocell.reserved4 = 7;
                        o.param.Photocell.dwRibbonControl = 1;
                        o.param.Photocell.reserved12 = 15;
                      },
                  .mask = 0,
                  .comments = 1,
                  .expected = R("FCDE--r1-------") + "\t// Photocell Type 1 \n" +
                              R("FCE---r007-----") + "\t// Photocell Sensibility 7 \n" +
                              R("FCDB--r10------") +
                              "\t// Ribbon-Control OnOff:1 - WeakStrong:0 \n" +
                              R("FCDEA-r15------") + "\t// Label Scanposition 15% \n"},
        OlderCase{.name = "CutterModeOfTheDevmodeWins",
                  .arrange =
                      [](Older& o) {
                        Cutter(o);
                        // The DEVMODE's mode 1 replaces the block's 5, and no interval record
                        // follows even with wCutterInterval 9, while the next case with the
                        // DEVMODE at 7 writes the block's interval 8.
                        o.devmode.wCutterMode = 1;
                        o.devmode.wCutterInterval = 9;
                      },
                  .mask = 0,
                  .comments = 1,
                  .expected = R("FCDD--r1-------") + "\t// Cutter Mode 1 \n" +
                              R("FCCC--r+030----") + "\t// Cutter Offset 30 \n" +
                              R("FCSCB-r+012----") + "\t// Doublecut 12 \n" + R("FCSCC-r116-----") +
                              "\t// Cut width 116 \n" + R("FCSCD-r1-------") +
                              "\t// Cutter Control Flag 1 \n"},
        OlderCase{.name = "CutterIntervalOfTheBlock",
                  .arrange = Cutter,
                  .mask = 0,
                  .comments = 1,
                  .expected = R("FCDD--r5-------") + "\t// Cutter Mode 5 \n" +
                              R("FBBD--r0008----") + "\t// Cutter Intervall 8 \n" +
                              R("FCCC--r+030----") + "\t// Cutter Offset 30 \n" +
                              R("FCSCB-r+012----") + "\t// Doublecut 12 \n" + R("FCSCC-r116-----") +
                              "\t// Cut width 116 \n" + R("FCSCD-r1-------") +
                              "\t// Cutter Control Flag 1 \n"},
        OlderCase{.name = "CutterModeZeroSendsItsOffset",
                  .arrange =
                      [](Older& o) {
                        Cutter(o);
                        // Mode 0 keeps only the mode and offset records, dropping doublecut, cut
                        // width and control flag.
                        o.options.cutter->dwMode = 0;
                      },
                  .mask = 0,
                  .comments = 0,
                  .expected = R("FCDD--r0-------") + R("FCCC--r+030----")},
        OlderCase{.name = "CutterOfModeMinusOneAndBothSevens",
                  .arrange =
                      [](Older& o) {
                        Cutter(o);
                        // A cutter mode of 0xFFFFFFFF together with a dispenser mode of 7 leaves
                        // both groups silent.
                        o.options.cutter->dwMode = 0xFFFFFFFF;
                        Dispenser(o);
                        o.options.dispenser->dwMode = 7;
                      },
                  .mask = 0,
                  .comments = 0,
                  .expected = ""},
        OlderCase{.name = "AnActiveCutterLeavesTheDispenserOff",
                  .arrange =
                      [](Older& o) {
                        Cutter(o);
                        Dispenser(o);
                        // Under mask 0x10 only the dispenser's mode record is left, and it reads 0
                        // despite the DEVMODE's 2, since the cutter is active.
                        o.devmode.wDispenserMode = 2;
                      },
                  .mask = 0x10,
                  .comments = 0,
                  .expected = R("FCDC--r0-------")},
        OlderCase{.name = "DispenserModeOfTheDevmode",
                  .arrange =
                      [](Older& o) {
                        Dispenser(o);
                        // The DEVMODE's 2 replaces the block's mode 3 and brings the level and
                        // offset records.
                        o.devmode.wDispenserMode = 2;
                      },
                  .mask = 0,
                  .comments = 1,
                  .expected = R("FCDC--r2-------") + "\t// Dispenser Mode 2 \n" +
                              R("FCCF--r+25-----") + "\t// Dispenser PhotocellLevel 25 \n" +
                              R("FCCC--r+040----") + "\t// Dispenser extra Offset 40 \n"},
        OlderCase{.name = "ScannerModeThreeIsSentAsOne",
                  .arrange = Scanner,
                  .mask = 0,
                  .comments = 0,
                  .expected = R("FCDM--r1112----") + R("FCDMA-r0125----") + R("FCDMB-r0300----") +
                              R("FCDMC-r1-------") + R("FCDMD-r0050----") + R("FCDME-r2000----")},
        OlderCase{.name = "ScannerModeFiveSendsNothing",
                  .arrange =
                      [](Older& o) {
                        Scanner(o);
                        // Mode 5 drops every scanner record.
                        o.options.scanner->dwMode = 5;
                      },
                  .mask = 0,
                  .comments = 0,
                  .expected = ""},
        OlderCase{.name = "ApplicatorModeFourSendsNothing",
                  .arrange =
                      [](Older& o) {
                        o.deviceOptions |= DEVOPTFLAG_APPLICATOR;
                        // Mode 4 writes no applicator record, while the zeroed mode of
                        // ApplicatorOff writes FCPA with 0.
                        o.Make(o.options.applicator).dwMode = 4;
                        o.options.applicator->dwDlgEnable = 0x11000000;
                      },
                  .mask = 0,
                  .comments = 0,
                  .expected = ""},
        OlderCase{.name = "ApplicatorOff",
                  .arrange =
                      [](Older& o) {
                        o.deviceOptions |= DEVOPTFLAG_APPLICATOR;
                        o.Make(o.options.applicator).dwDlgEnable = 0x11000000;
                      },
                  .mask = 0,
                  .comments = 0,
                  .expected = R("FCPA--r0-------")},
        OlderCase{.name = "ModuleIOfTheProductFamily",
                  .arrange = ModuleI,
                  .mask = 0,
                  .comments = 1,
                  .expected = R("FCADD-r0120----") + "\t// RZT i Service Point Distance 120 \n" +
                              R("FCADH-r3-------") + "\t// RZT i Mode 3 \n" + R("FCADO-r0-------") +
                              "\t// Tessivo i mode \n"},
        OlderCase{.name = "ModuleCWithItsShortCycle",
                  .arrange = ModuleC,
                  .mask = 0,
                  .comments = 1,
                  .expected = R("FCDC--r2-------") + "\t// RZTc Mode 2 \n" + R("FCADLAr00150--1") +
                              "\t// RZTc Offset 150 1 \n" + R("FCADI-r6") +
                              "\t\t// RZTc Cycle 6 \n"},
        OlderCase{.name = "AnUnknownModuleTypeEndsThePartWithNothing",
                  .arrange =
                      [](Older& o) {
                        Scanner(o);
                        ModuleI(o);
                        // Type 2 is not one the writer knows: the whole part is empty, the
                        // scanner's otherwise written records included.
                        o.options.dwTessivoType = 2;
                      },
                  .mask = 0,
                  .comments = 0,
                  .expected = ""},
        OlderCase{.name = "PartnerModuleStaysUnderTheModulesMask",
                  .arrange = Partner,
                  .mask = 0x20,
                  .comments = 1,
                  .expected = R("FCNC--r-012+000") + "\t// Head Down -12 \n" +
                              R("FCND--r+005+000") + "\t// Ribbon Start +5 \n" +
                              R("FCNB--r001200--") + "\t// First Label Offset 120 \n" +
                              R("FCCM--r00030---") + "\t// Gap 30 \n"},
        OlderCase{.name = "PartnerModuleMasked",
                  .arrange = Partner,
                  .mask = 0x100,
                  .comments = 0,
                  .expected = ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A group that overflows the text is taken back whole: the return is 0 and what stood before the
// groups stays.
TEST(OlderGroupsFitTest, ARecordThatDoesNotFitLeavesNothingOfTheGroups) {
  Older o;
  Scanner(o);
  // Room for 40 bytes, of which "head " already takes 5; the scanner's six records cannot fit in
  // the rest.
  ekx::AnswerText text(40);
  text.Append("%s", "head ");
  ekx::CommandWriter out(text, ekx::ExportFraming(o.param.Interface), 0, 0);
  const ekx::older::OlderSettings settings{o.param,         o.devmode,    o.options, o.docFeatures,
                                           o.deviceOptions, o.cutterMode, nullptr,   u"none"};
  EXPECT_EQ(ekx::older::FillPrinterParam(out, settings), 0u);
  EXPECT_EQ(std::string(text.Data(), text.Length()), "head ");
}

// Same shape as OlderCase, without the comment switch, since the document test always writes
// comments.
struct OlderPageCase {
  const char* name;
  void (*arrange)(Older&);
  DWORD mask;
  std::string expected;
};

class OlderDocumentTest : public ::testing::TestWithParam<OlderPageCase> {};

// Runs the start-of-document and start-of-page writers in that order into one text, so expected is
// their output joined.
TEST_P(OlderDocumentTest, WritesTheDocumentParameters) {
  const OlderPageCase& c = GetParam();
  Older o;
  // DOC_FEATURE_ALIGN brings the "Label Alignment - left" record; the paper width 1005 becomes
  // "Label Width 100.5 mm" (r0010050).
  o.docFeatures = DOC_FEATURE_ONLY_CONTINUOUS | DOC_FEATURE_ALIGN;
  o.devmode.dmPaperWidth = 1005;
  c.arrange(o);
  ekx::AnswerText text(ekx::kCommandStringSize);
  ekx::CommandWriter out(text, ekx::ExportFraming(o.param.Interface), 1, c.mask);
  const ekx::older::OlderSettings settings{o.param,         o.devmode,    o.options, o.docFeatures,
                                           o.deviceOptions, o.cutterMode, nullptr,   u"none"};
  ekx::older::ParamStartDoc(out, settings);
  ekx::older::ParamStartPage(out, settings);
  EXPECT_EQ(xjtest::HexDump(std::string(text.Data(), text.Length())), xjtest::HexDump(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, OlderDocumentTest,
    ::testing::Values(OlderPageCase{.name = "CodepageOfTheInterfaceAndLabelWidth",
                                    .arrange =
                                        [](Older& o) {
                                          o.param.Interface.dwDlgEnable = 0x1100;
                                          o.param.Interface.reserved12 = 1;
                                          // The codepage record carries reserved24's 10, not the
                                          // DEVMODE's wCodepage of 3.
                                          o.param.Interface.reserved24 = 10;
                                          o.devmode.bSendCodepage = 1;
                                          o.devmode.wCodepage = 3;
                                        },
                                    .mask = 0,
                                    .expected = R("FCCN--r10------") + "\t// Codepage 10 \n" +
                                                "<!-- Devmode --> \n" + R("FCCJ--r0-------") +
                                                "\t// Label Alignment - left \n" +
                                                R("FCCO--r0010050-") +
                                                "\t// Label Width 100.5 mm \n"},
                      OlderPageCase{.name = "NoCodepageWithoutItsSwitchAndNoWidthWhenMasked",
                                    .arrange =
                                        [](Older& o) {
                                          o.param.Interface.dwDlgEnable = 0x1100;
                                          // Without reserved12 and bSendCodepage no codepage
                                          // record is written, and mask 0x80000 drops the label
                                          // width.
                                          o.param.Interface.reserved24 = 4;
                                        },
                                    .mask = 0x80000,
                                    .expected = "<!-- Devmode --> \n" + R("FCCJ--r0-------") +
                                                "\t// Label Alignment - left \n"},
                      OlderPageCase{.name = "XOffsetAndContrastByThePrintFeatureOnly",
                                    .arrange =
                                        [](Older& o) {
                                          // The X offset and contrast records follow the print
                                          // feature bits; the partner bits set below do not bring
                                          // them.
                                          o.param.Features.dwFeature[FEATURE_PRINT] = 0x2 | 0x8;
                                          o.param.Features.dwFeature[FEATURE_FENWOLD] = 0x1 | 0x8;
                                          o.devmode.lXOffset = -7;
                                          o.devmode.dwContrast = 110;
                                        },
                                    .mask = 0x40000 | 0x80000,
                                    .expected = "<!-- Devmode --> \n" + R("FCCE--r-007----") +
                                                "\t// X Offset -7 \n" + R("FCAB--r110-----") +
                                                "\t// Contrast 110 \n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A printer of an older driver as a whole: a short "PrivateDevmode", device options in their own
// values; *dwSize receives the answer's size also when it was copied.
class OlderPrinterTest : public xjparamtest::ExportTest {};

// Stores the settings with the third argument false, then overwrites "PrivateDevmode" with a
// DEVMODE cut to 2100 bytes and the cutter block in "CutterParam", the layout of an older driver.
TEST_F(OlderPrinterTest, AnswersInTheOlderFormat) {
  xjparamtest::StoredSettings s = xjparamtest::QuietSettings();
  s.features.dwFeature[FEATURE_CUTTER] = 0x1;
  s.devmode.dwAusrichtung = 0;
  s.devmode.dwLabelType = 0;
  s.devmode.wCutterMode = 7;
  s.devmode.wDispenserMode = 7;
  Store(s, xjparamtest::kPrinter, false);
  StoreValue(xjparamtest::kPrinter, "PrivateDevmode", xjparamtest::BytesOf(s.devmode, 2100));
  // Mode 2 and offset 15 give the first two expected records; the label width of 100.0 mm closes
  // the answer.
  ekx::LEGACY_CUTTER cutter{2, 0, 15, 0, 0, 0, 0x110000};
  StoreValue(xjparamtest::kPrinter, "CutterParam", xjparamtest::BytesOf(cutter));
  const std::string expected = R("FCDD--r2-------") + R("FCCC--r+015----") + R("FCDA--r0-------") +
                               R("FCCHA-r1-------") + R("FCDN--r0-------") + R("FCDO--r0-------") +
                               R("FCCJ--r0-------") + R("FCCO--r0010000-");
  // A probe without a buffer reports the text's size plus one for its terminating null.
  const Answer probe = Call(CommandString, xjparamtest::kPrinterW, 0, 0);
  EXPECT_EQ(probe.result, 1);
  EXPECT_EQ(probe.size, expected.size() + 1);
  // A 500-byte buffer is large enough, so the text is copied and the size reported is the same as
  // the probe's.
  const Answer large = Call(CommandString, xjparamtest::kPrinterW, 500, 500);
  EXPECT_EQ(large.result, 1);
  EXPECT_EQ(large.text, expected);
  EXPECT_EQ(large.size, expected.size() + 1);
}

}  // namespace
