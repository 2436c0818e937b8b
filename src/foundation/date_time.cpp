#include "foundation/date_time.h"

#include <cmath>
#include <cstdio>

TDateTimeParts DecodeDateTime(double datetime) {
    TDateTimeParts r;
    if (!std::isfinite(datetime) || std::fabs(datetime) > 3e6) return r;
    // Whole milliseconds, so that 23:59:59.9996 does not show as 23:59:59 of the wrong day.
    const long long ms = std::llround(datetime * 86400000.0);
    long long days = ms / 86400000, msofday = ms % 86400000;
    if (msofday < 0) {
        msofday += 86400000;
        --days;
    }
    // Civil date of a day count (days since 1970-01-01), proleptic Gregorian calendar.
    const long long z = days - 25569 + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    r.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    r.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    r.year = static_cast<int>(yoe + era * 400 + (r.month <= 2 ? 1 : 0));
    const long long secs = msofday / 1000;
    r.hour = static_cast<int>(secs / 3600);
    r.minute = static_cast<int>(secs / 60 % 60);
    r.second = static_cast<int>(secs % 60);
    return r;
}

std::string DateTimeToStr(double datetime) {
    const TDateTimeParts p = DecodeDateTime(datetime);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                  p.second);
    return buf;
}
