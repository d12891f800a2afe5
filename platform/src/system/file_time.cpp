// Calendar conversions of file times and the local-time bias.
#include "system/file_time.h"

#include <charconv>
#include <string>

#include "platform/time_identity.h"
#include "system/system_settings.h"

namespace xj {
namespace {

// One day is 86400 × 10^7 = 864,000,000,000 ticks; CalendarOf divides by it to split a tick count
// into whole days and the time of day.
constexpr ULONGLONG kTicksPerDay = 86400 * kTicksPerSecond;
// The largest signed 64-bit value: CalendarOf gives no calendar above it, and UnixFromFileTime
// masks the top bit so the count fits std::int64_t.
constexpr ULONGLONG kLargestFileTime = 0x7FFFFFFFFFFFFFFFULL;
// TicksOfCalendar accepts only years from kFirstYear to kLastYear; DaysBeforeYear and DateOfDay
// count days from 1601-01-01 and need that lower bound.
constexpr WORD kFirstYear = 1601;
constexpr WORD kLastYear = 30827;
// Row 1 is for leap years and differs only in February; callers pick the row with IsLeapYear.
constexpr WORD kMonthDays[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                                    {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};

// Gregorian rule: 1900 is not a leap year, 2000 is.
bool IsLeapYear(unsigned year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Days from 1601-01-01 to the first of January of year.
ULONGLONG DaysBeforeYear(unsigned year) {
  // Leap days from year 1 to year-1, minus the 388 before 1601, gives the leap days since 1601;
  // for 1605, y = 1604 gives 401 - 16 + 4 - 388 = 1, so 4 × 365 + 1 = 1461 days. year must be at
  // least 1601.
  const ULONGLONG y = year - 1;
  return (year - kFirstYear) * 365ULL + (y / 4 - y / 100 + y / 400) - 388;
}

// Splits a day count since 1601-01-01 into year, month and day.
void DateOfDay(ULONGLONG days, SYSTEMTIME& out) {
  // 1601 starts a cycle of 400 years of 146097 days; its centuries and olympiads end on leap days.
  const ULONGLONG cycles400 = days / 146097;
  days %= 146097;
  ULONGLONG centuries = days / 36524;
  // Only the last day of a 400-year cycle (day 146096) gives 4 here; clamping to 3 keeps it as the
  // leap day of the fourth century. Traced: 146096 gives century 3 with 36524 days left, olympiad
  // 24 with 1460 left, years 4 clamped to 3 with 365 left, so the date is 2000-12-31.
  if (centuries == 4) centuries = 3;
  days -= centuries * 36524;
  const ULONGLONG olympiads = days / 1461;
  days %= 1461;
  ULONGLONG years = days / 365;
  // The same clamp for the last day of a four-year block, day 1460, which is the 366th day of its
  // leap year.
  if (years == 4) years = 3;
  days -= years * 365;
  const auto year =
      static_cast<unsigned>(kFirstYear + cycles400 * 400 + centuries * 100 + olympiads * 4 + years);
  const WORD* monthDays = kMonthDays[IsLeapYear(year) ? 1 : 0];
  // The loop leaves month as the zero-based month and days as the zero-based day within it; the
  // row must match the computed year, because February's length decides where March starts.
  unsigned month = 0;
  while (days >= monthDays[month]) days -= monthDays[month++];
  out.wYear = static_cast<WORD>(year);
  out.wMonth = static_cast<WORD>(month + 1);
  out.wDay = static_cast<WORD>(days + 1);
}

}  // namespace

FILETIME FileTimeFromUnix(std::int64_t seconds, std::int64_t nanoseconds) {
  const std::int64_t ticks = seconds * 10000000 + nanoseconds / 100;
  // Times before 1601 clamp to file time 0 instead of wrapping; nanoseconds / 100 truncates, so
  // parts below one tick are dropped.
  if (ticks < -static_cast<std::int64_t>(kUnixEpochTicks)) return FileTimeOf(0);
  return FileTimeOf(static_cast<ULONGLONG>(ticks + static_cast<std::int64_t>(kUnixEpochTicks)));
}

void UnixFromFileTime(const FILETIME& time, std::int64_t& seconds, std::int64_t& nanoseconds) {
  const std::int64_t ticks = static_cast<std::int64_t>(TicksOf(time) & kLargestFileTime) -
                             static_cast<std::int64_t>(kUnixEpochTicks);
  seconds = ticks / 10000000;
  nanoseconds = (ticks % 10000000) * 100;
  // Division truncates toward zero, so a time before 1970 leaves a negative remainder, which this
  // moves into 0..999999999. Example: ticks -5 give seconds 0 and nanoseconds -500, then -1 and
  // 999999500.
  if (nanoseconds < 0) {
    seconds -= 1;
    nanoseconds += 1000000000;
  }
}

std::optional<SYSTEMTIME> CalendarOf(ULONGLONG ticks) {
  // With no calendar, GetLocalTime and GetSystemTime leave their output as it was.
  if (ticks > kLargestFileTime) return std::nullopt;
  SYSTEMTIME out{};
  const ULONGLONG days = ticks / kTicksPerDay;
  DateOfDay(days, out);
  out.wDayOfWeek = static_cast<WORD>((days + 1) % 7);  // 1601-01-01 was a Monday
  // Milliseconds into the day; the remainder below one millisecond is dropped, so 15,000 ticks
  // read as 1 ms.
  const ULONGLONG ms = (ticks % kTicksPerDay) / kTicksPerMillisecond;
  out.wHour = static_cast<WORD>(ms / 3600000);
  out.wMinute = static_cast<WORD>(ms / 60000 % 60);
  out.wSecond = static_cast<WORD>(ms / 1000 % 60);
  out.wMilliseconds = static_cast<WORD>(ms % 1000);
  return out;
}

std::optional<ULONGLONG> TicksOfCalendar(const SYSTEMTIME& time) {
  // wDayOfWeek is not checked and plays no part in the result.
  if (time.wYear < kFirstYear || time.wYear > kLastYear || time.wMonth < 1 || time.wMonth > 12 ||
      time.wDay < 1 || time.wHour > 23 || time.wMinute > 59 || time.wSecond > 59 ||
      time.wMilliseconds > 999) {
    return std::nullopt;
  }
  const WORD* monthDays = kMonthDays[IsLeapYear(time.wYear) ? 1 : 0];
  // The day must exist in its month: 29 February passes only in a leap year, 31 April never.
  if (time.wDay > monthDays[time.wMonth - 1]) return std::nullopt;
  // Example 1601-03-01 00:00: 0 days before 1601, plus 0, plus 31 + 28 for January and February,
  // gives 59 days, so 59 × kTicksPerDay ticks.
  ULONGLONG days = DaysBeforeYear(time.wYear) + time.wDay - 1;
  for (int m = 0; m < time.wMonth - 1; ++m) days += monthDays[m];
  const ULONGLONG ms =
      ((time.wHour * 60ULL + time.wMinute) * 60 + time.wSecond) * 1000 + time.wMilliseconds;
  return days * kTicksPerDay + ms * kTicksPerMillisecond;
}

std::int64_t LocalBiasTicks() {
  // Read on every call, so a changed setting applies at once. Example: 60 minutes gives
  // 36,000,000,000 ticks.
  const std::string text = SettingOr("TimeZoneBiasMinutes", "0");
  std::int64_t minutes = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), minutes);
  // Text that is not wholly a decimal integer (a leading '+' included, which from_chars rejects)
  // or lies outside ±1440 minutes counts as no bias.
  if (error != std::errc() || end != text.data() + text.size() || minutes < -24 * 60 ||
      minutes > 24 * 60) {
    return 0;
  }
  return minutes * 60 * static_cast<std::int64_t>(kTicksPerSecond);
}

}  // namespace xj

