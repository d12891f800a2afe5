/*
 * Drives SendCommands through the command-line fixture: each test queues page lines with AddLine,
 * sets page, document or DEVMODE state, calls Send and compares what reached uniDrv_.spool, the
 * job log or the trace. Special lines of the form <!KEYWORD value> become single framed records.
 * Field lines (AM, BM, AC) are numbered from the page's dwFields count and given the line's
 * position. Other lines are dropped or logged. Send empties the command list even when it fails,
 * so each test's expectations cover one page, and parameterised suites cover keywords, the layout
 * rotation, turned pages and second-head colour marking.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "command_line_fixture.h"

namespace xjtest {
namespace {

// ---------------------------------------------------------------------------
// One line of the list: what the stream gets and what the page's field count becomes.

struct LineCase {
  // Test-name suffix returned by the instantiation's name generator, so each value must be unique
  // and made only of letters, digits or underscores.
  const char* name;
  // Text queued with AddLine at position {1200, 3400}, which field records write as 3400;1200
  // ahead of their own values.
  std::string line;
  // Page field count before Send: a new AM field is numbered one above it, while AC and BM records
  // reuse it as their number.
  DWORD fieldsBefore;
  std::string expected;  // the framed records, typed from the formats
  // Expected dwFields after Send: raised by one for each AM line sent and left unchanged by every
  // other case in this list.
  DWORD fieldsAfter;
};

// Joins the command-line fixture with the LineCase parameter and adds no members of its own.
class CommandLineRecordTest : public CommandLineTest,
                              public ::testing::WithParamInterface<LineCase> {};

TEST_P(CommandLineRecordTest, SendsRecords) {
  const LineCase& c = GetParam();
  // Set before AddLine and Send so the field numbers in the expected records are known in advance.
  Print().dwFields = c.fieldsBefore;
  AddLine(c.line, {1200, 3400});
  EXPECT_EQ(Send(), S_OK);
  // Compared as one string, so the record order and the framing between records both count. BM and
  // AC records take the current count instead of their own number, so AC[9] becomes AC[2] with two
  // fields and is dropped with none. A line starting with F, even after a blank, is sent as BM
  // content of the current field, while plain text and a <@90> marker send nothing.
  EXPECT_EQ(uniDrv_.spool, c.expected);
  // An AM line with empty brackets after two fields becomes field 3, gets 3400;1200 in front of
  // its values and leaves dwFields at 3. AM[7] with its own position keeps 500;600 but is still
  // renumbered to the next count, 5. A lone AM[ without its bracket sends nothing and keeps the
  // count.
  EXPECT_EQ(Print().dwFields, c.fieldsAfter);
}

// SPEED falls back to 100 when its value is missing, zero or negative. LENGTH and WIDTH are
// written in hundredths over seven digits, so 50,5 gives 0005050, 12.349 is cut rather than
// rounded to 1234, 123456789 clamps to 9999999, width 104 gives 0010400 and width 0 gives 0010000.
// Keywords match regardless of case and are still found after the closing bracket, as in
// <!X>SPEED. A special without its closing bracket, an unknown keyword and ROTATE send nothing.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineRecordTest,
    ::testing::Values(LineCase{.name = "SpeedLowerCase",
                               .line = "<!speed 5>",
                               .fieldsBefore = 0,
                               .expected = R("FCAA--r005-----"),
                               .fieldsAfter = 0},
                      LineCase{.name = "SpeedWithoutValue",
                               .line = "<!SPEED>",
                               .fieldsBefore = 0,
                               .expected = R("FCAA--r100-----"),
                               .fieldsAfter = 0},
                      LineCase{.name = "SpeedZero",
                               .line = "<!SPEED 0>",
                               .fieldsBefore = 0,
                               .expected = R("FCAA--r100-----"),
                               .fieldsAfter = 0},
                      LineCase{.name = "SpeedNegative",
                               .line = "<!SPEED -5>",
                               .fieldsBefore = 0,
                               .expected = R("FCAA--r100-----"),
                               .fieldsAfter = 0},
                      LineCase{.name = "Contrast",
                               .line = "<!CONTRAST 80>",
                               .fieldsBefore = 0,
                               .expected = R("FCAB--r080-----"),
                               .fieldsAfter = 0},
                      LineCase{.name = "LengthWithComma",
                               .line = "<!LENGTH 50,5>",
                               .fieldsBefore = 0,
                               .expected = R("FCCL--r0005050-"),
                               .fieldsAfter = 0},
                      LineCase{.name = "LengthTruncated",
                               .line = "<!LENGTH 12.349>",
                               .fieldsBefore = 0,
                               .expected = R("FCCL--r0001234-"),
                               .fieldsAfter = 0},
                      LineCase{.name = "LengthOfHundredths",
                               .line = "<!LENGTH 0,29>",
                               .fieldsBefore = 0,
                               .expected = R("FCCL--r0000029-"),
                               .fieldsAfter = 0},
                      LineCase{.name = "LengthWithoutValue",
                               .line = "<!LENGTH>",
                               .fieldsBefore = 0,
                               .expected = R("FCCL--r0005000-"),
                               .fieldsAfter = 0},
                      LineCase{.name = "LengthBeyondSevenDigits",
                               .line = "<!LENGTH 123456789>",
                               .fieldsBefore = 0,
                               .expected = R("FCCL--r9999999-"),
                               .fieldsAfter = 0},
                      LineCase{.name = "WidthZero",
                               .line = "<!WIDTH 0>",
                               .fieldsBefore = 0,
                               .expected = R("FCCO--r0010000-"),
                               .fieldsAfter = 0},
                      LineCase{.name = "Width",
                               .line = "<!width 104>",
                               .fieldsBefore = 0,
                               .expected = R("FCCO--r0010400-"),
                               .fieldsAfter = 0},
                      LineCase{.name = "Copies",
                               .line = "<!COPIES 3>",
                               .fieldsBefore = 0,
                               .expected = R("FBBA--r00003---"),
                               .fieldsAfter = 0},
                      LineCase{.name = "SingleCut",
                               .line = "<!SINGLECUT>",
                               .fieldsBefore = 0,
                               .expected = R("FCDD--r1-------"),
                               .fieldsAfter = 0},
                      LineCase{.name = "FormFeed",
                               .line = "<!FORMFEED>",
                               .fieldsBefore = 0,
                               .expected = R("FE----r--------"),
                               .fieldsAfter = 0},
                      LineCase{.name = "Rotate",
                               .line = "<!ROTATE>",
                               .fieldsBefore = 0,
                               .expected = "",
                               .fieldsAfter = 0},
                      LineCase{.name = "UnknownSpecial",
                               .line = "<!FOO>",
                               .fieldsBefore = 0,
                               .expected = "",
                               .fieldsAfter = 0},
                      LineCase{.name = "SpecialWithoutEnd",
                               .line = "<!SPEED 5",
                               .fieldsBefore = 0,
                               .expected = "",
                               .fieldsAfter = 0},
                      LineCase{.name = "KeywordAtTheLineEnd",
                               .line = "<!X>SPEED",
                               .fieldsBefore = 0,
                               .expected = R("FCAA--r100-----"),
                               .fieldsAfter = 0},
                      LineCase{.name = "FieldWithContent",
                               .line = "AM[]0;4;0;11;250;250;0BM[]Hello",
                               .fieldsBefore = 2,
                               .expected = R("AM[3]3400;1200;0;4;0;11;250;250;0\x17\x01"
                                             "BM[3]Hello"),
                               .fieldsAfter = 3},
                      LineCase{.name = "FieldWithoutContent",
                               .line = "AM[]0;4;0;11;250;250;0",
                               .fieldsBefore = 0,
                               .expected = R("AM[1]3400;1200;0;4;0;11;250;250;0"),
                               .fieldsAfter = 1},
                      LineCase{.name = "FieldWithItsOwnNumber",
                               .line = "AM[7]500;600;0;4;0;11",
                               .fieldsBefore = 4,
                               .expected = R("AM[5]500;600;0;4;0;11"),
                               .fieldsAfter = 5},
                      LineCase{.name = "FieldWithoutBracket",
                               .line = "AM[",
                               .fieldsBefore = 4,
                               .expected = "",
                               .fieldsAfter = 4},
                      LineCase{.name = "ExtraRecordRenumbered",
                               .line = "AC[9]BT=1",
                               .fieldsBefore = 2,
                               .expected = R("AC[2]BT=1"),
                               .fieldsAfter = 2},
                      LineCase{.name = "ExtraRecordBeforeAnyField",
                               .line = "AC[9]BT=1",
                               .fieldsBefore = 0,
                               .expected = "",
                               .fieldsAfter = 0},
                      LineCase{.name = "ContentRenumbered",
                               .line = "BM[9]text",
                               .fieldsBefore = 2,
                               .expected = R("BM[2]text"),
                               .fieldsAfter = 2},
                      LineCase{.name = "CommandAsContent",
                               .line = "FBAA--r5",
                               .fieldsBefore = 2,
                               .expected = R("BM[2]FBAA--r5"),
                               .fieldsAfter = 2},
                      LineCase{.name = "CommandAfterBlank",
                               .line = " FBAA--r5",
                               .fieldsBefore = 2,
                               .expected = R("BM[2] FBAA--r5"),
                               .fieldsAfter = 2},
                      LineCase{.name = "PlainText",
                               .line = "Hello",
                               .fieldsBefore = 2,
                               .expected = "",
                               .fieldsAfter = 2},
                      LineCase{.name = "RotationMarker",
                               .line = "<@90>",
                               .fieldsBefore = 2,
                               .expected = "",
                               .fieldsAfter = 2}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------

TEST_F(CommandLineTest, CommandAsContentIsCutTo999Characters) {
  // Twelve existing fields, so the content record is numbered 12; a line starting with F is sent
  // as content rather than as a command.
  Print().dwFields = 12;
  AddLine("F" + std::string(1500, 'x'));
  EXPECT_EQ(Send(), S_OK);
  // The whole record is cut to 999 characters: BM[12] takes 6 and the F takes 1, leaving 992 of
  // the 1500 x characters.
  EXPECT_EQ(uniDrv_.spool, R("BM[12]F" + std::string(999 - 7, 'x')));
}

TEST_F(CommandLineTest, WithoutMemoryTheListIsStillEmptied) {
  AddLine("<!FORMFEED>");
  // Heap allocation is made to fail for this Send and is switched back on right after, so the
  // later Send runs normally.
  FailHeapAllocationForTesting(1);
  // The allocation failure comes back as E_OUTOFMEMORY, and the FORMFEED record is not spooled.
  EXPECT_EQ(Send(), E_OUTOFMEMORY);
  FailHeapAllocationForTesting(0);
  EXPECT_EQ(uniDrv_.spool, "");
  // The page's lines do not reach the next page.
  EXPECT_EQ(Commands().nCommands, 0u);
  // A second Send on the emptied list writes nothing, showing that the failed page's FORMFEED line
  // was discarded rather than kept.
  EXPECT_EQ(Send(), S_OK);
  EXPECT_EQ(uniDrv_.spool, "");
}

// ENDCUT and no_fbc send no record and only set document flags; the lowercase no_fbc shows that
// the keyword match ignores case.
TEST_F(CommandLineTest, EndCutAndNoPrintStartSetTheirPageFlags) {
  AddLine("<!ENDCUT>");
  AddLine("<!no_fbc>");
  EXPECT_EQ(Send(), S_OK);
  EXPECT_EQ(uniDrv_.spool, "");
  EXPECT_EQ(Doc().dwEndCut, 1u);
  EXPECT_EQ(Doc().dwNo_FBC, 1u);
}

TEST_F(CommandLineTest, UnknownLinesGoToTheJobLog) {
  // The log is opened before Send so that unknown lines have somewhere to be written.
  OpenLog();
  AddLine("<!foo>");
  AddLine("<#BAR>1");
  AddLine("AM[");
  EXPECT_EQ(Send(), S_OK);
  const std::string log = LogText();
  // The logged special keyword is upper-cased (<!foo> appears as <!FOO>), while the <#...> line
  // and the AM field without its bracket are logged exactly as queued. Each entry stands on its
  // own line and ends with a blank.
  EXPECT_NE(log.find("\r\n  undefined or unknown: <!FOO> \r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("\r\n  undefined or unknown: <#BAR>1 \r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("\r\n  undefined or unknown: AM[ \r\n"), std::string::npos) << log;
}

TEST_F(CommandLineTest, LinesAreSentInOrderAndTheListIsEmptied) {
  AddLine("AM[]0;4;0BM[]A");
  // The second line is placed at {500, 600}, while the first uses the fixture's default position,
  // which is written as 3000;2000.
  AddLine("AM[]0;4;0BM[]B", {500, 600});
  EXPECT_EQ(Send(), S_OK);
  // Lines go out in the order they were added, and each AM line raises the field count, so the
  // second field is numbered 2.
  EXPECT_EQ(uniDrv_.spool, R("AM[1]3000;2000;0;4;0\x17\x01"
                             "BM[1]A") +
                               R("AM[2]600;500;0;4;0\x17\x01"
                                 "BM[2]B"));
  // Both the line count and the buffer size go back to zero after a successful Send.
  EXPECT_EQ(Commands().nCommands, 0u);
  EXPECT_EQ(Commands().nCmdSize, 0u);
  uniDrv_.spool.clear();
  EXPECT_EQ(Send(), S_OK);
  EXPECT_EQ(uniDrv_.spool, "");
}

TEST_F(CommandLineTest, PendingCommandTextIsSentFirst) {
  // Marking the command font as the text handled last makes Send finish the waiting command text
  // into a line before the list is sent.
  Commands().dwCurrentFont = kCommandFontText;
  Commands().dwKommandoSize = 1;
  std::strcpy(Commands().szKommandoZeichen, "<!FORMFEED>");
  Commands().ptlKommandoPos = kAt;
  EXPECT_EQ(Send(), S_OK);
  EXPECT_EQ(uniDrv_.spool, R("FE----r--------"));
  // The slot is emptied once its text is sent, so the same FORMFEED cannot be sent again on a
  // later call.
  EXPECT_EQ(Commands().dwKommandoSize, 0u);
}

TEST_F(CommandLineTest, CommentLinesFollowEveryRecord) {
  // With dwPrnFileComment set, every record, special or field, is followed by a blank and CR LF.
  Interface().dwPrnFileComment = 1;
  AddLine("<!COPIES 2>");
  AddLine("BM[]x");
  // Set after AddLine but before Send, which shows that numbering is decided at send time, giving
  // BM[1].
  Print().dwFields = 1;
  EXPECT_EQ(Send(), S_OK);
  EXPECT_EQ(uniDrv_.spool, R("FBBA--r00002---") + " \r\n" + R("BM[1]x") + " \r\n");
}

TEST_F(CommandLineTest, FailedSendDoesNotStopTheLaterLines) {
  // Only the first spool write fails, returning E_FAIL.
  uniDrv_.FailSpoolWrite(1, E_FAIL);
  AddLine("<!FORMFEED>");
  AddLine("<!SINGLECUT>");
  // Send carries on with the remaining lines and returns the failure of the earlier write.
  EXPECT_EQ(Send(), E_FAIL);
  // The FORMFEED record is lost with its failed write, and the SINGLECUT record after it is still
  // spooled.
  EXPECT_EQ(uniDrv_.spool, R("FCDD--r1-------"));
}

TEST_F(CommandLineTest, RecordsGoToTheFirstCopyOnly) {
  OpenCopies();
  AddLine("<!FORMFEED>");
  EXPECT_EQ(Send(), S_OK);
  CloseCopies();
  // With the copy files open, records reach only the first copy's path, and the second copy's file
  // stays empty.
  EXPECT_EQ(ReadPlatformFile(kFirstCopyPath), R("FE----r--------"));
  EXPECT_EQ(ReadPlatformFile(kSecondCopyPath), "");
}

// ---------------------------------------------------------------------------
// The layout's rotation turns a field line's rotation digit.

struct RotationCase {
  const char* name;
  // Value for Print().dwRotation_CC, added to the rotation digit of each AM line.
  DWORD layoutRotation;
  std::string line;
  // Expected spool with the turned digit; the field number is 3 because two fields already exist.
  std::string expected;
};

// Joins the command-line fixture with the RotationCase parameter and adds no members.
class FieldRotationTest : public CommandLineTest,
                          public ::testing::WithParamInterface<RotationCase> {};

TEST_P(FieldRotationTest, AddsTheLayoutsRotation) {
  const RotationCase& c = GetParam();
  Print().dwRotation_CC = c.layoutRotation;
  // Two existing fields, so every field line in these cases becomes field 3.
  Print().dwFields = 2;
  AddLine(c.line, {1200, 3400});
  EXPECT_EQ(Send(), S_OK);
  EXPECT_EQ(uniDrv_.spool, c.expected);
}

// The rotation digit is the third value after empty brackets and the fifth after an own position,
// and the sum wraps modulo 4. So 2 plus 3 gives 1, 2 plus 1 gives 3 even after the two-digit type
// 14, and 1 plus 2 gives 3 for AM[7]50;60;0;4;1. A line that ends before the digit, such as 0;4,
// keeps its values and only gains its number and position.
INSTANTIATE_TEST_SUITE_P(
    Rotations, FieldRotationTest,
    ::testing::Values(RotationCase{.name = "QuarterTurn",
                                   .layoutRotation = 1,
                                   .line = "AM[]0;4;0;11;250;250;0BM[]Hello",
                                   .expected = R("AM[3]3400;1200;0;4;1;11;250;250;0\x17\x01"
                                                 "BM[3]Hello")},
                      RotationCase{.name = "BeyondThreeWrapsAround",
                                   .layoutRotation = 3,
                                   .line = "AM[]0;4;2;11",
                                   .expected = R("AM[3]3400;1200;0;4;1;11")},
                      RotationCase{.name = "LongerTypeField",
                                   .layoutRotation = 1,
                                   .line = "AM[]0;14;2;11",
                                   .expected = R("AM[3]3400;1200;0;14;3;11")},
                      RotationCase{.name = "OwnNumberWithPosition",
                                   .layoutRotation = 2,
                                   .line = "AM[7]50;60;0;4;1;11",
                                   .expected = R("AM[3]50;60;0;4;3;11")},
                      RotationCase{.name = "LineTooShort",
                                   .layoutRotation = 1,
                                   .line = "AM[]0;4",
                                   .expected = R("AM[3]3400;1200;0;4")}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Lines of one command split over two text calls are joined when the DEVMODE asks for it.

TEST_F(CommandLineTest, SplitLinesAreCompletedFromTheirHeight) {
  // Turns on joining of split special lines; SplitLinesStayApartWithoutTheCorrection shows that
  // without it both pieces are dropped.
  devmode_.wKurzbefehlKorrektur = 1;
  // A special without its closing bracket at height 700 waits for a continuation at that same
  // height.
  AddLine("<!SPEED 5", {100, 700});
  AddLine("0>", {100, 900});  // another height: passed over
  AddLine("5>", {400, 700});  // the end of the first line
  AddLine("AM[]0;4;0", {100, 50});
  AddLine("BM[]Hi", {300, 50});
  EXPECT_EQ(Send(), S_OK);
  // The joined text <!SPEED 55> gives speed 055, and the field lines at height 50 still come out
  // as field 1 at 50;100.
  EXPECT_EQ(uniDrv_.spool, R("FCAA--r055-----") + R("AM[1]50;100;0;4;0\x17\x01"
                                                    "BM[1]Hi"));
  // The trace for the passed-over piece names both heights and quotes the piece between bars.
  const std::vector<std::string> trace = TraceLinesOf("SendSpecial.cpp");
  EXPECT_TRUE(std::any_of(trace.begin(), trace.end(), [](const std::string& line) {
    return line.find(
               "UNI(SendSpecial.cpp):  SendCommands(XJPL) Y-Positionen passen nicht "
               "zusammen 700 und 900, |0>| ") != std::string::npos;
  }));
}

TEST_F(CommandLineTest, SplitLinesStayApartWithoutTheCorrection) {
  AddLine("<!SPEED 5", {100, 700});
  AddLine("5>", {400, 700});
  EXPECT_EQ(Send(), S_OK);
  // Each piece is handled alone: the unterminated special and the lone 5> both send nothing.
  EXPECT_EQ(uniDrv_.spool, "");
}

// ---------------------------------------------------------------------------
// Positions when the DEVMODE turns the page (W 10000, H 8000 in 1/100 mm; the line at (2000,
// 3000)).

struct TurnCase {
  const char* name;
  // Print().bLandscape_CC: in landscape, the 90, 180 and 270 cases give the portrait results for
  // 0, 90 and 180.
  DWORD landscape;
  // Print().dwWinkel_CC: 90, 180 and 270 move the position, while 45 keeps it unchanged.
  DWORD angle;
  // DEVMODE dwDlgWinkel: with 90 in landscape at angle 0, the line gets the portrait 270 position
  // and its rotation digit stays 0 despite a layout rotation of 1.
  DWORD dialogAngle;
  // Added to the rotation digit as in FieldRotationTest, which is why Landscape0 ends in ;1.
  DWORD layoutRotation;
  std::string expected;
};

// Joins the command-line fixture with the TurnCase parameter and adds no members.
class TurnedPageTest : public CommandLineTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnedPageTest, RewritesThePosition) {
  const TurnCase& c = GetParam();
  // The turning flag is set in each case so that the angles below take effect.
  devmode_.dwFlags |= PDMFLAG_DREHEN;
  devmode_.dwDlgWinkel = c.dialogAngle;
  Print().bLandscape_CC = c.landscape;
  Print().dwWinkel_CC = c.angle;
  Print().dwRotation_CC = c.layoutRotation;
  AddLine("AM[]0;4;0");
  EXPECT_EQ(Send(), S_OK);
  EXPECT_EQ(uniDrv_.spool, c.expected);
}

// With the line at (2000,3000), written 3000;2000, on a 10000 by 8000 page: a turn by 90 gives
// 8000;3000, by 180 gives 5000;8000 and by 270 gives 2000;5000.
INSTANTIATE_TEST_SUITE_P(Turns, TurnedPageTest,
                         ::testing::Values(TurnCase{.name = "Portrait0",
                                                    .landscape = 0,
                                                    .angle = 0,
                                                    .dialogAngle = 0,
                                                    .layoutRotation = 0,
                                                    .expected = R("AM[1]3000;2000;0;4;0")},
                                           TurnCase{.name = "Portrait90",
                                                    .landscape = 0,
                                                    .angle = 90,
                                                    .dialogAngle = 0,
                                                    .layoutRotation = 0,
                                                    .expected = R("AM[1]8000;3000;0;4;0")},
                                           TurnCase{.name = "Portrait180",
                                                    .landscape = 0,
                                                    .angle = 180,
                                                    .dialogAngle = 0,
                                                    .layoutRotation = 0,
                                                    .expected = R("AM[1]5000;8000;0;4;0")},
                                           TurnCase{.name = "Portrait270",
                                                    .landscape = 0,
                                                    .angle = 270,
                                                    .dialogAngle = 0,
                                                    .layoutRotation = 0,
                                                    .expected = R("AM[1]2000;5000;0;4;0")},
                                           TurnCase{.name = "Landscape0",
                                                    .landscape = 1,
                                                    .angle = 0,
                                                    .dialogAngle = 0,
                                                    .layoutRotation = 1,
                                                    .expected = R("AM[1]3000;2000;0;4;1")},
                                           TurnCase{.name = "Landscape0TurnedInTheDialog",
                                                    .landscape = 1,
                                                    .angle = 0,
                                                    .dialogAngle = 90,
                                                    .layoutRotation = 1,
                                                    .expected = R("AM[1]2000;5000;0;4;0")},
                                           TurnCase{.name = "Landscape90",
                                                    .landscape = 1,
                                                    .angle = 90,
                                                    .dialogAngle = 0,
                                                    .layoutRotation = 0,
                                                    .expected = R("AM[1]3000;2000;0;4;0")},
                                           TurnCase{.name = "Landscape180",
                                                    .landscape = 1,
                                                    .angle = 180,
                                                    .dialogAngle = 0,
                                                    .layoutRotation = 0,
                                                    .expected = R("AM[1]8000;3000;0;4;0")},
                                           TurnCase{.name = "Landscape270",
                                                    .landscape = 1,
                                                    .angle = 270,
                                                    .dialogAngle = 0,
                                                    .layoutRotation = 0,
                                                    .expected = R("AM[1]5000;8000;0;4;0")},
                                           TurnCase{.name = "OtherAngleKeepsThePosition",
                                                    .landscape = 0,
                                                    .angle = 45,
                                                    .dialogAngle = 0,
                                                    .layoutRotation = 0,
                                                    .expected = R("AM[1]3000;2000;0;4;0")}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Lines in a colour of the second head are marked for it after their last record.

struct ColourCase {
  const char* name;
  // Colour index given to the queued line through AddLine.
  WORD colour;
  // DEVMODE wFarbband: in these cases each marked ribbon pairs with one colour index, 2 with 3, 3
  // with 4, 4 with 5, 5 with 6 and 6 with 8.
  WORD ribbon;
  // pdev_.cPalColors: with 256 palette colours, colour 2 on ribbon 1 is marked; with 2 palette
  // colours it is not.
  DWORD paletteColours;
  // Whether AC[1]PH=2 is expected after the field's last record.
  bool marked;
};

// Joins the command-line fixture with the ColourCase parameter and adds no members.
class CommandColourTest : public CommandLineTest,
                          public ::testing::WithParamInterface<ColourCase> {};

TEST_P(CommandColourTest, MarksTheSecondHead) {
  const ColourCase& c = GetParam();
  // dmColor 2 makes this a colour job, which marking depends on, as MonochromeJobIsNeverMarked
  // shows.
  Image().dmColor = 2;
  devmode_.wFarbband = c.ribbon;
  pdev_.cPalColors = c.paletteColours;
  AddLine("AM[]0;4;0BM[]A", kLineAt, c.colour);
  EXPECT_EQ(Send(), S_OK);
  const std::string field =
      R("AM[1]3000;2000;0;4;0\x17\x01"
        "BM[1]A");
  // The mark comes after the BM record and carries the line's field number, 1.
  EXPECT_EQ(uniDrv_.spool, c.marked ? field + R("AC[1]PH=2") : field);
}

// Colour 1 on ribbon 2 is not marked, and neither is colour 2 on ribbon 3, so in these cases a
// ribbon marks only the one colour it pairs with.
INSTANTIATE_TEST_SUITE_P(
    Pairs, CommandColourTest,
    ::testing::Values(
        ColourCase{
            .name = "Red256", .colour = 2, .ribbon = 1, .paletteColours = 256, .marked = true},
        ColourCase{.name = "RedTwoColours",
                   .colour = 2,
                   .ribbon = 1,
                   .paletteColours = 2,
                   .marked = false},
        ColourCase{
            .name = "Ribbon2", .colour = 3, .ribbon = 2, .paletteColours = 2, .marked = true},
        ColourCase{
            .name = "Ribbon3", .colour = 4, .ribbon = 3, .paletteColours = 2, .marked = true},
        ColourCase{
            .name = "Ribbon4", .colour = 5, .ribbon = 4, .paletteColours = 2, .marked = true},
        ColourCase{
            .name = "Ribbon5", .colour = 6, .ribbon = 5, .paletteColours = 2, .marked = true},
        ColourCase{
            .name = "Ribbon6", .colour = 8, .ribbon = 6, .paletteColours = 2, .marked = true},
        ColourCase{.name = "BlackOnRibbon2",
                   .colour = 1,
                   .ribbon = 2,
                   .paletteColours = 2,
                   .marked = false},
        ColourCase{.name = "ObjectPairOnly",
                   .colour = 2,
                   .ribbon = 3,
                   .paletteColours = 2,
                   .marked = false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandLineTest, MonochromeJobIsNeverMarked) {
  devmode_.wFarbband = 2;
  // Without dmColor 2, colour 3, which ribbon 2 marks in a colour job, adds nothing, and only the
  // FORMFEED record is sent.
  AddLine("<!FORMFEED>", kLineAt, 3);
  EXPECT_EQ(Send(), S_OK);
  EXPECT_EQ(uniDrv_.spool, R("FE----r--------"));
}

TEST_F(CommandLineTest, WithoutAJobNothingHappens) {
  DEVOBJ empty{};
  // A job object with nothing set and a null job both return S_OK without writing to the spool.
  EXPECT_EQ(SendCommands(&empty, &uniDrv_), S_OK);
  EXPECT_EQ(SendCommands(nullptr, &uniDrv_), S_OK);
  EXPECT_EQ(uniDrv_.spool, "");
}

}  // namespace
}  // namespace xjtest
