// The option value readers and the photocell and shift-optimisation records: the standard,
// minimum and maximum blocks of a per-model file, each record's values for missing items and
// missing blocks, negative numbers and 16-bit fields.
#include "settings/xml/xml_option_readers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "settings/xml/xml_record_readers.h"
#include "xml_fixture.h"

namespace {

using xjsettest::Words;
using xjsettest::XmlTest;

// Runs an option value reader on a record filled with 0xbd first.
template <typename Record>
std::function<std::vector<DWORD>()> Reading(void (*reader)(Record*, HANDLE, DWORD),
                                            DWORD limitType) {
  return [=] {
    Record record;
    std::memset(&record, 0xbd, sizeof(record));
    reader(&record, nullptr, limitType);
    return Words(record);
  };
}

// Runs a record builder.
template <typename Record>
std::function<std::vector<DWORD>()> Building(Record* (*builder)(HANDLE, DWORD), DWORD limitType) {
  return [=] {
    xjsettest::HeapBlock<Record> record(builder(nullptr, limitType));
    return record != nullptr ? Words(*record) : std::vector<DWORD>{};
  };
}

constexpr DWORD Negative(LONG value) { return static_cast<DWORD>(value); }

struct OptionCase {
  const char* name;
  std::function<std::vector<DWORD>()> read;
  std::vector<DWORD> expected;
};

class OptionLimitsTest : public XmlTest, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(OptionLimitsTest, FillsTheRecordOfTheLimitType) {
  OpenFixture("option_limits.xml");
  EXPECT_EQ(GetParam().read(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Records, OptionLimitsTest,
    ::testing::Values(
        // Mode, Level, Offset, switch word, spare.
        OptionCase{
            "DispenserStandard", Reading(GetDispenserParamFromXML, 1), {1, 20, 110, 0x11, 0}},
        OptionCase{"DispenserMinimumWithEmptyEnable",
                   Reading(GetDispenserParamFromXML, 2),
                   {0, 5, 0, 0, 0}},
        OptionCase{"DispenserWithoutMaximumBlock",
                   Reading(GetDispenserParamFromXML, 3),
                   {6, 40, 300, 0x1100, 0}},
        OptionCase{
            "DispenserOtherLimitType", Reading(GetDispenserParamFromXML, 7), {1, 20, 0, 0x11, 0}},
        // Mode, Interval, Offset, Doublecut, Cutwidth, Control, spare.
        OptionCase{"CutterStandard",
                   Reading(GetCutterParamFromXML, 1),
                   {2, 1, Negative(-5), 100, 70000, 1, 0}},
        OptionCase{"CutterMinimum", Reading(GetCutterParamFromXML, 2), {1, 1, 0, 0, 200, 0, 0}},
        OptionCase{"CutterWithoutMaximumBlock",
                   Reading(GetCutterParamFromXML, 3),
                   {6, 99, 500, 990, 1200, 1, 0}},
        // Mode, Port, NoReads, FeedLabels, Offset, Lenght (no standard), Scan, Delay, Timeout,
        // SVNr, spare.
        OptionCase{"ScannerStandard",
                   Reading(GetScannerParamFromXML, 1),
                   {1, 0, 1, 1, 0, 40, 0, 250, 0, 0, 0}},
        OptionCase{"ScannerMaximum",
                   Reading(GetScannerParamFromXML, 3),
                   {2, 1, 9, 5, 2500, 0, 1, 9990, 9990, 0, 0}},
        OptionCase{"ApplicatorStandard",
                   Reading(GetApplicatorParamFromXML, 1),
                   {2, 0, 0, 450, 1, 100, 0, 0, 100, 0, 1, 50, Negative(-1), 0}},
        OptionCase{"ApplicatorWithoutMinimumBlock",
                   Reading(GetApplicatorParamFromXML, 2),
                   {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // Record order: ServicePtDistance, Lift, Pressure, BackSpeed, Mode, Cycle, Offset,
        // RibbonSpeed, Printposition, spare.
        OptionCase{"ModuleIStandard",
                   Reading(GetRZTiParamFromXML, 1),
                   {12, 0, 0, 200, 3, 1, 0, 100, 800, 0}},
        OptionCase{
            "ModuleIMinimum", Reading(GetRZTiParamFromXML, 2), {0, 0, 0, 60, 1, 1, 0, 50, 0, 0}},
        // Mode, Offset, OffsetUnit, Cycle, spare.
        OptionCase{"ModuleCStandard", Reading(GetRZTcParamFromXML, 1), {4, 12, 1, 1, 0}},
        OptionCase{"ModuleCWithoutMinimumBlock", Reading(GetRZTcParamFromXML, 2), {1, 0, 0, 1, 0}},
        OptionCase{"ModuleCMaximum", Reading(GetRZTcParamFromXML, 3), {6, 5000, 1, 1, 0}},
        // Send, Contrast, two unused fields, XOffset, LabelOffset, Gap, Lanes, switch word; one
        // block for every limit type.
        OptionCase{"PartnerModule",
                   Reading(GetFenwoldParamFromXML, 3),
                   {16, 70, 0, 0, Negative(-3), 20, 0, 2, 0x11}},
        // Contrast, Speed, YOffset, XOffset, dwSpeed_Tessi_c, MemCard, TearOffOffset, ScanPosition
        // in the low and LabelChange in the high half, then the colour Contrast, Tolerance and
        // HorizontalPixel. LabelChange 70001 keeps its low 16 bits; a colour block with its
        // contrast leaves a missing tolerance 0.
        OptionCase{"PrintStandard",
                   Reading(GetDevmodePrintParamFromXML, 1),
                   {90, 100, Negative(-20), 5, 80, 1, 120, (4465u << 16) | 15, 110, 0, 60}},
        // A colour block without its contrast takes all three values of the limit type.
        OptionCase{"PrintMinimum",
                   Reading(GetDevmodePrintParamFromXML, 2),
                   {20, 50, Negative(-150), Negative(-900), 50, 0, 0, 2, 10, 25, 5}},
        OptionCase{"PrintMaximum",
                   Reading(GetDevmodePrintParamFromXML, 3),
                   {200, 300, 900, 900, 300, 1, 650, (1u << 16) | 99, 200, 125, 100}},
        // PhotocellType, reserved, RibbonControl, reserved, switch word, RibbonSave (16 bits: 65537
        // keeps 1) with its padding.
        OptionCase{
            "PhotocellStandard", Building(GetPhotocellParamFromXML, 1), {1, 0, 2, 0, 0x11, 1}},
        OptionCase{"PhotocellMinimum", Building(GetPhotocellParamFromXML, 2), {0, 0, 0, 0, 1, 0}},
        OptionCase{"PhotocellWithoutMaximumBlock",
                   Building(GetPhotocellParamFromXML, 3),
                   {0, 0, 2, 0, 0x11, 0}},
        // RCorrection, XShift, YShift, Lanes, RShift, switch word ("Enable" 0 ORs nothing in).
        OptionCase{"ShiftStandard",
                   Building(GetShiftOptimParamFromXML, 1),
                   {Negative(-5), 10, 0, 3, 0, 0}},
        OptionCase{"ShiftWithoutMinimumBlock",
                   Building(GetShiftOptimParamFromXML, 2),
                   {Negative(-200), Negative(-1280), Negative(-5000), 1, Negative(-100), 0x1100}},
        OptionCase{"ShiftMaximum",
                   Building(GetShiftOptimParamFromXML, 3),
                   {8000, 1280, 5000, 100, 500, 0x1100}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(XmlTest, WithoutAFileEveryRecordHoldsTheValuesOfItsLimitType) {
  DISPENSER_PARAM dispenser;
  GetDispenserParamFromXML(&dispenser, nullptr, 3);
  EXPECT_EQ(Words(dispenser), (std::vector<DWORD>{6, 40, 300, 0x1100, 0}));
  GetDispenserParamFromXML(nullptr, nullptr, 1);
  xjsettest::HeapBlock<SHIFT_OPTIM_PARAM> shift(GetShiftOptimParamFromXML(nullptr, 1));
  ASSERT_NE(shift, nullptr);
  EXPECT_EQ(Words(*shift), (std::vector<DWORD>{Negative(-1), 0, 0, 1, 0, 0x1100}));
}

TEST_F(XmlTest, TracesAMissingDispenserSwitch) {
  OpenFixture("option_limits.xml");
  xjsettest::TraceCapture trace;
  DISPENSER_PARAM dispenser;
  GetDispenserParamFromXML(&dispenser, nullptr, 3);
  EXPECT_NE(
      trace.Close().find(
          "UI(xmlUI.cpp):  GetDispenserParamFromXML() <Dispenser_Max> dwDlgEnable: 0x1100 \r"),
      std::string::npos);
}

}  // namespace
