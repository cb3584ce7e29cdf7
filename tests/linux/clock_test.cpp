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
    TPlatform::SetTimeSource(nullptr);
    EXPECT_LT(TPlatform::Timer(), 0xFFFFFFFFu);
}
