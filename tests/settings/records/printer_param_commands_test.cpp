// The service page's parameter commands: each device step's records and comment lines, the order
// and gates of the whole device text, the caller's buffer limits, and the label commands from a
// printer's stored private DEVMODE. Records are framed by '^' and '_'.
#include "settings/records/printer_param_commands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "settings/models/feature_masks.h"
#include "stored_devmode_fixture.h"

namespace {

using namespace std::string_literals;
using xjsettest::Bytes;

// Every call below passes these two as the framing characters, so every expected record in this
// file opens with '^' and closes with '_'.
constexpr char kSoh = '^';
constexpr char kEtb = '_';

// A text of the given size, filled with 0xbd so that bytes written past the text show.
struct TextBuffer {
  // The 16 bytes past the given size are a guard zone that no fill function is told about. Only
  // byte 0 is set to null, so the text starts empty. For example, TextBuffer(18) holds 34 bytes,
  // and a test can check that bytes[18] still reads 0xbd after a fill.
  explicit TextBuffer(size_t size) : bytes(size + 16, static_cast<char>(0xbd)) { bytes[0] = 0; }
  ParamCommandText At(DWORD commentFlag) {
    // Hands the fill functions the start of the bytes and only the requested size, not the guard.
    // The tests later compare text.pos and text.remaining against these starting values to see how
    // far a step moved them.
    return {bytes.data(), bytes.size() - 16, kSoh, kEtb, commentFlag};
  }
  // Reads up to the first null, so it shows exactly the text the steps left terminated in the
  // buffer.
  std::string Text() const { return std::string(bytes.data()); }
  std::vector<char> bytes;
};

// ---------------------------------------------------------------------------
// The steps that take a DEVMODE.

enum class Step {
  // Each enumerator picks one fill function in RunStep. Both cutter steps call the same function
  // and differ only in the flag saying whether the dispenser already sent the shared offset.
  Dispenser,
  Cutter,
  CutterAfterDispenserOffset,
  Scanner,
  Applicator,
  // The two module steps and the partner-module step take only the feature word; the label
  // photocell step takes neither feature nor equipment.
  RZT,
  RZTc,
  Fenwold,
  EtikettenEk
};

// One row of the parameterised step test. The DEVMODE starts zeroed, setup fills the fields the
// step reads, and the case then names the exact text and the mode left behind.
struct DevmodeStepCase {
  const char* name;
  Step step;
  DWORD feature;    // the step's feature word
  DWORD equipment;  // dwAusstattung
  // With 1, each record is followed by a comment line such as "\t// Cuttermode 4 \n". With 0, the
  // records stand alone. Some comments differ in form: the scanner's first one ends "\r\n" and the
  // RZTc cycle one has two tabs.
  DWORD commentFlag;
  // Writes into a zeroed DEVMODE, so every field the lambda leaves alone reaches the step as 0.
  void (*setup)(XJ_DEVMODE&);
  // The whole buffer text, compared byte for byte. An empty string means the step wrote nothing
  // but must still return TRUE.
  std::string expected;
  DWORD modeAfter;  // the device's mode in the DEVMODE afterwards (dispenser to applicator)
};

// Passes each fill function only the arguments it takes. The feature word, the equipment word and
// offsetSent are forwarded only where the signature has room for them; offsetSent goes to the
// dispenser alone.
BOOL RunStep(const DevmodeStepCase& c, ParamCommandText& text, XJ_DEVMODE& dm, BOOL* offsetSent) {
  switch (c.step) {
    case Step::Dispenser:
      return FillDispenserParam(text, &dm, c.feature, c.equipment, offsetSent);
    case Step::Cutter:
      // FALSE: no dispenser sent the shared offset FCCC before, so the cutter writes its own.
      return FillCutterParam(text, &dm, c.feature, FALSE, c.equipment);
    case Step::CutterAfterDispenserOffset:
      // TRUE: the cutter behaves as if the dispenser already sent FCCC. See the
      // CutterLeavesSharedOffsetToDispenserButComments case, where the record vanishes but its
      // comment line stays.
      return FillCutterParam(text, &dm, c.feature, TRUE, c.equipment);
    case Step::Scanner:
      return FillScannerParam(text, &dm, c.equipment);
    case Step::Applicator:
      return FillApplicatorParam(text, &dm, c.equipment);
    case Step::RZT:
      return FillRZTParam(text, &dm, c.feature);
    case Step::RZTc:
      return FillRZTcParam(text, &dm, c.feature);
    case Step::Fenwold:
      return FillFenwoldParam(text, &dm, c.feature);
    case Step::EtikettenEk:
      return FillEtikettenEkParam(text, &dm);
  }
  // Reached only for a value outside the enumerators.
  return FALSE;
}

// Reads back the mode field the step may have rewritten. A mounted but inactive device has its
// mode set to 0, and scanner mode 4 is stored back as 1.
DWORD ModeAfter(Step step, const XJ_DEVMODE& dm) {
  switch (step) {
    case Step::Dispenser:
      return dm.dispenser_dwMode;
    case Step::Cutter:
    case Step::CutterAfterDispenserOffset:
      return dm.cutter_dwMode;
    case Step::Scanner:
      return dm.scanner_dwMode;
    case Step::Applicator:
      return dm.applicator_dwMode;
    case Step::RZT:
    case Step::RZTc:
    case Step::Fenwold:
    case Step::EtikettenEk:
      // These steps have no mode field of their own, so their cases all expect 0.
      return 0;
  }
  return 0;
}

class DevmodeStepTest : public ::testing::TestWithParam<DevmodeStepCase> {};

TEST_P(DevmodeStepTest, WritesRecordsAndComments) {
  const DevmodeStepCase& c = GetParam();
  XJ_DEVMODE dm;
  // Zeroes the whole record, so fields that a case does not set reach the step as 0.
  std::memset(&dm, 0, sizeof(dm));
  c.setup(dm);
  // Full-size text area, so none of these cases runs out of room.
  TextBuffer buffer(kPrinterParamTextSize);
  ParamCommandText text = buffer.At(c.commentFlag);
  // The dispenser step must set this only when it wrote FCCC; the other steps never receive it.
  BOOL offsetSent = FALSE;
  ASSERT_TRUE(RunStep(c, text, dm, &offsetSent));
  EXPECT_EQ(c.expected, buffer.Text());
  // The write position must sit just past the text, not past its null. With an empty expected
  // text, pos stays at the start.
  EXPECT_EQ(buffer.bytes.data() + c.expected.size(), text.pos);
  // remaining drops by exactly the characters written. The terminating null does not count against
  // it.
  EXPECT_EQ(kPrinterParamTextSize - c.expected.size(), text.remaining);
  // Checks the mode the step left in the DEVMODE, which can differ from the mode the case set up.
  EXPECT_EQ(c.modeAfter, ModeAfter(c.step, dm));
  // Only the shared offset FCCC tells the cutter to leave its own out.
  EXPECT_EQ(c.step == Step::Dispenser && c.expected.find("FCCC") != std::string::npos,
            offsetSent == TRUE);
}

// Each "active" word is the device's mounted bit plus one more bit. Cases that pass only the
// mounted bit see the mode written as 0 and the rest of the device's records left out.
constexpr DWORD kDispenserActive = P_OPTIONS_DISPENSER | 0x10;
constexpr DWORD kCutterActive = P_OPTIONS_CUTTER | 0x1000;
constexpr DWORD kScannerActive = P_OPTIONS_SCANNER | 0x100000;
constexpr DWORD kApplicatorActive = P_OPTIONS_APPLICATOR | 0x10000000;

// The test names come from each case's name field through the lambda at the end.
INSTANTIATE_TEST_SUITE_P(
    Steps, DevmodeStepTest,
    ::testing::Values(
        DevmodeStepCase{.name = "DispenserWithLevelAndSharedOffset",
                        .step = Step::Dispenser,
                        .feature = 0,
                        .equipment = kDispenserActive,
                        .commentFlag = 1,
                        .setup =
                            [](XJ_DEVMODE& d) {
                              // Mode 2 is sent as "r2", level 5 as "r+05" and offset 12 as
                              // "r+012". Because the offset goes out as the shared FCCC record,
                              // offsetSent ends up TRUE.
                              d.dispenser_dwMode = 2;
                              d.dispenser_dwLevel = 5;
                              d.dispenser_dwOffset = 12;
                            },
                        .expected = "^FCDC--r2-------_\t// Dispenser Mode 2 \n"
                                    "^FCCF--r+05-----_\t// Dispenser PhotocellLevel 5 \n"
                                    "^FCCC--r+012----_\t// Dispenser extra Offset 12 \n",
                        .modeAfter = 2},
        DevmodeStepCase{.name = "DispenserSeparateOffsetWithoutLevel",
                        .step = Step::Dispenser,
                        .feature = DISPENSERFLAG_SEPARATE_OFFSET | DISPENSERFLAG_NO_LEVEL,
                        .equipment = kDispenserActive,
                        .commentFlag = 0,
                        .setup =
                            [](XJ_DEVMODE& d) {
                              // SEPARATE_OFFSET moves the offset to FCSDA instead of FCCC, so
                              // offsetSent stays FALSE. NO_LEVEL drops FCCF even though a level of
                              // 5 is set.
                              d.dispenser_dwMode = 1;
                              d.dispenser_dwLevel = 5;
                              d.dispenser_dwOffset = 3;
                            },
                        .expected = "^FCDC--r1-------_^FCSDA-r+003----_",
                        .modeAfter = 1},
        DevmodeStepCase{.name = "DispenserMountedNotActiveGetsModeZero",
                        .step = Step::Dispenser,
                        .feature = 0,
                        .equipment = P_OPTIONS_DISPENSER,
                        .commentFlag = 1,
                        .setup =
                            [](XJ_DEVMODE& d) {
                              // The equipment word has no active bit, so only mode 0 is written.
                              // The offset of 12 is dropped, and dispenser_dwMode itself is
                              // rewritten from 2 to 0.
                              d.dispenser_dwMode = 2;
                              d.dispenser_dwOffset = 12;
                            },
                        .expected = "^FCDC--r0-------_\t// Dispenser Mode 0 \n",
                        .modeAfter = 0},
        DevmodeStepCase{.name = "DispenserModeNotSent",
                        .step = Step::Dispenser,
                        .feature = 0,
                        .equipment = kDispenserActive,
                        .commentFlag = 1,
                        .setup = [](XJ_DEVMODE& d) { d.dispenser_dwMode = 0xFFFFFFFF; },
                        .expected = "",
                        .modeAfter = 0xFFFFFFFF},
        DevmodeStepCase{.name = "CutterIntervalAndSharedOffset",
                        .step = Step::Cutter,
                        .feature = 0,
                        .equipment = kCutterActive,
                        .commentFlag = 1,
                        .setup =
                            [](XJ_DEVMODE& d) {
                              // Interval 25 is sent as "r0025" and offset 7 as the shared "r+007".
                              // No flag is set, so FCCC belongs to the cutter here.
                              d.cutter_dwMode = 4;
                              d.cutter_dwInterval = 25;
                              d.cutter_dwOffset = 7;
                            },
                        .expected = "^FCDD--r4-------_\t// Cuttermode 4 \n"
                                    "^FBBD--r0025----_\t// Cutter Intervall 25 \n"
                                    "^FCCC--r+007----_\t// Cutteroffset 7 \n",
                        .modeAfter = 4},
        DevmodeStepCase{.name = "CutterLeavesSharedOffsetToDispenserButComments",
                        .step = Step::CutterAfterDispenserOffset,
                        .feature = 0,
                        .equipment = kCutterActive,
                        .commentFlag = 1,
                        .setup =
                            [](XJ_DEVMODE& d) {
                              // The offset record is left to the dispenser, but with commentFlag 1
                              // its comment line is still written, directly after the mode's
                              // comment.
                              d.cutter_dwMode = 1;
                              d.cutter_dwOffset = 7;
                            },
                        .expected = "^FCDD--r1-------_\t// Cuttermode 1 \n"
                                    "\t// Cutteroffset 7 \n",
                        .modeAfter = 1},
        DevmodeStepCase{.name = "CutterSeparateOffsetDoubleCutWidthControl",
                        .step = Step::CutterAfterDispenserOffset,
                        .feature = CUTTERFLAG_SEPARATE_OFFSET | CUTTERFLAG_DOUBLE_CUT |
                                   CUTTERFLAG_CUT_WIDTH | CUTTERFLAG_CONTROL,
                        .equipment = kCutterActive,
                        .commentFlag = 1,
                        .setup =
                            [](XJ_DEVMODE& d) {
                              // Width 124 is sent as "r012", with the comment "Cutwidth 12": the
                              // value is divided by ten and rounded, 12.4 to 12. The
                              // separate-offset flag replaces FCCC with FCSCA, and the double-cut
                              // and control values get FCSCB and FCSCD.
                              d.cutter_dwMode = 1;
                              d.cutter_dwOffset = 5;
                              d.cutter_dwDoubleOffset = 3;
                              d.cutter_dwWidth = 124;
                              d.cutter_dwControl = 2;
                            },
                        .expected = "^FCDD--r1-------_\t// Cuttermode 1 \n"
                                    "^FCSCA-r+005----_\t// Cutteroffset 5 \n"
                                    "^FCSCB-r+003----_\t// Doublecut 3 \n"
                                    "^FCSCC-r012-----_\t// Cutwidth 12 \n"
                                    "^FCSCD-r2-------_\t// Cutter Control-Flag 2 \n",
                        .modeAfter = 1},
        DevmodeStepCase{.name = "CutWidth125RoundsUp",
                        .step = Step::Cutter,
                        .feature = CUTTERFLAG_CUT_WIDTH,
                        .equipment = kCutterActive,
                        .commentFlag = 0,
                        .setup =
                            [](XJ_DEVMODE& d) {
                              // 125 is sent as "r013", so the half rounds up. Because FCCC is
                              // written whenever the shared offset was not sent first, "r+000"
                              // appears even with a zero offset.
                              d.cutter_dwMode = 1;
                              d.cutter_dwWidth = 125;
                            },
                        .expected = "^FCDD--r1-------_^FCCC--r+000----_^FCSCC-r013-----_",
                        .modeAfter = 1},
        DevmodeStepCase{.name = "CutWidthMinus125RoundsAwayFromZero",
                        .step = Step::Cutter,
                        .feature = CUTTERFLAG_CUT_WIDTH,
                        .equipment = kCutterActive,
                        .commentFlag = 0,
                        .setup =
                            [](XJ_DEVMODE& d) {
                              d.cutter_dwMode = 1;
                              // Holds the bit pattern of -125. It is read back signed and sent as
                              // "r-13", so -12.5 rounds away from zero, not toward it.
                              d.cutter_dwWidth = static_cast<DWORD>(-125);
                            },
                        .expected = "^FCDD--r1-------_^FCCC--r+000----_^FCSCC-r-13-----_",
                        .modeAfter = 1},
        DevmodeStepCase{.name = "CutterMountedNotActiveGetsModeZero",
                        .step = Step::Cutter,
                        .feature = CUTTERFLAG_CUT_WIDTH,
                        .equipment = P_OPTIONS_CUTTER,
                        .commentFlag = 0,
                        .setup =
                            [](XJ_DEVMODE& d) {
                              // Only mounted: the mode goes out as 0. The width of 125 and the
                              // shared offset are not written, even though CUTTER_WIDTH is set.
                              d.cutter_dwMode = 4;
                              d.cutter_dwWidth = 125;
                            },
                        .expected = "^FCDD--r0-------_",
                        .modeAfter = 0},
        DevmodeStepCase{.name = "ScannerMode4IsSentAndKeptAs1",
                        .step = Step::Scanner,
                        .feature = 0,
                        .equipment = kScannerActive,
                        .commentFlag = 1,
                        .setup =
                            [](XJ_DEVMODE& d) {
                              // Mode 4 is sent as 1 in the first digit of FCDM and stored back as
                              // 1. With port 1, three no-reads and two feed labels, the four
                              // digits read 1, 1, 2, 1, so the two counts show one lower. Offset
                              // 125 and length 300 are tenths of a millimetre, as the comments
                              // "12.5 mm" and "30.0 mm" show.
                              d.scanner_dwMode = 4;
                              d.scanner_dwPort = 1;
                              d.scanner_dwNoReads = 3;
                              d.scanner_dwFeedLabels = 2;
                              d.scanner_dwOffset = 125;
                              d.scanner_dwLength = 300;
                              d.scanner_dwScan = 1;
                              d.scanner_dwDelay = 50;
                              d.scanner_dwTimeout = 2000;
                            },
                        .expected = "^FCDM--r1121----_\t// Scanner \r\n"
                                    "^FCDMA-r0125----_\t// Scan offset 12.5 mm \n"
                                    "^FCDMB-r0300----_\t// Scan lenght 30.0 mm \n"
                                    "^FCDMC-r1-------_\t// Scan mode \n"
                                    "^FCDMD-r0050----_\t// Scan delay 50 ms \n"
                                    "^FCDME-r2000----_\t// Scan timeout 2000 ms \n",
                        .modeAfter = 1},
        DevmodeStepCase{.name = "ScannerMountedNotActiveGetsModeZero",
                        .step = Step::Scanner,
                        .feature = 0,
                        .equipment = P_OPTIONS_SCANNER,
                        .commentFlag = 0,
                        .setup =
                            [](XJ_DEVMODE& d) {
                              // Inactive: FCDM is written as all zeros, and the five extension
                              // records FCDMA to FCDME are left out.
                              d.scanner_dwMode = 2;
                              d.scanner_dwPort = 0;
                              d.scanner_dwNoReads = 1;
                              d.scanner_dwFeedLabels = 1;
                              d.scanner_dwOffset = 125;
                            },
                        .expected = "^FCDM--r0000----_",
                        .modeAfter = 0},
        DevmodeStepCase{.name = "ApplicatorWithItsTwelveSettings",
                        .step = Step::Applicator,
                        .feature = 0,
                        .equipment = kApplicatorActive,
                        .commentFlag = 1,
                        .setup =
                            [](XJ_DEVMODE& d) {
                              // Mode 1 and each of the twelve settings get their own record, from
                              // FCPA to FCPO. Times keep four digits ("r0100"), while the on/off
                              // values keep one.
                              d.applicator_dwMode = 1;
                              d.applicator_dwApplMode = 2;
                              d.applicator_dwDelayAirOn = 100;
                              d.applicator_dwDelayAirOff = 200;
                              d.applicator_dwVacuumControl = 1;
                              d.applicator_dwBlowtime = 300;
                              d.applicator_dwWaitPosition = 0;
                              d.applicator_dwRollTime = 400;
                              d.applicator_dwCleaningTime = 500;
                              d.applicator_dwTimeoutHub = 600;
                              d.applicator_dwPressureControl = 1;
                              d.applicator_dwPressureTime = 700;
                              d.applicator_dwVacuumDelay = 800;
                            },
                        .expected = "^FCPA--r1-------_\t// Applicator working mode 1 \n"
                                    "^FCPB--r2-------_\t// Applicator application mode 2 \n"
                                    "^FCPC--r0100----_\t// Applicator delay air on 100 [ms] \n"
                                    "^FCPD--r0200----_\t// Applicator delay air off 200 [ms] \n"
                                    "^FCPE--r1-------_\t// Applicator vacuum control \n"
                                    "^FCPF--r0300----_\t// Applicator blowtime 300 [ms] \n"
                                    "^FCPG--r0-------_\t// Applicator waitposition \n"
                                    "^FCPH--r0400----_\t// Applicator enrolltime 400 [ms] \n"
                                    "^FCPK--r0500----_\t// Applicator cleaningtime 500 [ms] \n"
                                    "^FCPL--r0600----_\t// Applicator Timeout Hub 600 [ms] \n"
                                    "^FCPM--r1-------_\t// Applicator pressure control \n"
                                    "^FCPN--r0700----_\t// Applicator pressure time 700 [ms] \n"
                                    "^FCPO--r0800----_\t// Applicator vacuum delay 800 [ms] \n",
                        .modeAfter = 1},
        DevmodeStepCase{.name = "ApplicatorMountedNotActiveGetsModeZero",
                        .step = Step::Applicator,
                        .feature = 0,
                        .equipment = P_OPTIONS_APPLICATOR,
                        .commentFlag = 0,
                        .setup =
                            [](XJ_DEVMODE& d) {
                              // Only mounted: FCPA carries 0, and application mode 2 is not sent.
                              d.applicator_dwMode = 2;
                              d.applicator_dwApplMode = 2;
                            },
                        .expected = "^FCPA--r0-------_",
                        .modeAfter = 0},
        DevmodeStepCase{.name = "ITypeModuleUnpaddedWithPrintpositionBeforeOffset",
                        .step = Step::RZT,
                        .feature = RZTFLAG_SERVICEPNT | RZTFLAG_BACKSPEED | RZTFLAG_MODE |
                                   RZTFLAG_CYCLE | RZTFLAG_OFFSET | RZTFLAG_RIBBONSPEED |
                                   RZTFLAG_PRINTPOSITION,
                        .equipment = 0,
                        .commentFlag = 1,
                        .setup =
                            [](XJ_DEVMODE& d) {
                              // The records come out in a fixed order, printposition (FCADK)
                              // before offset (FCADL), whatever order the fields are set in. Their
                              // digit widths also vary: service point 12 becomes "r120", back
                              // speed stays "r7", printposition becomes "r00042" and offset
                              // becomes "r0025".
                              d.rzti_dwServicePtDistance = 12;
                              d.rzti_dwBackSpeed = 7;
                              d.rzti_dwMode = 2;
                              d.rzti_dwCycle = 3;
                              d.rzti_dwPrintposition = 42;
                              d.rzti_dwOffset = 25;
                              d.rzti_dwRibbonSpeed = 80;
                            },
                        .expected = "^FCADD-r120_\t// RZT Service Point Distance 120 \n"
                                    "^FCADG-r7_\t// RZT BackSpeed 7 \n"
                                    "^FCADH-r2_\t// RZT Mode 2 \n"
                                    "^FCADI-r3_\t// RZT Cycle 3 \n"
                                    "^FCADK-r00042_\t// RZT Printposition 42 \n"
                                    "^FCADL-r0025_\t// RZT Offset 25 \n"
                                    "^FCADM-r080_\t// RZT RibbonSpeed 80 \n",
                        .modeAfter = 0},
        DevmodeStepCase{.name = "ITypeModuleWithoutBitsWritesNothing",
                        .step = Step::RZT,
                        .feature = 0,
                        .equipment = 0,
                        .commentFlag = 1,
                        .setup = [](XJ_DEVMODE& d) { d.rzti_dwMode = 2; },
                        .expected = "",
                        .modeAfter = 0},
        DevmodeStepCase{.name = "CTypeModuleModeOffsetAndCycle",
                        .step = Step::RZTc,
                        .feature = RZTCFLAG_OFFSET | RZTCFLAG_CYCLE,
                        .equipment = 0,
                        .commentFlag = 1,
                        .setup =
                            [](XJ_DEVMODE& d) {
                              // The mode goes out as FCDC with no feature bit. Offset 250 with
                              // unit 1 is sent as "r00250--1", and cycle 4 as the short record
                              // "r4".
                              d.rztc_dwMode = 1;
                              d.rztc_dwOffset = 250;
                              d.rztc_dwOffsetUnit = 1;
                              d.rztc_dwCycle = 4;
                            },
                        .expected = "^FCDC--r1-------_\t// RZTc Mode 1 \n"
                                    "^FCADLAr00250--1_\t// RZTc Offset 250 1 \n"
                                    "^FCADI-r4_\t\t// RZTc Cycle 4 \n",
                        .modeAfter = 0},
        DevmodeStepCase{.name = "CTypeModuleModeAlways",
                        .step = Step::RZTc,
                        .feature = 0,
                        .equipment = 0,
                        .commentFlag = 0,
                        .setup = [](XJ_DEVMODE& d) { d.rztc_dwMode = 3; },
                        .expected = "^FCDC--r3-------_",
                        .modeAfter = 0},
        DevmodeStepCase{.name = "PartnerModuleAllThree",
                        .step = Step::Fenwold,
                        .feature = 0x70,
                        .equipment = 0,
                        .commentFlag = 1,
                        .setup =
                            [](XJ_DEVMODE& d) {
                              // The feature word and dwSend are both 0x70, and dwDlgEnable is
                              // 0x11, so all three records appear. Label offset 12 becomes
                              // "r000120", gap 250 becomes "r00250" and lanes 4 becomes "r04".
                              d.fw_dwDlgEnable = 0x11;
                              d.fw_dwSend = 0x70;
                              d.fw_dwLabelOffset = 12;
                              d.fw_dwGap = 250;
                              d.fw_dwLanes = 4;
                            },
                        .expected = "^FCNB--r000120--_\t// First Label Offset 12 \n"
                                    "^FCCM--r00250---_\t// Gap 250 \n"
                                    "^FCNA--r04------_\t// Lanes 4 \n",
                        .modeAfter = 0},
        DevmodeStepCase{.name = "PartnerModuleOnlyWhatBothWordsName",
                        .step = Step::Fenwold,
                        .feature = 0x60,
                        .equipment = 0,
                        .commentFlag = 0,
                        .setup =
                            [](XJ_DEVMODE& d) {
                              // Only the bit both words share, 0x60 & 0x30 = 0x20, is sent, and
                              // that is the gap record. The label offset and the lanes are left
                              // out.
                              d.fw_dwDlgEnable = 0x11;
                              d.fw_dwSend = 0x30;
                              d.fw_dwGap = 250;
                            },
                        .expected = "^FCCM--r00250---_",
                        .modeAfter = 0},
        DevmodeStepCase{.name = "PartnerModuleGroupSwitchedOff",
                        .step = Step::Fenwold,
                        .feature = 0x70,
                        .equipment = 0,
                        .commentFlag = 0,
                        .setup =
                            [](XJ_DEVMODE& d) {
                              // 0x10 lacks the low bit that 0x11 has. With it missing, nothing is
                              // written, although both sending words name all three records.
                              d.fw_dwDlgEnable = 0x10;
                              d.fw_dwSend = 0x70;
                            },
                        .expected = "",
                        .modeAfter = 0},
        DevmodeStepCase{.name = "LabelPhotocellPwmAndThreshold",
                        .step = Step::EtikettenEk,
                        .feature = 0,
                        .equipment = 0,
                        .commentFlag = 1,
                        .setup =
                            [](XJ_DEVMODE& d) {
                              // PWM 45 is sent as "r045". Threshold 25 is sent as "r250", which
                              // its comment reads as 250 in 1/100 V.
                              d.wEtikettenLSEnable = 1;
                              d.wPWMwertLS = 45;
                              d.wPhotocellThreshold = 25;
                            },
                        .expected = "^FCDEB-r045-----_\t// PWM 45 \n"
                                    "^FCMAC-r250-----_\t// Threshold 250 1/100 V \n",
                        .modeAfter = 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A null DEVMODE makes every step return FALSE before writing. Passing null for offsetSent is
// allowed here because the dispenser stops first.
TEST(DevmodeStepTest, StepsThatNeedADevmodeFailWithoutOne) {
  TextBuffer buffer(kPrinterParamTextSize);
  ParamCommandText text = buffer.At(0);
  EXPECT_FALSE(FillDispenserParam(text, nullptr, 0, kDispenserActive, nullptr));
  EXPECT_FALSE(FillCutterParam(text, nullptr, 0, FALSE, kCutterActive));
  EXPECT_FALSE(FillScannerParam(text, nullptr, kScannerActive));
  EXPECT_FALSE(FillApplicatorParam(text, nullptr, kApplicatorActive));
  EXPECT_FALSE(FillRZTParam(text, nullptr, RZTFLAG_MODE));
  EXPECT_FALSE(FillRZTcParam(text, nullptr, 0));
  EXPECT_FALSE(FillFenwoldParam(text, nullptr, 0x70));
  EXPECT_FALSE(FillEtikettenEkParam(text, nullptr));
  // The same text is shared by all eight calls, so an empty result shows that none of them wrote a
  // byte.
  EXPECT_EQ("", buffer.Text());
}

// ---------------------------------------------------------------------------
// Photocell and shift optimisation.

struct PhotocellCase {
  const char* name;
  DWORD feature;
  DWORD type;
  DWORD ribbonControl;
  // Document feature bits of the model. DOC_FEATURE_NO_RIBBON_CONTROL forces ribbon control off,
  // whatever dwRibbonControl holds.
  DWORD docFeatures;
  std::string expected;
};

class PhotocellTest : public ::testing::TestWithParam<PhotocellCase> {};

TEST_P(PhotocellTest, WritesTypeAndRibbonControl) {
  const PhotocellCase& c = GetParam();
  PHOTOCELL_PARAM photocell{};
  photocell.dwPhotocellType = c.type;
  photocell.dwRibbonControl = c.ribbonControl;
  TextBuffer buffer(kPrinterParamTextSize);
  // Comments on, so each case also checks the comment text that follows its records.
  ParamCommandText text = buffer.At(1);
  // Must return TRUE even when no bit asks for a record, as in NoBitsWritesNothing.
  ASSERT_TRUE(FillPhotocellParamForTesting(text, photocell, c.feature, c.docFeatures));
  EXPECT_EQ(c.expected, buffer.Text());
}

// Ribbon control 2 becomes "11" (on, strong), and 1 with the second ribbon bit becomes "10". The
// type is mapped: 5 with NORMAL_2 and ULTRASONIC sends 4, 6 with NORMAL_2 sends 5, and the comment
// keeps the stored type. SENSIBILITY alone writes nothing.
INSTANTIATE_TEST_SUITE_P(
    Photocell, PhotocellTest,
    ::testing::Values(
        PhotocellCase{.name = "TypeAndStrongRibbonControl",
                      .feature = PHOTOCELLFLAG_TYPE | PHOTOCELLFLAG_RIBBON_CONTROL,
                      .type = 2,
                      .ribbonControl = 2,
                      .docFeatures = 0,
                      .expected = "^FCDE--r2-------_\t// Photocell Type 2 \n"
                                  "^FCDB--r11------_\t// Ribbon-Control OnOff:1 - WeakStrong:1 \n"},
        PhotocellCase{.name = "ModelWithoutRibbonControlSendsItOff",
                      .feature = PHOTOCELLFLAG_RIBBON_CONTROL,
                      .type = 2,
                      .ribbonControl = 2,
                      .docFeatures = DOC_FEATURE_NO_RIBBON_CONTROL,
                      .expected = "^FCDB--r00------_\t// Ribbon-Control OnOff:0 - WeakStrong:0 \n"},
        PhotocellCase{.name = "SecondRibbonBitOnWeak",
                      .feature = PHOTOCELLFLAG_RIBBON_CONT_2,
                      .type = 0,
                      .ribbonControl = 1,
                      .docFeatures = 0,
                      .expected = "^FCDB--r10------_\t// Ribbon-Control OnOff:1 - WeakStrong:0 \n"},
        PhotocellCase{
            .name = "Type5WithNormal2AndUltrasonicSends4",
            .feature = PHOTOCELLFLAG_TYPE | PHOTOCELLFLAG_NORMAL_2 | PHOTOCELLFLAG_ULTRASONIC,
            .type = 5,
            .ribbonControl = 0,
            .docFeatures = 0,
            .expected = "^FCDE--r4-------_\t// Photocell Type 5 \n"},
        PhotocellCase{.name = "Type6WithNormal2Sends5",
                      .feature = PHOTOCELLFLAG_TYPE | PHOTOCELLFLAG_NORMAL_2,
                      .type = 6,
                      .ribbonControl = 0,
                      .docFeatures = 0,
                      .expected = "^FCDE--r5-------_\t// Photocell Type 6 \n"},
        PhotocellCase{.name = "NoBitsWritesNothing",
                      .feature = PHOTOCELLFLAG_SENSIBILITY,
                      .type = 2,
                      .ribbonControl = 2,
                      .docFeatures = 0,
                      .expected = ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct ShiftCase {
  const char* name;
  // Initialised by position. As the expected comments show, the first five values feed R
  // correction, X shift, Y shift, lanes and R shift, in that order; the sixth appears in no
  // record.
  SHIFT_OPTIM_PARAM shift;
  std::string expected;
};

class ShiftOptimTest : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(ShiftOptimTest, WritesTheFiveRecords) {
  const ShiftCase& c = GetParam();
  TextBuffer buffer(kPrinterParamTextSize);
  ParamCommandText text = buffer.At(1);
  // Writes all five records for any values; no feature word gates them.
  ASSERT_TRUE(FillShiftOptimParam(text, c.shift));
  EXPECT_EQ(c.expected, buffer.Text());
}

// A negative correction is sent as "r-0007", a positive one as "r00007" with no sign. The shifts
// always carry a sign and are in tenths: -15 shows as -1.5 and 20 as 2.0.
INSTANTIATE_TEST_SUITE_P(Shift, ShiftOptimTest,
                         ::testing::Values(ShiftCase{"NegativeValues",
                                                     {-7, -15, 20, 3, 0, 0},
                                                     "^FCDRFCr-0007---_\t// R correction -7 \n"
                                                     "^FCDRSXr-00015--_\t// X Shift -1.5 \n"
                                                     "^FCDRSYr+00020--_\t// Y Shift 2.0 \n"
                                                     "^FCDRSRr000003--_\t// lanes 3 \n"
                                                     "^FCDRSZr+00000--_\t// R Shift 0.0 \n"},
                                           ShiftCase{"PositiveCorrectionHasAZero",
                                                     {7, 0, 0, 0, -25, 0},
                                                     "^FCDRFCr00007---_\t// R correction 7 \n"
                                                     "^FCDRSXr+00000--_\t// X Shift 0.0 \n"
                                                     "^FCDRSYr+00000--_\t// Y Shift 0.0 \n"
                                                     "^FCDRSRr000000--_\t// lanes 0 \n"
                                                     "^FCDRSZr-00025--_\t// R Shift -2.5 \n"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShiftOptimTest, RecordThatDoesNotFitIsLeftOutAndTheNextWritten) {
  // Room for one record and the null: the other four are left out and the step still succeeds.
  TextBuffer buffer(18);
  // 18 is the 17-character record plus its null. Comments are off, so a comment line cannot take
  // part of the room.
  ParamCommandText text = buffer.At(0);
  const SHIFT_OPTIM_PARAM shift{-7, 0, 0, 0, 0, 0};
  EXPECT_TRUE(FillShiftOptimParam(text, shift));
  EXPECT_EQ("^FCDRFCr-0007---_", buffer.Text());
  // One place is left, the one the null occupies.
  EXPECT_EQ(1u, text.remaining);
  // The first guard byte, just past the given size, is untouched.
  EXPECT_EQ(static_cast<char>(0xbd), buffer.bytes[18]);
}

// ---------------------------------------------------------------------------
// The whole device text.

class FillPrinterParamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each structure gets its own size and the current version before any test fills it. All
    // feature words and options start as 0 through the value-initialised members.
    param_.dwSize = sizeof(param_);
    param_.dwVersion = kPrinterParamVersion;
    options_.dwSize = sizeof(options_);
    options_.dwVersion = kDeviceOptionsVersion;
    // Zeroes the whole DEVMODE, so devices whose fields a test does not set see mode 0.
    std::memset(&dm_, 0, sizeof(dm_));
  }

  // Every device mounted and active, with one mode each; the photocell without ribbon control so
  // that no printer is asked for its model.
  void EquipEverything() {
    // Writing through this pointer changes param_ itself. Each slot is the feature word of one
    // step.
    DWORD* words = param_.Features.dwFeature;
    words[FEATURE_PHOTOCELL] = PHOTOCELLFLAG_TYPE;
    param_.Photocell.dwPhotocellType = 1;
    // With correction 7 and every other shift at 0, the whole text carries the five shift records
    // "r00007" and "+00000".
    words[FEATURE_SHIFTOPTIM] = SHIFTOPTIMFLAG_MODE;
    param_.ShiftOptim.lRCorrection = 7;
    // NO_LEVEL leaves the dispenser with only its mode and the shared offset FCCC "r+004".
    words[FEATURE_DISPENSER] = DISPENSERFLAG_NO_LEVEL;
    words[FEATURE_CUTTER] = CUTTERFLAG_MODE;
    words[FEATURE_RZT] = RZTFLAG_MODE;
    words[FEATURE_RZTC] = RZTCFLAG_CYCLE;
    words[FEATURE_FENWOLD] = FENWOLDFLAG_LANES;
    // Turns on the scanner, applicator and partner-module steps. Without the matching option bit,
    // the next test shows those records missing.
    options_.dwOptions = DEVOPTFLAG_SCANNER | DEVOPTFLAG_APPLICATOR | DEVOPTFLAG_FENWOLD;
    options_.Options.dwAusstattung =
        kDispenserActive | kCutterActive | kScannerActive | kApplicatorActive;
    dm_.dispenser_dwMode = 1;
    dm_.dispenser_dwOffset = 4;
    dm_.cutter_dwMode = 1;
    dm_.cutter_dwOffset = 9;
    dm_.scanner_dwMode = 1;
    dm_.scanner_dwNoReads = 1;
    dm_.scanner_dwFeedLabels = 1;
    // Mode 2 brings FCPA "r2", followed by all twelve applicator settings at 0 (kApplicatorZeros).
    dm_.applicator_dwMode = 2;
    dm_.rzti_dwMode = 3;
    dm_.rztc_dwMode = 2;
    dm_.rztc_dwCycle = 6;
    // 0x11 enables the partner group, and FENWOLDFLAG_LANES in both the feature word and dwSend
    // makes lanes 2 go out as "r02".
    dm_.fw_dwDlgEnable = 0x11;
    dm_.fw_dwSend = FENWOLDFLAG_LANES;
    dm_.fw_dwLanes = 2;
    // The label photocell adds PWM "r045" and threshold "r250" at the end of the text.
    dm_.wEtikettenLSEnable = 1;
    dm_.wPWMwertLS = 45;
    dm_.wPhotocellThreshold = 25;
  }

  // size is passed separately from the vector, so a test can hand over less room than the vector
  // holds. withDevmode false passes a null DEVMODE.
  BOOL Fill(std::vector<char>& buffer, size_t size, DWORD commentFlag, bool withDevmode = true) {
    return FillPrinterParam(&param_, &options_, kSoh, kEtb, buffer.data(), size, commentFlag,
                            nullptr, withDevmode ? &dm_ : nullptr);
  }

  PRINTER_PARAM param_{};
  DEVICE_OPTIONS options_{};
  XJ_DEVMODE dm_;
};

// The applicator's settings, all 0, behind its working mode 2.
const std::string kApplicatorZeros =
    "^FCPB--r0-------_^FCPC--r0000----_^FCPD--r0000----_^FCPE--r0-------_^FCPF--r0000----_"
    "^FCPG--r0-------_^FCPH--r0000----_^FCPK--r0000----_^FCPL--r0000----_^FCPM--r0-------_"
    "^FCPN--r0000----_^FCPO--r0000----_";

TEST_F(FillPrinterParamTest, StepsRunInOrderAndCommentFlag3WritesNoComments) {
  EquipEverything();
  // Zero-filled, so the text the fill appends to starts empty.
  std::vector<char> buffer(kPrinterParamTextSize, 0);
  // Flag 3 writes records only, and the expected text holds no comment line.
  ASSERT_TRUE(Fill(buffer, buffer.size(), 3));
  // The order is photocell, shift, dispenser, cutter, scanner, applicator, then both module steps
  // (no family option chooses between them), the partner module, and last the label photocell.
  const std::string expected =
      "^FCDE--r1-------_"
      "^FCDRFCr00007---_^FCDRSXr+00000--_^FCDRSYr+00000--_^FCDRSRr000000--_^FCDRSZr+00000--_"
      "^FCDC--r1-------_^FCCC--r+004----_"
      "^FCDD--r1-------_"  // the dispenser sent the shared offset: no second FCCC
      "^FCDM--r1000----_^FCDMA-r0000----_^FCDMB-r0000----_^FCDMC-r0-------_^FCDMD-r0000----_"
      "^FCDME-r0000----_"
      "^FCPA--r2-------_" +
      kApplicatorZeros +
      "^FCADH-r3_"
      "^FCDC--r2-------_^FCADI-r6_"
      "^FCNA--r02------_"
      "^FCDEB-r045-----_^FCMAC-r250-----_";
  EXPECT_EQ(expected, std::string(buffer.data()));
}

TEST_F(FillPrinterParamTest, DevicesWhoseModesOrOptionsSayNoAreLeftOut) {
  EquipEverything();
  // Clearing a step's feature word removes that step's records entirely.
  param_.Features.dwFeature[FEATURE_SHIFTOPTIM] = 0;
  param_.Features.dwFeature[FEATURE_RZT] = 0;
  param_.Features.dwFeature[FEATURE_RZTC] = 0;
  options_.dwOptions = DEVOPTFLAG_APPLICATOR;  // no scanner option, no partner module
  // Dispenser and cutter mode 7 and applicator mode 4 produce no record here, although their
  // equipment bits are still active.
  dm_.dispenser_dwMode = 7;
  dm_.cutter_dwMode = 7;
  dm_.applicator_dwMode = 4;
  // With the label photocell disabled, its PWM and threshold are not sent.
  dm_.wEtikettenLSEnable = 0;
  std::vector<char> buffer(kPrinterParamTextSize, 0);
  ASSERT_TRUE(Fill(buffer, buffer.size(), 0));
  // Only the photocell type record survives every change above.
  EXPECT_EQ("^FCDE--r1-------_", std::string(buffer.data()));
}

struct ModuleTypeCase {
  const char* name;
  DWORD options;
  WORD tessivoType;
  // TRUE or FALSE, as the whole fill must return it. FALSE comes with no module record in the
  // text.
  BOOL result;
  std::string expected;
};

class PrintModuleTypeTest : public FillPrinterParamTest,
                            public ::testing::WithParamInterface<ModuleTypeCase> {};

// When the family option is set, dwTessivoType chooses the module. 0 runs the c-type step, 1 runs
// the i-type step, and 2 makes the fill fail. Without the option, each module's own feature word
// decides.
TEST_P(PrintModuleTypeTest, ProductFamilyModuleIsChosenByItsType) {
  const ModuleTypeCase& c = GetParam();
  // Only the photocell word stays 0, so the module records are the whole text in every case.
  param_.Features.dwFeature[FEATURE_RZT] = RZTFLAG_MODE;
  param_.Features.dwFeature[FEATURE_RZTC] = 0;  // the family's c-type module runs even so
  options_.dwOptions = c.options;
  options_.Options.dwTessivoType = c.tessivoType;
  dm_.rzti_dwMode = 3;
  dm_.rztc_dwMode = 2;
  std::vector<char> buffer(kPrinterParamTextSize, 0);
  // The zeroed DEVMODE has no device modes, so only a module step can write.
  EXPECT_EQ(c.result, Fill(buffer, buffer.size(), 0));
  EXPECT_EQ(c.expected, std::string(buffer.data()));
}

// In the last case the c-type word is 0 and the family option is off, so only the i-type record is
// written.
INSTANTIATE_TEST_SUITE_P(
    Modules, PrintModuleTypeTest,
    ::testing::Values(
        ModuleTypeCase{"FamilyType0IsTheCTypeModule", DEVOPTFLAG_TESSIVO, 0, TRUE,
                       "^FCDC--r2-------_"},
        ModuleTypeCase{"FamilyType1IsTheITypeModule", DEVOPTFLAG_TESSIVO, 1, TRUE, "^FCADH-r3_"},
        ModuleTypeCase{"FamilyType2Fails", DEVOPTFLAG_TESSIVO, 2, FALSE, ""},
        ModuleTypeCase{"WithoutFamilyTheFeatureWordsDecide", 0, 0, TRUE, "^FCADH-r3_"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FillPrinterParamTest, WithoutDevmodeTheDeviceStepsAreSkippedAndModulesFail) {
  EquipEverything();
  param_.Features.dwFeature[FEATURE_SHIFTOPTIM] = 0;
  options_.dwOptions = DEVOPTFLAG_SCANNER | DEVOPTFLAG_APPLICATOR;
  param_.Features.dwFeature[FEATURE_RZT] = 0;
  param_.Features.dwFeature[FEATURE_RZTC] = 0;
  std::vector<char> buffer(kPrinterParamTextSize, 0);
  // With no DEVMODE, the dispenser, cutter, scanner, applicator and label photocell steps are
  // skipped without failing; the photocell record still goes out.
  EXPECT_TRUE(Fill(buffer, buffer.size(), 0, false));
  EXPECT_EQ("^FCDE--r1-------_", std::string(buffer.data()));

  param_.Features.dwFeature[FEATURE_RZT] = RZTFLAG_MODE;
  std::vector<char> modules(kPrinterParamTextSize, 0);
  // A module step needs the DEVMODE, so asking for one now fails the fill. The photocell text
  // already written stays in place.
  EXPECT_FALSE(Fill(modules, modules.size(), 0, false));
  EXPECT_EQ("^FCDE--r1-------_", std::string(modules.data()));

  param_.Features.dwFeature[FEATURE_RZT] = 0;
  options_.dwOptions = DEVOPTFLAG_FENWOLD;
  std::vector<char> partner(kPrinterParamTextSize, 0);
  // The partner module also needs the DEVMODE and fails the fill the same way.
  EXPECT_FALSE(Fill(partner, partner.size(), 0, false));
}

TEST_F(FillPrinterParamTest, TextAlreadyInTheBufferLeavesRoomUntilACommandDoesNotFit) {
  options_.dwOptions = DEVOPTFLAG_APPLICATOR;
  options_.Options.dwAusstattung = kApplicatorActive;
  dm_.applicator_dwMode = 1;
  dm_.applicator_dwApplMode = 2;
  std::vector<char> buffer(kPrinterParamTextSize, 0);
  const std::string before(900, 'x');
  // Copies the null as well, so the fill must find the end of this text and append after it, not
  // at the buffer's start.
  std::memcpy(buffer.data(), before.c_str(), before.size() + 1);
  // 900 + 48 bytes leave 51 characters: the next record with its comment needs 52.
  EXPECT_FALSE(Fill(buffer, buffer.size(), 1));
  // FCPA with its comment is 17 + 31 = 48 characters. The FCPB pair is 17 + 35 = 52, so the fill
  // stops before it and returns FALSE, keeping everything already written.
  EXPECT_EQ(before + "^FCPA--r1-------_\t// Applicator working mode 1 \n",
            std::string(buffer.data()));
}

TEST_F(FillPrinterParamTest, SmallerBufferIsNeverWrittenPast) {
  options_.dwOptions = DEVOPTFLAG_APPLICATOR;
  options_.Options.dwAusstattung = kApplicatorActive;
  dm_.applicator_dwMode = 1;
  // 46 bytes, but Fill is told 30, so bytes 30 to 45 form a guard filled with 0xbd.
  std::vector<char> buffer(30 + 16, static_cast<char>(0xbd));
  buffer[0] = 0;
  // FCPA (17 characters) fits. The next 17-character record does not fit in the 12 places left
  // beside the null, so the fill returns FALSE.
  EXPECT_FALSE(Fill(buffer, 30, 0));
  EXPECT_EQ("^FCPA--r1-------_", std::string(buffer.data()));
  for (size_t i = 30; i < buffer.size(); ++i) EXPECT_EQ(static_cast<char>(0xbd), buffer[i]) << i;
}

TEST_F(FillPrinterParamTest, BufferWithoutItsNullOrRecordsIsRefused) {
  // No null within the given 40 bytes, so there is no text to append to. The call must fail and
  // leave every byte as it was.
  std::vector<char> unterminated(40, 'x');
  EXPECT_FALSE(Fill(unterminated, unterminated.size(), 0));
  EXPECT_EQ(std::string(40, 'x'), std::string(unterminated.begin(), unterminated.end()));
  std::vector<char> buffer(40, 0);
  // A null parameter block, options block or buffer makes the call fail.
  EXPECT_FALSE(FillPrinterParam(nullptr, &options_, kSoh, kEtb, buffer.data(), buffer.size(), 0,
                                nullptr, &dm_));
  EXPECT_FALSE(FillPrinterParam(&param_, nullptr, kSoh, kEtb, buffer.data(), buffer.size(), 0,
                                nullptr, &dm_));
  EXPECT_FALSE(
      FillPrinterParam(&param_, &options_, kSoh, kEtb, nullptr, buffer.size(), 0, nullptr, &dm_));
}

// ---------------------------------------------------------------------------
// The label commands from a printer's stored settings.

struct LabelCase {
  const char* name;
  const char* printer;
  const char* driver;
  const char* gpd;
  // Gates the print records: Y and X offset, speed and contrast. The other label records in the
  // cases are written whatever this word holds.
  DWORD featurePrint;
  void (*setup)(XJ_DEVMODE&);
  int storedTessivoType;  // -1: no stored "PrinterOptions"
  std::string expected;
};

class LabelParamTest : public xjsettest::PrinterTest,
                       public ::testing::WithParamInterface<LabelCase> {};

// All four print bits, so every print record a model allows is written.
constexpr DWORD kAllPrintBits =
    PRINTFLAG_Y_OFFSET | PRINTFLAG_X_OFFSET | PRINTFLAG_SPEED | PRINTFLAG_CONTRAST;

TEST_P(LabelParamTest, WritesTheLabelCommandsInOrder) {
  const LabelCase& c = GetParam();
  // The model's GPD file is the only file of the driver, so the model alone decides which label
  // records apply.
  InstallPrinter(c.printer, c.driver, {xjsettest::ModelFile(c.gpd)});
  XJ_DEVMODE record = xjsettest::LabelRecord(600, 1000, 0);
  c.setup(record);
  // The label settings are stored as binary printer data under "PrivateDevmode", and the function
  // reads them back from there.
  SetData(c.printer, "PrivateDevmode", REG_BINARY, xjsettest::RecordBytes(record));
  // Stored only for the family-module cases that need a type. -1 leaves the printer without
  // "PrinterOptions".
  if (c.storedTessivoType >= 0) {
    PRINTER_OPTIONS options{};
    options.dwTessivoType = static_cast<WORD>(c.storedTessivoType);
    SetData(c.printer, "PrinterOptions", REG_BINARY, Bytes(&options, sizeof(options)));
  }
  // Widens each char on its own, which holds for these plain ASCII printer names.
  const std::u16string name(c.printer, c.printer + std::strlen(c.printer));
  HANDLE printer = Open(name);
  // 300 bytes leave room for every expected text in these cases.
  std::vector<char> buffer(300, 0);
  LPSTR pos = buffer.data();
  size_t remaining = buffer.size();
  // pos and remaining are in-out: the function moves them past what it writes.
  ASSERT_TRUE(FillLabelParam_ServicePage(c.featurePrint, printer, kSoh, kEtb, &pos, &remaining,
                                         name.c_str(), printer));
  EXPECT_EQ(c.expected, std::string(buffer.data()));
  EXPECT_EQ(buffer.data() + c.expected.size(), pos);
  // remaining drops by the characters written; the null is not counted, as with the device steps.
  EXPECT_EQ(buffer.size() - c.expected.size(), remaining);
}

// With these values, the gap 30 is sent as "r00300", Y offset -5 as "r-005", X offset 12 as
// "r+012", speed 4 as "r004" and contrast 60 as "r060". The colour model also sends
// dwColorContrast 70 as "FCAB-2 r070", and the family module sends dwSpeed_Tessi_c 6 as its speed.
void SingleColumn(XJ_DEVMODE& d) {
  d.dwLabelType = 0;
  d.dwGap = 30;
  d.dwMaterial = 2;
  // Both flags set make FCDN and FCDO "r1" on the single-column label.
  d.dwFlags = PDMFLAG_ROTATED | PDMFLAG_MIRRORED;
  d.dwAusrichtung = 2;
  d.lYOffset = -5;
  d.lXOffset = 12;
  d.dwSpeed = 4;
  d.dwSpeed_Tessi_c = 6;
  d.dwContrast = 60;
  d.dwColorContrast = 70;
}

// The tape model E200 writes only FCCL and FCCO. The family module M600V writes no FCDNC, FCCHA or
// FCCJ. Its speed comes from dwSpeed_Tessi_c, and a stored type of 1 drops the speed altogether.
INSTANTIATE_TEST_SUITE_P(
    Models, LabelParamTest,
    ::testing::Values(LabelCase{.name = "MonochromeSingleColumn",
                                .printer = "Label T400",
                                .driver = "XJ T400",
                                .gpd = "XJT400.GPD",
                                .featurePrint = kAllPrintBits,
                                .setup = SingleColumn,
                                .storedTessivoType = -1,
                                .expected = "^FCDA--r0-------_^FCDNC-r0002----_^FCCHA-r1-------_"
                                            "^FCDN--r1-------_^FCDO--r1-------_^FCCJ--r2-------_"
                                            "^FCCL--r0006000-_^FCCM--r00300---_^FCCO--r0010000-_"
                                            "^FCCD--r-005----_^FCCE--r+012----_^FCAA--r004-----_"
                                            "^FCAB--r060-----_"},
                      LabelCase{.name = "MonochromeColumnsNeitherRotatedNorMirrored",
                                .printer = "Label T400",
                                .driver = "XJ T400",
                                .gpd = "XJT400.GPD",
                                .featurePrint = 0,
                                .setup =
                                    [](XJ_DEVMODE& d) {
                                      SingleColumn(d);
                                      // Type 1 is sent as FCDA "r1".
                                      d.dwLabelType = 1;
                                      // With the multi-column flag, FCDN and FCDO go out as "r0"
                                      // although rotated and mirrored are still set, and the gap
                                      // FCCM becomes "r00000".
                                      d.dwFlags |= PDMFLAG_MULTICOL;
                                      // Three columns give FCCHA "r3". Label width 400 plus gap 30
                                      // gives FCCHB "r430".
                                      d.sMultiColNumber = 3;
                                      d.dwMultiLabelWidth = 400;
                                      d.dwMultiGapWidth = 30;
                                    },
                                .storedTessivoType = -1,
                                .expected = "^FCDA--r1-------_^FCDNC-r0002----_^FCCHA-r3-------_"
                                            "^FCCHB-r430-----_^FCDN--r0-------_^FCDO--r0-------_"
                                            "^FCCJ--r2-------_^FCCL--r0006000-_^FCCM--r00000---_"
                                            "^FCCO--r0010000-_"},
                      LabelCase{.name = "ColourContrastFollowsContrast",
                                .printer = "Colour C600",
                                .driver = "XJ C600",
                                .gpd = "XJC600.GPD",
                                .featurePrint = PRINTFLAG_CONTRAST,
                                .setup = SingleColumn,
                                .storedTessivoType = -1,
                                .expected = "^FCDA--r0-------_^FCDNC-r0002----_^FCCHA-r1-------_"
                                            "^FCDN--r1-------_^FCDO--r1-------_^FCCJ--r2-------_"
                                            "^FCCL--r0006000-_^FCCM--r00300---_^FCCO--r0010000-_"
                                            "^FCAB--r060-----_^FCAB-2r070-----_"},
                      LabelCase{.name = "ContinuousOnlyHasNoLabelTypeOrGap",
                                .printer = "Tape E200",
                                .driver = "XJ E200",
                                .gpd = "XJE200.GPD",
                                .featurePrint = 0,
                                .setup = SingleColumn,
                                .storedTessivoType = -1,
                                .expected = "^FCCL--r0006000-_^FCCO--r0010000-_"},
                      LabelCase{.name = "FamilyModuleWithoutStoredOptionsSendsItsSpeed",
                                .printer = "Module M600V",
                                .driver = "XJ M600V",
                                .gpd = "XJM600V.GPD",
                                .featurePrint = PRINTFLAG_SPEED,
                                .setup = SingleColumn,
                                .storedTessivoType = -1,
                                .expected = "^FCDA--r0-------_^FCDN--r1-------_^FCDO--r1-------_"
                                            "^FCCL--r0006000-_^FCCM--r00300---_^FCCO--r0010000-_"
                                            "^FCAA--r006-----_"},
                      LabelCase{.name = "FamilyModuleOfType0SendsItsSpeed",
                                .printer = "Module M600V",
                                .driver = "XJ M600V",
                                .gpd = "XJM600V.GPD",
                                .featurePrint = PRINTFLAG_SPEED,
                                .setup = SingleColumn,
                                .storedTessivoType = 0,
                                .expected = "^FCDA--r0-------_^FCDN--r1-------_^FCDO--r1-------_"
                                            "^FCCL--r0006000-_^FCCM--r00300---_^FCCO--r0010000-_"
                                            "^FCAA--r006-----_"},
                      LabelCase{.name = "FamilyModuleOfType1SendsNoSpeed",
                                .printer = "Module M600V",
                                .driver = "XJ M600V",
                                .gpd = "XJM600V.GPD",
                                .featurePrint = PRINTFLAG_SPEED,
                                .setup = SingleColumn,
                                .storedTessivoType = 1,
                                .expected = "^FCDA--r0-------_^FCDN--r1-------_^FCDO--r1-------_"
                                            "^FCCL--r0006000-_^FCCM--r00300---_^FCCO--r0010000-_"}),
    [](const auto& info) { return std::string(info.param.name); });

class LabelParamStoreTest : public xjsettest::StoredDevmodeTest {};

TEST_F(LabelParamStoreTest, PrinterWithoutStoredSettingsGetsNothing) {
  HANDLE printer = Open(xjsettest::kLabelPrinterW);
  std::vector<char> buffer(100, 0);
  LPSTR pos = buffer.data();
  size_t remaining = buffer.size();
  // Without stored settings the function returns FALSE. The text stays empty, and pos and
  // remaining are left as they came in.
  EXPECT_FALSE(FillLabelParam_ServicePage(kAllPrintBits, printer, kSoh, kEtb, &pos, &remaining,
                                          xjsettest::kLabelPrinterW, printer));
  EXPECT_EQ(buffer.data(), pos);
  EXPECT_EQ(buffer.size(), remaining);
  EXPECT_EQ("", std::string(buffer.data()));
}

TEST_F(LabelParamStoreTest, CommandsThatDoNotFitAreLeftOut) {
  XJ_DEVMODE record = xjsettest::LabelRecord(600, 1000, 0);
  SingleColumn(record);
  StoreRecord(record);
  HANDLE printer = Open(xjsettest::kLabelPrinterW);
  // 34 bytes, of which the function is told 18. The 16 past them are a guard.
  std::vector<char> buffer(18 + 16, static_cast<char>(0xbd));
  LPSTR pos = buffer.data();
  size_t remaining = 18;
  // Unlike the whole device text, this returns TRUE when later commands do not fit; it simply
  // leaves them out.
  EXPECT_TRUE(FillLabelParam_ServicePage(kAllPrintBits, printer, kSoh, kEtb, &pos, &remaining,
                                         xjsettest::kLabelPrinterW, printer));
  EXPECT_EQ("^FCDA--r0-------_", std::string(buffer.data()));
  // FCDA took 17 places, leaving only the null's place.
  EXPECT_EQ(1u, remaining);
  for (size_t i = 18; i < buffer.size(); ++i) EXPECT_EQ(static_cast<char>(0xbd), buffer[i]) << i;
}

}  // namespace
