/*
 * Converts between clock times and ISO 8601 text. Both parsers share ReadIso, which checks the
 * form and gives whole seconds and 100 ns ticks, still free of the clock's range. Each parser then
 * tests that range in its own way, one refusing and one clamping, before ToTime converts to the
 * clock's unit. Formatting works on the calendar day and the time since its midnight.
 */
#include "content/utc_time.h"

#include <cstdio>

namespace gf {

namespace {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;  // 100 ns

// Needs exactly `count` digits, so "7" is no two-digit month. `pos` and `out` change only on
// success.
bool ReadDigits(std::string_view text, std::size_t& pos, int count, int& out) {
    if (pos + count > text.size()) return false;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    pos += count;
    out = value;
    return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

UtcTime UtcNow() {
    return std::chrono::system_clock::now();
}

std::string FormatIsoUtc(UtcTime time) {
    using namespace std::chrono;
    // Floor, not truncation, keeps times before 1970 right: one hour before the epoch becomes day
    // -1 at 23:00, not day 0 at minus one hour.
    const auto day = floor<days>(time);
    const year_month_day ymd{day};
    const auto sinceMidnight = floor<Ticks>(time - day);
    const hh_mm_ss<Ticks> hms{sinceMidnight};
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    std::string text = buffer;
    if (auto fraction = hms.subseconds().count(); fraction != 0) {
        char digits[16];
        // Padding to seven places keeps the leading zeros: 0.05 s is 500000 ticks, printed
        // "0500000" and then cut to "05".
        std::snprintf(digits, sizeof digits, "%07lld", static_cast<long long>(fraction));
        std::string f = digits;
        while (!f.empty() && f.back() == '0') f.pop_back();
        text += "." + f;
    }
    return text + "Z";
}

namespace {

// A read date: whole seconds from 1970 (64 bits hold any year of four digits) and 100 ns ticks.
struct IsoReading {
    std::int64_t seconds = 0;
    std::int64_t ticks = 0;
};

std::optional<IsoReading> ReadIso(std::string_view text) {
    using namespace std::chrono;
    std::size_t pos = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!ReadDigits(text, pos, 4, y) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, mo) ||
        !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, d) || !Expect(text, pos, 'T') ||
        !ReadDigits(text, pos, 2, h) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, mi) ||
        !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, s))
        return std::nullopt;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // The calendar check refuses days such as 30 February; hour 24 and a leap second written as 60
    // are refused too.
    if (!ymd.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;

    std::int64_t ticks = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        int digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // Digits past the seventh are still consumed and counted but add nothing, which also
            // keeps a long fraction from overflowing.
            if (digits < 7) ticks = ticks * 10 + (text[pos] - '0');
            ++digits;
            ++pos;
        }
        if (digits == 0) return std::nullopt;
        // Scales a short fraction up to ticks: ".25" reads as 25 and five more tens make it
        // 2500000.
        for (int i = digits; i < 7; ++i) ticks *= 10;
    }

    minutes offset{0};
    // Text that ends here has no zone, and the zero offset makes it UTC.
    if (pos < text.size()) {
        if (text[pos] == 'Z') {
            ++pos;
        } else if (text[pos] == '+' || text[pos] == '-') {
            const int sign = text[pos] == '-' ? -1 : 1;
            ++pos;
            int oh, om;
            if (!ReadDigits(text, pos, 2, oh) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, om) ||
                oh > 23 || om > 59)
                return std::nullopt;
            // The sign covers hours and minutes together. The offset is subtracted below, so
            // 10:00+02:00 becomes 08:00 UTC.
            offset = minutes{sign * (oh * 60 + om)};
        }
    }
    if (pos != text.size()) return std::nullopt;

    // Whole seconds first: in the clock's own unit a date before 1677 or after 2262 would overflow.
    const std::int64_t totalSeconds =
        static_cast<std::int64_t>(sys_days{ymd}.time_since_epoch().count()) * 86400 + h * 3600 + mi * 60 + s -
        static_cast<std::int64_t>(offset.count()) * 60;
    return IsoReading{totalSeconds, ticks};
}

// One second short of the clock's end leaves room for the fraction that ToTime adds, which is
// always under a second.
constexpr std::int64_t kClockLimitSeconds =
    std::chrono::duration_cast<std::chrono::seconds>(UtcTime::duration::max()).count() - 1;

// The caller must have checked the range first, since the conversion to the clock's unit can
// overflow.
UtcTime ToTime(const IsoReading& reading) {
    using namespace std::chrono;
    return UtcTime{duration_cast<UtcTime::duration>(seconds{reading.seconds}) +
                   duration_cast<UtcTime::duration>(Ticks{reading.ticks})};
}

}  // namespace

std::optional<UtcTime> ParseIsoUtc(std::string_view text) {
    auto reading = ReadIso(text);
    if (!reading || reading->seconds < -kClockLimitSeconds || reading->seconds > kClockLimitSeconds)
        return std::nullopt;
    return ToTime(*reading);
}

UtcTime EarliestHeldTime() {
    using namespace std::chrono;
    return UtcTime{sys_days{year{1678} / 1 / 1}};
}

UtcTime LatestHeldTime() {
    using namespace std::chrono;
    return UtcTime{sys_days{year{2262} / 1 / 1}};
}

std::optional<UtcTime> ParseIsoUtcClamped(std::string_view text, bool* clamped) {
    if (clamped) *clamped = false;
    auto reading = ReadIso(text);
    if (!reading) return std::nullopt;
    const UtcTime earliest = EarliestHeldTime(), latest = LatestHeldTime();
    // The comparison is made in whole seconds because the reading itself may not fit the clock.
    auto seconds = [](UtcTime t) {
        return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
    };
    const bool before = reading->seconds < seconds(earliest);
    // The latest time itself is not clamped, but half a second after it is. The lower end needs no
    // look at the ticks: they only add to the seconds, so 1677-12-31T23:59:59.9 already counts as
    // before.
    const bool after =
        reading->seconds > seconds(latest) || (reading->seconds == seconds(latest) && reading->ticks > 0);
    if (clamped) *clamped = before || after;
    if (before) return earliest;
    if (after) return latest;
    return ToTime(*reading);
}

}  // namespace gf
