// The numeric edit fields on a property page of the fixture: reading, rounding and clamping,
// rewriting the field, marking the page as changed (only when the value changed) and wrong input;
// the page's limit text.
#include "settings/dialogs/numeric_fields.h"

#include "page_fixture.h"

namespace {

// Neither 0 nor 1, so Check can tell whether the reader wrote to *pbApplyActive at all. Every case
// expects either 1 or this value, never 0.
constexpr int kUntouched = 2;  // *pbApplyActive before a call

// One read of a field: the typed text, the page's previous value, the limits and flags passed to
// the reader, and everything the reader must leave behind. For the float reader all values are in
// tenths, so 123 means 12.3.
struct ReadCase {
  const char* name;
  const char16_t* text;
  // The value the page held before the read. A result equal to it leaves the page unmarked, as
  // SameValueDoesNotMarkThePage shows.
  INT current;
  INT minimum;
  INT maximum;
  // TRUE keeps a value outside minimum and maximum, and in these cases it also leaves the typed
  // text unrewritten.
  BOOL noClamp;
  BOOL roundToTens;  // integer fields only
  INT expected;
  const char16_t* shown;  // the field's text afterwards
  int rewrites;           // times the helper set the field's text
  bool changed;           // PSM_CHANGED and *pbApplyActive 1
  bool wrongInput;        // focus, whole text selected, error sound
};
// gtest uses this to print a case, so a failure shows the case's name instead of a dump of its
// bytes.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

// Check drives one read on the page provided by PageTest and compares every side effect of that
// read with the case.
class NumericFieldTest : public xjtest::PageTest {
 protected:
  // Runs the reader on the field with the case's text and checks what it did to the page.
  void Check(const ReadCase& c, int field, const std::function<INT(BOOL*)>& read) {
    // Focus goes to the other field first, so a wrong-input case can pass only if the reader moves
    // the focus to its own field.
    SetFocus(GetDlgItem(page_, IDC_FLOAT_FIELD == field ? IDC_INTEGER_FIELD : IDC_FLOAT_FIELD));
    // The case's text is set before the counters are cleared, so this setting is not counted as a
    // rewrite.
    SetDlgItemTextW(page_, field, c.text);
    Rewrites().clear();
    // Clears the recorded UI events, so only a beep made by the reader is seen.
    xjsim::ui::ClearEvents();
    BOOL applyActive = kUntouched;
    // read is the reader bound to the case's limits and flags. It receives the address of
    // applyActive, which starts as kUntouched.
    EXPECT_EQ(read(&applyActive), c.expected);
    EXPECT_EQ(Text(field), c.shown);
    // Rewrites counts, per field, how often the text was set. A case expects 0 where the typed
    // text already showed the result.
    EXPECT_EQ(Rewrites()[field], c.rewrites);
    // Changes lists the pages that received PSM_CHANGED. A changed read must mark exactly this
    // page, once.
    EXPECT_EQ(Changes(), c.changed ? std::vector<HWND>{page_} : std::vector<HWND>{});
    // On a change the reader stores 1; otherwise it must not write at all, so the value stays
    // kUntouched.
    EXPECT_EQ(applyActive, c.changed ? 1 : kUntouched);
    // Wrong input produces exactly one MessageBeep with type 0x10, the Win32 MB_ICONHAND value.
    // Every other case must not beep.
    EXPECT_EQ(EventsStartingWith("MessageBeep"), c.wrongInput
                                                     ? std::vector<std::string>{"MessageBeep 0x10"}
                                                     : std::vector<std::string>{});
    if (c.wrongInput) {
      // The reader moves the focus to the field holding the wrong text.
      EXPECT_EQ(GetFocus(), GetDlgItem(page_, field));
      // EM_GETSEL packs the selection's start into the low word and its end into the high word, so
      // MAKELRESULT(0, length) means the whole text is selected. The length is cast to WORD to
      // match that packing.
      const auto length = static_cast<WORD>(Text(field).size());
      EXPECT_EQ(SendDlgItemMessageW(page_, field, EM_GETSEL, 0, 0), MAKELRESULT(0, length));
    }
  }
};

class IntegerLevelTest : public NumericFieldTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(IntegerLevelTest, ReadsTheField) {
  const ReadCase& c = GetParam();
  Check(c, IDC_INTEGER_FIELD, [&](BOOL* applyActive) {
    // roundToTens is only passed to the integer reader, as its last argument.
    return GetIntegerLevel(page_, IDC_INTEGER_FIELD, c.current, c.minimum, c.maximum, c.noClamp,
                           applyActive, c.roundToTens);
  });
}

// Traces: "12.7" and "12,7" both stop at the separator, give 12 and rewrite the field. With
// roundToTens, 44 becomes 40 and 45 becomes 50, while "40" is not rewritten and -15 is not
// rounded. "12a" still yields 12 but keeps its text and counts as wrong input. 3 is clamped to 10
// and marks the page even though current is already 10. With noClamp, 250 passes a maximum of 200.
// An empty field returns the minimum, 5, and neither rewrites the field nor marks the page.
INSTANTIATE_TEST_SUITE_P(Cases, IntegerLevelTest,
                         ::testing::Values(ReadCase{.name = "DecimalPartCutAndRewritten",
                                                    .text = u"12.7",
                                                    .current = 0,
                                                    .minimum = 0,
                                                    .maximum = 100,
                                                    .noClamp = FALSE,
                                                    .roundToTens = FALSE,
                                                    .expected = 12,
                                                    .shown = u"12",
                                                    .rewrites = 1,
                                                    .changed = true,
                                                    .wrongInput = false},
                                           ReadCase{.name = "CommaEndsTheNumberToo",
                                                    .text = u"12,7",
                                                    .current = 0,
                                                    .minimum = 0,
                                                    .maximum = 100,
                                                    .noClamp = FALSE,
                                                    .roundToTens = FALSE,
                                                    .expected = 12,
                                                    .shown = u"12",
                                                    .rewrites = 1,
                                                    .changed = true,
                                                    .wrongInput = false},
                                           ReadCase{.name = "RoundedDownToTens",
                                                    .text = u"44",
                                                    .current = 0,
                                                    .minimum = 0,
                                                    .maximum = 100,
                                                    .noClamp = FALSE,
                                                    .roundToTens = TRUE,
                                                    .expected = 40,
                                                    .shown = u"40",
                                                    .rewrites = 1,
                                                    .changed = true,
                                                    .wrongInput = false},
                                           ReadCase{.name = "RoundedUpToTens",
                                                    .text = u"45",
                                                    .current = 0,
                                                    .minimum = 0,
                                                    .maximum = 100,
                                                    .noClamp = FALSE,
                                                    .roundToTens = TRUE,
                                                    .expected = 50,
                                                    .shown = u"50",
                                                    .rewrites = 1,
                                                    .changed = true,
                                                    .wrongInput = false},
                                           ReadCase{.name = "TenStaysWithoutRewriting",
                                                    .text = u"40",
                                                    .current = 0,
                                                    .minimum = 0,
                                                    .maximum = 100,
                                                    .noClamp = FALSE,
                                                    .roundToTens = TRUE,
                                                    .expected = 40,
                                                    .shown = u"40",
                                                    .rewrites = 0,
                                                    .changed = true,
                                                    .wrongInput = false},
                                           ReadCase{.name = "LetterIsWrongInputNumberStillUsed",
                                                    .text = u"12a",
                                                    .current = 0,
                                                    .minimum = 0,
                                                    .maximum = 100,
                                                    .noClamp = FALSE,
                                                    .roundToTens = FALSE,
                                                    .expected = 12,
                                                    .shown = u"12a",
                                                    .rewrites = 0,
                                                    .changed = true,
                                                    .wrongInput = true},
                                           ReadCase{.name = "BelowTheMinimum",
                                                    .text = u"3",
                                                    .current = 10,
                                                    .minimum = 10,
                                                    .maximum = 100,
                                                    .noClamp = FALSE,
                                                    .roundToTens = FALSE,
                                                    .expected = 10,
                                                    .shown = u"10",
                                                    .rewrites = 1,
                                                    .changed = true,
                                                    .wrongInput = false},
                                           ReadCase{.name = "AboveTheMaximum",
                                                    .text = u"250",
                                                    .current = 0,
                                                    .minimum = 0,
                                                    .maximum = 200,
                                                    .noClamp = FALSE,
                                                    .roundToTens = FALSE,
                                                    .expected = 200,
                                                    .shown = u"200",
                                                    .rewrites = 1,
                                                    .changed = true,
                                                    .wrongInput = false},
                                           ReadCase{.name = "NoClampKeepsTheValue",
                                                    .text = u"250",
                                                    .current = 0,
                                                    .minimum = 0,
                                                    .maximum = 200,
                                                    .noClamp = TRUE,
                                                    .roundToTens = TRUE,
                                                    .expected = 250,
                                                    .shown = u"250",
                                                    .rewrites = 0,
                                                    .changed = true,
                                                    .wrongInput = false},
                                           ReadCase{.name = "NegativeValuesAreNotRounded",
                                                    .text = u"-15",
                                                    .current = 0,
                                                    .minimum = -20,
                                                    .maximum = 0,
                                                    .noClamp = FALSE,
                                                    .roundToTens = TRUE,
                                                    .expected = -15,
                                                    .shown = u"-15",
                                                    .rewrites = 0,
                                                    .changed = true,
                                                    .wrongInput = false},
                                           ReadCase{.name = "SameValueDoesNotMarkThePage",
                                                    .text = u"12",
                                                    .current = 12,
                                                    .minimum = 0,
                                                    .maximum = 100,
                                                    .noClamp = FALSE,
                                                    .roundToTens = FALSE,
                                                    .expected = 12,
                                                    .shown = u"12",
                                                    .rewrites = 0,
                                                    .changed = false,
                                                    .wrongInput = false},
                                           ReadCase{.name = "EmptyGivesTheMinimumAndChangesNothing",
                                                    .text = u"",
                                                    .current = 12,
                                                    .minimum = 5,
                                                    .maximum = 100,
                                                    .noClamp = FALSE,
                                                    .roundToTens = FALSE,
                                                    .expected = 5,
                                                    .shown = u"",
                                                    .rewrites = 0,
                                                    .changed = false,
                                                    .wrongInput = false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Same fixture and case type. GetFloatLevel takes no rounding flag, so every float case sets
// roundToTens to FALSE.
class FloatLevelTest : public NumericFieldTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(FloatLevelTest, ReadsTheFieldInTenths) {
  const ReadCase& c = GetParam();
  // The field shows the value with a decimal point, and the reader returns it as a count of
  // tenths.
  Check(c, IDC_FLOAT_FIELD, [&](BOOL* applyActive) {
    return GetFloatLevel(page_, IDC_FLOAT_FIELD, c.current, c.minimum, c.maximum, c.noClamp,
                         applyActive);
  });
}

// Traces in tenths: "12,34" gives 123 and is rewritten as "12.3", so a comma counts as the decimal
// point and the second decimal is dropped. "0.05" gives 0, so that decimal is not rounded. "-25.0"
// is -250, clamped to -200 and shown as "-20.0". "60" is 600, clamped to 500 and shown as "50.0".
// Text that already shows the result, such as "-2.5" or "7000.5", is not rewritten. With noClamp,
// "1.25" returns 12 yet keeps its text, and "-7000.5" passes limits of 0 and 0.
INSTANTIATE_TEST_SUITE_P(Cases, FloatLevelTest,
                         ::testing::Values(ReadCase{.name = "CommaAndASecondDecimalCutOff",
                                                    .text = u"12,34",
                                                    .current = 0,
                                                    .minimum = 0,
                                                    .maximum = 500,
                                                    .noClamp = FALSE,
                                                    .roundToTens = FALSE,
                                                    .expected = 123,
                                                    .shown = u"12.3",
                                                    .rewrites = 1,
                                                    .changed = true,
                                                    .wrongInput = false},
                                           ReadCase{.name = "NegativeBelowANegativeMinimum",
                                                    .text = u"-25.0",
                                                    .current = 0,
                                                    .minimum = -200,
                                                    .maximum = 500,
                                                    .noClamp = FALSE,
                                                    .roundToTens = FALSE,
                                                    .expected = -200,
                                                    .shown = u"-20.0",
                                                    .rewrites = 1,
                                                    .changed = true,
                                                    .wrongInput = false},
                                           ReadCase{.name = "SecondDecimalNotRounded",
                                                    .text = u"0.05",
                                                    .current = 1,
                                                    .minimum = 0,
                                                    .maximum = 500,
                                                    .noClamp = FALSE,
                                                    .roundToTens = FALSE,
                                                    .expected = 0,
                                                    .shown = u"0.0",
                                                    .rewrites = 1,
                                                    .changed = true,
                                                    .wrongInput = false},
                                           ReadCase{.name = "NegativeWithinTheLimits",
                                                    .text = u"-2.5",
                                                    .current = 0,
                                                    .minimum = -200,
                                                    .maximum = 500,
                                                    .noClamp = FALSE,
                                                    .roundToTens = FALSE,
                                                    .expected = -25,
                                                    .shown = u"-2.5",
                                                    .rewrites = 0,
                                                    .changed = true,
                                                    .wrongInput = false},
                                           ReadCase{.name = "NegativeBelowAPositiveMinimum",
                                                    .text = u"-5.0",
                                                    .current = 0,
                                                    .minimum = 0,
                                                    .maximum = 500,
                                                    .noClamp = FALSE,
                                                    .roundToTens = FALSE,
                                                    .expected = 0,
                                                    .shown = u"0.0",
                                                    .rewrites = 1,
                                                    .changed = true,
                                                    .wrongInput = false},
                                           ReadCase{.name = "AboveTheMaximum",
                                                    .text = u"60",
                                                    .current = 0,
                                                    .minimum = 0,
                                                    .maximum = 500,
                                                    .noClamp = FALSE,
                                                    .roundToTens = FALSE,
                                                    .expected = 500,
                                                    .shown = u"50.0",
                                                    .rewrites = 1,
                                                    .changed = true,
                                                    .wrongInput = false},
                                           ReadCase{.name = "FullWidthPositive",
                                                    .text = u"7000.5",
                                                    .current = 0,
                                                    .minimum = 0,
                                                    .maximum = 100000,
                                                    .noClamp = FALSE,
                                                    .roundToTens = FALSE,
                                                    .expected = 70005,
                                                    .shown = u"7000.5",
                                                    .rewrites = 0,
                                                    .changed = true,
                                                    .wrongInput = false},
                                           ReadCase{.name = "FullWidthNegativeWithoutClamping",
                                                    .text = u"-7000.5",
                                                    .current = 0,
                                                    .minimum = 0,
                                                    .maximum = 0,
                                                    .noClamp = TRUE,
                                                    .roundToTens = FALSE,
                                                    .expected = -70005,
                                                    .shown = u"-7000.5",
                                                    .rewrites = 0,
                                                    .changed = true,
                                                    .wrongInput = false},
                                           ReadCase{.name = "NoClampKeepsBothDecimals",
                                                    .text = u"1.25",
                                                    .current = 0,
                                                    .minimum = 0,
                                                    .maximum = 5,
                                                    .noClamp = TRUE,
                                                    .roundToTens = FALSE,
                                                    .expected = 12,
                                                    .shown = u"1.25",
                                                    .rewrites = 0,
                                                    .changed = true,
                                                    .wrongInput = false},
                                           ReadCase{.name = "ExactTenths",
                                                    .text = u"2.3",
                                                    .current = 0,
                                                    .minimum = 0,
                                                    .maximum = 500,
                                                    .noClamp = FALSE,
                                                    .roundToTens = FALSE,
                                                    .expected = 23,
                                                    .shown = u"2.3",
                                                    .rewrites = 0,
                                                    .changed = true,
                                                    .wrongInput = false},
                                           ReadCase{.name = "LetterIsWrongInput",
                                                    .text = u"1.5x",
                                                    .current = 0,
                                                    .minimum = 0,
                                                    .maximum = 500,
                                                    .noClamp = FALSE,
                                                    .roundToTens = FALSE,
                                                    .expected = 15,
                                                    .shown = u"1.5x",
                                                    .rewrites = 0,
                                                    .changed = true,
                                                    .wrongInput = true},
                                           ReadCase{.name = "SameValueDoesNotMarkThePage",
                                                    .text = u"3.5",
                                                    .current = 35,
                                                    .minimum = 0,
                                                    .maximum = 500,
                                                    .noClamp = FALSE,
                                                    .roundToTens = FALSE,
                                                    .expected = 35,
                                                    .shown = u"3.5",
                                                    .rewrites = 0,
                                                    .changed = false,
                                                    .wrongInput = false}),
                         [](const auto& info) { return std::string(info.param.name); });

// One call of GrenzwertAnzeige: the current value and limits as DWORDs, the unit, whether the
// values are tenths, and the limit text expected afterwards.
struct LimitCase {
  const char* name;
  DWORD current;
  // Negative limits are passed as DWORD bit patterns, such as static_cast<DWORD>(-200). The
  // expected texts show that they are read back as signed.
  DWORD minimum;
  DWORD maximum;
  const char16_t* unit;
  BOOL isFloat;
  const char16_t* expected;
};
// Failure messages show only the case's name.
void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.name; }

// Based on PageTest directly, because these cases read no edit field.
class LimitTextTest : public xjtest::PageTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(LimitTextTest, ShowsTheRangeAndEnablesIt) {
  const LimitCase& c = GetParam();
  // The sixth and eighth arguments are the two clear flags, both FALSE here.
  // EitherClearFlagEmptiesAndDisablesTheLimitText sets them one at a time.
  EXPECT_TRUE(
      GrenzwertAnzeige(page_, c.current, c.minimum, c.maximum, c.unit, FALSE, c.isFloat, FALSE));
  // The text reads minimum ... current ... maximum, then the unit. With isFloat each value is in
  // tenths with one decimal, for example 35 as 3.5; otherwise it is a plain integer.
  EXPECT_EQ(Text(kLimitTextId), c.expected);
  // Showing a range enables the label as well as the text.
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page_, kLimitLabelId)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page_, kLimitTextId)));
}

