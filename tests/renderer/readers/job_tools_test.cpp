// The job tools: the driver's data-file path, the keys of the stored values and the renderer's
// reader with its minimum size and its way to the printer data without a handle, the vector-font
// range, the wait on the clock, and the trace dumps of the DEVMODEs.
#include "renderer/readers/job_tools.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "job_fixture.h"

namespace {

using xjtest::HexDump;

// The data file of the driver that SetUp installs, at the place the simulated spooler gives it;
// GetDriverPathComplete must return exactly this string.
constexpr char16_t kGpdPath[] = u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\XJC600.GPD";

// Each test starts with a printer installed on the XJC600 model data, so pdev_, hPrinter_ and the
// trace all belong to that printer.
class JobToolsTest : public xjtest::PrinterJobTest {
 protected:
  void SetUp() override {
    // The base SetUp runs first so the printer fixture exists before a printer is installed on it.
    PrinterJobTest::SetUp();
    InstallPrinter({std::string(XJ_MODELS_DATA_DIR) + "/XJC600.GPD"});
  }

  // The whole trace, each line without its "\r".
  static std::vector<std::string> TraceLines() {
    // Closing the debug file first makes everything the code under test wrote reach the file
    // before it is read.
    CloseDebugFile();
    std::istringstream trace(xjtest::ReadPlatformFile(xjtest::kJobTracePath));
    std::vector<std::string> lines;
    // Splitting on '\r' alone keeps the lines as the trace writes them; a last line without a
    // closing '\r' is still returned if it is not empty.
    for (std::string line; std::getline(trace, line, '\r');) lines.push_back(line);
    return lines;
  }

