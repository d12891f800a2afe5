// The command font: command texts collected into the page's command entries with their positions
// and colours (across two pages), the splits at a new line or a new command, the stop characters,
// long commands, the image parts, and the list's bound for positions and colours alike.
#include "renderer/page/command_font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page/text_fixture.h"
#include "renderer/page/text_buffers.h"

namespace {

using xjtest::TrueTypeText;

class CommandFontTest : public xjtest::TextTest {
 protected:
  // A command-font text at (x, y) in a colour number.
  BOOL Command(const std::u16string& text, LONG x, LONG y, ULONG colour = 0) {
    return Draw(TrueTypeText(text, {x, y}, xjtest::kCommandFace), colour);
  }
  // The page's entries and what is pending, as the end of the page finds them.
  std::vector<std::string> Entries() {
    std::vector<std::string> entries;
    const KVBB_BUFFER& k = Commands();
    for (size_t at = 0; at < k.nCmdSize; at += entries.back().size() + 2)
      entries.emplace_back(k.szCommands + at);
    return entries;
  }
  std::string PendingText() { return Commands().szKommandoZeichen; }
  std::vector<WORD> Colours(size_t count) {
    return std::vector<WORD>(Commands().wCommandColor, Commands().wCommandColor + count);
  }
  // The end of a page as the command list sees it: the pending command is moved in, the list is
  // sent and emptied, and the next page starts without a line.
  void NextPage() {
    CheckKommandoBuffer(&pdev_, &devmode_);
    EmptyCommandList(*pdev_.pOp);
    Parts().lGlyphPosY_Old = 0;
  }
};

// Each entry has the colour of the text that started it, entry 0 included, and the position of
// its first run. The next page starts its list, colours included, from nothing; its first command
// is a new entry although the page before ended with command text.
TEST_F(CommandFontTest, EntriesAndColoursAcrossTwoPages) {
  EXPECT_TRUE(Command(u"<!A>", 300, 100, 2));
  EXPECT_TRUE(Draw(xjtest::DeviceText(u"X", {300, 150})));  // another kind ends the entry
  EXPECT_TRUE(Command(u"<!SPEED", 300, 200, 3));
  EXPECT_TRUE(Command(u" 50>", 440, 200, 4));  // the same line: joins entry 1
  EXPECT_TRUE(Command(u"<!C>", 300, 300, 5));  // a new line: entry 2
  CheckKommandoBuffer(&pdev_, &devmode_);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"<!A>", "<!SPEED 50>", "<!C>"}));
  EXPECT_EQ(Colours(4), (std::vector<WORD>{2, 3, 5, 0}));
  const POINTL expected[] = {{7000, 1000}, {7000, 2000}, {7000, 3000}};
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Commands().ptlCommandPos[i].x, expected[i].x);
    EXPECT_EQ(Commands().ptlCommandPos[i].y, expected[i].y);
  }
  NextPage();
  EXPECT_EQ(Colours(3), (std::vector<WORD>{0, 0, 0}));
  EXPECT_TRUE(Command(u"<!D>", 500, 100, 6));
  CheckKommandoBuffer(&pdev_, &devmode_);
  EXPECT_EQ(Entries(), std::vector<std::string>{"<!D>"});
  EXPECT_EQ(Colours(2), (std::vector<WORD>{6, 0}));
  EXPECT_EQ(Commands().ptlCommandPos[0].x, 5000);
}

// Mended: the page's first entry ends at a new line or a new command like every other (it took
// every following line until a text of another kind came, so the page's command lines went out as
// one line).
TEST_F(CommandFontTest, FirstEntryEndsAtTheNextLine) {
  EXPECT_TRUE(Command(u"<!A>", 300, 100));
  EXPECT_TRUE(Command(u"<!B>", 300, 200));
  EXPECT_EQ(Entries(), std::vector<std::string>{"<!A>"});
  EXPECT_EQ(PendingText(), "<!B>");
  EXPECT_TRUE(Command(u"<!C>", 300, 200));  // a new command on the same line
  EXPECT_EQ(Entries(), (std::vector<std::string>{"<!A>", "<!B>"}));
  EXPECT_EQ(PendingText(), "<!C>");
}