// -200 prints as "-20.0" and 4096 as "409.6", so minimums of either sign are formatted as signed
// tenths. A negative current value, -25, prints as "-2.5" between the limits. In the integer case
// 0, 50 and 100 print unchanged, followed by "%".
INSTANTIATE_TEST_SUITE_P(Cases, LimitTextTest,
                         ::testing::Values(LimitCase{.name = "NegativeMinimum",
                                                     .current = 35,
                                                     .minimum = static_cast<DWORD>(-200),
                                                     .maximum = 500,
                                                     .unit = u"mm",
                                                     .isFloat = TRUE,
                                                     .expected = u"-20.0 ... 3.5 ... 50.0 mm"},
                                           LimitCase{.name = "PositiveMinimumWithHighBits",
                                                     .current = 5000,
                                                     .minimum = 4096,
                                                     .maximum = 6000,
                                                     .unit = u"mm",
                                                     .isFloat = TRUE,
                                                     .expected = u"409.6 ... 500.0 ... 600.0 mm"},
                                           LimitCase{.name = "NegativeCurrentValue",
                                                     .current = static_cast<DWORD>(-25),
                                                     .minimum = static_cast<DWORD>(-200),
                                                     .maximum = 500,
                                                     .unit = u"mm",
                                                     .isFloat = TRUE,
                                                     .expected = u"-20.0 ... -2.5 ... 50.0 mm"},
                                           LimitCase{.name = "Integers",
                                                     .current = 50,
                                                     .minimum = 0,
                                                     .maximum = 100,
                                                     .unit = u"%",
                                                     .isFloat = FALSE,
                                                     .expected = u"0 ... 50 ... 100 %"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NumericFieldTest, EitherClearFlagEmptiesAndDisablesTheLimitText) {
  // Runs once with only the first clear flag set and once with only the second.
  for (const bool first : {true, false}) {
    // Labels any failure with that pass's value of first.
    SCOPED_TRACE(first);
    // Fills and enables the limit text first, so the clearing has something to remove.
    GrenzwertAnzeige(page_, 1, 0, 2, u"s", FALSE, FALSE, FALSE);
    // With first true the sixth argument is TRUE and the eighth FALSE; on the next pass they swap.
    // Either flag alone must succeed.
    EXPECT_TRUE(GrenzwertAnzeige(page_, 1, 0, 2, u"s", first, FALSE, !first));
    EXPECT_EQ(Text(kLimitTextId), u"");
    // Both the label and the text end up disabled, the reverse of what showing a range does.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page_, kLimitLabelId)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page_, kLimitTextId)));
  }
}

}  // namespace
