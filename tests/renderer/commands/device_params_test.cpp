// The device parameters: the photocell group with ribbon control and ribbon save, the shift
// optimisation, the label photocell, the comment switches they take, the groups they mark and the
// failures they log; and every option sender as a table of settings to records, with the gates that
// keep records back and the DEVMODE fields they change.
#include "renderer/commands/device_params.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "job_fixture.h"
#include "renderer/commands/send_path.h"
#include "settings/models/feature_masks.h"

namespace {

using xjtest::R;

// Fixture for SendPrinterParam and the option senders. It adds the printer parameter record that
// the group senders read beside the job the base class builds.
class DeviceParamsTest : public xjtest::JobTest {
 protected:
  // Value-initialised, so every feature word and switch is 0 and no group is on the model until a
  // test sets its word.
  PRINTER_PARAM param_{};
};

// ---------------------------------------------------------------------------
// Photocell group

struct PhotocellCase {
  const char* name;
  DWORD features;  // FEATURE_PHOTOCELL
  // The group is sent only with both 0x10 and 0x01 set; either one alone sends nothing.
  DWORD dlgEnable;
  DWORD photocellType;
  // With ribbon control on the model, 0 is sent as r00, 1 as r10 and 2 as r11.
  DWORD ribbonControl;
  // With the device option set, 2 sends the ribbon-save record as r1 and 1 as r0; 0 sends no
  // record.
  WORD ribbonSave;
  // DOC_FEATURE_NO_RIBBON_CONTROL forces the ribbon-control record to r00 whatever dwRibbonControl
  // holds.
  DWORD docFeatures;
  // In these cases ribbon save is written only when DEVOPTFLAG_RIBBON_SAVE is set here.
  DWORD deviceOptions;
  std::string expected;
  // dwSentParamGroups after the call: 0x2 once the photocell group has been entered, 0 when the
  // model or the switch keeps it out.
  DWORD sentGroups;
};

class PhotocellTest : public DeviceParamsTest,
                      public ::testing::WithParamInterface<PhotocellCase> {};

TEST_P(PhotocellTest, SendsWhatTheModelAndTheSwitchesAllow) {
  const PhotocellCase& c = GetParam();
  param_.Features.dwFeature[FEATURE_PHOTOCELL] = c.features;
  param_.Photocell.dwDlgEnable = c.dlgEnable;
  param_.Photocell.dwPhotocellType = c.photocellType;
  param_.Photocell.dwRibbonControl = c.ribbonControl;
  param_.Photocell.wRibbonSave = c.ribbonSave;
  // The photocell sender reads the document features and the device option flags from the job, so
  // the case values go there rather than into param_.
  Print().dwDocFeatures = c.docFeatures;
  Settings().dwDeviceOptionFlags = c.deviceOptions;
  // The fourth argument is null. The call returns TRUE in every case, including those that write
  // nothing.
  EXPECT_TRUE(SendPrinterParam(&devobj_, &uniDrv_, &param_, nullptr));
  EXPECT_EQ(xjtest::HexDump(uniDrv_.spool), xjtest::HexDump(c.expected));
  EXPECT_EQ(Settings().dwSentParamGroups, c.sentGroups);
}

// Type and Ultrasonic show that either flag brings the FCDE type record with dwPhotocellType.
// RIBBON_CONTROL or RIBBON_CONT_2 brings FCDB. Ribbon save needs only the device option and a
// nonzero wRibbonSave: SCANPOSITION alone writes nothing, yet the group is still marked 0x2.
// AllThree fixes the order: type, ribbon control, ribbon save.
INSTANTIATE_TEST_SUITE_P(
    Settings, PhotocellTest,
    ::testing::Values(PhotocellCase{.name = "NotOnTheModel",
                                    .features = 0,
                                    .dlgEnable = 0x11,
                                    .photocellType = 1,
                                    .ribbonControl = 2,
                                    .ribbonSave = 2,
                                    .docFeatures = 0,
                                    .deviceOptions = DEVOPTFLAG_RIBBON_SAVE,
                                    .expected = "",
                                    .sentGroups = 0},
                      PhotocellCase{.name = "GroupSwitchedOff",
                                    .features = PHOTOCELLFLAG_TYPE | PHOTOCELLFLAG_RIBBON_CONTROL,
                                    .dlgEnable = 0x10,
                                    .photocellType = 1,
                                    .ribbonControl = 2,
                                    .ribbonSave = 0,
                                    .docFeatures = 0,
                                    .deviceOptions = 0,
                                    .expected = "",
                                    .sentGroups = 0},
                      PhotocellCase{.name = "HalfTheSwitch",
                                    .features = PHOTOCELLFLAG_TYPE | PHOTOCELLFLAG_RIBBON_CONTROL,
                                    .dlgEnable = 0x01,
                                    .photocellType = 1,
                                    .ribbonControl = 2,
                                    .ribbonSave = 0,
                                    .docFeatures = 0,
                                    .deviceOptions = 0,
                                    .expected = "",
                                    .sentGroups = 0},
                      PhotocellCase{.name = "Type",
                                    .features = PHOTOCELLFLAG_TYPE,
                                    .dlgEnable = 0x11,
                                    .photocellType = 2,
                                    .ribbonControl = 0,
                                    .ribbonSave = 0,
                                    .docFeatures = 0,
                                    .deviceOptions = 0,
                                    .expected = R("FCDE--r2-------"),
                                    .sentGroups = 0x2},
                      PhotocellCase{.name = "Ultrasonic",
                                    .features = PHOTOCELLFLAG_ULTRASONIC,
                                    .dlgEnable = 0x11,
                                    .photocellType = 3,
                                    .ribbonControl = 0,
                                    .ribbonSave = 0,
                                    .docFeatures = 0,
                                    .deviceOptions = 0,
                                    .expected = R("FCDE--r3-------"),
                                    .sentGroups = 0x2},
                      PhotocellCase{.name = "RibbonStrong",
                                    .features = PHOTOCELLFLAG_RIBBON_CONTROL,
                                    .dlgEnable = 0x11,
                                    .photocellType = 0,
                                    .ribbonControl = 2,
                                    .ribbonSave = 0,
                                    .docFeatures = 0,
                                    .deviceOptions = 0,
                                    .expected = R("FCDB--r11------"),
                                    .sentGroups = 0x2},
                      PhotocellCase{.name = "RibbonWeakBySecondBit",
                                    .features = PHOTOCELLFLAG_RIBBON_CONT_2,
                                    .dlgEnable = 0x11,
                                    .photocellType = 0,
                                    .ribbonControl = 1,
                                    .ribbonSave = 0,
                                    .docFeatures = 0,
                                    .deviceOptions = 0,
                                    .expected = R("FCDB--r10------"),
                                    .sentGroups = 0x2},
                      PhotocellCase{.name = "RibbonOff",
                                    .features = PHOTOCELLFLAG_RIBBON_CONTROL,
                                    .dlgEnable = 0x11,
                                    .photocellType = 0,
                                    .ribbonControl = 0,
                                    .ribbonSave = 0,
                                    .docFeatures = 0,
                                    .deviceOptions = 0,
                                    .expected = R("FCDB--r00------"),
                                    .sentGroups = 0x2},
                      PhotocellCase{.name = "RibbonControlNotOnTheDocumentModel",
                                    .features = PHOTOCELLFLAG_RIBBON_CONTROL,
                                    .dlgEnable = 0x11,
                                    .photocellType = 0,
                                    .ribbonControl = 2,
                                    .ribbonSave = 0,
                                    .docFeatures = DOC_FEATURE_NO_RIBBON_CONTROL,
                                    .deviceOptions = 0,
                                    .expected = R("FCDB--r00------"),
                                    .sentGroups = 0x2},
                      PhotocellCase{.name = "RibbonSaveOn",
                                    .features = PHOTOCELLFLAG_SCANPOSITION,
                                    .dlgEnable = 0x11,
                                    .photocellType = 0,
                                    .ribbonControl = 0,
                                    .ribbonSave = 2,
                                    .docFeatures = 0,
                                    .deviceOptions = DEVOPTFLAG_RIBBON_SAVE,
                                    .expected = R("FCDJ--r1-------"),
                                    .sentGroups = 0x2},
                      PhotocellCase{.name = "RibbonSaveOff",
                                    .features = PHOTOCELLFLAG_SCANPOSITION,
                                    .dlgEnable = 0x11,
                                    .photocellType = 0,
                                    .ribbonControl = 0,
                                    .ribbonSave = 1,
                                    .docFeatures = 0,
                                    .deviceOptions = DEVOPTFLAG_RIBBON_SAVE,
                                    .expected = R("FCDJ--r0-------"),
                                    .sentGroups = 0x2},
                      PhotocellCase{.name = "RibbonSaveUnset",
                                    .features = PHOTOCELLFLAG_SCANPOSITION,
                                    .dlgEnable = 0x11,
                                    .photocellType = 0,
                                    .ribbonControl = 0,
                                    .ribbonSave = 0,
                                    .docFeatures = 0,
                                    .deviceOptions = DEVOPTFLAG_RIBBON_SAVE,
                                    .expected = "",
                                    .sentGroups = 0x2},
                      PhotocellCase{.name = "RibbonSaveNotADeviceOption",
                                    .features = PHOTOCELLFLAG_SCANPOSITION,
                                    .dlgEnable = 0x11,
                                    .photocellType = 0,
                                    .ribbonControl = 0,
                                    .ribbonSave = 2,
                                    .docFeatures = 0,
                                    .deviceOptions = 0,
                                    .expected = "",
                                    .sentGroups = 0x2},
                      PhotocellCase{.name = "AllThree",
                                    .features = PHOTOCELLFLAG_TYPE | PHOTOCELLFLAG_RIBBON_CONTROL,
                                    .dlgEnable = 0x11,
                                    .photocellType = 1,
                                    .ribbonControl = 1,
                                    .ribbonSave = 2,
                                    .docFeatures = 0,
                                    .deviceOptions = DEVOPTFLAG_RIBBON_SAVE,
                                    .expected = R("FCDE--r1-------") + R("FCDB--r10------") +
                                                R("FCDJ--r1-------"),
                                    .sentGroups = 0x2}),
    [](const auto& info) { return std::string(info.param.name); });

// With only SCANPOSITION and wRibbonSave 0 the group has no record to write, and
// SendPhotocellParam answers E_INVALIDARG. A null record makes both senders return 0 without
// writing.
TEST_F(DeviceParamsTest, PhotocellWithoutAPartThatRunsIsAnInvalidArgument) {
  param_.Features.dwFeature[FEATURE_PHOTOCELL] = PHOTOCELLFLAG_SCANPOSITION;
  EXPECT_EQ(SendPhotocellParam(&devobj_, &uniDrv_, &param_), E_INVALIDARG);
  EXPECT_EQ(SendPhotocellParam(&devobj_, &uniDrv_, nullptr), 0);
  EXPECT_EQ(SendShiftOptimParam(&devobj_, &uniDrv_, nullptr), 0);
  EXPECT_EQ(uniDrv_.spool, "");
}

// ---------------------------------------------------------------------------
// Shift optimisation

struct ShiftCase {
  const char* name;
  DWORD features;  // FEATURE_SHIFTOPTIM
  // The shift group needs 0x1100 in the record's dwDlgEnable. 0x1000 alone, or the photocell's
  // 0x11, sends nothing and leaves dwSentParamGroups at 0.
  DWORD dlgEnable;
  // The dwDlgEnable inside these table values is 0; the test replaces it with dlgEnable after
  // copying.
  SHIFT_OPTIM_PARAM values;  // R correction, X, Y, lanes, R shift
  std::string expected;
  // 0x4 marks the shift group.
  DWORD sentGroups;
};

class ShiftOptimTest : public DeviceParamsTest, public ::testing::WithParamInterface<ShiftCase> {};

TEST_P(ShiftOptimTest, SendsTheFiveValues) {
  const ShiftCase& c = GetParam();
  param_.Features.dwFeature[FEATURE_SHIFTOPTIM] = c.features;
  param_.ShiftOptim = c.values;
  // Set after the copy above, so the switch comes from the case and not from values.
  param_.ShiftOptim.dwDlgEnable = c.dlgEnable;
  EXPECT_TRUE(SendPrinterParam(&devobj_, &uniDrv_, &param_, nullptr));
  EXPECT_EQ(xjtest::HexDump(uniDrv_.spool), xjtest::HexDump(c.expected));
  EXPECT_EQ(Settings().dwSentParamGroups, c.sentGroups);
}

// Field layouts as the records show them. R correction has five places, a minus taking one of them
// and no plus (25 as 00025, -7 as -0007). X, Y and R shift have a sign then five digits (0 as
// +00000). Lanes has six digits without a sign. Once the group is on, all five records are sent in
// this order.
INSTANTIATE_TEST_SUITE_P(
    Settings, ShiftOptimTest,
    ::testing::Values(
        ShiftCase{.name = "Positive",
                  .features = SHIFTOPTIMFLAG_MODE,
                  .dlgEnable = 0x1100,
                  .values = {.lRCorrection = 25,
                             .lXShift = -15,
                             .lYShift = 0,
                             .lLanes = 3,
                             .lRShift = 7,
                             .dwDlgEnable = 0},
                  .expected = R("FCDRFCr00025---") + R("FCDRSXr-00015--") + R("FCDRSYr+00000--") +
                              R("FCDRSRr000003--") + R("FCDRSZr+00007--"),
                  .sentGroups = 0x4},
        ShiftCase{.name = "Negative",
                  .features = SHIFTOPTIMFLAG_MODE,
                  .dlgEnable = 0x1100,
                  .values = {.lRCorrection = -7,
                             .lXShift = 12,
                             .lYShift = -3,
                             .lLanes = 1,
                             .lRShift = -250,
                             .dwDlgEnable = 0},
                  .expected = R("FCDRFCr-0007---") + R("FCDRSXr+00012--") + R("FCDRSYr-00003--") +
                              R("FCDRSRr000001--") + R("FCDRSZr-00250--"),
                  .sentGroups = 0x4},
        ShiftCase{.name = "NotOnTheModel",
                  .features = 0,
                  .dlgEnable = 0x1100,
                  .values = {.lRCorrection = 25,
                             .lXShift = -15,
                             .lYShift = 0,
                             .lLanes = 3,
                             .lRShift = 7,
                             .dwDlgEnable = 0},
                  .expected = "",
                  .sentGroups = 0},
        ShiftCase{.name = "GroupSwitchedOff",
                  .features = SHIFTOPTIMFLAG_MODE,
                  .dlgEnable = 0x1000,
                  .values = {.lRCorrection = 25,
                             .lXShift = -15,
                             .lYShift = 0,
                             .lLanes = 3,
                             .lRShift = 7,
                             .dwDlgEnable = 0},
                  .expected = "",
                  .sentGroups = 0},
        ShiftCase{.name = "OtherGroupsSwitch",
                  .features = SHIFTOPTIMFLAG_MODE,
                  .dlgEnable = 0x11,
                  .values = {.lRCorrection = 25,
                             .lXShift = -15,
                             .lYShift = 0,
                             .lLanes = 3,
                             .lRShift = 7,
                             .dwDlgEnable = 0},
                  .expected = "",
                  .sentGroups = 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The photocell and shift records take their comment switch from the record they are given, the
// label photocell from the job; the job's backup switch counts for all.
struct CommentSourceCase {
  const char* name;
  // dwPrnFileComment of param_.Interface, the switch the photocell and shift records read.
  DWORD recordComments;
  // dwPrnFileComment of the job's Interface(), the switch the label photocell reads.
  DWORD jobComments;
  // bEnableBackup of the job. When set, both comment lines appear whatever the other two switches
  // hold.
  DWORD jobBackup;
  std::string expected;
};

class CommentSourceTest : public DeviceParamsTest,
                          public ::testing::WithParamInterface<CommentSourceCase> {};

TEST_P(CommentSourceTest, EachGroupTakesItsCommentSwitch) {
  const CommentSourceCase& c = GetParam();
  // One photocell type record (type 1, switch 0x11) and one label photocell record (enable 1, PWM
  // 14) follow it. Each comment source therefore has exactly one line it can add, and the two
  // comments land after their own records.
  param_.Features.dwFeature[FEATURE_PHOTOCELL] = PHOTOCELLFLAG_TYPE;
  param_.Photocell = {.dwPhotocellType = 1,
                      .reserved4 = 0,
                      .dwRibbonControl = 0,
                      .reserved12 = 0,
                      .dwDlgEnable = 0x11,
                      .wRibbonSave = 0,
                      .wAnzeigeMode = 0};
  param_.Interface.dwPrnFileComment = c.recordComments;
  Interface().dwPrnFileComment = c.jobComments;
  Interface().bEnableBackup = c.jobBackup;
  devmode_.wEtikettenLSEnable = 1;
  devmode_.wPWMwertLS = 14;
  EXPECT_TRUE(SendPrinterParam(&devobj_, &uniDrv_, &param_, nullptr));
  EXPECT_EQ(xjtest::HexDump(uniDrv_.spool), xjtest::HexDump(c.expected));
}

// RecordCommentsOnly shows the switches are read separately. The record's 3 brings the photocell
// comment, while a job value of 2 brings no PWM comment line; only the job's 1 and the backup
// switch bring it in these cases.
INSTANTIATE_TEST_SUITE_P(
    Switches, CommentSourceTest,
    ::testing::Values(
        CommentSourceCase{.name = "Record",
                          .recordComments = 1,
                          .jobComments = 0,
                          .jobBackup = 0,
                          .expected = R("FCDE--r1-------") + "\t// Photocell Type  1 \r\n" +
                                      R("FCDEB-r014-----")},
        CommentSourceCase{.name = "RecordCommentsOnly",
                          .recordComments = 3,
                          .jobComments = 2,
                          .jobBackup = 0,
                          .expected = R("FCDE--r1-------") + "\t// Photocell Type  1 \r\n" +
                                      R("FCDEB-r014-----")},
        CommentSourceCase{
            .name = "Job",
            .recordComments = 0,
            .jobComments = 1,
            .jobBackup = 0,
            .expected = R("FCDE--r1-------") + R("FCDEB-r014-----") + "\t// PWM 14 \r\n"},
        CommentSourceCase{.name = "JobBackup",
                          .recordComments = 0,
                          .jobComments = 0,
                          .jobBackup = 1,
                          .expected = R("FCDE--r1-------") + "\t// Photocell Type  1 \r\n" +
                                      R("FCDEB-r014-----") + "\t// PWM 14 \r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// With comments on, each record is followed by its tab-led comment line. The shift comments divide
// X, Y and R shift by ten (-15 as -1.5, 7 as 0.7) but keep R correction and lanes whole, and
// ribbon control 2 reads On - Strong. Both groups are marked: 0x2 | 0x4 = 0x6.
TEST_F(DeviceParamsTest, CommentLinesOfTheDeviceGroups) {
  param_.Interface.dwPrnFileComment = 1;
  param_.Features.dwFeature[FEATURE_PHOTOCELL] = PHOTOCELLFLAG_TYPE | PHOTOCELLFLAG_RIBBON_CONTROL;
  param_.Features.dwFeature[FEATURE_SHIFTOPTIM] = SHIFTOPTIMFLAG_MODE;
  param_.Photocell = {.dwPhotocellType = 1,
                      .reserved4 = 0,
                      .dwRibbonControl = 2,
                      .reserved12 = 0,
                      .dwDlgEnable = 0x11,
                      .wRibbonSave = 2,
                      .wAnzeigeMode = 0};
  param_.ShiftOptim = {.lRCorrection = 25,
                       .lXShift = -15,
                       .lYShift = 0,
                       .lLanes = 3,
                       .lRShift = 7,
                       .dwDlgEnable = 0x1100};
  Settings().dwDeviceOptionFlags = DEVOPTFLAG_RIBBON_SAVE;
  EXPECT_TRUE(SendPrinterParam(&devobj_, &uniDrv_, &param_, nullptr));
  const std::string expected =
      R("FCDE--r1-------") + "\t// Photocell Type  1 \r\n" + R("FCDB--r11------") +
      "\t// Ribbon-Control On - Strong \r\n" + R("FCDJ--r1-------") + "\t// Ribbon Save on \r\n" +
      R("FCDRFCr00025---") + "\t// R correction  25 \r\n" + R("FCDRSXr-00015--") +
      "\t// X Shift  -1.5 \r\n" + R("FCDRSYr+00000--") + "\t// Y Shift  0.0 \r\n" +
      R("FCDRSRr000003--") + "\t// lanes  3 \r\n" + R("FCDRSZr+00007--") + "\t// R Shift  0.7 \r\n";
  EXPECT_EQ(xjtest::HexDump(uniDrv_.spool), xjtest::HexDump(expected));
  EXPECT_EQ(Settings().dwSentParamGroups, 0x6u);
}

TEST_F(DeviceParamsTest, RibbonControlCommentWords) {
  param_.Interface.dwPrnFileComment = 1;
  param_.Features.dwFeature[FEATURE_PHOTOCELL] = PHOTOCELLFLAG_RIBBON_CONTROL;
  param_.Photocell.dwDlgEnable = 0x11;
  // Ribbon control 1 reads On - Weak and 0 reads Off - Weak. uniDrv_ is reset each pass, so write
  // 0 is the FCDB record and write 1 its comment line.
  for (auto [control, words] : {std::pair{1u, "On - Weak "}, {0u, "Off - Weak "}}) {
    SCOPED_TRACE(control);
    uniDrv_ = {};
    param_.Photocell.dwRibbonControl = control;
    EXPECT_TRUE(SendPrinterParam(&devobj_, &uniDrv_, &param_, nullptr));
    EXPECT_EQ(uniDrv_.spoolWrites.at(1), std::string("\t// Ribbon-Control ") + words + "\r\n");
  }
}

TEST_F(DeviceParamsTest, LabelPhotocellOnlyWhenSwitchedOn) {
  // Only wEtikettenLSEnable 1 sends FCDEB, carrying wPWMwertLS as three digits (14 as 014); 2 and
  // 0 send nothing. param_ is still zeroed here, so no other group writes.
  for (auto [enable, expected] :
       {std::pair{1, R("FCDEB-r014-----")}, {2, std::string()}, {0, std::string()}}) {
    SCOPED_TRACE(enable);
    uniDrv_ = {};
    devmode_.wEtikettenLSEnable = static_cast<WORD>(enable);
    devmode_.wPWMwertLS = 14;
    EXPECT_TRUE(SendPrinterParam(&devobj_, &uniDrv_, &param_, nullptr));
    EXPECT_EQ(xjtest::HexDump(uniDrv_.spool), xjtest::HexDump(expected));
  }
}

// A failed shift record ends the group; the failure is traced and logged and the job goes on.
TEST_F(DeviceParamsTest, AFailedGroupIsLoggedAndTheRestGoesOn) {
  OpenLog();
  param_.Features.dwFeature[FEATURE_SHIFTOPTIM] = SHIFTOPTIMFLAG_MODE;
  param_.ShiftOptim = {.lRCorrection = 25,
                       .lXShift = -15,
                       .lYShift = 0,
                       .lLanes = 3,
                       .lRShift = 7,
                       .dwDlgEnable = 0x1100};
  devmode_.wEtikettenLSEnable = 1;
  devmode_.wPWMwertLS = 14;
  // The second spool write, the X shift record, fails. spoolWrites keeps it as an empty entry and
  // the Y, lanes and R shift records are not tried. The label photocell record is still written,
  // SendPrinterParam still returns TRUE and the group stays marked 0x4. The failure appears once
  // in the log and once in the trace, with E_FAIL's 0x80004005.
  uniDrv_.FailSpoolWrite(2, E_FAIL);
  EXPECT_TRUE(SendPrinterParam(&devobj_, &uniDrv_, &param_, nullptr));
  EXPECT_EQ(uniDrv_.spoolWrites,
            (std::vector<std::string>{R("FCDRFCr00025---"), "",
                                      R("FCDEB-r014-----")}));  // the spool took nothing
  EXPECT_EQ(Settings().dwSentParamGroups, 0x4u);
  EXPECT_EQ(LogText(), "SendPrinterParam() FEATURE_SHIFTOPTIM Error\r\n");
  EXPECT_EQ(
      TraceLinesOf("device_params.cpp"),
      std::vector<std::string>{
          "ERROR UNI(device_params.cpp):  SendPrinterParam() FEATURE_SHIFTOPTIM Error 0x80004005 "});
}

// The same empty group as in the E_INVALIDARG test, reached through SendPrinterParam. Nothing is
// written and the call still returns TRUE, but the log names FEATURE_PHOTOCELL.
TEST_F(DeviceParamsTest, APhotocellGroupWithoutRecordsIsLogged) {
  OpenLog();
  param_.Features.dwFeature[FEATURE_PHOTOCELL] = PHOTOCELLFLAG_SCANPOSITION;
  param_.Photocell.dwDlgEnable = 0x11;
  EXPECT_TRUE(SendPrinterParam(&devobj_, &uniDrv_, &param_, nullptr));
  EXPECT_EQ(uniDrv_.spool, "");
  EXPECT_EQ(LogText(), "SendPrinterParam() FEATURE_PHOTOCELL Error\r\n");
}

// The device parameters go into every open copy file.
TEST_F(DeviceParamsTest, RecordsGoIntoEveryOpenCopy) {
  // With bFarbeExtra set, OpenCopies opens the two copy files read below, and the one type record
  // lands in each unchanged.
  devmode_.bFarbeExtra = 1;
  OpenCopies();
  param_.Features.dwFeature[FEATURE_PHOTOCELL] = PHOTOCELLFLAG_TYPE;
  param_.Photocell = {.dwPhotocellType = 2,
                      .reserved4 = 0,
                      .dwRibbonControl = 0,
                      .reserved12 = 0,
                      .dwDlgEnable = 0x11,
                      .wRibbonSave = 0,
                      .wAnzeigeMode = 0};
  EXPECT_TRUE(SendPrinterParam(&devobj_, &uniDrv_, &param_, nullptr));
  CloseCopies();
  EXPECT_EQ(xjtest::ReadPlatformFile(xjtest::kFirstCopyPath), R("FCDE--r2-------"));
  EXPECT_EQ(xjtest::ReadPlatformFile(xjtest::kSecondCopyPath), R("FCDE--r2-------"));
}

// ---------------------------------------------------------------------------
// Option senders

enum class Sender { Dispenser, Cutter, Scanner, Applicator, Rzt, Rztc, Fenwold };

// One table row: the sender, the settings it reads, the words it is handed, and the exact spool
// text it must produce, comment lines included.
struct OptionCase {
  const char* name;
  Sender sender;
  // Fills the sender's DEVMODE fields before the call; the lambdas in the tables start from a
  // shared setting and change one field.
  void (*setup)(XJ_DEVMODE&);
  DWORD features;     // the sender's feature word
  DWORD ausstattung;  // dwAusstattung (for the print modules unused)
  DWORD extra;        // the cutter's multi-page switch, the print modules' product-family flag
  DWORD comments;     // dwPrnFileComment
  std::string expected;
};

// Maps each Sender to its call. The dispenser gets the features, dwAusstattung and a null
// shared-offset report; the cutter gets the features, the multi-page switch and dwAusstattung.
// Scanner and applicator get only dwAusstattung, the two print modules get the features and the
// product-family flag, and the partner sender gets only the features.
HRESULT RunSender(PDEVOBJ d, IPrintOemDriverUni* u, XJ_DEVMODE& dm, const OptionCase& c) {
  switch (c.sender) {
    case Sender::Dispenser:
      return SendDispenserParam(d, u, &dm, c.comments, c.features, c.ausstattung, nullptr);
    case Sender::Cutter:
      return SendCutterParam(d, u, &dm, c.comments, c.features, c.extra, c.ausstattung);
    case Sender::Scanner:
      return SendScannerParam(d, u, &dm, c.comments, c.ausstattung);
    case Sender::Applicator:
      return SendApplicatorParam(d, u, &dm, c.comments, c.ausstattung);
    case Sender::Rzt:
      return SendRZTParam(d, u, &dm, c.comments, c.features, c.extra);
    case Sender::Rztc:
      return SendRZTcParam(d, u, &dm, c.comments, c.features, c.extra);
    case Sender::Fenwold:
      return SendFenwoldParam(d, u, &dm, c.comments, c.features);
  }
  return E_NOTIMPL;
}

// Active bits of dwAusstattung with their mounted bits.
constexpr DWORD kDispenserActive = P_OPTIONS_DISPENSER * 0x11;
// Multiplying by 0x11 adds the option's value times 16 to its mounted value. The mounted value
// alone is what the MountedNotActive rows pass.
constexpr DWORD kCutterActive = P_OPTIONS_CUTTER * 0x11;
constexpr DWORD kScannerActive = P_OPTIONS_SCANNER * 0x11;
constexpr DWORD kApplicatorActive = P_OPTIONS_APPLICATOR * 0x11;
// Feature words with every bit their sender tests.
constexpr DWORD kCutterBits = CUTTERFLAG_DOUBLE_CUT | CUTTERFLAG_CUT_WIDTH | CUTTERFLAG_CONTROL;
// Each of these seven bits turns on one record of the I-type sender, as ITypeAllBits shows.
constexpr DWORD kRztBits = RZTFLAG_SERVICEPNT | RZTFLAG_BACKSPEED | RZTFLAG_MODE | RZTFLAG_CYCLE |
                           RZTFLAG_OFFSET | RZTFLAG_RIBBONSPEED | RZTFLAG_PRINTPOSITION;
constexpr DWORD kRztcBits = RZTCFLAG_OFFSET | RZTCFLAG_CYCLE;
constexpr DWORD kFenwoldBits = FENWOLDFLAG_LABEL_OFFSET | FENWOLDFLAG_GAP | FENWOLDFLAG_LANES;

// Mode 3, level 5 and offset 12 go out as FCDC r3, FCCF r+05 (sign and two digits) and an offset
// of sign and three digits.
void DispenserSettings(XJ_DEVMODE& dm) {
  dm.dispenser_dwMode = 3;
  dm.dispenser_dwLevel = 5;
  dm.dispenser_dwOffset = 12;
}
// Mode 4 is written as 5 unless the multi-page switch is on. Interval 25 and offset 5 become FBBD
// r0025 and FCCC r+005, and double offset 7 becomes FCSCB r+007.
void CutterSettings(XJ_DEVMODE& dm) {
  dm.cutter_dwMode = 4;
  dm.cutter_dwInterval = 25;
  dm.cutter_dwOffset = 5;
  dm.cutter_dwDoubleOffset = 7;
  // Written divided by ten with the half rounded away from zero: 123.5 becomes 124.
  dm.cutter_dwWidth = 1235;
  dm.cutter_dwControl = 1;
}
void ScannerSettings(XJ_DEVMODE& dm) {
  dm.scanner_dwMode = 4;
  dm.scanner_dwPort = 2;
  dm.scanner_dwNoReads = 3;
  // 0 here is raised to 1 by the sender, as SendersChangeTheJobsDevmode checks.
  dm.scanner_dwFeedLabels = 0;
  dm.scanner_dwOffset = 125;
  dm.scanner_dwLength = 300;
  dm.scanner_dwScan = 1;
  dm.scanner_dwDelay = 50;
  dm.scanner_dwTimeout = 2000;
}
// Thirteen fields, one record each from FCPA to FCPO. Times go as four digits (100 as 0100) and
// are commented in ms; switches go as one digit.
void ApplicatorSettings(XJ_DEVMODE& dm) {
  dm.applicator_dwMode = 1;
  dm.applicator_dwApplMode = 2;
  dm.applicator_dwDelayAirOn = 100;
  dm.applicator_dwDelayAirOff = 200;
  dm.applicator_dwVacuumControl = 1;
  dm.applicator_dwBlowtime = 300;
  dm.applicator_dwWaitPosition = 0;
  dm.applicator_dwRollTime = 400;
  dm.applicator_dwCleaningTime = 500;
  dm.applicator_dwTimeoutHub = 600;
  dm.applicator_dwPressureControl = 1;
  dm.applicator_dwPressureTime = 700;
  dm.applicator_dwVacuumDelay = 800;
}
// Read by both print-module senders: the rzti_ fields by SendRZTParam, the rztc_ fields by
// SendRZTcParam.
void RztSettings(XJ_DEVMODE& dm) {
  // Sent as FCADD r0120 and commented as 120.
  dm.rzti_dwServicePtDistance = 12;
  dm.rzti_dwBackSpeed = 50;
  dm.rzti_dwMode = 2;
  dm.rzti_dwCycle = 3;
  dm.rzti_dwPrintposition = 1500;
  // Sent as FCADL r0075, or with the product-family flag as FCADLA r00075 with a trailing 0;
  // commented as 7.5 mm.
  dm.rzti_dwOffset = 75;
  dm.rzti_dwRibbonSpeed = 40;
  dm.rztc_dwMode = 1;
  dm.rztc_dwOffset = 120;
  // Becomes the last character of the C-type FCADLA record (r00120--1).
  dm.rztc_dwOffsetUnit = 1;
  dm.rztc_dwCycle = 4;
}
// fw_dwSend chooses which of the model's records are written. Label offset 125 and gap 25 are sent
// times ten (001250, 00250) and commented as 12.5 and 2.5 mm.
void FenwoldSettings(XJ_DEVMODE& dm) {
  // Both 0x10 and 0x01 are needed; 0x10 alone sends nothing.
  dm.fw_dwDlgEnable = 0x11;
  dm.fw_dwSend = kFenwoldBits;
  dm.fw_dwLabelOffset = 125;
  dm.fw_dwGap = 25;
  dm.fw_dwLanes = 3;
}

class OptionTest : public DeviceParamsTest, public ::testing::WithParamInterface<OptionCase> {};

// Every sender returns TRUE in these rows, including those whose settings send nothing.
TEST_P(OptionTest, SendsTheRecordsOfTheSettings) {
  const OptionCase& c = GetParam();
  // setup writes into the fixture's devmode_, the same DEVMODE the sender is then handed.
  c.setup(devmode_);
  EXPECT_EQ(RunSender(&devobj_, &uniDrv_, devmode_, c), TRUE);
  EXPECT_EQ(xjtest::HexDump(uniDrv_.spool), xjtest::HexDump(c.expected));
}

// A dispenser that is mounted but not active, or in mode 0, sends only its mode record with 0;
// mode 7 and the all-ones mode send nothing at all. Without DISPENSERFLAG_SEPARATE_OFFSET the
// offset goes in the shared FCCC record, and with it in FCSDA.
INSTANTIATE_TEST_SUITE_P(
    Dispenser, OptionTest,
    ::testing::Values(
        OptionCase{.name = "Active",
                   .sender = Sender::Dispenser,
                   .setup = DispenserSettings,
                   .features = 0,
                   .ausstattung = kDispenserActive,
                   .extra = 0,
                   .comments = 0,
                   .expected = R("FCDC--r3-------") + R("FCCF--r+05-----") + R("FCCC--r+012----")},
        OptionCase{.name = "SeparateOffset",
                   .sender = Sender::Dispenser,
                   .setup = DispenserSettings,
                   .features = DISPENSERFLAG_SEPARATE_OFFSET,
                   .ausstattung = kDispenserActive,
                   .extra = 0,
                   .comments = 0,
                   .expected = R("FCDC--r3-------") + R("FCCF--r+05-----") + R("FCSDA-r+012----")},
        OptionCase{.name = "NegativeOffset",
                   .sender = Sender::Dispenser,
                   .setup =
                       [](XJ_DEVMODE& dm) {
                         DispenserSettings(dm);
                         // The field then reads +-12: the plus sign stays and the three places
                         // hold -12.
                         dm.dispenser_dwOffset = -12;
                       },
                   .features = 0,
                   .ausstattung = kDispenserActive,
                   .extra = 0,
                   .comments = 0,
                   .expected = R("FCDC--r3-------") + R("FCCF--r+05-----") + R("FCCC--r+-12----")},
        OptionCase{.name = "MountedNotActive",
                   .sender = Sender::Dispenser,
                   .setup = DispenserSettings,
                   .features = 0,
                   .ausstattung = P_OPTIONS_DISPENSER,
                   .extra = 0,
                   .comments = 0,
                   .expected = R("FCDC--r0-------")},
        OptionCase{.name = "ModeZero",
                   .sender = Sender::Dispenser,
                   .setup =
                       [](XJ_DEVMODE& dm) {
                         DispenserSettings(dm);
                         dm.dispenser_dwMode = 0;
                       },
                   .features = 0,
                   .ausstattung = kDispenserActive,
                   .extra = 0,
                   .comments = 0,
                   .expected = R("FCDC--r0-------")},
        OptionCase{.name = "ModeSeven",
                   .sender = Sender::Dispenser,
                   .setup =
                       [](XJ_DEVMODE& dm) {
                         DispenserSettings(dm);
                         dm.dispenser_dwMode = 7;
                       },
                   .features = 0,
                   .ausstattung = kDispenserActive,
                   .extra = 0,
                   .comments = 0,
                   .expected = ""},
        OptionCase{.name = "NotSent",
                   .sender = Sender::Dispenser,
                   .setup = [](XJ_DEVMODE& dm) { dm.dispenser_dwMode = 0xFFFFFFFF; },
                   .features = 0,
                   .ausstattung = kDispenserActive,
                   .extra = 0,
                   .comments = 0,
                   .expected = ""},
        OptionCase{.name = "Comments",
                   .sender = Sender::Dispenser,
                   .setup = DispenserSettings,
                   .features = 0,
                   .ausstattung = kDispenserActive,
                   .extra = 0,
                   .comments = 1,
                   .expected = R("FCDC--r3-------") + "\t// Dispenser Mode  3 \r\n" +
                               R("FCCF--r+05-----") + "\t// Dispenser PhotocellLevel  5 \r\n" +
                               R("FCCC--r+012----") + "\t// Dispenser extra Offset 12 \r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Mode 4 is written as 5 without the multi-page switch and as 4 with it. Mode 6 is written as 6
// with it, and without it as 0 followed only by the offset. The interval FBBD appears here only
// with mode 4. The feature bits add FCSCB, FCSCC and FCSCD, and CUTTERFLAG_SEPARATE_OFFSET moves
// the offset from FCCC to FCSCA.
INSTANTIATE_TEST_SUITE_P(
    Cutter, OptionTest,
    ::testing::Values(
        OptionCase{.name = "LastPageCutWithoutMultiPage",
                   .sender = Sender::Cutter,
                   .setup = CutterSettings,
                   .features = kCutterBits,
                   .ausstattung = kCutterActive,
                   .extra = 0,
                   .comments = 0,
                   .expected = R("FCDD--r5-------") + R("FBBD--r0025----") + R("FCCC--r+005----") +
                               R("FCSCB-r+007----") + R("FCSCC-r124-----") + R("FCSCD-r1-------")},
        OptionCase{.name = "LastPageCutInMultiPage",
                   .sender = Sender::Cutter,
                   .setup = CutterSettings,
                   .features = 0,
                   .ausstattung = kCutterActive,
                   .extra = 1,
                   .comments = 0,
                   .expected = R("FCDD--r4-------") + R("FBBD--r0025----") + R("FCCC--r+005----")},
        OptionCase{.name = "EndCutWithoutMultiPage",
                   .sender = Sender::Cutter,
                   .setup =
                       [](XJ_DEVMODE& dm) {
                         CutterSettings(dm);
                         dm.cutter_dwMode = 6;
                       },
                   .features = kCutterBits,
                   .ausstattung = kCutterActive,
                   .extra = 0,
                   .comments = 0,
                   .expected = R("FCDD--r0-------") + R("FCCC--r+005----")},
        OptionCase{.name = "EndCutInMultiPage",
                   .sender = Sender::Cutter,
                   .setup =
                       [](XJ_DEVMODE& dm) {
                         CutterSettings(dm);
                         dm.cutter_dwMode = 6;
                       },
                   .features = CUTTERFLAG_CUT_WIDTH,
                   .ausstattung = kCutterActive,
                   .extra = 1,
                   .comments = 0,
                   .expected = R("FCDD--r6-------") + R("FCCC--r+005----") + R("FCSCC-r124-----")},
        OptionCase{.name = "SeparateOffset",
                   .sender = Sender::Cutter,
                   .setup =
                       [](XJ_DEVMODE& dm) {
                         CutterSettings(dm);
                         dm.cutter_dwMode = 1;
                       },
                   .features = CUTTERFLAG_SEPARATE_OFFSET,
                   .ausstattung = kCutterActive,
                   .extra = 0,
                   .comments = 0,
                   .expected = R("FCDD--r1-------") + R("FCSCA-r+005----")},
        OptionCase{.name = "WidthRoundsDown",
                   .sender = Sender::Cutter,
                   .setup =
                       [](XJ_DEVMODE& dm) {
                         CutterSettings(dm);
                         dm.cutter_dwMode = 1;
                         // 1234 / 10 = 123.4, written 123.
                         dm.cutter_dwWidth = 1234;
                       },
                   .features = CUTTERFLAG_CUT_WIDTH,
                   .ausstattung = kCutterActive,
                   .extra = 0,
                   .comments = 0,
                   .expected = R("FCDD--r1-------") + R("FCCC--r+005----") + R("FCSCC-r123-----")},
        OptionCase{.name = "NegativeWidthRoundsAwayFromZero",
                   .sender = Sender::Cutter,
                   .setup =
                       [](XJ_DEVMODE& dm) {
                         CutterSettings(dm);
                         dm.cutter_dwMode = 1;
                         // -15 / 10 = -1.5, written -02: the half rounds away from zero and two
                         // digits follow the sign.
                         dm.cutter_dwWidth = -15;
                       },
                   .features = CUTTERFLAG_CUT_WIDTH,
                   .ausstattung = kCutterActive,
                   .extra = 0,
                   .comments = 0,
                   .expected = R("FCDD--r1-------") + R("FCCC--r+005----") + R("FCSCC-r-02-----")},
        OptionCase{.name = "MountedNotActive",
                   .sender = Sender::Cutter,
                   .setup = CutterSettings,
                   .features = kCutterBits,
                   .ausstattung = P_OPTIONS_CUTTER,
                   .extra = 0,
                   .comments = 0,
                   .expected = R("FCDD--r0-------")},
        OptionCase{.name = "NotSent",
                   .sender = Sender::Cutter,
                   .setup = [](XJ_DEVMODE& dm) { dm.cutter_dwMode = 0xFFFFFFFF; },
                   .features = kCutterBits,
                   .ausstattung = kCutterActive,
                   .extra = 0,
                   .comments = 0,
                   .expected = ""},
        OptionCase{.name = "Comments",
                   .sender = Sender::Cutter,
                   .setup = CutterSettings,
                   .features = CUTTERFLAG_CUT_WIDTH,
                   .ausstattung = kCutterActive,
                   .extra = 0,
                   .comments = 1,
                   .expected = R("FCDD--r5-------") + "\t// Cuttermode  5 \r\n" +
                               R("FBBD--r0025----") + "\t// Cutter Intervall  25 \r\n" +
                               R("FCCC--r+005----") + "\t// Cutteroffset  5 \r\n" +
                               R("FCSCC-r124-----") + "\t// Cutwidth 124 \r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Active, all six records are sent. Mounted only or mode 0 sends FCDM alone with first digit 0,
// its other three digits unchanged (220).
INSTANTIATE_TEST_SUITE_P(
    Scanner, OptionTest,
    ::testing::Values(
        OptionCase{.name = "ModeFourIsSentAsOne",
                   .sender = Sender::Scanner,
                   .setup = ScannerSettings,
                   .features = 0,
                   .ausstattung = kScannerActive,
                   .extra = 0,
                   .comments = 0,
                   .expected = R("FCDM--r1220----") + R("FCDMA-r0125----") + R("FCDMB-r0300----") +
                               R("FCDMC-r1-------") + R("FCDMD-r0050----") + R("FCDME-r2000----")},
        OptionCase{.name = "MountedNotActive",
                   .sender = Sender::Scanner,
                   .setup = ScannerSettings,
                   .features = 0,
                   .ausstattung = P_OPTIONS_SCANNER,
                   .extra = 0,
                   .comments = 0,
                   .expected = R("FCDM--r0220----")},
        OptionCase{.name = "ModeZero",
                   .sender = Sender::Scanner,
                   .setup =
                       [](XJ_DEVMODE& dm) {
                         ScannerSettings(dm);
                         dm.scanner_dwMode = 0;
                       },
                   .features = 0,
                   .ausstattung = kScannerActive,
                   .extra = 0,
                   .comments = 0,
                   .expected = R("FCDM--r0220----")},
        OptionCase{.name = "Comments",
                   .sender = Sender::Scanner,
                   .setup = ScannerSettings,
                   .features = 0,
                   .ausstattung = kScannerActive,
                   .extra = 0,
                   .comments = 1,
                   .expected = R("FCDM--r1220----") + "\t// Scanner Mode 1 \r\n" +
                               R("FCDMA-r0125----") + "\t// Scan offset  12.5 mm \r\n" +
                               R("FCDMB-r0300----") + "\t// Scan lenght  30.0 mm \r\n" +
                               R("FCDMC-r1-------") + "\t// Scan mode   \r\n" +
                               R("FCDMD-r0050----") + "\t// Scan delay  50 ms \n\r\n" +
                               R("FCDME-r2000----") + "\t// Scan timeout  2000 ms \n\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Mounted only or mode 0 sends FCPA r0 alone, and the all-ones mode sends nothing. The letters go
// from FCPH straight to FCPK.
INSTANTIATE_TEST_SUITE_P(
    Applicator, OptionTest,
    ::testing::Values(
        OptionCase{.name = "Active",
                   .sender = Sender::Applicator,
                   .setup = ApplicatorSettings,
                   .features = 0,
                   .ausstattung = kApplicatorActive,
                   .extra = 0,
                   .comments = 0,
                   .expected = R("FCPA--r1-------") + R("FCPB--r2-------") + R("FCPC--r0100----") +
                               R("FCPD--r0200----") + R("FCPE--r1-------") + R("FCPF--r0300----") +
                               R("FCPG--r0-------") + R("FCPH--r0400----") + R("FCPK--r0500----") +
                               R("FCPL--r0600----") + R("FCPM--r1-------") + R("FCPN--r0700----") +
                               R("FCPO--r0800----")},
        OptionCase{.name = "MountedNotActive",
                   .sender = Sender::Applicator,
                   .setup = ApplicatorSettings,
                   .features = 0,
                   .ausstattung = P_OPTIONS_APPLICATOR,
                   .extra = 0,
                   .comments = 0,
                   .expected = R("FCPA--r0-------")},
        OptionCase{.name = "ModeZero",
                   .sender = Sender::Applicator,
                   .setup =
                       [](XJ_DEVMODE& dm) {
                         ApplicatorSettings(dm);
                         dm.applicator_dwMode = 0;
                       },
                   .features = 0,
                   .ausstattung = kApplicatorActive,
                   .extra = 0,
                   .comments = 0,
                   .expected = R("FCPA--r0-------")},
        OptionCase{.name = "NotSent",
                   .sender = Sender::Applicator,
                   .setup = [](XJ_DEVMODE& dm) { dm.applicator_dwMode = 0xFFFFFFFF; },
                   .features = 0,
                   .ausstattung = kApplicatorActive,
                   .extra = 0,
                   .comments = 0,
                   .expected = ""},
        OptionCase{
            .name = "Comments",
            .sender = Sender::Applicator,
            .setup = ApplicatorSettings,
            .features = 0,
            .ausstattung = kApplicatorActive,
            .extra = 0,
            .comments = 1,
            .expected = R("FCPA--r1-------") + "\t// Applicator working mode  1 \r\n" +
                        R("FCPB--r2-------") + "\t// Applicator application mode  2 \r\n" +
                        R("FCPC--r0100----") + "\t// Applicator delay air on  100 [ms] \r\n" +
                        R("FCPD--r0200----") + "\t// Applicator delay air off  200 [ms] \r\n" +
                        R("FCPE--r1-------") + "\t// Applicator vacuum control   \r\n" +
                        R("FCPF--r0300----") + "\t// Applicator blowtime 300 [ms] \r\n" +
                        R("FCPG--r0-------") + "\t// Applicator waitposition  \r\n" +
                        R("FCPH--r0400----") + "\t// Applicator enrolltime 400 [ms] \r\n" +
                        R("FCPK--r0500----") + "\t// Applicator cleaningtime 500 [ms] \r\n" +
                        R("FCPL--r0600----") + "\t// Applicator Timeout Hub 600 [ms] \r\n" +
                        R("FCPM--r1-------") + "\t// Applicator pressure control 1  \r\n" +
                        R("FCPN--r0700----") + "\t// Applicator pressure time 700 [ms] \r\n" +
                        R("FCPO--r0800----") + "\t// Applicator vacuum delay 800 [ms] \r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without the family flag, the I-type sends one record per feature bit, with the offset as
// four-digit FCADL. With the flag the offset becomes five-digit FCADLA ending in 0, and the mode
// bit adds FCADO r0. The C-type always sends its mode as FCDC; with its bits and the flag it adds
// FCADLA with the offset unit, the cycle as FCADI, and FCADO r1. Each partner record needs both
// its feature bit and its fw_dwSend bit.
INSTANTIATE_TEST_SUITE_P(
    PrintModules, OptionTest,
    ::testing::Values(
        OptionCase{.name = "ITypeAllBits",
                   .sender = Sender::Rzt,
                   .setup = RztSettings,
                   .features = kRztBits,
                   .ausstattung = 0,
                   .extra = 0,
                   .comments = 0,
                   .expected = R("FCADD-r0120----") + R("FCADG-r050-----") + R("FCADH-r2-------") +
                               R("FCADI-r03------") + R("FCADK-r01500---") + R("FCADL-r0075----") +
                               R("FCADM-r040-----")},
        OptionCase{.name = "ITypeOfTheProductFamily",
                   .sender = Sender::Rzt,
                   .setup = RztSettings,
                   .features = RZTFLAG_MODE | RZTFLAG_OFFSET,
                   .ausstattung = 0,
                   .extra = 1,
                   .comments = 0,
                   .expected = R("FCADH-r2-------") + R("FCADLAr00075--0") + R("FCADO-r0-------")},
        OptionCase{.name = "ITypeFamilyWithoutModeBit",
                   .sender = Sender::Rzt,
                   .setup = RztSettings,
                   .features = RZTFLAG_OFFSET,
                   .ausstattung = 0,
                   .extra = 1,
                   .comments = 0,
                   .expected = R("FCADLAr00075--0")},
        OptionCase{.name = "ITypeNoBits",
                   .sender = Sender::Rzt,
                   .setup = RztSettings,
                   .features = 0,
                   .ausstattung = 0,
                   .extra = 0,
                   .comments = 0,
                   .expected = ""},
        OptionCase{.name = "ITypeComments",
                   .sender = Sender::Rzt,
                   .setup = RztSettings,
                   .features = RZTFLAG_SERVICEPNT | RZTFLAG_OFFSET | RZTFLAG_RIBBONSPEED,
                   .ausstattung = 0,
                   .extra = 1,
                   .comments = 1,
                   .expected = R("FCADD-r0120----") + "\t// RZT i Service Position 120 \r\n" +
                               R("FCADLAr00075--0") + "\t// RZT i Offset 7.5 mm \r\n" +
                               R("FCADM-r040-----") + "\t// RZT i RibbonSpeed 40 \r\n"},
        OptionCase{.name = "CTypeModeOnly",
                   .sender = Sender::Rztc,
                   .setup = RztSettings,
                   .features = 0,
                   .ausstattung = 0,
                   .extra = 0,
                   .comments = 0,
                   .expected = R("FCDC--r1-------")},
        OptionCase{.name = "CTypeAll",
                   .sender = Sender::Rztc,
                   .setup = RztSettings,
                   .features = kRztcBits,
                   .ausstattung = 0,
                   .extra = 1,
                   .comments = 0,
                   .expected = R("FCDC--r1-------") + R("FCADLAr00120--1") + R("FCADI-r04------") +
                               R("FCADO-r1-------")},
        OptionCase{.name = "CTypeComments",
                   .sender = Sender::Rztc,
                   .setup = RztSettings,
                   .features = kRztcBits,
                   .ausstattung = 0,
                   .extra = 1,
                   .comments = 1,
                   .expected = R("FCDC--r1-------") + "\t// RZT c Mode 1 \r\n" +
                               R("FCADLAr00120--1") + "\t// RZT c Offset 120 1 \r\n" +
                               R("FCADI-r04------") + "\t// RZT c Cycle 4 \r\n" +
                               R("FCADO-r1-------") + "\t// Tessivo c mode \r\n"},
        OptionCase{.name = "PartnerAll",
                   .sender = Sender::Fenwold,
                   .setup = FenwoldSettings,
                   .features = kFenwoldBits,
                   .ausstattung = 0,
                   .extra = 0,
                   .comments = 0,
                   .expected = R("FCNB--r001250--") + R("FCCM--r00250---") + R("FCNA--r03------")},
        OptionCase{.name = "PartnerNotAskedToSendTheGap",
                   .sender = Sender::Fenwold,
                   .setup =
                       [](XJ_DEVMODE& dm) {
                         FenwoldSettings(dm);
                         // The gap bit is cleared from fw_dwSend while the model keeps it, so FCCM
                         // is skipped and the other two records remain.
                         dm.fw_dwSend = FENWOLDFLAG_LABEL_OFFSET | FENWOLDFLAG_LANES;
                       },
                   .features = kFenwoldBits,
                   .ausstattung = 0,
                   .extra = 0,
                   .comments = 0,
                   .expected = R("FCNB--r001250--") + R("FCNA--r03------")},
        OptionCase{.name = "PartnerModelWithoutLabelOffset",
                   .sender = Sender::Fenwold,
                   .setup = FenwoldSettings,
                   .features = FENWOLDFLAG_GAP | FENWOLDFLAG_LANES,
                   .ausstattung = 0,
                   .extra = 0,
                   .comments = 0,
                   .expected = R("FCCM--r00250---") + R("FCNA--r03------")},
        OptionCase{.name = "PartnerSwitchedOff",
                   .sender = Sender::Fenwold,
                   .setup =
                       [](XJ_DEVMODE& dm) {
                         FenwoldSettings(dm);
                         // 0x10 alone turns the partner group off, although every send and feature
                         // bit is set.
                         dm.fw_dwDlgEnable = 0x10;
                       },
                   .features = kFenwoldBits,
                   .ausstattung = 0,
                   .extra = 0,
                   .comments = 0,
                   .expected = ""},
        OptionCase{.name = "PartnerComments",
                   .sender = Sender::Fenwold,
                   .setup = FenwoldSettings,
                   .features = kFenwoldBits,
                   .ausstattung = 0,
                   .extra = 0,
                   .comments = 1,
                   .expected = R("FCNB--r001250--") + "\t// First Label Offset 12.5 mm \r\n" +
                               R("FCCM--r00250---") + "\t// Gap 2.5 mm \r\n" +
                               R("FCNA--r03------") + "\t// Lanes 3 \r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The senders write back into the DEVMODE they are given. A mounted but inactive dispenser or
// applicator gets mode 0, and the scanner raises scanner_dwNoReads and scanner_dwFeedLabels from 0
// to 1. It keeps scanner_dwMode at 4 while writing 1.
TEST_F(DeviceParamsTest, SendersChangeTheJobsDevmode) {
  DispenserSettings(devmode_);
  ApplicatorSettings(devmode_);
  ScannerSettings(devmode_);
  devmode_.scanner_dwNoReads = 0;
  EXPECT_EQ(SendDispenserParam(&devobj_, &uniDrv_, &devmode_, 0, 0, P_OPTIONS_DISPENSER, nullptr),
            TRUE);
  EXPECT_EQ(devmode_.dispenser_dwMode, 0u);
  EXPECT_EQ(SendApplicatorParam(&devobj_, &uniDrv_, &devmode_, 0, P_OPTIONS_APPLICATOR), TRUE);
  EXPECT_EQ(devmode_.applicator_dwMode, 0u);
  EXPECT_EQ(SendScannerParam(&devobj_, &uniDrv_, &devmode_, 0, kScannerActive), TRUE);
  EXPECT_EQ(devmode_.scanner_dwNoReads, 1u);
  EXPECT_EQ(devmode_.scanner_dwFeedLabels, 1u);
  EXPECT_EQ(devmode_.scanner_dwMode, 4u);
}

TEST_F(DeviceParamsTest, TheSharedOffsetIsReported) {
  DispenserSettings(devmode_);
  // The last argument reports whether the offset went out in the shared FCCC record: 1 without
  // DISPENSERFLAG_SEPARATE_OFFSET, 0 with it.
  for (auto [features, shared] : {std::pair{0u, 1u}, {DISPENSERFLAG_SEPARATE_OFFSET, 0u}}) {
    DWORD sent = 0;
    EXPECT_EQ(
        SendDispenserParam(&devobj_, &uniDrv_, &devmode_, 0, features, kDispenserActive, &sent),
        TRUE);
    EXPECT_EQ(sent, shared);
  }
}

// A null DEVMODE makes each sender return 0 before writing, even with comments on, the option
// active and every feature bit set.
TEST_F(DeviceParamsTest, WithoutDevmodeNothingIsSent) {
  EXPECT_EQ(SendDispenserParam(&devobj_, &uniDrv_, nullptr, 1, 0, kDispenserActive, nullptr), 0);
  EXPECT_EQ(SendCutterParam(&devobj_, &uniDrv_, nullptr, 1, 0, 0, kCutterActive), 0);
  EXPECT_EQ(SendScannerParam(&devobj_, &uniDrv_, nullptr, 1, kScannerActive), 0);
  EXPECT_EQ(SendApplicatorParam(&devobj_, &uniDrv_, nullptr, 1, kApplicatorActive), 0);
  EXPECT_EQ(SendRZTParam(&devobj_, &uniDrv_, nullptr, 1, kRztBits, TRUE), 0);
  EXPECT_EQ(SendRZTcParam(&devobj_, &uniDrv_, nullptr, 1, kRztcBits, TRUE), 0);
  EXPECT_EQ(SendFenwoldParam(&devobj_, &uniDrv_, nullptr, 1, kFenwoldBits), 0);
  EXPECT_EQ(uniDrv_.spool, "");
}

// The scanner and the applicator stop at their first failed write; the other senders go on with
// their independent records. Each reports the first failure.
TEST_F(DeviceParamsTest, AFailedWriteIsReported) {
  ScannerSettings(devmode_);
  ApplicatorSettings(devmode_);
  CutterSettings(devmode_);
  // Scanner: the second write fails, the call returns E_FAIL, and no third record is tried.
  uniDrv_.FailSpoolWrite(2, E_FAIL);
  EXPECT_EQ(SendScannerParam(&devobj_, &uniDrv_, &devmode_, 0, kScannerActive), E_FAIL);
  EXPECT_EQ(uniDrv_.spoolWrites.size(), 2u);
  uniDrv_ = {};
  // Applicator: the third write fails and writing stops there.
  uniDrv_.FailSpoolWrite(3, E_FAIL);
  EXPECT_EQ(SendApplicatorParam(&devobj_, &uniDrv_, &devmode_, 0, kApplicatorActive), E_FAIL);
  EXPECT_EQ(uniDrv_.spoolWrites.size(), 3u);
  uniDrv_ = {};
  // Cutter with mode 4 sent as 5 and all three feature bits has six records. The first write
  // fails, yet all six are tried and E_FAIL is returned.
  uniDrv_.FailSpoolWrite(1, E_FAIL);
  EXPECT_EQ(SendCutterParam(&devobj_, &uniDrv_, &devmode_, 0, kCutterBits, 0, kCutterActive),
            E_FAIL);
  EXPECT_EQ(uniDrv_.spoolWrites.size(), 6u);
}

}  // namespace
