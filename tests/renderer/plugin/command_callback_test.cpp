// The command callback: the ids that set the page's size, margins and rotation, the cursor moves
// with their raw line feeds, the copies and form-feed records with their comment lines, the ids
// that are not supported, what happens without a job block, and a whole job whose steps run
// through the callback.
#include "renderer/plugin/command_callback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "job_fixture.h"
#include "platform/simulation.h"
#include "renderer/job/document_flow.h"
#include "renderer/job/end_of_job.h"
#include "renderer/job/start_of_job.h"
#include "settings/gpd/command_ids.h"
#include "settings/models/doc_features.h"

namespace {

using namespace std::string_literals;
using xjtest::R;

// Fixture over the job fixture. Call drives CommandCallback with the fixture's devobj_ and
// uniDrv_, so each test reads the print state, spool and trace lines the callback leaves behind.
class CommandCallbackTest : public xjtest::JobTest {
 protected:
  // Sends one id with its parameters. An empty list goes as a count of 0 with a null pointer, the
  // form used for ids that take no parameters. The parameters are passed from the vector's own
  // storage, so they stay valid for the whole call.
  HRESULT Call(DWORD id, std::vector<DWORD> params = {}) {
    // Preset to a value no case expects, so a result the callback never writes fails every check
    // of result_. The cursor moves expect their parameter back, and every other id checked expects
    // 0.
    result_ = 0x5eed;
    return CommandCallback(&devobj_, id, static_cast<DWORD>(params.size()),
                           params.empty() ? nullptr : params.data(), &result_, &uniDrv_);
  }

