// Time and identity area: calendar conversions, the fixed clock, the local bias, user and
// computer names with their size probes, version, processor, Windows folders and locale.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform.h"
#include "platform/simulation.h"
#include "support/test_support.h"

namespace {

// Written into the last error and into outputs before a call, so a check can tell whether the call
// changed them.
constexpr DWORD kUnset = 0xdeadbeef;

class TimeIdentityTest : public ::testing::Test {
 protected:
  // The default values that the tests compare against (bias 0, names, version, language) rely on
  // this fresh start in every test.
  void SetUp() override { xjtest::UseFreshSystem(); }
  // The clock, the pinned user and XJ_CLOCK are all set by some tests. They are undone here so
  // later tests see the defaults.
  void TearDown() override {
    xjsim::PinClock(nullptr);
    xjsim::PinUser(nullptr);
    unsetenv("XJ_CLOCK");
  }
};

// Designated initializers must follow the order of the fields, so wDayOfWeek comes between wMonth
// and wDay. dayOfWeek defaults to 0 for inputs whose weekday the platform ignores.
SYSTEMTIME Time(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0, WORD second = 0,
                WORD ms = 0, WORD dayOfWeek = 0) {
  return SYSTEMTIME{.wYear = year,
                    .wMonth = month,
                    .wDayOfWeek = dayOfWeek,
                    .wDay = day,
                    .wHour = hour,
                    .wMinute = minute,
                    .wSecond = second,
                    .wMilliseconds = ms};
}

// Joins the two 32-bit halves into one value. For example, high 1 and low 0 give 0x100000000.
ULONGLONG Ticks(const FILETIME& time) {
  return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// The inverse of Ticks. The casts keep the low 32 bits and the high 32 bits.
FILETIME FileTime(ULONGLONG ticks) {
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

// Prints every field, the weekday included, so a failed comparison shows both times as readable
// text.
std::string Show(const SYSTEMTIME& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u.%03u dow %u", t.wYear, t.wMonth,
                t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds, t.wDayOfWeek);
  return text;
}

// ---------------------------------------------------------------------------
// Calendar conversions: ticks of 100 ns since 1601-01-01 UTC

struct CalendarCase {
  const char* name;
  ULONGLONG ticks;
  // wDayOfWeek is compared only on the way out. SystemTimeToFileTime is expected to ignore it.
  SYSTEMTIME time;  // wDayOfWeek as the platform computes it
};

class CalendarTest : public TimeIdentityTest, public ::testing::WithParamInterface<CalendarCase> {};

TEST_P(CalendarTest, ConvertsBothWays) {
  const CalendarCase& c = GetParam();
  const FILETIME fileTime = FileTime(c.ticks);
  SYSTEMTIME out{};
  ASSERT_TRUE(FileTimeToSystemTime(&fileTime, &out));
  EXPECT_EQ(Show(out), Show(c.time));
  SYSTEMTIME in = c.time;
  // Any wrong weekday would do. Here 6 proves that the conversion back does not look at it.
  in.wDayOfWeek = 6;  // ignored
  FILETIME back{};
  ASSERT_TRUE(SystemTimeToFileTime(&in, &back));
  EXPECT_EQ(Ticks(back), c.ticks);
}

// Tick 0 is the start of the range, and 116444736000000000 is the number of 100 ns ticks between
// 1601 and 1970. Year 2000 has a leap day because it is divisible by 400, while 1900 is divisible
// by 100 but not 400, so its February 28 is followed by March 1.
INSTANTIATE_TEST_SUITE_P(
    Dates, CalendarTest,
    ::testing::Values(
        CalendarCase{"Epoch1601", 0, Time(1601, 1, 1, 0, 0, 0, 0, 1)},
        CalendarCase{"Epoch1970", 116444736000000000ULL, Time(1970, 1, 1, 0, 0, 0, 0, 4)},
        CalendarCase{"FixedClockExample", 0x1dcab949bc0de10ULL, Time(2026, 3, 4, 5, 6, 7, 89, 3)},
        CalendarCase{"LeapDay2024", 0x1da6b6b675298f0ULL, Time(2024, 2, 29, 23, 59, 59, 999, 4)},
        CalendarCase{"LeapDay2000", 0x1bf8247ebcc8000ULL, Time(2000, 2, 29, 0, 0, 0, 0, 2)},
        CalendarCase{"NoLeapDay1900", 0x14f6598c43f8000ULL, Time(1900, 3, 1, 0, 0, 0, 0, 4)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimeIdentityTest, RefusesTimesWithoutCalendarForm) {
  // The largest value with the top bit clear still converts. Setting the top bit is refused with
  // ERROR_INVALID_PARAMETER.
  const FILETIME largest = FileTime(0x7FFFFFFFFFFFFFFFULL);
  SYSTEMTIME out{};
  ASSERT_TRUE(FileTimeToSystemTime(&largest, &out));
  EXPECT_EQ(Show(out), Show(Time(30828, 9, 14, 2, 48, 5, 477, 4)));
  const FILETIME tooLarge = FileTime(0x8000000000000000ULL);
  SetLastError(kUnset);
  EXPECT_FALSE(FileTimeToSystemTime(&tooLarge, &out));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

  // These are refused in order: month 13, February 29 in a common year, April 31, hour 24, minute
  // 60, second 60, millisecond 1000, a year before 1601, and day 0.
  for (const SYSTEMTIME& bad :
       {Time(2026, 13, 1), Time(2023, 2, 29), Time(2026, 4, 31), Time(2026, 1, 1, 24),
        Time(2026, 1, 1, 0, 60), Time(2026, 1, 1, 0, 0, 60), Time(2026, 1, 1, 0, 0, 0, 1000),
        Time(1600, 12, 31), Time(2026, 1, 0)}) {
    SCOPED_TRACE(Show(bad));
    // The result is prefilled with kUnset so a call that fails partway would leave visible traces.
    FILETIME result{kUnset, kUnset};
    SetLastError(kUnset);
    EXPECT_FALSE(SystemTimeToFileTime(&bad, &result));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
  const FILETIME a = FileTime(5);
  const FILETIME b = FileTime(0x100000000ULL);
  // The comparison covers the whole 64-bit value: b's low word 0 is smaller than a's 5, but its
  // high word 1 decides the result.
  EXPECT_EQ(CompareFileTime(&a, &b), -1);
  EXPECT_EQ(CompareFileTime(&b, &a), 1);
  EXPECT_EQ(CompareFileTime(&a, &a), 0);
}

// ---------------------------------------------------------------------------
// The clock

TEST_F(TimeIdentityTest, AFixedClockMovesOnlyWithSleep) {
  const SYSTEMTIME pinned = Time(2026, 3, 4, 5, 6, 7, 89);
  ASSERT_TRUE(xjsim::PinClock(&pinned));
  SYSTEMTIME now{};
  GetLocalTime(&now);
  EXPECT_EQ(Show(now), Show(Time(2026, 3, 4, 5, 6, 7, 89, 3)));
  // With the clock pinned, reading the tick count does not move it.
  const DWORD ticks = GetTickCount();
  EXPECT_EQ(GetTickCount(), ticks);

  const auto start = std::chrono::steady_clock::now();
  // Together the two sleeps advance the pinned clock by 61500 ms without waiting: 05:06:07.089
  // becomes 05:07:08.589, and both tick counters grow by 61500.
  Sleep(1500);
  Sleep(60000);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));  // nobody waited
  GetLocalTime(&now);
  EXPECT_EQ(Show(now), Show(Time(2026, 3, 4, 5, 7, 8, 589, 3)));
  EXPECT_EQ(GetTickCount(), ticks + 61500);
  EXPECT_EQ(GetTickCount64(), static_cast<ULONGLONG>(ticks) + 61500);

  // Across midnight the date and weekday follow.
  const SYSTEMTIME late = Time(2026, 3, 4, 23, 59, 59, 900);
  ASSERT_TRUE(xjsim::PinClock(&late));
  // 23:59:59.900 plus 200 ms gives 00:00:00.100 on the next day, and the weekday goes from 3 to 4.
  Sleep(200);
  GetLocalTime(&now);
  EXPECT_EQ(Show(now), Show(Time(2026, 3, 5, 0, 0, 0, 100, 4)));
  const SYSTEMTIME invalid = Time(2026, 2, 30);
  // February has no 30th, so the pin is refused.
  EXPECT_FALSE(xjsim::PinClock(&invalid));
}

TEST_F(TimeIdentityTest, TheEnvironmentFixesTheClock) {
  setenv("XJ_CLOCK", "2026-03-04 05:06:07.089", 1);
  // GetLocalTime must then show the time parsed from the variable, milliseconds included.
  xjsim::PinClock(nullptr);  // takes XJ_CLOCK again
  SYSTEMTIME now{};
  GetLocalTime(&now);
  EXPECT_EQ(Show(now), Show(Time(2026, 3, 4, 5, 6, 7, 89, 3)));
  FILETIME utc{};
  GetSystemTimeAsFileTime(&utc);
  // The expected value is the same tick count as the FixedClockExample calendar case.
  EXPECT_EQ(Ticks(utc), 0x1dcab949bc0de10ULL);  // bias 0: UTC is local time

  unsetenv("XJ_CLOCK");
  // With XJ_CLOCK gone, releasing the pin leaves a running clock. Only lower bounds can be
  // checked: a plausible year, and at least 20 ticks across Sleep(20).
  xjsim::PinClock(nullptr);
  GetLocalTime(&now);
  EXPECT_GE(now.wYear, 2025);
  const DWORD before = GetTickCount();
  Sleep(20);
  EXPECT_GE(GetTickCount() - before, 20u);
}

TEST_F(TimeIdentityTest, LocalTimeIsUtcPlusTheBias) {
  // A bias of 60 means local time is 60 minutes ahead of UTC, so the pinned local 05:06 reads as
  // 04:06 UTC.
  ASSERT_TRUE(xjsim::SetSystemSetting("TimeZoneBiasMinutes", "60"));
  const SYSTEMTIME pinned = Time(2026, 3, 4, 5, 6, 7, 89);
  ASSERT_TRUE(xjsim::PinClock(&pinned));
  SYSTEMTIME utc{};
  GetSystemTime(&utc);
  EXPECT_EQ(Show(utc), Show(Time(2026, 3, 4, 4, 6, 7, 89, 3)));

  // One hour in 100 ns ticks: 60 × 60 × 10,000,000.
  const ULONGLONG hour = 36000000000ULL;
  const FILETIME base = FileTime(0x1dcab949bc0de10ULL);
  FILETIME shifted{};
  ASSERT_TRUE(FileTimeToLocalFileTime(&base, &shifted));
  EXPECT_EQ(Ticks(shifted), Ticks(base) + hour);
  ASSERT_TRUE(LocalFileTimeToFileTime(&base, &shifted));
  EXPECT_EQ(Ticks(shifted), Ticks(base) - hour);

  // The new bias applies without pinning again: a bias of -90 turns local 05:06 into 06:36 UTC.
  ASSERT_TRUE(xjsim::SetSystemSetting("TimeZoneBiasMinutes", "-90"));
  GetSystemTime(&utc);
  EXPECT_EQ(Show(utc), Show(Time(2026, 3, 4, 6, 36, 7, 89, 3)));
}

// ---------------------------------------------------------------------------
// Names: the size probes

struct ProbeCase {
  const char* name;
  // When this is 0 the probe passes a null buffer along with the zero size.
  DWORD size;  // *size going in; 0 passes a null buffer
  BOOL result;
  DWORD error;    // last error on failure
  // For the user name this includes the terminating null on both success and failure. Other calls
  // differ, as their cases show.
  DWORD sizeOut;  // *size coming out
};

// Runs one probe of a wide name call and checks result, size, text and the unit behind it.
template <typename Call>
void CheckWideProbe(const ProbeCase& c, const std::u16string& expected, Call call) {
  WCHAR buffer[64];
  // Every byte is 0xbd, so any WCHAR the call does not write reads 0xbdbd.
  std::memset(buffer, 0xbd, sizeof buffer);
  DWORD size = c.size;
  SetLastError(kUnset);
  EXPECT_EQ(call(c.size == 0 ? nullptr : buffer, &size), c.result);
  EXPECT_EQ(size, c.sizeOut);
  if (c.result) {
    EXPECT_EQ(std::u16string(buffer), expected);
    // The unit right after the terminator must be untouched, so the call wrote no more than the
    // text and its null.
    EXPECT_EQ(buffer[expected.size() + 1], 0xbdbd);
  } else {
    EXPECT_EQ(GetLastError(), c.error);
    // On failure not even the first unit may be written.
    EXPECT_EQ(buffer[0], 0xbdbd);
  }
}

class UserNameProbeTest : public TimeIdentityTest,
                          public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(UserNameProbeTest, CountsTheNullOnSuccess) {
  // A four-letter name, so every case expects 5 units including the null, whether the call fails
  // or succeeds.
  xjsim::PinUser(u"Anna");
  CheckWideProbe(GetParam(), u"Anna",
                 [](LPWSTR buffer, LPDWORD size) { return GetUserNameW(buffer, size); });
}

INSTANTIATE_TEST_SUITE_P(
    Probes, UserNameProbeTest,
    ::testing::Values(
        ProbeCase{.name = "Empty",
                  .size = 0,
                  .result = FALSE,
                  .error = ERROR_INSUFFICIENT_BUFFER,
                  .sizeOut = 5},
        ProbeCase{.name = "TooSmall",
                  .size = 4,
                  .result = FALSE,
                  .error = ERROR_INSUFFICIENT_BUFFER,
                  .sizeOut = 5},
        ProbeCase{.name = "Exact", .size = 5, .result = TRUE, .error = 0, .sizeOut = 5},
        ProbeCase{.name = "Large", .size = 64, .result = TRUE, .error = 0, .sizeOut = 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimeIdentityTest, NarrowUserNameUsesTheAnsiCodePage) {
  // A six-letter name with one non-ASCII letter, which must become a single byte in the ANSI code
  // page. That gives a size of 7 (six characters and the null), and the eighth byte keeps its
  // 0xbd.
  xjsim::PinUser(u"J\u00fcrgen");
  char buffer[16];
  std::memset(buffer, 0xbd, sizeof buffer);
  DWORD size = sizeof buffer;
  ASSERT_TRUE(GetUserNameA(buffer, &size));
  EXPECT_EQ(size, 7u);
  EXPECT_EQ(xjtest::HexDump(std::string(buffer, 8)),
            xjtest::HexDump(std::string("J\xfcrgen\0\xbd", 8)));
}

// The user of a program is the one XJ_USER names, else the system's stored user: anna, an
// administrator, on a system made anew. The READMEs and the programs' users rely on it.
TEST_F(TimeIdentityTest, TheUserIsXjUserElseTheSystemsStoredUser) {
  // CreateSystem makes the system anew, so the stored user is the default one before XJ_USER is
  // set.
  ASSERT_EQ(xjsim::CreateSystem(), static_cast<DWORD>(ERROR_SUCCESS));
  // Returns "<failed>" instead of an empty name, so a failed call cannot pass as a match.
  const auto user = [] {
    WCHAR buffer[32] = {};
    DWORD size = 32;
    return GetUserNameW(buffer, &size) ? xjtest::Narrow(buffer) : std::string("<failed>");
  };
  EXPECT_EQ(user(), "anna");
  setenv("XJ_USER", "ben", 1);
  EXPECT_EQ(user(), "ben");
  unsetenv("XJ_USER");
  EXPECT_EQ(user(), "anna");
}

struct ComputerNameCase {
  const char* name;
  COMPUTER_NAME_FORMAT format;
  ProbeCase probe;
  std::u16string expected;
};

class ComputerNameProbeTest : public TimeIdentityTest,
                              public ::testing::WithParamInterface<ComputerNameCase> {};

TEST_P(ComputerNameProbeTest, ReportsMoreDataWithTheSizeNeeded) {
  const ComputerNameCase& c = GetParam();
  // A 17-character host name. NetBIOS forms keep only its first 15 characters, in upper case.
  ASSERT_TRUE(xjsim::SetSystemSetting("ComputerName", "Labelhost-Hall-07"));
  ASSERT_TRUE(xjsim::SetSystemSetting("DomainName", "corp.example"));
  CheckWideProbe(c.probe, c.expected, [&c](LPWSTR buffer, LPDWORD size) {
    return GetComputerNameExW(c.format, buffer, size);
  });
}

// Failures report the size with the null, and successes report the length without it. For NetBIOS
// that is 16 against 15, for the domain 13 against 12, and for the full name 17 + 1 + 12 = 30.
INSTANTIATE_TEST_SUITE_P(
    Probes, ComputerNameProbeTest,
    ::testing::Values(
        ComputerNameCase{
            .name = "NetBiosEmpty",
            .format = ComputerNameNetBIOS,
            .probe =
                {.name = "", .size = 0, .result = FALSE, .error = ERROR_MORE_DATA, .sizeOut = 16},
            .expected = u"LABELHOST-HALL-"},
        ComputerNameCase{
            .name = "NetBiosTooSmall",
            .format = ComputerNameNetBIOS,
            .probe =
                {.name = "", .size = 15, .result = FALSE, .error = ERROR_MORE_DATA, .sizeOut = 16},
            .expected = u"LABELHOST-HALL-"},
        ComputerNameCase{
            .name = "NetBiosExact",
            .format = ComputerNameNetBIOS,
            .probe = {.name = "", .size = 16, .result = TRUE, .error = 0, .sizeOut = 15},
            .expected = u"LABELHOST-HALL-"},
        ComputerNameCase{
            .name = "HostLarge",
            .format = ComputerNameDnsHostname,
            .probe = {.name = "", .size = 64, .result = TRUE, .error = 0, .sizeOut = 17},
            .expected = u"Labelhost-Hall-07"},
        ComputerNameCase{
            .name = "DomainExact",
            .format = ComputerNameDnsDomain,
            .probe = {.name = "", .size = 13, .result = TRUE, .error = 0, .sizeOut = 12},
            .expected = u"corp.example"},
        ComputerNameCase{
            .name = "DomainTooSmall",
            .format = ComputerNameDnsDomain,
            .probe =
                {.name = "", .size = 12, .result = FALSE, .error = ERROR_MORE_DATA, .sizeOut = 13},
            .expected = u"corp.example"},
        ComputerNameCase{
            .name = "FullyQualifiedLarge",
            .format = ComputerNameDnsFullyQualified,
            .probe = {.name = "", .size = 64, .result = TRUE, .error = 0, .sizeOut = 30},
            .expected = u"Labelhost-Hall-07.corp.example"},
        ComputerNameCase{
            .name = "PhysicalNetBios",
            .format = ComputerNamePhysicalNetBIOS,
            .probe = {.name = "", .size = 64, .result = TRUE, .error = 0, .sizeOut = 15},
            .expected = u"LABELHOST-HALL-"}),
    [](const auto& info) { return std::string(info.param.name); });

class ComputerNameTest : public TimeIdentityTest,
                         public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(ComputerNameTest, ReportsBufferOverflowWithTheSizeNeeded) {
  // The default computer name has six characters, so it needs 7 units. Unlike GetComputerNameExW,
  // this call fails with ERROR_BUFFER_OVERFLOW rather than ERROR_MORE_DATA.
  CheckWideProbe(GetParam(), u"XJPC01",
                 [](LPWSTR buffer, LPDWORD size) { return GetComputerNameW(buffer, size); });
}

INSTANTIATE_TEST_SUITE_P(
    Probes, ComputerNameTest,
    ::testing::Values(
        ProbeCase{.name = "Empty",
                  .size = 0,
                  .result = FALSE,
                  .error = ERROR_BUFFER_OVERFLOW,
                  .sizeOut = 7},
        ProbeCase{.name = "TooSmall",
                  .size = 6,
                  .result = FALSE,
                  .error = ERROR_BUFFER_OVERFLOW,
                  .sizeOut = 7},
        ProbeCase{.name = "Exact", .size = 7, .result = TRUE, .error = 0, .sizeOut = 6},
        ProbeCase{.name = "Large", .size = 64, .result = TRUE, .error = 0, .sizeOut = 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimeIdentityTest, DefaultNamesAndBadFormats) {
  WCHAR buffer[32];
  DWORD size = 32;
  ASSERT_TRUE(GetComputerNameExW(ComputerNameDnsFullyQualified, buffer, &size));
  EXPECT_EQ(std::u16string(buffer), u"XJPC01.XJDOMAIN");
  size = 32;
  SetLastError(kUnset);
  // ComputerNameMax is outside the formats and is refused with ERROR_INVALID_PARAMETER.
  EXPECT_FALSE(GetComputerNameExW(ComputerNameMax, buffer, &size));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // Eight bytes hold the six-character default name and its null.
  char narrow[8];
  size = sizeof narrow;
  ASSERT_TRUE(GetComputerNameA(narrow, &size));
  EXPECT_STREQ(narrow, "XJPC01");
}

// ---------------------------------------------------------------------------
// Version, processor, folders

TEST_F(TimeIdentityTest, VersionComesFromTheSettings) {
  OSVERSIONINFOEXW info{};
  // The structure is filled with 0xbd before the size is set, so a field the call leaves alone
  // would not read as a valid value. An empty szCSDVersion therefore shows that it was written.
  std::memset(&info, 0xbd, sizeof info);
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_TRUE(GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&info)));
  EXPECT_EQ(info.dwMajorVersion, 10u);
  EXPECT_EQ(info.dwMinorVersion, 0u);
  EXPECT_EQ(info.dwBuildNumber, 19045u);
  EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
  EXPECT_EQ(info.szCSDVersion[0], 0);
  EXPECT_EQ(info.wProductType, VER_NT_WORKSTATION);

  // The OSVersion setting is read as major.minor.build, and "server" is reported as VER_NT_SERVER.
  ASSERT_TRUE(xjsim::SetSystemSetting("OSVersion", "6.1.7601"));
  ASSERT_TRUE(xjsim::SetSystemSetting("ProductType", "server"));
  ASSERT_TRUE(GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&info)));
  EXPECT_EQ(info.dwMajorVersion, 6u);
  EXPECT_EQ(info.dwMinorVersion, 1u);
  EXPECT_EQ(info.dwBuildNumber, 7601u);
  EXPECT_EQ(info.wProductType, VER_NT_SERVER);

  OSVERSIONINFOW small{};
  // One byte short of the basic structure is refused with ERROR_INSUFFICIENT_BUFFER.
  small.dwOSVersionInfoSize = sizeof small - 1;
  SetLastError(kUnset);
  EXPECT_FALSE(GetVersionExW(&small));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

TEST_F(TimeIdentityTest, ConditionMaskHoldsThreeBitsPerField) {
  // Each field gets three bits at three times the position of its type bit. Minor (bit 0) with
  // VER_EQUAL gives 1; major (bit 1) with VER_GREATER_EQUAL gives 3 << 3 = 0x18; product type (bit
  // 7) with VER_EQUAL gives 1 << 21 = 0x200000.
  EXPECT_EQ(VerSetConditionMask(0, VER_MINORVERSION, VER_EQUAL), 0x1u);
  EXPECT_EQ(VerSetConditionMask(0, VER_MAJORVERSION, VER_GREATER_EQUAL), 0x18u);
  EXPECT_EQ(VerSetConditionMask(0x18, VER_MINORVERSION, VER_GREATER_EQUAL), 0x1Bu);
  EXPECT_EQ(VerSetConditionMask(0, VER_PRODUCT_TYPE, VER_EQUAL), 0x200000u);
  // Setting the major field again replaces its three bits: VER_LESS (4) << 3 = 0x20, and the old
  // 0x18 is gone.
  EXPECT_EQ(VerSetConditionMask(0x18, VER_MAJORVERSION, VER_LESS),
            0x20u);  // replaces the condition
}

struct VerifyCase {
  const char* name;
  DWORD major, minor, build;
  BYTE productType;
  DWORD typeMask;
  BYTE condition;
  BOOL result;
  DWORD error;
};

class VerifyVersionTest : public TimeIdentityTest,
                          public ::testing::WithParamInterface<VerifyCase> {};

TEST_P(VerifyVersionTest, ComparesWithTheSystem) {
  const VerifyCase& c = GetParam();  // the system: 10.0.19045, workstation
  OSVERSIONINFOEXW wanted{};
  wanted.dwOSVersionInfoSize = sizeof wanted;
  wanted.dwMajorVersion = c.major;
  wanted.dwMinorVersion = c.minor;
  wanted.dwBuildNumber = c.build;
  wanted.wProductType = c.productType;
  // A zero type mask gets a zero condition mask, because there is no field to place a condition
  // in. That case must then be refused.
  const DWORDLONG mask = c.typeMask == 0 ? 0 : VerSetConditionMask(0, c.typeMask, c.condition);
  SetLastError(kUnset);
  EXPECT_EQ(VerifyVersionInfoW(&wanted, c.typeMask, mask), c.result);
  if (!c.result) {
    EXPECT_EQ(GetLastError(), c.error);
  }
}

// Holds the service pack major too, so the cases compare wanted's zero service pack as well.
constexpr DWORD kMajorMinor = VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR;

// Against the system's 10.0.19045 workstation: asking for 10.1 or more, for a server, or for a
// build above 19045 fails with ERROR_OLD_WIN_VERSION, and an empty type mask fails with
// ERROR_BAD_ARGUMENTS.
INSTANTIATE_TEST_SUITE_P(Conditions, VerifyVersionTest,
                         ::testing::Values(VerifyCase{.name = "AtLeastSeven",
                                                      .major = 6,
                                                      .minor = 1,
                                                      .build = 0,
                                                      .productType = 0,
                                                      .typeMask = kMajorMinor,
                                                      .condition = VER_GREATER_EQUAL,
                                                      .result = TRUE,
                                                      .error = 0},
                                           VerifyCase{.name = "AtLeastTen",
                                                      .major = 10,
                                                      .minor = 0,
                                                      .build = 0,
                                                      .productType = 0,
                                                      .typeMask = kMajorMinor,
                                                      .condition = VER_GREATER_EQUAL,
                                                      .result = TRUE,
                                                      .error = 0},
                                           VerifyCase{.name = "AtLeastTenOne",
                                                      .major = 10,
                                                      .minor = 1,
                                                      .build = 0,
                                                      .productType = 0,
                                                      .typeMask = kMajorMinor,
                                                      .condition = VER_GREATER_EQUAL,
                                                      .result = FALSE,
                                                      .error = ERROR_OLD_WIN_VERSION},
                                           VerifyCase{.name = "BelowEleven",
                                                      .major = 11,
                                                      .minor = 0,
                                                      .build = 0,
                                                      .productType = 0,
                                                      .typeMask = VER_MAJORVERSION,
                                                      .condition = VER_LESS,
                                                      .result = TRUE,
                                                      .error = 0},
                                           VerifyCase{.name = "Workstation",
                                                      .major = 0,
                                                      .minor = 0,
                                                      .build = 0,
                                                      .productType = VER_NT_WORKSTATION,
                                                      .typeMask = VER_PRODUCT_TYPE,
                                                      .condition = VER_EQUAL,
                                                      .result = TRUE,
                                                      .error = 0},
                                           VerifyCase{.name = "Server",
                                                      .major = 0,
                                                      .minor = 0,
                                                      .build = 0,
                                                      .productType = VER_NT_SERVER,
                                                      .typeMask = VER_PRODUCT_TYPE,
                                                      .condition = VER_EQUAL,
                                                      .result = FALSE,
                                                      .error = ERROR_OLD_WIN_VERSION},
                                           VerifyCase{.name = "BuildAtLeast",
                                                      .major = 0,
                                                      .minor = 0,
                                                      .build = 19045,
                                                      .productType = 0,
                                                      .typeMask = VER_BUILDNUMBER,
                                                      .condition = VER_GREATER_EQUAL,
                                                      .result = TRUE,
                                                      .error = 0},
                                           VerifyCase{.name = "BuildAbove",
                                                      .major = 0,
                                                      .minor = 0,
                                                      .build = 19045,
                                                      .productType = 0,
                                                      .typeMask = VER_BUILDNUMBER,
                                                      .condition = VER_GREATER,
                                                      .result = FALSE,
                                                      .error = ERROR_OLD_WIN_VERSION},
                                           VerifyCase{.name = "EmptyMask",
                                                      .major = 10,
                                                      .minor = 0,
                                                      .build = 0,
                                                      .productType = 0,
                                                      .typeMask = 0,
                                                      .condition = VER_EQUAL,
                                                      .result = FALSE,
                                                      .error = ERROR_BAD_ARGUMENTS}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimeIdentityTest, TheMachineIsA64BitOne) {
  SYSTEM_INFO info{};
  GetNativeSystemInfo(&info);
  EXPECT_EQ(info.wProcessorArchitecture, PROCESSOR_ARCHITECTURE_AMD64);
  EXPECT_EQ(info.dwPageSize, 4096u);
  // Only a lower bound is checked for the processor count.
  EXPECT_GT(info.dwNumberOfProcessors, 0u);
}

TEST_F(TimeIdentityTest, WindowsFoldersReportTheSizeNeeded) {
  struct FolderCase {
    UINT (*call)(LPWSTR, UINT);
    std::u16string expected;
  };
  for (const FolderCase& c : {FolderCase{GetWindowsDirectoryW, u"C:\\Windows"},
                              FolderCase{GetSystemDirectoryW, u"C:\\Windows\\system32"}}) {
    SCOPED_TRACE(xjtest::Narrow(c.expected));
    const UINT length = static_cast<UINT>(c.expected.size());
    WCHAR buffer[32];
    std::memset(buffer, 0xbd, sizeof buffer);
    // Failures return the size with the null and write nothing, while success returns the length
    // without it. For a 10-character folder: 11 for a null or 10-unit buffer, then 10 with 11
    // units.
    EXPECT_EQ(c.call(nullptr, 0), length + 1);
    EXPECT_EQ(c.call(buffer, length), length + 1);
    EXPECT_EQ(buffer[0], 0xbdbd);
    EXPECT_EQ(c.call(buffer, length + 1), length);
    EXPECT_EQ(std::u16string(buffer), c.expected);
    // The unit after the null must keep its 0xbd.
    EXPECT_EQ(buffer[length + 1], 0xbdbd);
  }
}

// ---------------------------------------------------------------------------
// Locale

struct LocaleProbeCase {
  const char* name;
  INT size;
  INT result;
  DWORD error;
};

class LocaleProbeTest : public TimeIdentityTest,
                        public ::testing::WithParamInterface<LocaleProbeCase> {};

TEST_P(LocaleProbeTest, ReturnsTheLengthWithTheNull) {
  const LocaleProbeCase& c = GetParam();
  WCHAR buffer[16];
  std::memset(buffer, 0xbd, sizeof buffer);
  SetLastError(kUnset);
  // Success returns the count with the null: 7 for the six letters of the name. A zero size
  // returns that count without writing anything.
  EXPECT_EQ(GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_SENGLANGUAGE,
                           c.size == 0 ? nullptr : buffer, c.size),
            c.result);
  if (c.result == 0) {
    EXPECT_EQ(GetLastError(), c.error);
  }
  if (c.result != 0 && c.size != 0) {
    EXPECT_EQ(std::u16string(buffer), u"German");
    // The null is at index 6, so index 7 must still be unwritten.
    EXPECT_EQ(buffer[7], 0xbdbd);
  } else {
    // On a failure or a size-only call the buffer must be left untouched.
    EXPECT_EQ(buffer[0], 0xbdbd);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Probes, LocaleProbeTest,
    ::testing::Values(LocaleProbeCase{.name = "Empty", .size = 0, .result = 7, .error = 0},
                      LocaleProbeCase{.name = "TooSmall",
                                      .size = 6,
                                      .result = 0,
                                      .error = ERROR_INSUFFICIENT_BUFFER},
                      LocaleProbeCase{.name = "Exact", .size = 7, .result = 7, .error = 0},
                      LocaleProbeCase{.name = "Large", .size = 16, .result = 7, .error = 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimeIdentityTest, LanguageComesFromTheSettings) {
  // The fresh system's default language, whose ISO 639 name below is "de": three units with the
  // null.
  EXPECT_EQ(GetSystemDefaultLangID(), 0x0407);
  EXPECT_EQ(GetUserDefaultLCID(), 0x0407u);
  WCHAR text[16];
  ASSERT_EQ(GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_SISO639LANGNAME, text, 16), 3);
  EXPECT_EQ(std::u16string(text), u"de");

  // The setting is read as a hex language id, so "0410" gives the Italian id that MAKELANGID
  // builds.
  ASSERT_TRUE(xjsim::SetSystemSetting("Language", "0410"));
  EXPECT_EQ(GetSystemDefaultLangID(), MAKELANGID(LANG_ITALIAN, SUBLANG_DEFAULT));
  EXPECT_EQ(GetUserDefaultUILanguage(), 0x0410);
  ASSERT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SISO639LANGNAME, text, 16), 3);
  EXPECT_EQ(std::u16string(text), u"it");
  // LOCALE_NOUSEROVERRIDE may be combined with the type and still gives the country name.
  ASSERT_EQ(GetLocaleInfoW(GetSystemDefaultLCID(), LOCALE_SISO3166CTRYNAME | LOCALE_NOUSEROVERRIDE,
                           text, 16),
            3);
  EXPECT_EQ(std::u16string(text), u"IT");
  // A locale other than the system's is looked up too: seven letters and the null give 8.
  ASSERT_EQ(GetLocaleInfoW(0x0C0A, LOCALE_SENGLANGUAGE, text, 16), 8);
  EXPECT_EQ(std::u16string(text), u"Spanish");

  SetLastError(kUnset);
  // An unknown info type is refused with ERROR_INVALID_FLAGS, while a locale without data is
  // refused with ERROR_INVALID_PARAMETER.
  EXPECT_EQ(GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, 0x12345, text, 16), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
  SetLastError(kUnset);
  EXPECT_EQ(GetLocaleInfoW(0x0401, LOCALE_SISO639LANGNAME, text, 16), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
