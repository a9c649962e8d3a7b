#include "content/free_gift_player_profile.h"

#include <algorithm>
#include <cmath>

#include "content/stored_record.h"
#include "engine/store/key_value_store.h"

namespace gf {

namespace {

// The stored members, in stored order: Load reads and Save writes this one list.
template <class Record, class Fields>
void VisitFields(Record& record, Fields& fields) {
    fields.Time("_expiry", record._expiry, &record._expiryBeyondClock);
    fields.OptionalString("_id", record._id);
}

}  // namespace

FreeGiftPlayerProfile::FreeGiftPlayerProfile(KeyValueStore& store, UtcClock clock)
    : _store(store), _clock(std::move(clock)) {
    _expiry = Now();
}

void FreeGiftPlayerProfile::Load() {
    StoredRecord::Load(
        _store, kKey, [this](StoredRecord::Reader& r) { VisitFields(*this, r); }, [this] { Save(); });
}

void FreeGiftPlayerProfile::Save() const {
    StoredRecord::Writer w;
    VisitFields(*this, w);
    _store.SetString(kKey, w.Text());
}

FreeGiftPlayerProfile::Span FreeGiftPlayerProfile::HoursToSpan(float hours) {
    // Must come first: clamp lets NaN through, and converting NaN to an integer count is
    // undefined.
    if (!std::isfinite(hours)) return Span::zero();
    // Past about a century the nanosecond clock would overflow.
    const double clamped = std::clamp(static_cast<double>(hours), -1.0e6, 1.0e6);
    // 1.5 hours gives 5400 seconds. The limit of 1e6 hours is 3.6e18 nanoseconds, which fits a
    // signed 64-bit count.
    return std::chrono::duration_cast<Span>(std::chrono::duration<double, std::ratio<3600>>(clamped));
}

void FreeGiftPlayerProfile::Reset(Span span, std::optional<std::string> bundleId) {
    _expiry = Now() + span;
    _id = std::move(bundleId);
}

bool FreeGiftPlayerProfile::HasExpired() const {
    // At the exact moment of expiry this is still false, though GetRemainingTime already gives
    // zero.
    return _expiry < Now();
}

FreeGiftPlayerProfile::Span FreeGiftPlayerProfile::GetRemainingTime() const {
    // Compared before subtracting: a long-past expiry minus now would not fit the clock.
    const UtcTime now = Now();
    return _expiry > now ? _expiry - now : Span::zero();
}

bool FreeGiftPlayerProfile::HasCollected() const {
    return !_id || _id->empty();
}

std::optional<std::string> FreeGiftPlayerProfile::Collect() {
    std::optional<std::string> id = std::move(_id);
    // A moved-from optional still holds a value, so it is cleared explicitly; a second Collect
    // then gives nothing.
    _id.reset();
    return id;
}

}  // namespace gf