  // The INT result of the last Call: the first parameter handed back by the cursor moves, and 0
  // for the records, the page ids and the ids that are not supported.
  INT result_ = 0;
};

// ---------------------------------------------------------------------------
// Page size, margins and rotation

struct PageCase {
  // Row name, which also names the generated test.
  const char* name;
  std::vector<DWORD> before;  // ids called first
  DWORD flags;                // the DEVMODE's dwFlags
  // The DEVMODE's angle in degrees. It counts only with kDrehen: 180 without the flag
  // (LandscapeOnly) ends at 90, like a plain landscape page, and with the flag (Landscape180) it
  // ends at 270.
  DWORD winkel;
  // With 1 the DEVMODE's orientation chooses the angle. With 0 an orientation of 2 changes
  // nothing, as the OrientationWithoutPriority row shows.
  WORD prioritaet;
  // The DEVMODE's dmOrientation. 2 is the Windows landscape value and, given priority, turns the
  // page to 90 degrees and rotation 3.
  SHORT orientation;
  // The print head's width in bytes of 8 dots, so 160 bytes are 1280 dots.
  DWORD headBytes;
  // nLeftMargin before the call. The rows show whether the call recomputes it, clears it or keeps
  // it.
  INT leftMarginBefore;
  DWORD id;
  // The first parameter is the length and the second the width. A third parameter of the custom
  // page size is the cursor's x origin.
  std::vector<DWORD> params;
  // Expected length, width, bLandscape_CC, dwWinkel_CC and dwRotation_CC after the call.
  DWORD length, width, landscape, winkelCC, rotation;
  // The left margin counts head bytes and the right margin counts dots. With 160 bytes, width 800
  // gives left 160 − 800/8 = 60 and right 0. Width 1400 gives left 0 and right 1400 − 1280 = 120.
  // Width 7 gives left 160 − 0 = 160, because 7/8 truncates to 0.
  INT left, right;
};

// One generated test per PageCase row, on top of the callback fixture.
class PageSizeTest : public CommandCallbackTest, public ::testing::WithParamInterface<PageCase> {};

// Sets the DEVMODE fields and the margin, runs the before ids, then the row's id, and compares the
// whole page state.
TEST_P(PageSizeTest, SetsSizeMarginsAndRotation) {
  const PageCase& c = GetParam();
  devmode_.dwFlags = c.flags;
  devmode_.dwWinkel = c.winkel;
  devmode_.wPrioritaet = c.prioritaet;
  devmode_.dmOrientation = c.orientation;
  devmode_.FixedData.dwHeadWidthByte = c.headBytes;
  Print().nLeftMargin = c.leftMarginBefore;
  // The before ids run in list order, so a later switch overrides an earlier one. LEFT then RIGHT
  // module gives back the computed margin of 60, and LANDSCAPE then PORTRAIT gives the unturned
  // angle of 45.
  for (DWORD id : c.before) ASSERT_EQ(Call(id), S_OK);
  EXPECT_EQ(Call(c.id, c.params), S_OK);
  EXPECT_EQ(Print().dwLabelLength, c.length);
  EXPECT_EQ(Print().dwLabelWidth, c.width);
  EXPECT_EQ(Print().bLandscape_CC, c.landscape);
  EXPECT_EQ(Print().dwWinkel_CC, c.winkelCC);
  EXPECT_EQ(Print().dwRotation_CC, c.rotation);
  EXPECT_EQ(Print().nLeftMargin, c.left);
  EXPECT_EQ(Print().nRightMargin, c.right);
  // No page id writes to the spool in any row. Size, margins and rotation change only the print
  // state.
  EXPECT_EQ(uniDrv_.spool, "");
}

// Short names for the DEVMODE flags the rows use. kDisable refuses landscape, which swaps the
// page's sides instead. kDrehen lets the DEVMODE's angle count.
constexpr DWORD kDisable = PDMFLAG_LANDSCAPE_DISABLE;
constexpr DWORD kDrehen = PDMFLAG_DREHEN;

// Landscape adds 90 degrees to the angle and wraps past 359: 300 + 90 = 390 becomes 30. The
// rotation follows the final angle: 90 gives 3, 180 gives 2, 270 gives 1, and 0, 30 and 45 give 0.
// LandscapeDisabled has width 1000, so left = 160 − 125 = 35.
INSTANTIATE_TEST_SUITE_P(
    Pages, PageSizeTest,
    ::testing::Values(
        // Head of 160 bytes (1280 dots): a narrower label leaves head bytes to its left, a wider
        // one has dots beyond the head; counted from the fixed edge there are none to the left.
        PageCase{.name = "Narrower",
                 .before = {},
                 .flags = 0,
                 .winkel = 0,
                 .prioritaet = 0,
                 .orientation = 0,
                 .headBytes = 160,
                 .leftMarginBefore = 0,
                 .id = CMDID_PAPERSIZE,
                 .params = {1200, 800},
                 .length = 1200,
                 .width = 800,
                 .landscape = 0,
                 .winkelCC = 0,
                 .rotation = 0,
                 .left = 60,
                 .right = 0},
        PageCase{.name = "Wider",
                 .before = {},
                 .flags = 0,
                 .winkel = 0,
                 .prioritaet = 0,
                 .orientation = 0,
                 .headBytes = 160,
                 .leftMarginBefore = 9,
                 .id = CMDID_PAPERSIZE,
                 .params = {1200, 1400},
                 .length = 1200,
                 .width = 1400,
                 .landscape = 0,
                 .winkelCC = 0,
                 .rotation = 0,
                 .left = 0,
                 .right = 120},
        PageCase{.name = "HeadWide",
                 .before = {},
                 .flags = 0,
                 .winkel = 0,
                 .prioritaet = 0,
                 .orientation = 0,
                 .headBytes = 160,
                 .leftMarginBefore = 9,
                 .id = CMDID_PAPERSIZE,
                 .params = {1200, 1280},
                 .length = 1200,
                 .width = 1280,
                 .landscape = 0,
                 .winkelCC = 0,
                 .rotation = 0,
                 .left = 0,
                 .right = 0},
        PageCase{.name = "PartByte",
                 .before = {},
                 .flags = 0,
                 .winkel = 0,
                 .prioritaet = 0,
                 .orientation = 0,
                 .headBytes = 160,
                 .leftMarginBefore = 0,
                 .id = CMDID_PAPERSIZE,
                 .params = {1200, 7},
                 .length = 1200,
                 .width = 7,
                 .landscape = 0,
                 .winkelCC = 0,
                 .rotation = 0,
                 .left = 160,
                 .right = 0},
        PageCase{.name = "LeftModule",
                 .before = {CMDID_LEFT_MODULE},
                 .flags = 0,
                 .winkel = 0,
                 .prioritaet = 0,
                 .orientation = 0,
                 .headBytes = 160,
                 .leftMarginBefore = 9,
                 .id = CMDID_PAPERSIZE,
                 .params = {1200, 800},
                 .length = 1200,
                 .width = 800,
                 .landscape = 0,
                 .winkelCC = 0,
                 .rotation = 0,
                 .left = 0,
                 .right = 0},
        PageCase{.name = "RightModuleAgain",
                 .before = {CMDID_LEFT_MODULE, CMDID_RIGHT_MODULE},
                 .flags = 0,
                 .winkel = 0,
                 .prioritaet = 0,
                 .orientation = 0,
                 .headBytes = 160,
                 .leftMarginBefore = 0,
                 .id = CMDID_PAPERSIZE,
                 .params = {1200, 800},
                 .length = 1200,
                 .width = 800,
                 .landscape = 0,
                 .winkelCC = 0,
                 .rotation = 0,
                 .left = 60,
                 .right = 0},
        // A landscape page the DEVMODE does not allow is taken upright with its sides swapped.
        PageCase{.name = "LandscapeDisabled",
                 .before = {CMDID_LANDSCAPE},
                 .flags = kDisable,
                 .winkel = 0,
                 .prioritaet = 0,
                 .orientation = 0,
                 .headBytes = 160,
                 .leftMarginBefore = 0,
                 .id = CMDID_CUSTOM_PAPERSIZE,
                 .params = {1000, 400},
                 .length = 400,
                 .width = 1000,
                 .landscape = 0,
                 .winkelCC = 0,
                 .rotation = 0,
                 .left = 35,
                 .right = 0},
        PageCase{.name = "LandscapeOver359",
                 .before = {CMDID_LANDSCAPE},
                 .flags = kDrehen,
                 .winkel = 300,
                 .prioritaet = 0,
                 .orientation = 0,
                 .headBytes = 160,
                 .leftMarginBefore = 0,
                 .id = CMDID_CUSTOM_PAPERSIZE,
                 .params = {400, 800},
                 .length = 400,
                 .width = 800,
                 .landscape = 1,
                 .winkelCC = 30,
                 .rotation = 0,
                 .left = 60,
                 .right = 0},
        PageCase{.name = "Landscape180",
                 .before = {CMDID_LANDSCAPE},
                 .flags = kDrehen,
                 .winkel = 180,
                 .prioritaet = 0,
                 .orientation = 0,
                 .headBytes = 160,
                 .leftMarginBefore = 0,
                 .id = CMDID_CUSTOM_PAPERSIZE,
                 .params = {400, 800},
                 .length = 400,
                 .width = 800,
                 .landscape = 1,
                 .winkelCC = 270,
                 .rotation = 1,
                 .left = 60,
                 .right = 0},
        PageCase{.name = "LandscapeOnly",
                 .before = {CMDID_LANDSCAPE},
                 .flags = 0,
                 .winkel = 180,
                 .prioritaet = 0,
                 .orientation = 0,
                 .headBytes = 160,
                 .leftMarginBefore = 0,
                 .id = CMDID_CUSTOM_PAPERSIZE,
                 .params = {400, 800},
                 .length = 400,
                 .width = 800,
                 .landscape = 1,
                 .winkelCC = 90,
                 .rotation = 3,
                 .left = 60,
                 .right = 0},
        PageCase{.name = "Rotated180",
                 .before = {},
                 .flags = kDrehen,
                 .winkel = 180,
                 .prioritaet = 0,
                 .orientation = 0,
                 .headBytes = 160,
                 .leftMarginBefore = 0,
                 .id = CMDID_CUSTOM_PAPERSIZE,
                 .params = {400, 800},
                 .length = 400,
                 .width = 800,
                 .landscape = 0,
                 .winkelCC = 180,
                 .rotation = 2,
                 .left = 60,
                 .right = 0},
        PageCase{.name = "PortraitAgain",
                 .before = {CMDID_LANDSCAPE, CMDID_PORTRAIT},
                 .flags = kDrehen,
                 .winkel = 45,
                 .prioritaet = 0,
                 .orientation = 0,
                 .headBytes = 160,
                 .leftMarginBefore = 0,
                 .id = CMDID_CUSTOM_PAPERSIZE,
                 .params = {400, 800},
                 .length = 400,
                 .width = 800,
                 .landscape = 0,
                 .winkelCC = 45,
                 .rotation = 0,
                 .left = 60,
                 .right = 0},
        PageCase{.name = "PriorityOrientation",
                 .before = {},
                 .flags = 0,
                 .winkel = 0,
                 .prioritaet = 1,
                 .orientation = 2,
                 .headBytes = 160,
                 .leftMarginBefore = 0,
                 .id = CMDID_CUSTOM_PAPERSIZE,
                 .params = {400, 800},
                 .length = 400,
                 .width = 800,
                 .landscape = 0,
                 .winkelCC = 90,
                 .rotation = 3,
                 .left = 60,
                 .right = 0},
        PageCase{.name = "OrientationWithoutPriority",
                 .before = {},
                 .flags = 0,
                 .winkel = 0,
                 .prioritaet = 0,
                 .orientation = 2,
                 .headBytes = 160,
                 .leftMarginBefore = 0,
                 .id = CMDID_CUSTOM_PAPERSIZE,
                 .params = {400, 800},
                 .length = 400,
                 .width = 800,
                 .landscape = 0,
                 .winkelCC = 0,
                 .rotation = 0,
                 .left = 60,
                 .right = 0},
        // The cursor's x origin keeps the left margin as it was; the fixed edge clears it.
        PageCase{.name = "CursorOrigin",
                 .before = {},
                 .flags = 0,
                 .winkel = 0,
                 .prioritaet = 0,
                 .orientation = 0,
                 .headBytes = 160,
                 .leftMarginBefore = 7,
                 .id = CMDID_CUSTOM_PAPERSIZE,
                 .params = {400, 800, 24},
                 .length = 400,
                 .width = 800,
                 .landscape = 0,
                 .winkelCC = 0,
                 .rotation = 0,
                 .left = 7,
                 .right = 0},
        PageCase{.name = "CustomLeftModule",
                 .before = {CMDID_LEFT_MODULE},
                 .flags = 0,
                 .winkel = 0,
                 .prioritaet = 0,
                 .orientation = 0,
                 .headBytes = 160,
                 .leftMarginBefore = 7,
                 .id = CMDID_CUSTOM_PAPERSIZE,
                 .params = {400, 800, 24},
                 .length = 400,
                 .width = 800,
                 .landscape = 0,
                 .winkelCC = 0,
                 .rotation = 0,
                 .left = 0,
                 .right = 0},
        PageCase{.name = "CustomWider",
                 .before = {},
                 .flags = 0,
                 .winkel = 0,
                 .prioritaet = 0,
                 .orientation = 0,
                 .headBytes = 160,
                 .leftMarginBefore = 0,
                 .id = CMDID_CUSTOM_PAPERSIZE,
                 .params = {400, 1400},
                 .length = 400,
                 .width = 1400,
                 .landscape = 0,
                 .winkelCC = 0,
                 .rotation = 0,
                 .left = 0,
                 .right = 120}),
    [](const auto& info) { return std::string(info.param.name); });

// The first page stores its cursor origin of 24. The second page passes no origin, yet it keeps
// the left margin of 3 instead of computing 160 − 640/8 = 80, so the stored origin still governs
// later pages.
TEST_F(CommandCallbackTest, TheCursorOriginStaysForLaterPages) {
  devmode_.FixedData.dwHeadWidthByte = 160;
  Print().nLeftMargin = 3;
  EXPECT_EQ(Call(CMDID_CUSTOM_PAPERSIZE, {400, 800, 24}), S_OK);
  EXPECT_EQ(Print().nCursorOriginX, 24);
  EXPECT_EQ(Call(CMDID_CUSTOM_PAPERSIZE, {400, 640}), S_OK);
  EXPECT_EQ(Print().nLeftMargin, 3);
}

// Without the DEVMODE the head width is unknown: no corrections, no rotation.
TEST_F(CommandCallbackTest, WithoutTheDevmodeThePageHasNoCorrections) {
  // A null pOEMDM leaves the callback without the DEVMODE, and so without the head width, the
  // flags and the angle.
  devobj_.pOEMDM = nullptr;
  Print().nLeftMargin = 5;
  // Landscape still turns the page to 90 degrees and rotation 3 with no DEVMODE angle to add to.
  EXPECT_EQ(Call(CMDID_LANDSCAPE), S_OK);
  EXPECT_EQ(Call(CMDID_CUSTOM_PAPERSIZE, {400, 800}), S_OK);
  EXPECT_EQ(Print().dwWinkel_CC, 90u);
  EXPECT_EQ(Print().dwRotation_CC, 3u);
  // The margin of 5 is cleared rather than computed, since there is no head width to compute it
  // from.
  EXPECT_EQ(Print().nLeftMargin, 0);
  EXPECT_EQ(Print().nRightMargin, 0);
  // CMDID_PAPERSIZE takes the same path without the DEVMODE and also leaves both margins at 0.
  EXPECT_EQ(Call(CMDID_PAPERSIZE, {400, 800}), S_OK);
  EXPECT_EQ(Print().nLeftMargin, 0);
  EXPECT_EQ(Print().nRightMargin, 0);
}

// ---------------------------------------------------------------------------
// Cursor moves and the raw line feed: ESC 'B' 0x00 and the dots low byte first.

struct MoveCase {
  const char* name;
  // Print().bCompress. With 0 the moves still set the row but send no line feed, as in the
  // Uncompressed row.
  DWORD compress;
  // Print().dwDocFeatures. DOC_FEATURE_QUALITY also keeps the line feeds off the spool while the
  // row still moves.
  DWORD docFeatures;
  std::vector<std::pair<DWORD, DWORD>> moves;  // id, parameter
  // Expected Print().dwLine after all moves. Relative moves add to the row and the absolute move
  // sets it.
  DWORD row;
  // Expected spool bytes: ESC 'B' 0x00 and a 16-bit count, low byte first, per record. The
  // Absolute row's 0x2C 0x01 is 300.
  std::string spool;
};

// One generated test per MoveCase row.
class LineFeedTest : public CommandCallbackTest, public ::testing::WithParamInterface<MoveCase> {};

// Each move hands its parameter back as the result. ABS 300 followed by RELDOWN 2 leaves the row
// at 302 and sends two records, 300 and 2.
TEST_P(LineFeedTest, MovesTheRowAndSendsTheLineFeeds) {
  const MoveCase& c = GetParam();
  Print().bCompress = c.compress;
  Print().dwDocFeatures = c.docFeatures;
  // Each pair is an id and the dots it moves, sent as the single parameter.
  for (auto [id, dots] : c.moves) {
    EXPECT_EQ(Call(id, {dots}), S_OK);
    EXPECT_EQ(result_, static_cast<INT>(dots));
  }
  EXPECT_EQ(Print().dwLine, c.row);
  // Compared as hex dumps, because the records contain NUL bytes that a plain string comparison
  // would show badly.
  EXPECT_EQ(xjtest::HexDump(uniDrv_.spool), xjtest::HexDump(c.spool));
}

// A count of 0 is still sent as a record (ToRowZero). Only the compression switch and the quality
// feature keep the records off the spool.
INSTANTIATE_TEST_SUITE_P(
    Moves, LineFeedTest,
    ::testing::Values(MoveCase{.name = "DownTwice",
                               .compress = 1,
                               .docFeatures = 0,
                               .moves = {{CMDID_YMOVE_RELDOWN, 25}, {CMDID_YMOVE_RELDOWN, 25}},
                               .row = 50,
                               .spool = "\x1b"
                                        "B\0\x19\0"s
                                        "\x1b"
                                        "B\0\x19\0"s},
                      MoveCase{.name = "Absolute",
                               .compress = 1,
                               .docFeatures = 0,
                               .moves = {{CMDID_YMOVE_ABS, 300}},
                               .row = 300,
                               .spool = "\x1b"
                                        "B\0\x2c\x01"s},
                      MoveCase{.name = "AbsoluteThenDown",
                               .compress = 1,
                               .docFeatures = 0,
                               .moves = {{CMDID_YMOVE_ABS, 300}, {CMDID_YMOVE_RELDOWN, 2}},
                               .row = 302,
                               .spool = "\x1b"
                                        "B\0\x2c\x01"s
                                        "\x1b"
                                        "B\0\x02\0"s},
                      MoveCase{.name = "ToRowZero",
                               .compress = 1,
                               .docFeatures = 0,
                               .moves = {{CMDID_YMOVE_ABS, 0}},
                               .row = 0,
                               .spool = "\x1b"
                                        "B\0\0\0"s},
                      // Beyond 16 bits: 70000 dots are 65535 and 4465 (0x1171).
                      MoveCase{.name = "BeyondSixteenBits",
                               .compress = 1,
                               .docFeatures = 0,
                               .moves = {{CMDID_YMOVE_ABS, 70000}},
                               .row = 70000,
                               .spool = "\x1b"
                                        "B\0\xff\xff"s
                                        "\x1b"
                                        "B\0\x71\x11"s},
                      MoveCase{.name = "Uncompressed",
                               .compress = 0,
                               .docFeatures = 0,
                               .moves = {{CMDID_YMOVE_RELDOWN, 25}, {CMDID_YMOVE_ABS, 300}},
                               .row = 300,
                               .spool = ""},
                      MoveCase{.name = "QualityPath",
                               .compress = 1,
                               .docFeatures = DOC_FEATURE_QUALITY,
                               .moves = {{CMDID_YMOVE_RELDOWN, 25}, {CMDID_YMOVE_RELDOWN, 25}},
                               .row = 50,
                               .spool = ""}),
    [](const auto& info) { return std::string(info.param.name); });

// SendLineFeed called directly writes the same record to the spool's copy files. 0x0102 appears as
// 02 01, low byte first, in both files.
TEST_F(CommandCallbackTest, LineFeedGoesIntoEveryOpenCopyFile) {
  OpenCopies();
  ASSERT_EQ(SendLineFeed(&devobj_, &uniDrv_, 0x0102), S_OK);
  // The copy files are closed before they are read back, so the files hold everything written.
  CloseCopies();
  const std::string lineFeed =
      "\x1b"
      "B\0\x02\x01"s;
  EXPECT_EQ(xjtest::HexDump(xjtest::ReadPlatformFile(xjtest::kFirstCopyPath)),
            xjtest::HexDump(lineFeed));
  EXPECT_EQ(xjtest::HexDump(xjtest::ReadPlatformFile(xjtest::kSecondCopyPath)),
            xjtest::HexDump(lineFeed));
}

// The first spool write fails. 70000 needs two records (65535 and 4465), but SendLineFeed returns
// the failed write's code and never attempts the second, so spoolWrites holds one entry.
TEST_F(CommandCallbackTest, AFailedLineFeedIsReturnedAndStopsTheRest) {
  uniDrv_.FailSpoolWrite(1, E_FAIL);
  EXPECT_EQ(SendLineFeed(&devobj_, &uniDrv_, 70000), E_FAIL);
  EXPECT_EQ(uniDrv_.spoolWrites.size(), 1u);
}

// XMOVE_ABS sets dwCursorX and hands back 640. CMDID_CR returns the column to 0 and hands back 0.
TEST_F(CommandCallbackTest, CursorColumnMovesAndReturns) {
  EXPECT_EQ(Call(CMDID_XMOVE_ABS, {640}), S_OK);
  EXPECT_EQ(result_, 640);
  EXPECT_EQ(Print().dwCursorX, 640u);
  EXPECT_EQ(Call(CMDID_CR), S_OK);
  EXPECT_EQ(result_, 0);
  EXPECT_EQ(Print().dwCursorX, 0u);
}

// ---------------------------------------------------------------------------
// Copies and form feed

struct RecordCase {
  const char* name;
  DWORD id;
  DWORD param;
  // DEVMODE dwFlags. PDMFLAG_COPIES takes dwAnzahlKopien in place of the parameter.
  // PDMFLAG_MULTICOL stores the copies but sends no record.
  DWORD flags;
  // The DEVMODE's copy count, used only with PDMFLAG_COPIES: 5 instead of 3 in CopiesOfTheDevmode.
  WORD anzahlKopien;
  // Value of FEATURE_FENWOLD. With FENWOLDFLAG_CONTRAST the copies are stored (4, from the
  // DEVMODE) but neither the record nor its comment line is sent.
  DWORD fenwold;
  // Comment mode of the interface. Modes 1 and 3 append a tab-indented "//" line after the record.
  // Modes 0 and 2 send the record alone.
  DWORD prnFileComment;
  DWORD copies;  // stored
  // Expected spool text: the record and any comment line behind it.
  std::string spool;
};

// One generated test per RecordCase row.
class RecordCommandTest : public CommandCallbackTest,
                          public ::testing::WithParamInterface<RecordCase> {};

// Starts every row with dwCopies at 1, so the form-feed rows show the count untouched. The result
// is 0 for each of these ids.
TEST_P(RecordCommandTest, SendsTheRecord) {
  const RecordCase& c = GetParam();
  devmode_.dwFlags = c.flags;
  devmode_.dwAnzahlKopien = c.anzahlKopien;
  Feature(FEATURE_FENWOLD) = c.fenwold;
  Interface().dwPrnFileComment = c.prnFileComment;
  Print().dwCopies = 1;
  EXPECT_EQ(Call(c.id, {c.param}), S_OK);
  EXPECT_EQ(result_, 0);
  EXPECT_EQ(Print().dwCopies, c.copies);
  EXPECT_EQ(xjtest::HexDump(uniDrv_.spool), xjtest::HexDump(c.spool));
}

// The copies field holds five zero-padded digits: 3 becomes 00003. 123456 runs past the field and
// the record grows to r123456 with its three trailing dashes unchanged. The form-feed comment
// keeps two blanks before its line end.
INSTANTIATE_TEST_SUITE_P(
    Records, RecordCommandTest,
    ::testing::Values(RecordCase{.name = "Copies",
                                 .id = CMDID_COPIES,
                                 .param = 3,
                                 .flags = 0,
                                 .anzahlKopien = 5,
                                 .fenwold = 0,
                                 .prnFileComment = 0,
                                 .copies = 3,
                                 .spool = R("FBBA--r00003---")},
                      RecordCase{.name = "CopiesOfTheDevmode",
                                 .id = CMDID_COPIES,
                                 .param = 3,
                                 .flags = PDMFLAG_COPIES,
                                 .anzahlKopien = 5,
                                 .fenwold = 0,
                                 .prnFileComment = 0,
                                 .copies = 5,
                                 .spool = R("FBBA--r00005---")},
                      RecordCase{.name = "CopiesWithComment",
                                 .id = CMDID_COPIES,
                                 .param = 12,
                                 .flags = 0,
                                 .anzahlKopien = 0,
                                 .fenwold = 0,
                                 .prnFileComment = 1,
                                 .copies = 12,
                                 .spool = R("FBBA--r00012---") + "\t// Copies 12\r\n"},
                      RecordCase{.name = "CopiesWithCommentMode3",
                                 .id = CMDID_COPIES,
                                 .param = 2,
                                 .flags = 0,
                                 .anzahlKopien = 0,
                                 .fenwold = 0,
                                 .prnFileComment = 3,
                                 .copies = 2,
                                 .spool = R("FBBA--r00002---") + "\t// Copies 2\r\n"},
                      RecordCase{.name = "CopiesCommentMode2",
                                 .id = CMDID_COPIES,
                                 .param = 2,
                                 .flags = 0,
                                 .anzahlKopien = 0,
                                 .fenwold = 0,
                                 .prnFileComment = 2,
                                 .copies = 2,
                                 .spool = R("FBBA--r00002---")},
                      RecordCase{.name = "CopiesWiderThanTheField",
                                 .id = CMDID_COPIES,
                                 .param = 123456,
                                 .flags = 0,
                                 .anzahlKopien = 0,
                                 .fenwold = 0,
                                 .prnFileComment = 0,
                                 .copies = 123456,
                                 .spool = R("FBBA--r123456---")},
                      RecordCase{.name = "MultiColumn",
                                 .id = CMDID_COPIES,
                                 .param = 3,
                                 .flags = PDMFLAG_MULTICOL,
                                 .anzahlKopien = 0,
                                 .fenwold = 0,
                                 .prnFileComment = 1,
                                 .copies = 3,
                                 .spool = ""},
                      RecordCase{.name = "PartnerModule",
                                 .id = CMDID_COPIES,
                                 .param = 3,
                                 .flags = PDMFLAG_COPIES,
                                 .anzahlKopien = 4,
                                 .fenwold = FENWOLDFLAG_CONTRAST,
                                 .prnFileComment = 1,
                                 .copies = 4,
                                 .spool = ""},
                      RecordCase{.name = "FormFeed",
                                 .id = CMDID_FF,
                                 .param = 0,
                                 .flags = 0,
                                 .anzahlKopien = 0,
                                 .fenwold = 0,
                                 .prnFileComment = 0,
                                 .copies = 1,
                                 .spool = R("FE----r--------")},
                      RecordCase{.name = "FormFeedWithComment",
                                 .id = CMDID_FF,
                                 .param = 0,
                                 .flags = 0,
                                 .anzahlKopien = 0,
                                 .fenwold = 0,
                                 .prnFileComment = 1,
                                 .copies = 1,
                                 .spool = R("FE----r--------") + "\t// FormFeed  \r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without the DEVMODE the count of 4 is kept in the print state, but no copies record is sent.
TEST_F(CommandCallbackTest, CopiesWithoutTheDevmodeAreOnlyStored) {
  devobj_.pOEMDM = nullptr;
  EXPECT_EQ(Call(CMDID_COPIES, {4}), S_OK);
  EXPECT_EQ(Print().dwCopies, 4u);
  EXPECT_EQ(uniDrv_.spool, "");
}

// The record is framed by the job's cSoh and cEtb characters, here '^' and '_', around the same
// record text.
TEST_F(CommandCallbackTest, CopiesRecordUsesTheJobsFraming) {
  Print().cSoh = '^';
  Print().cEtb = '_';
  EXPECT_EQ(Call(CMDID_COPIES, {1}), S_OK);
  EXPECT_EQ(uniDrv_.spool, "^FBBA--r00001---_");
}

// The backup asks for comment lines too; the records go into every open copy file.
TEST_F(CommandCallbackTest, FormFeedCommentForTheBackupGoesIntoBothCopies) {
  // With backup enabled the form-feed comment line follows the record, although this test sets no
  // comment mode.
  Interface().bEnableBackup = 1;
  OpenCopies();
  EXPECT_EQ(Call(CMDID_FF), S_OK);
  CloseCopies();
  const std::string expected = R("FE----r--------") + "\t// FormFeed  \r\n";
  // The spool and both copy files receive the same bytes: record and comment line.
  EXPECT_EQ(uniDrv_.spool, expected);
  EXPECT_EQ(xjtest::ReadPlatformFile(xjtest::kFirstCopyPath), expected);
  EXPECT_EQ(xjtest::ReadPlatformFile(xjtest::kSecondCopyPath), expected);
}

// A failed record write is the callback's result, and no write follows it.
TEST_F(CommandCallbackTest, AFailedRecordIsTheResult) {
  Interface().dwPrnFileComment = 1;
  uniDrv_.FailSpoolWrite(1, E_FAIL);
  EXPECT_EQ(Call(CMDID_COPIES, {3}), E_FAIL);
  // The copies record is the first write. Its failure ends the call before the comment line that
  // mode 1 would add.
  EXPECT_EQ(uniDrv_.spoolWrites.size(), 1u);  // no comment behind it
  // The form-feed record is the second spool write of the test. The callback returns that write's
  // own code, E_ACCESSDENIED, rather than E_FAIL.
  uniDrv_.FailSpoolWrite(2, E_ACCESSDENIED);
  EXPECT_EQ(Call(CMDID_FF), E_ACCESSDENIED);
}

// ---------------------------------------------------------------------------
// Ids that are not supported, the switches, and no job block

TEST_F(CommandCallbackTest, UnsupportedIdsFail) {
  // Sixteen ids, counting 0 and 1000. Each one answers E_FAIL with result 0 and adds one "not
  // supported." trace line, which the count below checks.
  const DWORD unsupported[] = {
      0,  CMDID_YMOVE_RELUP,  CMDID_XMOVE_RELLEFT, CMDID_XMOVE_RELRIGHT, CMDID_LF, 23, 24, 26,
      29, CMDID_SEND_MAGENTA, CMDID_SEND_BLACK,    CMDID_SEND_BLUE,      37,       49, 52, 1000};
  for (DWORD id : unsupported) {
    // Tags a failing check with the id being called.
    SCOPED_TRACE(id);
    EXPECT_EQ(Call(id, {5}), E_FAIL);
    EXPECT_EQ(result_, 0);
  }
  // CMDID_RESOLUTION is accepted but sends nothing and adds no "not supported." line, so the count
  // stays at 16.
  EXPECT_EQ(Call(CMDID_RESOLUTION, {300}), S_OK);
  EXPECT_EQ(uniDrv_.spool, "");
  const std::vector<std::string> lines = TraceLinesOf("command_callback.cpp");
  // The trace line carries the rejected id as a decimal number.
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "UNI(command_callback.cpp):  dwCallbackID 11 not supported. "),
            lines.end());
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) {
                            return line.find("not supported.") != std::string::npos;
                          }),
            16);
}

