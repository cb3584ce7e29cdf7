// The platform timer: monotonic milliseconds, and a time source tests can inject.
#include <gtest/gtest.h>

#include <time.h>

#include "core/timer.h"
#include "platform/platform.h"

TEST(PlatformTimer, CountsMillisecondsFromTheStart)
{
    TTimer::Start();
    timespec pause{0, 30 * 1000000};
    nanosleep(&pause, nullptr);
    uint32_t elapsed = TPlatform::Timer();
    EXPECT_GE(elapsed, 30u);
    EXPECT_LT(elapsed, 5000u);
}

TEST(PlatformTimer, FollowsAnInjectedSource)
{
    uint32_t now = 1234;
    TPlatform::SetTimeSource([&now] { return now; });
    EXPECT_EQ(TPlatform::Timer(), 1234u);
    now = 0xFFFFFFFFu;
    EXPECT_EQ(TPlatform::Timer(), 0xFFFFFFFFu);
    // Without the source the timer reads the system clock again, which holds at its largest value.
    TPlatform::SetTimeSource(nullptr);
    TTimer::Start(int64_t(1) << 33);
    EXPECT_EQ(TPlatform::Timer(), 0xFFFFFFFFu);
    TTimer::Start();
    EXPECT_LT(TPlatform::Timer(), 5000u);
}

TEST(PlatformTimer, HoldsAtTheEndsOfItsRange)
{
    struct Case {
        int64_t startedAgo;
        uint32_t lowest, highest;
    } const cases[] = {
        {-60000, 0, 0},
        {0xFFFFFFFFll - 3600000, 0xFFFFFFFFu - 3600000, 0xFFFFFFFFu - 1},
        {0xFFFFFFFFll + 1, 0xFFFFFFFFu, 0xFFFFFFFFu},
        {int64_t(1) << 40, 0xFFFFFFFFu, 0xFFFFFFFFu},
    };
    for (Case const& c : cases) {
        TTimer::Start(c.startedAgo);
        uint32_t const now = TTimer::Now();
        EXPECT_GE(now, c.lowest) << c.startedAgo;
        EXPECT_LE(now, c.highest) << c.startedAgo;
    }
    TTimer::Start();
}
