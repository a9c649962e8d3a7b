#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace gf {

using UtcTime = std::chrono::system_clock::time_point;
// Where a record reads "now" from; tests hand in their own.
using UtcClock = std::function<UtcTime()>;

UtcTime UtcNow();

// "2026-12-23T10:15:30.25Z": seconds, then up to seven digits of fraction (trailing zeros dropped,
// no fraction when it is zero), then Z.
std::string FormatIsoUtc(UtcTime time);
// Reads the form above; also a time without zone (taken as UTC) or with a "+hh:mm"/"-hh:mm"
// offset. Fractions beyond seven digits are cut. Nothing for other text, and nothing for a time
// the clock cannot hold (before 1677 or after 2262).
std::optional<UtcTime> ParseIsoUtc(std::string_view text);

// The earliest and latest times a read date is held at (1678-01-01 and 2262-01-01, UTC): well inside
// the clock's range, so a time between them can be formatted and taken from "now" without overflow.
UtcTime EarliestHeldTime();
UtcTime LatestHeldTime();
// Reads the form above like ParseIsoUtc, but a well-formed date outside the held range is held at
// its nearer end instead of refused: a year-1 date is long past, a year-9999 one the far future.
// `clamped` (when given) tells whether that happened.
std::optional<UtcTime> ParseIsoUtcClamped(std::string_view text, bool* clamped = nullptr);

}  // namespace gf
