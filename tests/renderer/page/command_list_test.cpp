// The page's command list: printer positions of command entries in dots and 1/100 mm, the markers
// of a pending command text and the attributes they leave, the list's bytes, and its limit of 150
// entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page/text_fixture.h"
#include "renderer/page/text_buffers.h"

namespace {

// ---------------------------------------------------------------------------
// Printer positions

struct PositionCase {
  const char* name;
  bool extended;
  WORD masterUnit;
  DWORD rotation;
  DWORD correctX;  // bCorrectXPos: positions count from the print head's fixed edge
  POINTL device;
  POINTL expected;
};

class CommandPositionTest : public xjtest::ObjectTest,
                            public ::testing::WithParamInterface<PositionCase> {};

// A label 800 dots wide on a print head of 100 bytes (800 dots), without right margin.
TEST_P(CommandPositionTest, ConvertsTheDevicePosition) {
  const PositionCase& c = GetParam();
  Interface().bExtendedProtocol = c.extended ? 1 : 0;
  devmode_.FixedData.wMasterUnit = c.masterUnit;
  devmode_.FixedData.dwHeadWidthByte = 104;  // 832 dots
  Print().dwLabelWidth = 800;
  Print().nRightMargin = 0;
  Print().bCorrectXPos = c.correctX;
  POINTL printer{-1, -1};
  GetPrnObjectPos(&pdev_, &c.device, &printer, c.rotation, &devmode_);
  EXPECT_EQ(printer.x, c.expected.x);
  EXPECT_EQ(printer.y, c.expected.y);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, CommandPositionTest,
    ::testing::Values(
        PositionCase{.name = "Dots",
                     .extended = false,
                     .masterUnit = 300,
                     .rotation = 0,
                     .correctX = 0,
                     .device = {100, 50},
                     .expected = {700, 50}},
        // mm(800) = 6773.3 and mm(300) = 2540 in 1/100 mm.
        PositionCase{.name = "HundredthsOfAMillimetre",
                     .extended = true,
                     .masterUnit = 300,
                     .rotation = 0,
                     .correctX = 0,
                     .device = {0, 300},
                     .expected = {6773, 2540}},
        // Each value is rounded by itself: mm(800) - mm(1) = 6773 - 8.
        PositionCase{.name = "EachValueRounded",
                     .extended = true,
                     .masterUnit = 300,
                     .rotation = 0,
                     .correctX = 0,
                     .device = {1, 3},
                     .expected = {6765, 25}},
        // From the head's fixed edge: W is the head's 832 dots.
        PositionCase{.name = "FixedEdge",
                     .extended = false,
                     .masterUnit = 300,
                     .rotation = 0,
                     .correctX = 1,
                     .device = {100, 50},
                     .expected = {732, 50}},
        PositionCase{.name = "TurnedDots",
                     .extended = false,
                     .masterUnit = 300,
                     .rotation = 3,
                     .correctX = 0,
                     .device = {100, 50},
                     .expected = {50, 100}},
        // Turned from the fixed edge: y plus the 32 dots the head is wider than the label.
        PositionCase{.name = "TurnedFixedEdge",
                     .extended = true,
                     .masterUnit = 300,
                     .rotation = 3,
                     .correctX = 1,
                     .device = {300, 150},
                     .expected = {1270 + 271, 2540}},
        PositionCase{.name = "OtherRotationLeavesTheOutput",
                     .extended = false,
                     .masterUnit = 300,
                     .rotation = 1,
                     .correctX = 0,
                     .device = {100, 50},
                     .expected = {-1, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

// value x 2540 / master unit with a 64-bit product, halves away from zero; a master unit of 0 is
// taken as 300.
TEST(MasterUnitToMm100_TextOut, RoundsHalvesAwayFromZero) {
  EXPECT_EQ(MasterUnitToMm100_TextOut(15, 600), 64);  // 63.5
  EXPECT_EQ(MasterUnitToMm100_TextOut(-15, 600), -64);
  EXPECT_EQ(MasterUnitToMm100_TextOut(1, 300), 8);  // 8.47
  EXPECT_EQ(MasterUnitToMm100_TextOut(300, 0), 2540);
  // The product does not wrap at 32 bits: 1,000,000 dots at 300 dpi are 84.67 m.
  EXPECT_EQ(MasterUnitToMm100_TextOut(1000000, 300), 8466667);
}

// ---------------------------------------------------------------------------
// Pending command texts

class CommandListTest : public xjtest::TextTest {
 protected:
  // A pending command text at device position (300, 150), printer position (7000, 1500), as the
  // command font leaves it.
  void Collect(const std::string& text) {
    KVBB_BUFFER& k = Commands();
    Pending(k.szKommandoZeichen, k.dwKommandoSize, text);
    k.ptlKommandoPos = {300, 150};
    k.dwCurrentFont = kCommandFontText;
  }
  std::string ListBytes() { return std::string(Commands().szCommands, Commands().nCmdSize); }
};

struct MarkerCase {
  const char* name;
  std::string text;
  DWORD rotate;
  DWORD inverse;
  DWORD basePoint;
  DWORD rotateCommand;
};

class CommandMarkerTest : public CommandListTest,
                          public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(CommandMarkerTest, LeavesTheMarkersAttributes) {
  const MarkerCase& c = GetParam();
  Collect(c.text);
  CheckKommandoBuffer(&pdev_, &devmode_);
  EXPECT_EQ(Doc().dwRotate, c.rotate);
  EXPECT_EQ(Doc().dwInvers, c.inverse);
  EXPECT_EQ(Doc().dwFusspunkt, c.basePoint);
  EXPECT_EQ(Doc().bRotateCommand, c.rotateCommand);
  EXPECT_EQ(Commands().nCommands, 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Markers, CommandMarkerTest,
    ::testing::Values(MarkerCase{.name = "Upwards",
                                 .text = "<@90>",
                                 .rotate = 1,
                                 .inverse = 0,
                                 .basePoint = 0,
                                 .rotateCommand = 0},
                      MarkerCase{.name = "UpsideDownWithBasePoint",
                                 .text = "<@180;3>",
                                 .rotate = 2,
                                 .inverse = 0,
                                 .basePoint = 3,
                                 .rotateCommand = 0},
                      MarkerCase{.name = "DownwardsInverse",
                                 .text = "<@270;I>",
                                 .rotate = 3,
                                 .inverse = 1,
                                 .basePoint = 0,
                                 .rotateCommand = 0},
                      MarkerCase{.name = "OtherAngle",
                                 .text = "<@45;5>",
                                 .rotate = 0,
                                 .inverse = 0,
                                 .basePoint = 5,
                                 .rotateCommand = 0},
                      // Without the closing bracket there is no marker.
                      MarkerCase{.name = "Unclosed",
                                 .text = "<@90",
                                 .rotate = 0,
                                 .inverse = 0,
                                 .basePoint = 0,
                                 .rotateCommand = 0},
                      // Field definitions and special commands place themselves.
                      MarkerCase{.name = "FieldDefinition",
                                 .text = "AM[1]<@90>",
                                 .rotate = 0,
                                 .inverse = 0,
                                 .basePoint = 0,
                                 .rotateCommand = 0},
                      MarkerCase{.name = "RotatedLayout",
                                 .text = "<!ROTATE>",
                                 .rotate = 0,
                                 .inverse = 0,
                                 .basePoint = 0,
                                 .rotateCommand = 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Each entry is its text and two zero bytes, with its printer position; the text colour stays; the
// slot is emptied and the command font stays the last kind.
TEST_F(CommandListTest, MovesTheTextIntoTheList) {
  Image().ulPrevTextColor = 4;
  Image().ulTextColor = 6;
  Collect("<!SPEED 50>");
  CheckKommandoBuffer(&pdev_, &devmode_);
  Collect("AB");
  Commands().ptlKommandoPos = {100, 50};
  CheckKommandoBuffer(&pdev_, &devmode_);
  EXPECT_EQ(xjtest::HexDump(ListBytes()),
            xjtest::HexDump(std::string("<!SPEED 50>\0\0AB\0\0", 17)));
  ASSERT_EQ(Commands().nCommands, 2u);
  EXPECT_EQ(Commands().ptlCommandPos[0].x, 7000);
  EXPECT_EQ(Commands().ptlCommandPos[0].y, 1500);
  EXPECT_EQ(Commands().ptlCommandPos[1].x, 9000);
  EXPECT_EQ(Commands().ptlCommandPos[1].y, 500);
  EXPECT_EQ(Image().ulTextColor, 6u);
  EXPECT_EQ(Commands().dwKommandoSize, 0u);
  EXPECT_EQ(Commands().szKommandoZeichen[0], 0);
  EXPECT_EQ(Commands().dwCurrentFont, kCommandFontText);
}

// On a landscape page the entry's position is turned.
TEST_F(CommandListTest, TurnsThePositionInLandscape) {
  Print().bLandscape_CC = 1;
  Collect("<!SPEED 50>");
  CheckKommandoBuffer(&pdev_, &devmode_);
  EXPECT_EQ(Commands().ptlCommandPos[0].x, 1500);
  EXPECT_EQ(Commands().ptlCommandPos[0].y, 3000);
}

// A single character, or a text another kind of text followed, is not moved.
TEST_F(CommandListTest, LeavesShortTextsAndOtherKinds) {
  Collect("X");
  CheckKommandoBuffer(&pdev_, &devmode_);
  EXPECT_EQ(Commands().nCommands, 0u);
  EXPECT_EQ(Commands().dwKommandoSize, 1u);
  Collect("<!SPEED 50>");
  Commands().dwCurrentFont = kDeviceFontText;
  CheckKommandoBuffer(&pdev_, &devmode_);
  EXPECT_EQ(Commands().nCommands, 0u);
}

// The list takes 150 entries; the 151st is not stored and leaves neither array, the bytes nor the
// attributes touched, with a job-log line.
TEST_F(CommandListTest, TakesAtMost150Entries) {
  OpenLog();
  for (int i = 0; i < 150; ++i) {
    Collect("AB");
    CheckKommandoBuffer(&pdev_, &devmode_);
  }
  ASSERT_EQ(Commands().nCommands, 150u);
  const DWORD size = Commands().nCmdSize;
  Collect("<@90><!ROTATE>");
  Commands().ptlKommandoPos = {1, 1};
  Image().ulPrevTextColor = 5;
  CheckKommandoBuffer(&pdev_, &devmode_);
  EXPECT_EQ(Commands().nCommands, 150u);
  EXPECT_EQ(Commands().nCmdSize, size);
  EXPECT_EQ(Commands().dwCurrentFont, kCommandFontText);  // the field behind ptlCommandPos
  EXPECT_EQ(Doc().dwRotate, 0u);
  EXPECT_EQ(Doc().bRotateCommand, 0u);
  EXPECT_EQ(Commands().dwKommandoSize, 0u);
  EXPECT_EQ(LogText(),
            "\r\n [TextOut] ERROR the page's command list is full (150 entries): "
            "<@90><!ROTATE>\r\n");
}

// The list's bytes stay below 4000: a text that does not fit is cut, and its zero bytes count
// only while the list stays below 4000.
TEST_F(CommandListTest, KeepsTheListBelow4000Bytes) {
  const std::string longText(990, 'x');
  for (int i = 0; i < 4; ++i) {
    Collect(longText);
    CheckKommandoBuffer(&pdev_, &devmode_);
  }
  EXPECT_EQ(Commands().nCmdSize, 3968u);
  Collect(std::string(40, 'y'));
  CheckKommandoBuffer(&pdev_, &devmode_);
  EXPECT_EQ(Commands().nCmdSize, 3999u);
  EXPECT_EQ(Commands().nCommands, 5u);
  EXPECT_EQ(ListBytes().substr(3968), std::string(31, 'y'));
  EXPECT_EQ(Commands().szCommands[3999], 0);
}

// Without the slots nothing is done but an error trace line.
TEST_F(CommandListTest, NeedsTheSlots) {
  HeapFree(GetProcessHeap(), 0, pdev_.pOp->pKVBBBuffer);
  pdev_.pOp->pKVBBBuffer = nullptr;
  CheckKommandoBuffer(&pdev_, &devmode_);
  EXPECT_EQ(TraceLinesOf("ddiTextOutUni.cpp"),
            std::vector<std::string>{
                "ERROR UNI(ddiTextOutUni.cpp):  CheckKommandoBuffer() pKVBBBuffer nicht gesetzt "});
}

}  // namespace