// The entry trace names each command and lists its parameters. The four parameters of the custom
// page size are traced as 400 800 24, so 99 is not shown. CMDID_MEMCARD_ON (51) is traced with an
// empty name, and 4294967295 prints unsigned.
TEST_F(CommandCallbackTest, EntryTraceLineNamesTheCommandAndItsParameters) {
  EXPECT_EQ(Call(CMDID_CUSTOM_PAPERSIZE, {400, 800, 24, 99}), S_OK);
  EXPECT_EQ(Call(CMDID_MEMCARD_ON), S_OK);
  EXPECT_EQ(Call(CMDID_XMOVE_ABS, {4294967295u}), S_OK);
  EXPECT_EQ(Call(CMDID_PORTRAIT, {1, 2}), S_OK);
  EXPECT_EQ(
      TraceLinesOf("command_callback.cpp"),
      (std::vector<std::string>{
          "UNI(command_callback.cpp):  CommandCallback() CMDID_CUSTOM_PAPERSIZE (20) dwCount 4: 400 800 24 ",
          "UNI(command_callback.cpp):  CommandCallback()  (51) dwCount 0: ",
          "UNI(command_callback.cpp):  CommandCallback() CMDID_XMOVE_ABS (13) dwCount 1: 4294967295 ",
          "UNI(command_callback.cpp):  CommandCallback() CMDID_PORTRAIT (8) dwCount 2: 1 2 "}));
}

