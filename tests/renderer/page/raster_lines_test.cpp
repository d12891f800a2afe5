// The raster-line path: each line the universal driver hands over goes out at once, as a D record
// or in compressed transmission as a run-length coded ESC 'A' line, into the spool and the first
// print-data copy only; a coded line too long for the line buffer goes out as a D record.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "job_fixture.h"
#include "renderer/page/band_images.h"

namespace {

using namespace std::string_literals;
using xjtest::HexDump;

// A job off the quality path with the line buffer, framed with SOH and ETB.
class RasterLineTest : public xjtest::JobTest {
 protected:
  void SetUp() override {
    JobTest::SetUp();
    ASSERT_EQ(AllocateJobBlockPart(*pdev_.pOp, JobBlockPart::GraphBuf), S_OK);
  }

  HRESULT Send(std::string line) {
    return FilterGraphicsKlasse(&devobj_, reinterpret_cast<BYTE*>(line.data()),
                                static_cast<DWORD>(line.size()), &uniDrv_);
  }
};

struct LineCase {
  const char* name;
  DWORD bCompress;
  DWORD cursorX;  // dots
  INT nLeftMargin;
  DWORD dwLine;  // before the line
  std::string line;
  std::string expected;
};

class LineTest : public RasterLineTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineTest, SendsTheLine) {
  const LineCase& c = GetParam();
  Print().bCompress = c.bCompress;
  Print().dwCursorX = c.cursorX;
  Print().nLeftMargin = c.nLeftMargin;
  Print().dwLine = c.dwLine;
  Print().nCursorOriginX = 24;
  EXPECT_EQ(Send(c.line), S_OK);
  EXPECT_EQ(HexDump(uniDrv_.spool), HexDump(c.expected));
  EXPECT_EQ(Print().dwLine, c.dwLine + 1);
  EXPECT_EQ(Print().dwCursorX, 24u);  // back at the origin
}

