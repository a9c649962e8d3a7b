/*
 * Checks the conversion between UtcTime values and ISO text, and the free gift record that stores
 * its expiry as such text. The record tests share a fixture with an in-memory store and a clock
 * that reads the fixture's now, so a test moves time by changing now and a record it already holds
 * sees the change. Reset and Collect change the record in memory alone; Save writes it.
 */
#include <gtest/gtest.h>

#include "content/free_gift_player_profile.h"
#include "content/utc_time.h"
#include "engine/store/key_value_store.h"

namespace gf {
namespace {

using namespace std::chrono;

TEST(UtcTimeTest, IsoTextWithTrailingZRoundTrips) {
    const sys_days day = sys_days{year{2026} / 12 / 23};
    struct Case {
        UtcTime time;
        const char* text;
    };
    // Trailing zeros of the fraction are dropped: 250 ms becomes .25, and a whole second has no
    // point at all. The 1969 row lies before the epoch, 3599.5 seconds below zero, where cutting
    // toward zero would give 23:00:01 instead of 23:00:00.5.
    const Case cases[] = {
        {day, "2026-12-23T00:00:00Z"},
        {day + hours{10} + minutes{15} + seconds{30} + milliseconds{250}, "2026-12-23T10:15:30.25Z"},
        {day + hours{23} + minutes{59} + seconds{59} + nanoseconds{123456700},
         "2026-12-23T23:59:59.1234567Z"},
        {day + nanoseconds{100}, "2026-12-23T00:00:00.0000001Z"},
        {sys_days{year{1969} / 12 / 31} + hours{23} + milliseconds{500}, "1969-12-31T23:00:00.5Z"},
        {sys_days{year{2028} / 2 / 29} + hours{12}, "2028-02-29T12:00:00Z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatIsoUtc(c.time), c.text);
        EXPECT_EQ(ParseIsoUtc(c.text), std::optional<UtcTime>(c.time)) << c.text;
    }
    // Below 100 ns the text cannot say it; the stored form keeps seven digits.
    EXPECT_EQ(FormatIsoUtc(day + nanoseconds{150}), "2026-12-23T00:00:00.0000001Z");
}

TEST(UtcTimeTest, OtherWrittenFormsAndNonsense) {
    const UtcTime noon = sys_days{year{2026} / 12 / 23} + hours{12};
    EXPECT_EQ(ParseIsoUtc("2026-12-23T12:00:00"), std::optional<UtcTime>(noon));
    // The offset is taken away to reach UTC: 14:30 at +02:30 is 12:00.
    EXPECT_EQ(ParseIsoUtc("2026-12-23T14:30:00+02:30"), std::optional<UtcTime>(noon));
    // Digits past the seventh are dropped, not rounded: 99 ns is almost a full 100 ns step and
    // still reads as noon exactly.
    EXPECT_EQ(ParseIsoUtc("2026-12-23T12:00:00.000000099Z"), std::optional<UtcTime>(noon));
    for (const char* bad :
         {"", "tomorrow", "2026-12-23", "2026-13-01T00:00:00Z", "2026-02-30T00:00:00Z",
          "2026-12-23T24:00:00Z", "2026-12-23T12:00:00.Z", "2026-12-23T12:00:00ZZ", "2026-12-23 12:00:00Z"})
        EXPECT_FALSE(ParseIsoUtc(bad)) << bad;
}

class FreeGiftRecordTest : public ::testing::Test {
protected:
    UtcTime now = sys_days{year{2026} / 12 / 23} + hours{8};
    std::unique_ptr<KeyValueStore> store = KeyValueStore::InMemory();
    // The clock captures the fixture by pointer, so a record made here must not outlive it. The
    // record is not loaded yet; a test sets its fields or calls Load itself.
    FreeGiftPlayerProfile Record() {
        return FreeGiftPlayerProfile(*store, [this] { return now; });
    }
};

TEST_F(FreeGiftRecordTest, ExpiryAheadAndPassed) {
    auto gift = Record();
    gift._expiry = now + minutes{90};
    EXPECT_FALSE(gift.HasExpired());
    EXPECT_EQ(gift.GetRemainingTime(), hours{1} + minutes{30});
    // At 09:30 now equals the expiry, the one moment when nothing remains to wait and the gift has
    // still not expired.
    now += minutes{90};
    EXPECT_FALSE(gift.HasExpired());  // not earlier than now yet
    EXPECT_EQ(gift.GetRemainingTime(), FreeGiftPlayerProfile::Span::zero());
    now += seconds{1};
    EXPECT_TRUE(gift.HasExpired());
    EXPECT_EQ(gift.GetRemainingTime(), FreeGiftPlayerProfile::Span::zero());
}

// A stored date the clock cannot hold keeps its meaning: year 1 is long past, the far future stays
// ahead. After a new wait starts, the new date is written.
TEST_F(FreeGiftRecordTest, DatesBeyondTheClockAreLongPastOrFarFuture) {
    struct Case {
        const char* text;
        bool expired;
    };
    const Case cases[] = {
        {"0001-01-01T00:00:00Z", true},
        {"1600-06-01T12:00:00Z", true},
        {"2300-01-01T00:00:00Z", false},
        {"9999-12-31T23:59:59.9999999Z", false},
    };
    const std::string key = "Pelmora.Glyphfield.FreeGiftPlayerProfileModel";
    for (const auto& c : cases) {
        store->SetString(key, std::string(R"({"_expiry":")") + c.text + R"(","_id":"Coins"})");
        auto gift = Record();
        gift.Load();
        // No backup key means the date was accepted: being outside the clock's range does not make
        // a text corrupt.
        EXPECT_FALSE(store->HasKey(key + ".corrupt")) << c.text;
        EXPECT_EQ(gift.HasExpired(), c.expired) << c.text;
        // A clock of 64-bit nanoseconds from 1970 ends in 2262, about 235 years after now, so a
        // date held at that end still passes the 200-year check.
        if (c.expired)
            EXPECT_EQ(gift.GetRemainingTime(), FreeGiftPlayerProfile::Span::zero()) << c.text;
        else
            EXPECT_GT(gift.GetRemainingTime(), hours{24 * 365 * 200}) << c.text;
        // The new expiry is counted from now, 08:00 plus one hour, so nothing of the old date
        // carries over.
        gift.Reset(hours{1}, std::string("Wind"));
        gift.Save();
        EXPECT_EQ(store->GetString(key), std::optional<std::string>(R"({"_expiry":"2026-12-23T09:00:00Z","_id":"Wind"})"));
    }
    EXPECT_EQ(ParseIsoUtcClamped("not a date"), std::nullopt);
}

TEST_F(FreeGiftRecordTest, CollectAndReset) {
    auto gift = Record();
    EXPECT_TRUE(gift.HasCollected());
    EXPECT_EQ(gift.Collect(), std::nullopt);
    EXPECT_TRUE(gift.HasCollected());

    gift.Reset(FreeGiftPlayerProfile::HoursToSpan(1.5f), std::string("50 Coins"));
    EXPECT_EQ(gift._expiry, now + minutes{90});
    EXPECT_FALSE(gift.HasCollected());
    // Collect does not look at the expiry: it pays here with 90 minutes still to wait, so a caller
    // that cares must ask HasExpired first.
    EXPECT_EQ(gift.Collect(), std::optional<std::string>("50 Coins"));
    EXPECT_TRUE(gift.HasCollected());

    gift.Reset(hours{2}, std::string(""));
    EXPECT_EQ(gift._expiry, now + hours{2});
    EXPECT_TRUE(gift.HasCollected());  // an empty id counts as taken
    EXPECT_FALSE(store->HasKey("Pelmora.Glyphfield.FreeGiftPlayerProfileModel"));  // nothing saved
}

TEST(FreeGiftHoursTest, HoursBecomeSpans) {
    EXPECT_EQ(FreeGiftPlayerProfile::HoursToSpan(24.0f), hours{24});
    EXPECT_EQ(FreeGiftPlayerProfile::HoursToSpan(0.25f), minutes{15});
    EXPECT_EQ(FreeGiftPlayerProfile::HoursToSpan(0.0f), FreeGiftPlayerProfile::Span::zero());
    EXPECT_EQ(FreeGiftPlayerProfile::HoursToSpan(std::numeric_limits<float>::quiet_NaN()),
              FreeGiftPlayerProfile::Span::zero());
    // The largest float is about 3.4e38 hours, far more than 64-bit nanoseconds hold; the span
    // must stay large and positive instead of wrapping.
    EXPECT_GT(FreeGiftPlayerProfile::HoursToSpan(std::numeric_limits<float>::max()), hours{24 * 365 * 100});
}

}  // namespace
}  // namespace gf
