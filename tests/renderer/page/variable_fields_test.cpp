// Variable fields of pending texts: each marker with its replacement, the printer clock fields of
// time and date, the whole-text fields, the system's values, the serial-number counter, and values
// that hold markers themselves, which are never expanded again.
#include "renderer/page/variable_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "job_fixture.h"
#include "platform/sim_time.h"
#include "renderer/page/text_buffers.h"

namespace {

// The section sign of the markers in the ANSI code page.
std::string Marker(const std::string& name) { return "<\xA7" + name + ">"; }

template <size_t N>
void SetText(WCHAR (&field)[N], std::u16string_view text) {
  std::fill(std::begin(field), std::end(field), u'\0');
  std::copy(text.begin(), text.end(), field);
}

class VariableFieldsTest : public xjtest::JobTest {
 protected:
  void SetUp() override {
    JobTest::SetUp();
    ASSERT_EQ(AllocateJobBlockPart(*pdev_.pOp, JobBlockPart::DocDaten), S_OK);
    SetText(devmode_.szTimeString, u"=CL(0;0;2)<HH:MI>");
    SetText(devmode_.szDateString, u"=CL(0;0;1)<DD.MO.YYYY>");
    SetText(devmode_.szNumString, u"=CN(0;0;4;+1;1)0001");
    SetText(devmode_.szExtNumString, u"EXT");
    SetText(devmode_.szUserString, u"USER");
    SetText(devmode_.szLinkString, u"LINK");
    SetText(devmode_.szAux1String, u"AUX1");
    SetText(devmode_.szAux2String, u"AUX2");
    Print().dwCopies = 1;
    SYSTEMTIME now{2026, 3, 3, 4, 14, 30, 59, 123};  // Wednesday 4 March 2026
    ASSERT_TRUE(xjsim::PinClock(&now));
    ASSERT_TRUE(xjsim::SetSystemSetting("ComputerName", "labelpc"));
    ASSERT_TRUE(xjsim::SetSystemSetting("DomainName", "lager.example"));
    xjsim::PinUser(u"anna");
    SetText(Files().szPrinterName, u"XJ Label 1");
  }
  void TearDown() override {
    xjsim::PinClock(nullptr);
    xjsim::PinUser(nullptr);
    JobTest::TearDown();
  }

