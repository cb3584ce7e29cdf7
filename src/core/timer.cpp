// The monotonic clock behind the framework timer, and the source tests put in its place.
#include "core/timer.h"

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// Gives milliseconds from an injected source while one is set, otherwise from the steady clock,
// whose zero comes from Start or from the first reading.
bool sStarted = false;
Clock::time_point sStart;

std::function<uint32_t()>& Source()
{
    // Built on first use, so it is ready even for calls made during static initialization.
    static std::function<uint32_t()> source;
    return source;
}

uint32_t ClockMilliseconds()
{
    if (!sStarted)
        TTimer::Start();
    int64_t elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sStart).count();
    // A negative argument to Start puts the zero in the future; readings stay at 0 until then.
    if (elapsed < 0)
        return 0;
    if (elapsed > int64_t(UINT32_MAX))
        return UINT32_MAX;
    return uint32_t(elapsed);
}

}  // namespace

void TTimer::Start(int64_t millisecondsAgo)
{
    sStart = Clock::now() - std::chrono::milliseconds(millisecondsAgo);
    sStarted = true;
}

uint32_t TTimer::Now()
{
    std::function<uint32_t()>& source = Source();
    return source ? source() : ClockMilliseconds();
}

void TTimer::SetSource(std::function<uint32_t()> source)
{
    Source() = std::move(source);
}
