// The simulated clock: the host's clock shifted to local time, or a fixed clock (XJ_CLOCK,
// xjsim::PinClock) that only Sleep moves on.
#include "system/clock.h"

#include <time.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <mutex>
#include <string_view>

#include "platform/sim_time.h"
#include "platform/time_identity.h"
#include "system/file_time.h"
#include "windows/windows_internal.h"

namespace {

// A fixed clock starts as if the system had been up for an hour, so that tick counts are
// neither 0 nor about to wrap.
constexpr ULONGLONG kFixedUptimeMs = 3600000;

struct FixedClock {
  bool active = false;
  ULONGLONG localTicks = 0;
  ULONGLONG uptimeMs = 0;
};

std::mutex clockMutex;
FixedClock fixedClock;
bool environmentRead = false;

// Reads `width` decimal digits at text[pos]; false when they are not all digits.
bool ReadNumber(std::string_view text, size_t pos, size_t width, WORD& out) {
  if (pos + width > text.size()) return false;
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data() + pos, text.data() + pos + width, value);
  if (error != std::errc() || end != text.data() + pos + width) return false;
  out = static_cast<WORD>(value);
  return true;
}

// "YYYY-MM-DD hh:mm:ss" with an optional ".mmm"; nullopt for anything else.
std::optional<SYSTEMTIME> ParseClock(std::string_view text) {
  SYSTEMTIME time{};
  const bool fieldsRead =
      text.size() >= 19 && text[4] == '-' && text[7] == '-' &&
      (text[10] == ' ' || text[10] == 'T') && text[13] == ':' && text[16] == ':' &&
      ReadNumber(text, 0, 4, time.wYear) && ReadNumber(text, 5, 2, time.wMonth) &&
      ReadNumber(text, 8, 2, time.wDay) && ReadNumber(text, 11, 2, time.wHour) &&
      ReadNumber(text, 14, 2, time.wMinute) && ReadNumber(text, 17, 2, time.wSecond);
  if (!fieldsRead) return std::nullopt;
  if (text.size() > 19 &&
      (text.size() != 23 || text[19] != '.' || !ReadNumber(text, 20, 3, time.wMilliseconds))) {
    return std::nullopt;
  }
  return time;
}

// Fixes the clock at a local time; false when the time is no valid date. Lock held.
bool FixLocked(const SYSTEMTIME& localTime) {
  const std::optional<ULONGLONG> ticks = xj::TicksOfCalendar(localTime);
  if (!ticks) return false;
  fixedClock = FixedClock{true, *ticks, kFixedUptimeMs};
  return true;
}

// Takes XJ_CLOCK on first use, unless the clock is pinned already. Lock held.
void ReadEnvironmentLocked() {
  if (environmentRead) return;
  environmentRead = true;
  const char* text = std::getenv("XJ_CLOCK");
  if (!fixedClock.active && text != nullptr) {
    if (const std::optional<SYSTEMTIME> time = ParseClock(text)) FixLocked(*time);
  }
}

// The fixed local time, or nullopt while the host's clock runs.
std::optional<ULONGLONG> FixedLocalTicks() {
  std::lock_guard<std::mutex> lock(clockMutex);
  ReadEnvironmentLocked();
  if (!fixedClock.active) return std::nullopt;
  return fixedClock.localTicks;
}

ULONGLONG HostUtcTicks() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return xj::TicksOf(xj::FileTimeFromUnix(now.tv_sec, now.tv_nsec));
}

ULONGLONG UtcTicksNow() {
  if (const std::optional<ULONGLONG> local = FixedLocalTicks()) {
    return static_cast<ULONGLONG>(static_cast<std::int64_t>(*local) - xj::LocalBiasTicks());
  }
  return HostUtcTicks();
}

ULONGLONG LocalTicksNow() {
  if (const std::optional<ULONGLONG> local = FixedLocalTicks()) return *local;
  return static_cast<ULONGLONG>(static_cast<std::int64_t>(HostUtcTicks()) + xj::LocalBiasTicks());
}

// A tick count as a calendar time; the clock never leaves the calendar's range.
void StoreCalendar(ULONGLONG ticks, LPSYSTEMTIME out) {
  if (out == nullptr) return;
  if (const std::optional<SYSTEMTIME> calendar = xj::CalendarOf(ticks)) *out = *calendar;
}

}  // namespace

void GetLocalTime(LPSYSTEMTIME systemTime) { StoreCalendar(LocalTicksNow(), systemTime); }

void GetSystemTime(LPSYSTEMTIME systemTime) { StoreCalendar(UtcTicksNow(), systemTime); }

void GetSystemTimeAsFileTime(LPFILETIME fileTime) {
  if (fileTime != nullptr) *fileTime = xj::FileTimeOf(UtcTicksNow());
}

ULONGLONG GetTickCount64() {
  {
    std::lock_guard<std::mutex> lock(clockMutex);
    ReadEnvironmentLocked();
    if (fixedClock.active) return fixedClock.uptimeMs;
  }
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<ULONGLONG>(now.tv_sec) * 1000 + static_cast<ULONGLONG>(now.tv_nsec) / 1000000;
}

DWORD GetTickCount() { return static_cast<DWORD>(GetTickCount64()); }

bool xj::ClockIsFixed() { return FixedLocalTicks().has_value(); }

void Sleep(DWORD milliseconds) {
  bool fixed = false;
  {
    std::lock_guard<std::mutex> lock(clockMutex);
    ReadEnvironmentLocked();
    if (fixedClock.active) {
      fixedClock.localTicks += milliseconds * xj::kTicksPerMillisecond;
      fixedClock.uptimeMs += milliseconds;
      fixed = true;
    }
  }
  // On the pinned clock the other threads take their turn within the pause.
  if (fixed) {
    xj::ui::PauseForOtherThreads();
    return;
  }
  if (xj::ui::ExistingQueue() != nullptr) {
    // Blocked for the others' turns while the time passes.
    xj::ui::WaitBlocked([] { return false; }, milliseconds);
    return;
  }
  timespec wait{static_cast<time_t>(milliseconds / 1000),
                static_cast<long>(milliseconds % 1000) * 1000000};
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

namespace xjsim {

bool PinClock(const SYSTEMTIME* localTime) {
  std::lock_guard<std::mutex> lock(clockMutex);
  if (localTime != nullptr) return FixLocked(*localTime);
  fixedClock = FixedClock{};
  environmentRead = false;  // XJ_CLOCK applies again
  return true;
}

}  // namespace xjsim
