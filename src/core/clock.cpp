// Clock readings are platform time less the start and the time spent paused.
#include "core/clock.h"

#include "core/timer.h"

uint32_t TClock::GetTime() const {
    if (mPaused) return mPausedAt;
    return TTimer::Now() - mStart - mPausedTotal;
}

void TClock::Start() {
    if (!mPaused) return;
    uint32_t const now = TTimer::Now();
    if (!mStarted) {
        mStarted = true;
        mStart = now;
        mPausedAt = 0;
        mPausedTotal = 0;
    } else {
        // The reading continues from the frozen value.
        mPausedTotal = now - mStart - mPausedAt;
    }
    mPaused = false;
}

bool TClock::Pause() {
    if (mPaused) return true;
    mPausedAt = GetTime();
    mPaused = true;
    return false;
}

void TClock::Reset() {
    mStart = TTimer::Now();
    mPausedAt = 0;
    mPausedTotal = 0;
    mPaused = true;
}