// The switch sets bMemCard to 1 and clears it to 0 again.
TEST_F(CommandCallbackTest, MemoryCardSwitch) {
  EXPECT_EQ(Call(CMDID_MEMCARD_ON), S_OK);
  EXPECT_EQ(Print().bMemCard, 1u);
  EXPECT_EQ(Call(CMDID_MEMCARD_OFF), S_OK);
  EXPECT_EQ(Print().bMemCard, 0u);
}

// Without the print state the ids do nothing; the cursor moves still hand back their parameter.
TEST_F(CommandCallbackTest, WithoutAJobBlockTheIdsDoNothing) {
  // Compression is on, so a line feed would go to the spool if the print state were still there.
  // The empty spool at the end shows it does not.
  Print().bCompress = 1;
  ReleaseJobBlock(&pdev_);
  // Every id from CMDID_COPIES to CMDID_LEFT_MODULE, except the four unsupported moves, answers
  // S_OK without the job block.
  for (DWORD id = CMDID_COPIES; id <= CMDID_LEFT_MODULE; ++id) {
    if (id == CMDID_YMOVE_RELUP || id == CMDID_XMOVE_RELLEFT || id == CMDID_XMOVE_RELRIGHT ||
        id == CMDID_LF) {
      continue;
    }
    SCOPED_TRACE(id);
    EXPECT_EQ(Call(id, {77, 88}), S_OK);
    // Of these, only the three cursor moves hand back their first parameter, 77. Every other id
    // gives 0.
    EXPECT_EQ(result_,
              id == CMDID_YMOVE_ABS || id == CMDID_YMOVE_RELDOWN || id == CMDID_XMOVE_ABS ? 77 : 0);
  }
  EXPECT_EQ(Call(CMDID_MEMCARD_ON), S_OK);
  // SendLineFeed without the job block also answers S_OK and writes nothing.
  EXPECT_EQ(SendLineFeed(&devobj_, &uniDrv_, 5), S_OK);
  EXPECT_EQ(uniDrv_.spool, "");
}

