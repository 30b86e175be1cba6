// Vibration requests: recorded where there is nothing to shake, clamped, and nothing for none.
#include <gtest/gtest.h>

#include "engine/platform/Haptics.h"

using engine::Haptics;

TEST(HapticsTest, RequestsAreRecordedClampedAndEmptyOnesIgnored) {
    // The record is static and outlives a test, so it is emptied first and the counts below start
    // from zero.
    Haptics::ResetRecord();
    struct Case {
        int asked;
        int requests;
        int last;
    };
    // The rows share one running record, so each builds on the one before: after 40, the requests
    // for 0 and -5 leave count 1 and last 40, while 60000 counts as a second request but is
    // recorded as the maximum.
    const Case cases[] = {
        {40, 1, 40}, {0, 1, 40}, {-5, 1, 40}, {60000, 2, Haptics::MAX_MILLISECONDS}, {1, 3, 1}};
    for (const Case& c : cases) {
        Haptics::Vibrate(c.asked);
        EXPECT_EQ(Haptics::requestCount(), c.requests) << c.asked;
        EXPECT_EQ(Haptics::lastMilliseconds(), c.last) << c.asked;
    }
    Haptics::ResetRecord();
    EXPECT_EQ(Haptics::requestCount(), 0);
    EXPECT_EQ(Haptics::lastMilliseconds(), 0);
}
