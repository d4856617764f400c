/*
 * Converts between calendar fields and 100 ns ticks counted from the Unix epoch. FromUnixTicks
 * splits the count into whole seconds and leftover ticks and lets the C library break the seconds
 * into fields. UnixTicks goes the other way, using day arithmetic for UTC and mktime for the other
 * kinds.
 */
#include "foundation/DateTime.h"

#include <chrono>
#include <ctime>

namespace {

constexpr int64_t kTicksPerSecond = 10'000'000;

// Rounds down instead of toward zero, which matters before 1970: -1 / 10000000 is 0 with remainder
// -1, so the result becomes -1.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

int64_t DaysFromCivil(int y, int m, int d) {
    using namespace std::chrono;
    return sys_days(year{y} / month{unsigned(m)} / day{unsigned(d)}).time_since_epoch().count();
}

DateTime FromFields(const std::tm& tm, int64_t ticks, DateTimeKind kind) {
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ticks, kind};
}

} // namespace

DateTime DateTime::Now() {
    return FromUnixTicks(UtcNow().UnixTicks(), DateTimeKind::Local);
}

DateTime DateTime::UtcNow() {
    using namespace std::chrono;
    auto t = duration_cast<duration<int64_t, std::ratio<1, kTicksPerSecond>>>(
        system_clock::now().time_since_epoch());
    return FromUnixTicks(t.count(), DateTimeKind::Utc);
}

DateTime DateTime::FromUnixTicks(int64_t ticks, DateTimeKind as) {
    const int64_t secs = FloorDiv(ticks, kTicksPerSecond);
    // Floored seconds keep this in 0..9999999: ticks of -1 give second -1 and 9999999 left over,
    // the last tick of 1969 in UTC.
    const int64_t frac = ticks - secs * kTicksPerSecond;
    std::time_t t = std::time_t(secs);
    std::tm tm{};
    if (as == DateTimeKind::Utc)
        gmtime_r(&t, &tm);
    else
        localtime_r(&t, &tm);
    return FromFields(tm, frac, as == DateTimeKind::Utc ? DateTimeKind::Utc : DateTimeKind::Local);
}

int64_t DateTime::UnixTicks() const {
    int64_t secs;
    if (kind == DateTimeKind::Utc) {
        // The day count is 64-bit, so the product is too; 2 January 1970 01:00 gives 86400 + 3600
        // = 90000.
        secs = DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    } else {
        std::tm tm{};
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = hour;
        tm.tm_min = minute;
        tm.tm_sec = second;
        tm.tm_isdst = -1; // let the time zone decide summer time
        secs = int64_t(std::mktime(&tm));
    }
    return secs * kTicksPerSecond + ticks;
}
