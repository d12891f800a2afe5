// File times and the simulated clock, shared by the time and the files areas.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/base.h"

namespace xj {

inline constexpr ULONGLONG kTicksPerMillisecond = 10000;
inline constexpr ULONGLONG kTicksPerSecond = 10000000;
// 1601-01-01 to 1970-01-01 in 100 ns ticks.
inline constexpr ULONGLONG kUnixEpochTicks = 116444736000000000ULL;

constexpr ULONGLONG TicksOf(const FILETIME& time) {
  return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}
constexpr FILETIME FileTimeOf(ULONGLONG ticks) {
  return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
}

// A host time (seconds and nanoseconds since 1970-01-01 UTC) as a FILETIME; 0 before 1601.
FILETIME FileTimeFromUnix(std::int64_t seconds, std::int64_t nanoseconds);

// The host time of a FILETIME as seconds and nanoseconds since 1970-01-01 UTC.
void UnixFromFileTime(const FILETIME& time, std::int64_t& seconds, std::int64_t& nanoseconds);

// The calendar form of a tick count; nullopt when it has none (above the largest FILETIME).
std::optional<SYSTEMTIME> CalendarOf(ULONGLONG ticks);

// The tick count of a calendar time; nullopt for a field out of range.
std::optional<ULONGLONG> TicksOfCalendar(const SYSTEMTIME& time);

// Local time minus UTC in ticks, from the setting "TimeZoneBiasMinutes".
std::int64_t LocalBiasTicks();

}  // namespace xj
