#pragma once
// A calendar date and time of day to 100 ns, marked as UTC, local or unspecified (taken as
// local time when converted). Conversions use the process's time zone (TZ).
#include <cstdint>

enum class DateTimeKind { Unspecified, Utc, Local };

struct DateTime {
    int year = 1970;
    int month = 1; // 1..12
    int day = 1;   // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int64_t ticks = 0; // 100-ns ticks within the second, 0..9 999 999
    DateTimeKind kind = DateTimeKind::Unspecified;

    static DateTime Now();
    static DateTime UtcNow();
    /// The moment `ticks` (100 ns) after 1970-01-01 00:00:00 UTC, as UTC or as local time.
    static DateTime FromUnixTicks(int64_t ticks, DateTimeKind as);
    /// 100-ns ticks from 1970-01-01 00:00:00 UTC to this moment (local and unspecified times
    /// are converted from the time zone first).
    int64_t UnixTicks() const;

    bool operator==(const DateTime&) const = default;
};