// The first END_JOB fails but still clears pdev_.pOp. The second finds no job block and fails as
// well.
TEST_F(CommandCallbackTest, EndJobThroughTheCallbackReleasesTheJob) {
  EXPECT_EQ(Call(CMDID_END_JOB), E_FAIL);  // the job block of the fixture lacks its page parts
  EXPECT_EQ(pdev_.pOp, nullptr);
  EXPECT_EQ(Call(CMDID_END_JOB), E_FAIL);
}

// A failing job step is the callback's failure: an earlier job's block is not taken over, and the
// document steps need the page image's block, which the fixture's job lacks.
TEST_F(CommandCallbackTest, AFailingJobStepIsTheResult) {
  // Each failed step leaves pdev_.pOp set, so a failure does not release the job, and none of
  // these steps writes to the spool.
  for (DWORD id : {CMDID_START_JOB, CMDID_START_DOC, CMDID_START_PAGE, CMDID_END_DOC}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(Call(id), E_FAIL);
    EXPECT_NE(pdev_.pOp, nullptr);
  }
  EXPECT_EQ(uniDrv_.spool, "");
}

// ---------------------------------------------------------------------------
// A whole job through the callback

// A multi-page job of one page on the printer of an XJ T400, with '^' and '_' framing, the PC time
// and the page's job id on, the device parameters sent otherwise, and the clock standing still.
class CallbackJobTest : public xjtest::PrinterJobTest {
 protected:
  // Pins the clock to kJobTime so the time and date records are the same on every run. The ASSERT
  // stops the test if the clock cannot be pinned.
  void SetUp() override {
    PrinterJobTest::SetUp();
    ASSERT_TRUE(xjsim::PinClock(&kJobTime));
    // Starts from an all-zero interface, so only the fields set below are on.
    PRN_INTERFACE iface{};
    iface.dwSohEtb = 1;
    iface.dwDlgEnable = 0x1111;
    iface.dwPrinterTime = 1;
    iface.dwDataMemory = 4;  // no data-memory record
    iface.dwSendParam = 1;
    iface.bExtendedProtocol = 1;
    PrepareJobStart("XJT400.GPD", iface);
    // Copies DEVMODE_PASSWORT into szPassword with room for 6 characters, the terminator included,
    // as StringCchCopyW counts.
    StringCchCopyW(devmode_.szPassword, 6, DEVMODE_PASSWORT);
    devmode_.dwFlags = PDMFLAG_JOBDRUCK;
    // A gap of 20 appears in the page's gap record as 00200, 2.0 mm in hundredths.
    devmode_.dwGap = 20;
  }
  // Unpins the clock before the base teardown, so later tests see the real time.
  void TearDown() override {
    xjsim::PinClock(nullptr);
    PrinterJobTest::TearDown();
  }

