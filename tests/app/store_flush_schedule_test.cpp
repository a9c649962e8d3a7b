#include <gtest/gtest.h>

#include "app/store_flush_schedule.h"

namespace gf::app {
namespace {

// Each row: a moment, what the store says then, and whether a copy starts.
struct Row {
    double now;
    std::uint64_t revision;
    std::size_t pending;
    bool starts;
    bool finishOk;  // a started copy finishes at once with this result
};

void Play(StoreFlushSchedule& schedule, const std::vector<Row>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        EXPECT_EQ(schedule.ShouldStart(r.revision, r.pending, r.now), r.starts) << "row " << i;
        if (r.starts) schedule.Finished(r.finishOk, r.now);
    }
}

TEST(StoreFlushScheduleTest, CopiesOnceTheFrameCommitHasReachedTheFileAndOnTheTimerBesides) {
    StoreFlushSchedule schedule(2.0);
    Play(schedule, {
                       {0.0, 0, 0, true, true},    // the first ask copies what the page has
                       {0.1, 0, 0, false, true},   // nothing changed, not due
                       {0.2, 3, 2, false, true},   // a commit on its way to the file: not yet
                       {0.3, 3, 0, true, true},    // it is in the file: copy at once
                       {0.4, 3, 0, false, true},   // copied already
                       {2.5, 3, 0, true, true},    // the timer, for the files workers append to
                       {2.6, 3, 0, false, true},
                   });
}

TEST(StoreFlushScheduleTest, OneCopyAtATimeAndAChangeDuringItIsCopiedAfterIt) {
    StoreFlushSchedule schedule(2.0);
    EXPECT_TRUE(schedule.ShouldStart(1, 0, 0.0));
    EXPECT_TRUE(schedule.InFlight());
    EXPECT_FALSE(schedule.ShouldStart(2, 0, 0.1));  // the first copy is still running
    schedule.Finished(true, 0.2);
    EXPECT_TRUE(schedule.ShouldStart(2, 0, 0.3));  // revision 2 came after the copy began
}

TEST(StoreFlushScheduleTest, ACommitStillPendingWhenTheTimerCopiesIsCopiedOnceItLands) {
    StoreFlushSchedule schedule(2.0);
    Play(schedule, {
                       {0.0, 1, 0, true, true},
                       {2.5, 2, 1, true, true},   // the timer's copy starts without revision 2
                       {2.6, 2, 0, true, true},   // which lands now, and is copied
                       {2.7, 2, 0, false, true},
                   });
}

TEST(StoreFlushScheduleTest, AFailedCopyIsTriedAgainAfterAPeriodNotEveryFrame) {
    StoreFlushSchedule schedule(2.0);
    Play(schedule, {
                       {0.0, 1, 0, true, false},  // the storage refuses
                       {0.1, 1, 0, false, true},
                       {1.9, 1, 0, false, true},
                       {2.1, 1, 0, true, true},   // tried again, and kept
                       {2.2, 1, 0, false, true},
                   });
}

}  // namespace
}  // namespace gf::app