// On a line, a field definition, a field content, a barcode line or a special command begins an
// entry; other text joins the pending one. With desegmentation a new line does not split.
TEST_F(CommandFontTest, NewCommandsBeginEntries) {
  EXPECT_TRUE(Command(u"<!A>", 300, 100));
  CheckKommandoBuffer(&pdev_, &devmode_);
  EXPECT_TRUE(Command(u"AM[1]1;2", 300, 150));
  EXPECT_TRUE(Command(u";3", 400, 150));
  EXPECT_TRUE(Command(u"BM[1]data", 500, 150));
  devmode_.wTTFDesegm = 1;
  EXPECT_TRUE(Command(u"more", 300, 250));
  CheckKommandoBuffer(&pdev_, &devmode_);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"<!A>", "AM[1]1;2;3", "BM[1]datamore"}));
}

struct StopCase {
  const char* name;
  DWORD flags;  // dwKommandoFontFlags
  std::u16string stop;
  std::vector<std::string> entries;
  std::string pending;
  DWORD font;  // dwCurrentFont afterwards
};

class CommandStopTest : public CommandFontTest, public ::testing::WithParamInterface<StopCase> {};

// "Single_Sign_Stop": a line end or a single blank finishes the pending command and is not
// collected; without it the blank is command text.
TEST_P(CommandStopTest, FinishesThePendingCommand) {
  const StopCase& c = GetParam();
  devmode_.dwKommandoFontFlags = c.flags;
  EXPECT_TRUE(Command(u"<!A>", 300, 100));
  EXPECT_TRUE(Command(c.stop, 400, 100));
  EXPECT_EQ(Entries(), c.entries);
  EXPECT_EQ(PendingText(), c.pending);
  EXPECT_EQ(Commands().dwCurrentFont, c.font);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Stops, CommandStopTest, ::testing::Values(
    StopCase{.name = "Blank", .flags = 0x2, .stop = u" ", .entries = {"<!A>"}, .pending = "", .font = kNoFont},
    StopCase{.name = "CarriageReturn", .flags = 0x2, .stop = u"\r", .entries = {"<!A>"}, .pending = "", .font = kNoFont},
    StopCase{.name = "LineFeed", .flags = 0x2, .stop = u"\n", .entries = {"<!A>"}, .pending = "", .font = kNoFont},
    StopCase{.name = "BlankWithoutTheFlag", .flags = 0, .stop = u" ", .entries = {}, .pending = "<!A> ", .font = kCommandFontText},
    // Two blanks are no stop character.
    StopCase{.name = "TwoBlanks", .flags = 0x2, .stop = u"  ", .entries = {}, .pending = "<!A>  ", .font = kCommandFontText}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// A pending command of more than 170 characters moved at a new line goes on in the next entry from
// its own place: the next run takes no position of its own.
TEST_F(CommandFontTest, LongCommandGoesOnWithoutANewPosition) {
  EXPECT_TRUE(Command(u"<!A>", 300, 100));
  CheckKommandoBuffer(&pdev_, &devmode_);
  const std::u16string longCommand = u"<!" + std::u16string(169, u'x') + u">";
  EXPECT_TRUE(Command(longCommand, 300, 150));
  EXPECT_TRUE(Command(u"<!B>", 600, 250));
  EXPECT_EQ(Entries().size(), 2u);
  EXPECT_EQ(PendingText(), "<!B>");
  EXPECT_EQ(Commands().ptlKommandoPos.x, 300);
  EXPECT_EQ(Commands().ptlKommandoPos.y, 150);
}

// A pending command of one character that a stop character left behind takes no more text: the
// run is not collected.
TEST_F(CommandFontTest, RunAfterAnUnfinishedStopIsNotCollected) {
  devmode_.dwKommandoFontFlags = 0x2;
  EXPECT_TRUE(Command(u"X", 300, 100));
  EXPECT_TRUE(Command(u"\r", 320, 100));
  ASSERT_EQ(Commands().dwCurrentFont, kNoFont);
  xjsim::TextObject object(
      xjtest::FieldsOf(TrueTypeText(u"<!B>", {340, 100}, xjtest::kCommandFace)));
  DWORD stop = 7;
  EXPECT_FALSE(CommandTextOut(&pdev_, object.String(), &stop, 0x2, &devmode_));
  EXPECT_EQ(stop, 0u);
  EXPECT_EQ(PendingText(), "X");
}

// On a page in image parts the entry's position moves into the current part: portrait pages down
// by the part's offset, landscape pages across the parts before it. A split entry's printer
// position is moved once more: x across the parts when it lies beyond the label, y down.
TEST_F(CommandFontTest, PositionsInImageParts) {
  Parts().wBildTeile = 2;
  Parts().iBildTeilePosY[2] = 100;
  Parts().iBildTeilePosX[1] = 50;
  EXPECT_TRUE(Command(u"<!A>", 300, 100));
  EXPECT_EQ(Commands().ptlKommandoPos.y, 200);
  CheckKommandoBuffer(&pdev_, &devmode_);
  EXPECT_TRUE(Command(u"<!B>", 1200, 400));
  EXPECT_TRUE(Command(u"<!C>", 300, 600));                // splits <!B> off
  EXPECT_EQ(Commands().ptlCommandPos[1].x, -2000 + 100);  // mm(1000) - mm(1200), then 2 x 50
  EXPECT_EQ(Commands().ptlCommandPos[1].y, 5000 + 100);   // mm(400 + 100), then 100
  Doc().sPaperOrientation = 2;
  CheckKommandoBuffer(&pdev_, &devmode_);
  EXPECT_TRUE(Command(u"<!D>", 300, 700));
  EXPECT_EQ(Commands().ptlKommandoPos.x, 400);
  EXPECT_EQ(Commands().ptlKommandoPos.y, 700);
}

// A full list takes no more entries, and a command that would start the 151st entry writes no
// colour beyond the 150: the field behind the colours keeps its value.
TEST_F(CommandFontTest, FullListKeepsColoursInBounds) {
  OpenLog();
  for (int i = 0; i < 150; ++i) {
    EXPECT_TRUE(Command(u"<!A>", 300, 100, 3));
    CheckKommandoBuffer(&pdev_, &devmode_);
  }
  ASSERT_EQ(Commands().nCommands, 150u);
  char* const pending = Commands().szKommandoZeichen;
  EXPECT_TRUE(Command(u"<!B>", 300, 100, 7));
  EXPECT_EQ(Commands().szKommandoZeichen, pending);
  CheckKommandoBuffer(&pdev_, &devmode_);
  EXPECT_EQ(Commands().nCommands, 150u);
  EXPECT_EQ(Colours(150), std::vector<WORD>(150, 3));
  EXPECT_NE(LogText().find("the page's command list is full (150 entries): <!B>"),
            std::string::npos);
}

// Without the job's blocks, a text or positions a run is refused; a run of no glyphs is taken.
TEST_F(CommandFontTest, RefusesRunsWithoutTheirParts) {
  const GLYPHPOS glyph{};
  DWORD stop = 1;
  EXPECT_FALSE(DrawCommandGlyphs(&pdev_, 1, nullptr, &glyph, &stop, 0, &devmode_));
  EXPECT_EQ(stop, 0u);
  EXPECT_FALSE(DrawCommandGlyphs(&pdev_, 1, u"A", nullptr, &stop, 0, &devmode_));
  EXPECT_TRUE(DrawCommandGlyphs(&pdev_, 0, u"", &glyph, &stop, 0, &devmode_));
  EXPECT_FALSE(DrawCommandGlyphs(nullptr, 1, u"A", &glyph, &stop, 0, &devmode_));
  EXPECT_FALSE(CommandTextOut(&pdev_, nullptr, &stop, 0, &devmode_));
}

}  // namespace