  // The hour, minute and second give the time record 090507. The date record takes day, month and
  // the year's last two digits, two characters each.
  static constexpr SYSTEMTIME kJobTime{.wYear = 2026,
                                       .wMonth = 3,
                                       .wDayOfWeek = 2,
                                       .wDay = 3,
                                       .wHour = 9,
                                       .wMinute = 5,
                                       .wSecond = 7,
                                       .wMilliseconds = 0};
};

// One call of the job: its id and parameters, the step it runs, and the records it sends. The page
// size is no job step: it goes through the callback either way.
struct JobCall {
  DWORD id;
  std::vector<DWORD> params;
  // Job step called directly in the second pass. It is null for the page size, which goes through
  // the callback in both passes.
  HRESULT (*step)(PDEVOBJ, IPrintOemDriverUni*);
  // Expected spool writes, one string per write, including the separate "\r\n" line ends.
  std::vector<std::string> records;
};

// Built once as a function-local static. Its order is the job's order, which both passes follow.
// The length record follows from 600 dots / 300 dpi × 25.4 = 50.8 mm, sent as 0005080 hundredths;
// the width is 1200 dots, or 101.6 mm, sent as 0010160.
const std::vector<JobCall>& JobCalls() {
  static const std::vector<JobCall> calls = {
      // Data transfer start, PC time 09:05:07, PC date 03.03.26.
      {.id = CMDID_START_JOB,
       .params = {},
       .step = StartJob,
       .records = {"^FJDTS-r--------_", "^FCIB--r090507--_", "^FCIA--r030326--_"}},
      // Single labels.
      {.id = CMDID_START_DOC, .params = {}, .step = StartDoc, .records = {"^FCDA--r0-------_"}},
      // 600 by 1200 dots at 300 dpi.
      {.id = CMDID_CUSTOM_PAPERSIZE, .params = {600, 1200}, .step = nullptr, .records = {}},
      // Page 1 and its job id; length 50.8 mm, gap 2.0 mm, width 101.6 mm, left aligned, one
      // column, neither rotated nor mirrored; normal print and the line end without comment lines.
      {.id = CMDID_START_PAGE,
       .params = {},
       .step = StartPage,
       .records = {"^FBG---r1_", "^FBEB--r PAGE1_", "^FCCL--r0005080-_", "^FCCM--r00200---_",
                   "^FCCO--r0010160-_", "^FCCJ--r0-------_", "^FCCHA-r1-------_",
                   "^FCDN--r0-------_", "^FCDO--r0-------_", "^FCDH--r0-------_", "\r\n"}},
      // Pages 1 to 1, then the line end and the unsorted print start.
      {.id = CMDID_END_DOC,
       .params = {},
       .step = EndDoc,
       .records = {"^FBH---r1-1_", "\r\n", "^FBC---r1-------_"}},
      {.id = CMDID_END_JOB, .params = {}, .step = EndJob, .records = {}},
  };
  return calls;
}