namespace {

// Moves a file time by the local bias in the given direction; FALSE when it leaves the range.
BOOL ShiftFileTime(const FILETIME* in, LPFILETIME out, std::int64_t sign) {
  if (in == nullptr || out == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // sign +1 takes UTC to local time, -1 local to UTC. A file time with the top bit set reads as
  // negative here and fails like a result before 1601.
  const std::int64_t shifted =
      static_cast<std::int64_t>(xj::TicksOf(*in)) + sign * xj::LocalBiasTicks();
  if (shifted < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *out = xj::FileTimeOf(static_cast<ULONGLONG>(shifted));
  return TRUE;
}

}  // namespace

BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime) {
  // A null input and a tick count above the largest signed value both end as
  // ERROR_INVALID_PARAMETER, with *systemTime left as it was.
  const std::optional<SYSTEMTIME> calendar =
      fileTime == nullptr ? std::nullopt : xj::CalendarOf(xj::TicksOf(*fileTime));
  if (!calendar || systemTime == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *systemTime = *calendar;
  return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime) {
  // A field out of range, such as 31 April, fails the same way as a null pointer, and *fileTime is
  // not written.
  const std::optional<ULONGLONG> ticks =
      systemTime == nullptr ? std::nullopt : xj::TicksOfCalendar(*systemTime);
  if (!ticks || fileTime == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *fileTime = xj::FileTimeOf(*ticks);
  return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime) {
  return ShiftFileTime(fileTime, localFileTime, 1);
}

BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, LPFILETIME fileTime) {
  return ShiftFileTime(localFileTime, fileTime, -1);
}

LONG CompareFileTime(const FILETIME* fileTime1, const FILETIME* fileTime2) {
  // Plain unsigned comparison of the full 64-bit counts, so the high part decides first.
  const ULONGLONG a = xj::TicksOf(*fileTime1);
  const ULONGLONG b = xj::TicksOf(*fileTime2);
  return a < b ? -1 : (a > b ? 1 : 0);
}