// Every byte of 0xC0 or more alone: 2 coded bytes each.
std::string HighBytes(size_t count) {
  std::string line;
  for (size_t i = 0; i < count; ++i) line += static_cast<char>(i % 2 == 0 ? 0xC5 : 0xD0);
  return line;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineTest,
    ::testing::Values(
        // Start byte 16 / 8 + 3 = 5; the line number counts on from row 41.
        LineCase{.name = "DRecord",
                 .bCompress = 0,
                 .cursorX = 16,
                 .nLeftMargin = 3,
                 .dwLine = 41,
                 .line = std::string(20, '\x5A'),
                 .expected = "\x01"
                             "D0042005020"s +
                             std::string(20, '\x5A') + "\x17"},
        LineCase{.name = "DRecordOfOneByte",
                 .bCompress = 0,
                 .cursorX = 7,
                 .nLeftMargin = 0,
                 .dwLine = 0,
                 .line = "\x80",
                 .expected = "\x01"
                             "D0001000001\x80\x17"},
        // ESC 'A' 01, start byte, length: a run of three, a lone byte of 0xC0 or more, a lone byte.
        LineCase{.name = "CodedLine",
                 .bCompress = 1,
                 .cursorX = 16,
                 .nLeftMargin = 3,
                 .dwLine = 41,
                 .line = "\x00\x00\x00\xC5\x7F"s,
                 .expected = "\x1B"
                             "A\x01\x05\x00\x05\x00\xC3\x00\xC1\xC5\x7F"s},
        // 63 equal bytes fill a run; the 64th opens the next.
        LineCase{.name = "CodedFullRun",
                 .bCompress = 1,
                 .cursorX = 0,
                 .nLeftMargin = 0,
                 .dwLine = 0,
                 .line = std::string(64, '\0'),
                 .expected = "\x1B"
                             "A\x01\x00\x00\x03\x00\xFF\x00\x00"s},
        // Runs that start and end anywhere in the line: 13 white bytes, 130 of 0xFF (two full
        // runs and one of 4), a lone 0x07 and 9 white bytes.
        LineCase{.name = "CodedRunsOfAnyLength",
                 .bCompress = 1,
                 .cursorX = 0,
                 .nLeftMargin = 0,
                 .dwLine = 0,
                 .line = std::string(13, '\0') + std::string(130, '\xFF') + "\x07"s +
                         std::string(9, '\0'),
                 .expected = "\x1B"
                             "A\x01\x00\x00\x0B\x00\xCD\x00\xFF\xFF\xFF\xFF\xC4\xFF\x07\xC9\x00"s},
        LineCase{.name = "CodedStartByteAbove255",
                 .bCompress = 1,
                 .cursorX = 2048,
                 .nLeftMargin = 4,
                 .dwLine = 0,
                 .line = "\xC0\xC0"s,
                 .expected = "\x1B"
                             "A\x01\x04\x01\x02\x00\xC2\xC0"s},
        // 380 bytes code to 760, the line buffer's 768 bytes with the head.
        LineCase{.name = "CodedLineFillingTheBuffer",
                 .bCompress = 1,
                 .cursorX = 0,
                 .nLeftMargin = 0,
                 .dwLine = 0,
                 .line = HighBytes(380),
                 .expected =
                     [] {
                       std::string coded =
                           "\x1B"
                           "A\x01\x00\x00\xF8\x02"s;
                       for (size_t i = 0; i < 190; ++i) coded += "\xC1\xC5\xC1\xD0"s;
                       return coded;
                     }()},
        // 381 such bytes would code to 762: the line goes out as a D record.
        LineCase{.name = "CodedLineTooLongGoesUncoded",
                 .bCompress = 1,
                 .cursorX = 0,
                 .nLeftMargin = 2,
                 .dwLine = 9,
                 .line = HighBytes(381),
                 .expected = "\x01"
                             "D0010002381"s +
                             HighBytes(381) + "\x17"},
        // 401 bytes 0x00 and one 0xC5 code to 16 bytes: a long line stays coded while it fits.
        LineCase{.name = "LongLineThatCodesShortStaysCoded",
                 .bCompress = 1,
                 .cursorX = 0,
                 .nLeftMargin = 0,
                 .dwLine = 0,
                 .line = std::string(401, '\0') + "\xC5",
                 .expected = "\x1B"
                             "A\x01\x00\x00\x10\x00"
                             "\xFF\x00\xFF\x00\xFF\x00\xFF\x00\xFF\x00\xFF\x00\xD7\x00\xC1\xC5"s}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RasterLineTest, LinesGoIntoTheFirstCopyOnly) {
  OpenCopies();
  ASSERT_EQ(Send("\x01\x02"), S_OK);
  CloseCopies();
  const std::string record =
      "\x01"
      "D0001000002\x01\x02\x17";
  EXPECT_EQ(HexDump(xjtest::ReadPlatformFile(xjtest::kFirstCopyPath)), HexDump(record));
  EXPECT_EQ(xjtest::ReadPlatformFile(xjtest::kSecondCopyPath), "");
  EXPECT_EQ(uniDrv_.spoolWrites, (std::vector<std::string>{"\x01"
                                                           "D0001000002",
                                                           "\x01\x02", "\x17"}));
}

TEST_F(RasterLineTest, FailedSendFails) {
  uniDrv_.FailSpoolWrite(2, E_FAIL);
  EXPECT_EQ(Send("\x01\x02"), E_FAIL);
  EXPECT_EQ(uniDrv_.spool,
            "\x01"
            "D0001000002");  // no end character after the failed bytes
  // In compressed transmission the send path aborts, and its result is the abort's.
  Print().bCompress = 1;
  uniDrv_.abortResult = E_FAIL;
  uniDrv_.FailSpoolWrite(1, E_FAIL);
  EXPECT_EQ(Send("\x01\x02"), E_FAIL);
  ASSERT_EQ(uniDrv_.aborts.size(), 1u);
  EXPECT_EQ(uniDrv_.aborts[0].bytes,
            "\x1B"
            "C");
}

TEST_F(RasterLineTest, LineWithoutTheLineBufferIsRefused) {
  HeapFree(GetProcessHeap(), 0, pdev_.pOp->pGraphBuf);
  pdev_.pOp->pGraphBuf = nullptr;
  pdev_.pOp->hGraphBufHeap = nullptr;
  Print().dwDocFeatures = 0x1000;  // the quality path has no line buffer
  EXPECT_EQ(Send("\x01"), E_FAIL);
  EXPECT_EQ(uniDrv_.spool, "");
  EXPECT_EQ(TraceLinesOf("band_images.cpp"),
            std::vector<std::string>{
                "ERROR UNI(band_images.cpp):  pGraphBuf = NULL, ist DOC_FEATURE_QUALITY aktiv? "});
}

}  // namespace
