// The monotonic clock behind the platform timer: a clock that setting the time of day cannot move.
#include "linux/sysclock.h"

#include <time.h>

namespace {

bool sStarted = false;
int64_t sStartNanoseconds = 0;

int64_t NowNanoseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}  // namespace

void SysClockStart(int64_t millisecondsAgo)
{
    sStartNanoseconds = NowNanoseconds() - millisecondsAgo * 1000000;
    sStarted = true;
}

uint32_t SysClockMilliseconds()
{
    if (!sStarted)
        SysClockStart();
    int64_t elapsed = (NowNanoseconds() - sStartNanoseconds) / 1000000;
    if (elapsed < 0)
        return 0;
    if (elapsed > int64_t(UINT32_MAX))
        return UINT32_MAX;
    return uint32_t(elapsed);
}
