#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "content/utc_time.h"

namespace gf {

class KeyValueStore;

// The free-gift timer: when the current wait ends and which bundle waits to be collected.
class FreeGiftPlayerProfile {
public:
    using Span = std::chrono::system_clock::duration;

    // `clock` gives the current UTC time (the system clock when empty).
    explicit FreeGiftPlayerProfile(KeyValueStore& store, UtcClock clock = {});

    UtcTime _expiry;                 // defaults to the moment the record is created
    std::optional<std::string> _id;  // nothing, or empty, once taken
    // The stored text of an _expiry the clock cannot hold (year 1 or 9999), read as long past or
    // far future; written back as it was while _expiry keeps the time it was read as.
    std::string _expiryBeyondClock;

    void Load();
    void Save() const;

    // _expiry = now + span; _id = `bundleId`. The caller passes the remote free-gift hours
    // (HoursToSpan) and draws the bundle with the free-gift chance table: the stored record sits
    // below the configuration and does not read it. Does not save.
    void Reset(Span span, std::optional<std::string> bundleId);
    bool HasExpired() const;
    // Zero once the wait is over.
    Span GetRemainingTime() const;
    bool HasCollected() const;
    // Gives _id and clears it. Does not save.
    std::optional<std::string> Collect();

    // Hours as a span; fractions allowed, nonsense (not finite) counts as zero.
    static Span HoursToSpan(float hours);

private:
    static constexpr std::string_view kKey = "Pelmora.Glyphfield.FreeGiftPlayerProfileModel";
    UtcTime Now() const { return _clock ? _clock() : UtcNow(); }
    KeyValueStore& _store;
    UtcClock _clock;
};

}  // namespace gf