  std::string Expand(const std::string& text) {
    char slot[kSlotSize] = {};
    std::copy(text.begin(), text.begin() + std::min(text.size(), kSlotSize - 1), slot);
    ExpandVariableFields(*pdev_.pOp, devmode_, slot);
    return slot;
  }
};

struct FieldCase {
  const char* name;
  std::string text;
  std::string expected;
};

class FieldTest : public VariableFieldsTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(FieldTest, ReplacesTheMarkers) { EXPECT_EQ(Expand(GetParam().text), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Markers, FieldTest,
    ::testing::Values(
        FieldCase{"DateAlone", Marker("date"), "=CL(0;0;1)<DD.MO.YYYY>"},
        // Text before the marker: the clock field's definition goes in front.
        FieldCase{"DateAfterText", "Datum: " + Marker("date"), "=CL(0;0;1)Datum: <DD.MO.YYYY>"},
        FieldCase{"TimeAfterText", "Zeit " + Marker("time") + " Uhr", "=CL(0;0;2)Zeit <HH:MI> Uhr"},
        // Time and date in one field: the time's definition leads.
        FieldCase{"TimeAndDate", "Am " + Marker("date") + " um " + Marker("time"),
                  "=CL(0;0;2)Am <DD.MO.YYYY> um <HH:MI>"},
        FieldCase{"TwoTimes", Marker("time") + "-" + Marker("time"), "=CL(0;0;2)<HH:MI>-<HH:MI>"},
        // Without a clock field the text before the marker is dropped.
        FieldCase{"WholeTextAfterTheDate", "x" + Marker("num") + Marker("date"),
                  "=CN(0;0;4;+1;1)0001"},
        FieldCase{"NumberReplacesTheWholeText", "Nr. " + Marker("num") + " of the day",
                  "=CN(0;0;4;+1;1)0001"},
        FieldCase{"Ext", Marker("ext"), "EXT"}, FieldCase{"User", Marker("user"), "USER"},
        FieldCase{"Link", "a" + Marker("link"), "LINK"},
        // The first whole-text field in the order num, ext, user, link, aux1, aux2.
        FieldCase{"FirstWholeTextField", Marker("aux1") + Marker("link"), "LINK"},
        FieldCase{"SystemTimeAndComputer", Marker("systime") + " " + Marker("pcname"),
                  "14:30:59 LABELPC"},
        FieldCase{"SystemDate", "Printed " + Marker("sysdate"), "Printed 04.03.2026"},
        FieldCase{"UserAndPrinter", Marker("username") + "@" + Marker("printername"),
                  "anna@XJ Label 1"},
        FieldCase{"Domain", Marker("domain"), "lager.example"},
        FieldCase{"NoMarker", "Plain text", "Plain text"}),
    [](const auto& info) { return std::string(info.param.name); });

// The auxiliary texts decide whether their object goes without field definition.
TEST_F(VariableFieldsTest, AuxiliaryTextsChooseDirectOutput) {
  devmode_.bAux1UseDirect = 1;
  EXPECT_EQ(Expand(Marker("aux1")), "AUX1");
  EXPECT_EQ(pdev_.pOp->pDocDaten->dwDirectWO_AM_BM, 1u);
  EXPECT_EQ(Expand(Marker("aux2")), "AUX2");
  EXPECT_EQ(pdev_.pOp->pDocDaten->dwDirectWO_AM_BM, 0u);
}

// Values that hold markers themselves are taken as they are: no value is read for markers again.
TEST_F(VariableFieldsTest, ValuesWithMarkersAreNotExpandedAgain) {
  SetText(devmode_.szTimeString, u"<\u00A7time>");
  // Without a clock field the second replacement drops what stands before it, the first one too.
  EXPECT_EQ(Expand(Marker("time") + Marker("time")), Marker("time"));
  // Inside a clock field each marker takes the value once; the value is also put in front of the
  // text before the first marker.
  EXPECT_EQ(Expand("=CL(" + Marker("time") + Marker("time")),
            Marker("time") + "=CL(" + Marker("time") + Marker("time"));
  SetText(Files().szPrinterName, u"<\u00A7printername>");
  EXPECT_EQ(Expand("P " + Marker("printername")), "P " + Marker("printername"));
  SetText(devmode_.szNumString, u"<\u00A7sn>12");
  EXPECT_EQ(Expand(Marker("num")), Marker("sn") + "12");
  // The text of the job is still expanded where its own markers stand.
  EXPECT_EQ(Expand(Marker("printername") + Marker("pcname")), Marker("printername") + "LABELPC");
}

// A result that does not fit the slot is cut to its 999 characters.
TEST_F(VariableFieldsTest, ResultsStayInTheSlot) {
  SetText(devmode_.szDateString, u"=CL(0;0;1)" + std::u16string(50, u'D'));
  std::string text;
  while (text.size() < 950) text += Marker("date");
  const std::string result = Expand(text);
  EXPECT_EQ(result.size(), kSlotSize - 1);
  EXPECT_EQ(result.substr(0, 12), "=CL(0;0;1)DD");
}

// ---------------------------------------------------------------------------
// Serial numbers

struct SerialCase {
  const char* name;
  std::string digits;  // behind the marker
  WORD style;          // wSpecNumStyle
  DWORD copies;
  std::string expected;
};

class SerialTest : public VariableFieldsTest, public ::testing::WithParamInterface<SerialCase> {};

TEST_P(SerialTest, BecomesAPrinterCounter) {
  const SerialCase& c = GetParam();
  devmode_.wSpecNumStyle = c.style;
  Print().dwCopies = c.copies;
  EXPECT_EQ(Expand(Marker("sn") + c.digits), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Counters, SerialTest,
    ::testing::Values(
        // Start 5, interval 1: the end value 104 has three digits.
        SerialCase{.name = "PaddedToTheEndValue",
                   .digits = "51",
                   .style = 0,
                   .copies = 100,
                   .expected = "=CN(0;0;3;+1;1)005"},
        SerialCase{.name = "StartAsLongAsTheEnd",
                   .digits = "1001",
                   .style = 0,
                   .copies = 5,
                   .expected = "=CN(0;0;3;+1;1)100"},
        // Start 51, step 2, interval 1: end 70.
        SerialCase{.name = "StepCounter",
                   .digits = "5121",
                   .style = 2,
                   .copies = 10,
                   .expected = "=CC(+2;1;0;0;0;999999999)51"},
        SerialCase{.name = "CounterWithoutStep",
                   .digits = "5121",
                   .style = 1,
                   .copies = 10,
                   .expected = "=CC(+1;1;0;0;0;999999999)512"},
        // An interval of 0 counts as 1; a last character that is no digit keeps interval 1.
        SerialCase{.name = "IntervalZero",
                   .digits = "70",
                   .style = 0,
                   .copies = 3,
                   .expected = "=CN(0;0;1;+1;1)7"},
        SerialCase{.name = "NoIntervalDigit",
                   .digits = "7x",
                   .style = 0,
                   .copies = 3,
                   .expected = "=CN(0;0;1;+1;1)7"},
        // Interval 2 over 5 copies: the end is 5 + 2.
        SerialCase{.name = "Interval",
                   .digits = "52",
                   .style = 0,
                   .copies = 5,
                   .expected = "=CN(0;0;1;+1;2)5"},
        // Leading zeros count: the start is padded to the end value's digits.
        SerialCase{.name = "LeadingZeros",
                   .digits = "0051",
                   .style = 0,
                   .copies = 1000,
                   .expected = "=CN(0;0;4;+1;1)0005"},
        // Ten digits at most; the digits are read into 64 bits and clamped, not wrapped.
        SerialCase{.name = "LongStart",
                   .digits = "123456789012345678901234567890",
                   .style = 0,
                   .copies = 1,
                   .expected = "=CN(0;0;29;+1;1)1234567890"},
        SerialCase{.name = "OtherStyleLeavesTheText",
                   .digits = "51",
                   .style = 3,
                   .copies = 1,
                   .expected = Marker("sn") + "51"}),
    [](const auto& info) { return std::string(info.param.name); });

// The marker alone stands for an example and says so in the job log.
TEST_F(VariableFieldsTest, SerialWithoutDigitsIsAnExample) {
  OpenLog();
  EXPECT_EQ(Expand(Marker("sn")), "=CN(0;0;2;+1;2)96");
  EXPECT_EQ(LogText(),
            "\t\tWarning: <$sn> values missing. Replaced with <\xA7sn>962 as an example.\r\n");
}

}  // namespace