// Each job step through the callback answers the step's result and sends what the step sends
// when it is called directly; the end of the job leaves no job block.
TEST_F(CallbackJobTest, TheJobStepsRunThroughTheCallback) {
  // Two passes over the same job: first every id through CommandCallback, then each step called
  // directly. The first pass ends with no job block, so the second starts a fresh job.
  for (bool throughCallback : {true, false}) {
    SCOPED_TRACE(throughCallback ? "callback" : "direct");
    for (const JobCall& call : JobCalls()) {
      SCOPED_TRACE(call.id);
      // Cleared per call, so each call's writes are compared on their own.
      uniDrv_.spoolWrites.clear();
      INT result = 0x5eed;
      std::vector<DWORD> params = call.params;
      // Ids without a step take the callback path in the direct pass too.
      const HRESULT hr =
          throughCallback || call.step == nullptr
              ? CommandCallback(&devobj_, call.id, static_cast<DWORD>(params.size()),
                                params.empty() ? nullptr : params.data(), &result, &uniDrv_)
              : call.step(&devobj_, &uniDrv_);
      EXPECT_EQ(hr, S_OK);
      // The writes are compared as a list, so how the bytes are split into writes counts, not just
      // their concatenation.
      EXPECT_EQ(uniDrv_.spoolWrites, call.records);
    }
    // END_JOB, whether called directly or through the callback, leaves no job block behind.
    EXPECT_EQ(pdev_.pOp, nullptr);
  }
}

}  // namespace