  // The trace's lines from the one that starts with first, count of them.
  static std::vector<std::string> TraceLinesFrom(const std::string& first, size_t count) {
    const std::vector<std::string> lines = TraceLines();
    for (size_t i = 0; i < lines.size(); ++i) {
      // rfind at position 0 is a prefix test: only a line that begins with first matches, and the
      // earliest such line wins.
      if (lines[i].rfind(first, 0) == 0) {
        // The end is clipped to the trace's size, so fewer than count lines come back when the
        // trace ends early.
        return std::vector<std::string>(
            lines.begin() + static_cast<std::ptrdiff_t>(i),
            lines.begin() + static_cast<std::ptrdiff_t>(std::min(lines.size(), i + count)));
      }
    }
    // No matching line gives an empty list, which the dump tests use to show that a block was not
    // written.
    return {};
  }
};

// Fills size bytes with i * 7 + 1 modulo 256, so stored data start with 1, 8, 15 and differ at
// once from the zero padding the reader appends.
std::vector<BYTE> Pattern(size_t size) {
  std::vector<BYTE> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<BYTE>(i * 7 + 1);
  return bytes;
}

// ---------------------------------------------------------------------------
// Driver's data file

TEST_F(JobToolsTest, TheDriverPathIsTheDataFileOfTheDriver) {
  WCHAR path[MAX_PATH];
  // The 0xbd fill makes a result that was never written show up as a wrong path rather than a
  // stale right one.
  std::memset(path, 0xbd, sizeof(path));
  EXPECT_TRUE(GetDriverPathComplete(&pdev_, hPrinter_, path));
  EXPECT_EQ(std::u16string(path), kGpdPath);
}

TEST_F(JobToolsTest, WithoutATargetTheDriverPathIsOnlyTraced) {
  // A null target is accepted: the call still succeeds and leaves only the one trace line.
  EXPECT_TRUE(GetDriverPathComplete(&pdev_, hPrinter_, nullptr));
  // Only the trace lines written by job_tools.cpp are compared, and the call must add exactly one.
  EXPECT_EQ(TraceLinesOf("job_tools.cpp"),
            std::vector<std::string>{"UNI(job_tools.cpp):  GetDriverPathComplete() no target "});
}

TEST_F(JobToolsTest, ADriverThatCannotBeReadGivesAnEmptyPath) {
  WCHAR path[MAX_PATH];
  std::memset(path, 0xbd, sizeof(path));
  // Without a printer handle the driver cannot be read; the path must still be cut to an empty
  // string, which the 0xbd fill would otherwise hide.
  EXPECT_FALSE(GetDriverPathComplete(&pdev_, nullptr, path));
  EXPECT_EQ(path[0], 0);
}

// ---------------------------------------------------------------------------
// Keys

struct KeyCase {
  // Each case gives a printer name and, for both builders, the expected result and key; a failed
  // build must leave an empty key.
  const char* name;
  const char16_t* printer;
  BOOL userResult;
  const char16_t* userKey;
  BOOL machineResult;
  const char16_t* machineKey;
};

// Needs no printer: both builders work on the name alone.
class StoredValueKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(StoredValueKeyTest, AreBuiltFromThePrinterName) {
  const KeyCase& c = GetParam();
  WCHAR user[MAX_PATH];
  WCHAR machine[MAX_PATH];
  std::memset(user, 0xbd, sizeof(user));
  std::memset(machine, 0xbd, sizeof(machine));
  // Both builders take the element count of their buffer, here MAX_PATH.
  EXPECT_EQ(BuildUserCopyKey(c.printer, user, MAX_PATH), c.userResult);
  EXPECT_EQ(BuildPrinterDataKey(c.printer, machine, MAX_PATH), c.machineResult);
  EXPECT_EQ(std::u16string(user), c.userKey);
  EXPECT_EQ(std::u16string(machine), c.machineKey);
}

// The per-user key is a fixed prefix plus the name with its leading backslashes dropped, so
// "\\\\srv\\XJ Label" ends in "Driver\\srv\\XJ Label"; an empty or null name gives the bare prefix
// and still succeeds. The printer-data key keeps the name whole between the printers path and the
// data subkey, and fails with an empty key on an empty, null or too long name.
INSTANTIATE_TEST_SUITE_P(
    Printers, StoredValueKeyTest,
    ::testing::Values(
        KeyCase{
            .name = "Local",
            .printer = u"XJ Label",
            .userResult = TRUE,
            .userKey = u"SOFTWARE\\Pell Quorvant GmbH\\Driver\\XJ Label",
            .machineResult = TRUE,
            .machineKey =
                u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\XJ Label\\DodadovIvizuvData"},
        // Mended: the per-user key is the settings core's, which its writers store under.
        KeyCase{
            .name = "Server",
            .printer = u"\\\\srv\\XJ Label",
            .userResult = TRUE,
            .userKey = u"SOFTWARE\\Pell Quorvant GmbH\\Driver\\srv\\XJ Label",
            .machineResult = TRUE,
            .machineKey =
                u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\\\srv\\XJ Label\\DodadovIvizuvData"},
        KeyCase{.name = "Empty",
                .printer = u"",
                .userResult = TRUE,
                .userKey = u"SOFTWARE\\Pell Quorvant GmbH\\Driver",
                .machineResult = FALSE,
                .machineKey = u""},
        KeyCase{.name = "Null",
                .printer = nullptr,
                .userResult = TRUE,
                .userKey = u"SOFTWARE\\Pell Quorvant GmbH\\Driver",
                .machineResult = FALSE,
                .machineKey = u""},
        // 220 characters fit the per-user key (255 characters), not the printer data's (286).
        KeyCase{
            .name = "TooLong",
            .printer =
                u"P234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890"
                u"1234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890"
                u"12345678901234567890",
            .userResult = TRUE,
            .userKey =
                u"SOFTWARE\\Pell Quorvant GmbH\\Driver\\"
                u"P234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890"
                u"1234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890"
                u"12345678901234567890",
            .machineResult = FALSE,
            .machineKey = u""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Reader of stored values

struct BufferCase {
  const char* name;
  size_t userCopyBytes;     // 0: the per-user copy does not hold the value
  size_t printerDataBytes;  // 0: the printer data do not hold it
  bool withHandle;
  const char16_t* printer;
  // The least block the reader allocates, whatever the stored size.
  DWORD minimumSize;
  size_t expectedSize;  // 0: null
  // Expected heap block size: the larger of the stored size and minimumSize.
  size_t expectedBlock;
  // Whether the bytes must come from the per-user copy rather than the printer data.
  bool fromUserCopy;
};

// Runs on the installed printer so hPrinter_ and its printer data exist for every case.
class RegistryBufferTest : public JobToolsTest, public ::testing::WithParamInterface<BufferCase> {};

TEST_P(RegistryBufferTest, TakesTheUserCopyElseThePrinterDataWithTheMinimumSize) {
  const BufferCase& c = GetParam();
  const std::vector<BYTE> userBytes = Pattern(c.userCopyBytes);
  std::vector<BYTE> printerBytes = Pattern(c.printerDataBytes);
  // Inverting the printer data's bytes lets the comparison tell which of the two sources the
  // reader took.
  for (BYTE& b : printerBytes) b ^= 0xFF;
  // A zero count leaves that source without the value, so the reader has to fall back to the other
  // or fail.
  if (c.userCopyBytes != 0) SetUserCopy("PrinterInterface", REG_BINARY, userBytes);
  if (c.printerDataBytes != 0) SetPrinterData("PrinterInterface", printerBytes);

  // The sentinel shows that a failed read leaves size as it was.
  DWORD size = 0xdeadbeef;
  // Passing nullptr for the handle makes the reader reach the printer data through the name alone.
  BYTE* buffer = uni::GetRegistryBuffer_New(
      c.printer, u"PrinterInterface", c.withHandle ? hPrinter_ : nullptr, &size, c.minimumSize);
  // Cases with no result check only that nothing was allocated and that size stayed untouched.
  if (c.expectedSize == 0) {
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(size, 0xdeadbeefu);
    return;
  }
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(size, c.expectedSize);
  // The block is checked on the process heap, where the caller frees it; for 100 stored bytes and
  // a minimum of 2228 the block is 2228 bytes while size reports 100.
  EXPECT_EQ(HeapSize(GetProcessHeap(), 0, buffer), c.expectedBlock);
  std::vector<BYTE> expected = c.fromUserCopy ? userBytes : printerBytes;
  // Bytes past the stored value must be zero, e.g. positions 100 to 2227 for the short user copy.
  expected.resize(c.expectedBlock, 0);
  EXPECT_EQ(HexDump(std::vector<BYTE>(buffer, buffer + c.expectedBlock)), HexDump(expected));
  HeapFree(GetProcessHeap(), 0, buffer);
}

// The per-user copy wins whenever the name is not empty, even when it is shorter than the printer
// data; with minimum 0 the block is just the stored 4 bytes, and 3000 stored bytes exceed 2228 so
// nothing is added. Without a handle the printer data are still read by the printer's name; with
// neither a name nor a handle nothing is found.
INSTANTIATE_TEST_SUITE_P(Sources, RegistryBufferTest,
                         ::testing::Values(BufferCase{.name = "ShortUserCopyGetsTheMinimum",
                                                      .userCopyBytes = 100,
                                                      .printerDataBytes = 0,
                                                      .withHandle = true,
                                                      .printer = u"XJ Label",
                                                      .minimumSize = 2228,
                                                      .expectedSize = 100,
                                                      .expectedBlock = 2228,
                                                      .fromUserCopy = true},
                                           BufferCase{.name = "UserCopyBeforePrinterData",
                                                      .userCopyBytes = 100,
                                                      .printerDataBytes = 2212,
                                                      .withHandle = true,
                                                      .printer = u"XJ Label",
                                                      .minimumSize = 2228,
                                                      .expectedSize = 100,
                                                      .expectedBlock = 2228,
                                                      .fromUserCopy = true},
                                           BufferCase{.name = "FourByteUserCopy",
                                                      .userCopyBytes = 4,
                                                      .printerDataBytes = 2212,
                                                      .withHandle = true,
                                                      .printer = u"XJ Label",
                                                      .minimumSize = 0,
                                                      .expectedSize = 4,
                                                      .expectedBlock = 4,
                                                      .fromUserCopy = true},
                                           BufferCase{.name = "LongerThanTheMinimum",
                                                      .userCopyBytes = 0,
                                                      .printerDataBytes = 3000,
                                                      .withHandle = true,
                                                      .printer = u"XJ Label",
                                                      .minimumSize = 2228,
                                                      .expectedSize = 3000,
                                                      .expectedBlock = 3000,
                                                      .fromUserCopy = false},
                                           BufferCase{.name = "PrinterDataByHandle",
                                                      .userCopyBytes = 0,
                                                      .printerDataBytes = 2200,
                                                      .withHandle = true,
                                                      .printer = u"XJ Label",
                                                      .minimumSize = 2228,
                                                      .expectedSize = 2200,
                                                      .expectedBlock = 2228,
                                                      .fromUserCopy = false},
                                           BufferCase{.name = "PrinterDataWithoutHandle",
                                                      .userCopyBytes = 0,
                                                      .printerDataBytes = 2200,
                                                      .withHandle = false,
                                                      .printer = u"XJ Label",
                                                      .minimumSize = 2228,
                                                      .expectedSize = 2200,
                                                      .expectedBlock = 2228,
                                                      .fromUserCopy = false},
                                           BufferCase{.name = "EmptyNameSkipsTheUserCopy",
                                                      .userCopyBytes = 100,
                                                      .printerDataBytes = 2212,
                                                      .withHandle = true,
                                                      .printer = u"",
                                                      .minimumSize = 2228,
                                                      .expectedSize = 2212,
                                                      .expectedBlock = 2228,
                                                      .fromUserCopy = false},
                                           BufferCase{.name = "EmptyNameWithoutHandle",
                                                      .userCopyBytes = 100,
                                                      .printerDataBytes = 2212,
                                                      .withHandle = false,
                                                      .printer = u"",
                                                      .minimumSize = 2228,
                                                      .expectedSize = 0,
                                                      .expectedBlock = 0,
                                                      .fromUserCopy = false},
                                           BufferCase{.name = "Missing",
                                                      .userCopyBytes = 0,
                                                      .printerDataBytes = 0,
                                                      .withHandle = true,
                                                      .printer = u"XJ Label",
                                                      .minimumSize = 2228,
                                                      .expectedSize = 0,
                                                      .expectedBlock = 0,
                                                      .fromUserCopy = false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JobToolsTest, AServerPrinterFindsItsUserCopyUnderTheServer) {
  // The value is written straight under the server path of the per-user key, where the reader must
  // find it.
  ASSERT_EQ(xjsim::WriteRegistryValue("HKCU\\SOFTWARE\\Pell Quorvant GmbH\\Driver\\srv\\XJ Label",
                                      {"PrinterOptions", REG_BINARY, {1, 2, 3, 4, 5, 6, 7, 8}}),
            ERROR_SUCCESS);
  DWORD size = 0;
  BYTE* buffer =
      uni::GetRegistryBuffer_New(u"\\\\srv\\XJ Label", u"PrinterOptions", nullptr, &size, 28);
  ASSERT_NE(buffer, nullptr);
  // size is the 8 stored bytes, not the minimum of 28.
  EXPECT_EQ(size, 8u);
  // Reading 10 of the 28 allocated bytes shows the 8 stored bytes followed by zero padding.
  EXPECT_EQ(HexDump(std::vector<BYTE>(buffer, buffer + 10)), "01 02 03 04 05 06 07 08 00 00");
  HeapFree(GetProcessHeap(), 0, buffer);
}

// ---------------------------------------------------------------------------
// Vector fonts

struct VectorFontCase {
  const char* name;
  std::vector<BYTE> min;  // empty: not stored
  std::vector<BYTE> max;
  // Expected return of GetVectorFonts, which in these cases follows only whether a maximum was
  // stored.
  BOOL result;
  WORD expectedMin;
  WORD expectedMax;
};

// Runs on the installed printer, whose printer data hold the stored minimum and maximum.
class VectorFontTest : public JobToolsTest, public ::testing::WithParamInterface<VectorFontCase> {};

TEST_P(VectorFontTest, ReplaceTheDefaultsThatAreStored) {
  const VectorFontCase& c = GetParam();
  if (!c.min.empty()) SetPrinterData("VectorFontMin", c.min);
  if (!c.max.empty()) SetPrinterData("VectorFontMax", c.max);
  // The 0xbdbd fill shows any field the call leaves alone; the cases expect 1 and 23 where nothing
  // is stored, so the call writes those defaults itself.
  Print().wVectorFontMin = 0xbdbd;
  Print().wVectorFontMax = 0xbdbd;
  EXPECT_EQ(GetVectorFonts(hPrinter_, &Print()), c.result);
  EXPECT_EQ(Print().wVectorFontMin, c.expectedMin);
  EXPECT_EQ(Print().wVectorFontMax, c.expectedMax);
}

// A stored minimum alone gives FALSE, a stored maximum alone TRUE. Each value is taken as four
// little-endian bytes and only its low word is kept, so {0x34, 0x12, 0xFF, 0xFF} gives 0x1234 and
// {0x10, 0, 5, 0} gives 0x10.
INSTANTIATE_TEST_SUITE_P(Stored, VectorFontTest,
                         ::testing::Values(VectorFontCase{.name = "Neither",
                                                          .min = {},
                                                          .max = {},
                                                          .result = FALSE,
                                                          .expectedMin = 1,
                                                          .expectedMax = 23},
                                           VectorFontCase{.name = "Both",
                                                          .min = {3, 0, 0, 0},
                                                          .max = {40, 0, 0, 0},
                                                          .result = TRUE,
                                                          .expectedMin = 3,
                                                          .expectedMax = 40},
                                           VectorFontCase{.name = "OnlyTheMinimum",
                                                          .min = {5, 0, 0, 0},
                                                          .max = {},
                                                          .result = FALSE,
                                                          .expectedMin = 5,
                                                          .expectedMax = 23},
                                           VectorFontCase{.name = "OnlyTheMaximum",
                                                          .min = {},
                                                          .max = {30, 0, 0, 0},
                                                          .result = TRUE,
                                                          .expectedMin = 1,
                                                          .expectedMax = 30},
                                           VectorFontCase{.name = "LowWordTaken",
                                                          .min = {0x10, 0, 5, 0},
                                                          .max = {0x34, 0x12, 0xFF, 0xFF},
                                                          .result = TRUE,
                                                          .expectedMin = 0x10,
                                                          .expectedMax = 0x1234}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JobToolsTest, VectorFontsWithoutPrintDataAreRefused) {
  // A null print structure is refused before anything is read.
  EXPECT_FALSE(GetVectorFonts(hPrinter_, nullptr));
}

// ---------------------------------------------------------------------------
// Wait

struct WaitCase {
  const char* name;
  // The local time the clock is pinned to before the wait.
  SYSTEMTIME start;
  // Length of the wait, which must also be the exact difference of the tick count.
  DWORD milliseconds;
  // The local time expected once the wait returns.
  SYSTEMTIME end;
};

// Needs no printer, only the simulated clock.
class WaitTest : public ::testing::TestWithParam<WaitCase> {
 protected:
  // Unpinning after each case leaves later tests on the host clock.
  void TearDown() override { xjsim::PinClock(nullptr); }
};

// On a fixed clock the wait moves the clock by exactly its time, across any change of the date.
TEST_P(WaitTest, EndsWhenItsTimeHasPassed) {
  const WaitCase& c = GetParam();
  // With the clock pinned, GetTickCount and GetLocalTime follow the simulated time, so the wait's
  // effect can be compared exactly.
  ASSERT_TRUE(xjsim::PinClock(&c.start));
  const DWORD ticks = GetTickCount();
  WaitMilliseconds(c.milliseconds);
  // Equality, not at least: the wait must not overshoot, e.g. 1234 ms from 09:05:07.000 must end
  // at 09:05:08.234.
  EXPECT_EQ(GetTickCount() - ticks, c.milliseconds);
  SYSTEMTIME now{};
  GetLocalTime(&now);
  // The day of the week is left out, so only the calendar fields and the time of day must match.
  EXPECT_EQ(std::vector<WORD>({now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond,
                               now.wMilliseconds}),
            std::vector<WORD>({c.end.wYear, c.end.wMonth, c.end.wDay, c.end.wHour, c.end.wMinute,
                               c.end.wSecond, c.end.wMilliseconds}));
}

// AcrossTheYear starts half a second before midnight on a year's last day, so one second must roll
// the year, month and day over together.
INSTANTIATE_TEST_SUITE_P(Clock, WaitTest,
                         ::testing::Values(WaitCase{.name = "Nothing",
                                                    .start = {.wYear = 2026,
                                                              .wMonth = 3,
                                                              .wDayOfWeek = 2,
                                                              .wDay = 3,
                                                              .wHour = 9,
                                                              .wMinute = 5,
                                                              .wSecond = 7,
                                                              .wMilliseconds = 0},
                                                    .milliseconds = 0,
                                                    .end = {.wYear = 2026,
                                                            .wMonth = 3,
                                                            .wDayOfWeek = 2,
                                                            .wDay = 3,
                                                            .wHour = 9,
                                                            .wMinute = 5,
                                                            .wSecond = 7,
                                                            .wMilliseconds = 0}},
                                           WaitCase{.name = "OneSecond",
                                                    .start = {.wYear = 2026,
                                                              .wMonth = 3,
                                                              .wDayOfWeek = 2,
                                                              .wDay = 3,
                                                              .wHour = 9,
                                                              .wMinute = 5,
                                                              .wSecond = 7,
                                                              .wMilliseconds = 250},
                                                    .milliseconds = 1000,
                                                    .end = {.wYear = 2026,
                                                            .wMonth = 3,
                                                            .wDayOfWeek = 2,
                                                            .wDay = 3,
                                                            .wHour = 9,
                                                            .wMinute = 5,
                                                            .wSecond = 8,
                                                            .wMilliseconds = 250}},
                                           WaitCase{.name = "NotAMultipleOfThePoll",
                                                    .start = {.wYear = 2026,
                                                              .wMonth = 3,
                                                              .wDayOfWeek = 2,
                                                              .wDay = 3,
                                                              .wHour = 9,
                                                              .wMinute = 5,
                                                              .wSecond = 7,
                                                              .wMilliseconds = 0},
                                                    .milliseconds = 1234,
                                                    .end = {.wYear = 2026,
                                                            .wMonth = 3,
                                                            .wDayOfWeek = 2,
                                                            .wDay = 3,
                                                            .wHour = 9,
                                                            .wMinute = 5,
                                                            .wSecond = 8,
                                                            .wMilliseconds = 234}},
                                           WaitCase{.name = "AcrossTheYear",
                                                    .start = {.wYear = 2025,
                                                              .wMonth = 12,
                                                              .wDayOfWeek = 3,
                                                              .wDay = 31,
                                                              .wHour = 23,
                                                              .wMinute = 59,
                                                              .wSecond = 59,
                                                              .wMilliseconds = 500},
                                                    .milliseconds = 1000,
                                                    .end = {.wYear = 2026,
                                                            .wMonth = 1,
                                                            .wDayOfWeek = 4,
                                                            .wDay = 1,
                                                            .wHour = 0,
                                                            .wMinute = 0,
                                                            .wSecond = 0,
                                                            .wMilliseconds = 500}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WaitOnTheHostClockTest, WaitsAtLeastItsTime) {
  const ULONGLONG start = GetTickCount64();
  WaitMilliseconds(30);
  // On the host clock only a lower bound holds, since the scheduler can make the wait longer.
  EXPECT_GE(GetTickCount64() - start, 30u);
}

// ---------------------------------------------------------------------------
// Trace dumps

TEST_F(JobToolsTest, ThePublicDevmodeDumpNamesItsCallerAndThePrintFields) {
  // A value-initialised DEVMODEW keeps every field not set here at zero.
  DEVMODEW devmode{};
  std::memcpy(devmode.dmDeviceName, u"XJ Label", sizeof(u"XJ Label"));
  devmode.dmSpecVersion = 0x401;
  devmode.dmDriverVersion = 0x600;
  // sizeof(DEVMODEW) appears in the dump as 220 bytes.
  devmode.dmSize = sizeof(DEVMODEW);
  devmode.dmDriverExtra = 2216;
  // These flags give dmFields 0x8505 (0x1 + 0x4 + 0x100 + 0x400 + 0x8000), and the dump marks
  // exactly those five fields valid and every other field not used.
  devmode.dmFields = DM_ORIENTATION | DM_PAPERLENGTH | DM_COPIES | DM_PRINTQUALITY | DM_COLLATE;
  devmode.dmOrientation = 1;
  devmode.dmPaperSize = 256;
  devmode.dmPaperLength = 500;
  devmode.dmPaperWidth = 1000;
  std::memcpy(devmode.dmFormName, u"Label 100x50", sizeof(u"Label 100x50"));
  devmode.dmColor = 2;
  devmode.dmScale = 100;
  devmode.dmCopies = 3;
  devmode.dmPrintQuality = 300;
  devmode.dmYResolution = 300;
  devmode.dmTTOption = 2;
  devmode.dmCollate = 1;
  // The caller's name passed here is printed in the header line of the dump.
  uni::DebugDevmode(u"StartJob()", &devmode);
  // Twenty lines from the header cover every field line and the closing line; lengths carry tenths
  // of a millimetre and resolutions dpi as units.
  EXPECT_EQ(
      TraceLinesFrom("UNI(job_tools.cpp):  DebugDevmode()", 20),
      (std::vector<std::string>{
          "UNI(job_tools.cpp):  DebugDevmode() DEVMODE-Struktur, generiert in der Funktion StartJob() ",
          "\t dmDeviceName           = XJ Label",
          "\t dmSpecVersion          = 0x401",
          "\t dmDriverVersion        = 0x600",
          "\t dmFields               = 0x8505",
          "\t dmDriverExtra          = 2216 Bytes",
          "\t dmSize                 = 220 Bytes",
          "\t dmOrientation          = 1 valid",
          "\t dmPaperSize            = 256 not used",
          "\t dmPaperLength          = 500 [1/10 mm] valid",
          "\t dmPaperWidth           = 1000 [1/10 mm] not used",
          "\t dmFormName             = Label 100x50 not used",
          "\t dmColor                = 2 not used",
          "\t dmScale                = 100 not used",
          "\t dmCopies               = 3 valid",
          "\t dmPrintQuality         = 300 [dpi] valid",
          "\t dmYResolution          = 300 [dpi] not used",
          "\t dmTTOption             = 2 not used",
          "\t dmCollate              = 1 valid",
          "\t  ",
      }));
}

TEST_F(JobToolsTest, ANullPublicDevmodeGivesOneLine) {
  // A null DEVMODE writes a single line and no field dump.
  uni::DebugDevmode(u"StartJob()", nullptr);
  EXPECT_EQ(TraceLinesOf("job_tools.cpp"),
            std::vector<std::string>{"UNI(job_tools.cpp):  DebugDevmode() pDevM ung\xfcltig "});
}

struct DumpCase {
  const char* name;
  // The record size the dump checks; 2216 passes, 2215 is refused.
  DWORD size;
  // The record's signature, which must match the driver's own for the dump to run.
  DWORD signature;
  BOOL result;
};

class PrivateDumpTest : public JobToolsTest, public ::testing::WithParamInterface<DumpCase> {};

TEST_P(PrivateDumpTest, DumpsOnlyTheDriversOwnRecord) {
  const DumpCase& c = GetParam();
  // Only the header fields and dwFlags are set, since the test compares just the first four lines
  // of the dump.
  XJ_DEVMODE devmode{};
  devmode.dmOEMExtra.dwSize = c.size;
  devmode.dmOEMExtra.dwSignature = c.signature;
  // The flags appear twice in the dump, once as a number and once followed by the names of the set
  // flags.
  devmode.dwFlags = PDMFLAG_ROTATED | PDMFLAG_JOBDRUCK;
  EXPECT_EQ(uni::Dump(&devmode), c.result);
  // The first four lines of the record's dump, empty when the record was refused.
  const std::vector<std::string> own = TraceLinesFrom("\t PXJ_DEVMODE pXJ_Devmode ", 4);
  // The error line the dump writes when it refuses a record; on success it must be absent.
  const std::vector<std::string> error =
      TraceLinesFrom("ERROR UI(devmodeUI.cpp):  Dump(POEMDEV) unknown private OEM DEVMODE.  ", 1);
  if (c.result) {
    EXPECT_EQ(own, (std::vector<std::string>{
                       "\t PXJ_DEVMODE pXJ_Devmode ", "\t dmOEMExtra.dwSize      = 2216",
                       "\t dwFlags                = 0x4001",
                       "\t dwFlags                = 0x4001 ROTATED JOBDRUCK"}));
    EXPECT_TRUE(error.empty());
  } else {
    EXPECT_TRUE(own.empty());
    EXPECT_EQ(error.size(), 1u);
  }
}

// Size 2216 with the driver's signature is dumped; one byte less, or a signature that differs only
// in its lowest bit, is refused with the error line.
INSTANTIATE_TEST_SUITE_P(
    Records, PrivateDumpTest,
    ::testing::Values(
        DumpCase{.name = "Own", .size = 2216, .signature = 0x4D444A58, .result = TRUE},
        DumpCase{.name = "TooSmall", .size = 2215, .signature = 0x4D444A58, .result = FALSE},
        DumpCase{
            .name = "ForeignSignature", .size = 2216, .signature = 0x4D444A59, .result = FALSE}),
    [](const auto& info) { return std::string(info.param.name); });

// A null record is refused with FALSE.
TEST_F(JobToolsTest, ANullPrivateDevmodeIsNotDumped) { EXPECT_FALSE(uni::Dump(nullptr)); }

}  // namespace
