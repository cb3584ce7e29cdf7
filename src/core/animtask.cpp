// Animation task scheduling: deadlines, resynchronisation after stalls, catch-up steps.
#include "core/animtask.h"

#include "core/clock.h"
#include "core/timer.h"

namespace {

// A task more than this late skips its backlog instead of replaying it.
constexpr int32_t kResyncAfter = 1000;

uint32_t timeOn(TClock const* clock) { return clock ? clock->GetTime() : TTimer::Now(); }

// A live deadline never takes the value that marks a paused task: one that would is a
// millisecond later. Later, not earlier: a catch-up stepping onto the mark must move past it.
uint32_t deadline(uint32_t next) { return next == TAnimTask::kNoDeadline ? 0 : next; }

}  // namespace

TAnimTask::TAnimTask(TClock* clock) : mNext(deadline(timeOn(clock))), mClock(clock) {}

uint32_t TAnimTask::now() const { return timeOn(mClock); }

int TAnimTask::SetDelay(unsigned int delay, bool repeat, bool fromNow, bool catchUp) {
    mFromNow = fromNow;
    mCatchUp = catchUp;
    mPeriod = repeat ? delay : 0;
    if (!fromNow && !IsPaused()) {
        mNext = deadline(mNext + delay);
    } else {
        mNext = deadline(now() + delay);
    }
    return int(mPeriod);
}

void TAnimTask::Pause() {
    mNext = kNoDeadline;
    mDrawPass = false;
}

// Keeps the distance to the deadline, mirrored: d ms ahead becomes d ms overdue and back.
void TAnimTask::SetClock(TClock* clock) {
    if (IsPaused()) {
        mClock = clock;
        return;
    }
    uint32_t const d = now() - mNext;
    mClock = clock;
    mNext = deadline(now() + d);
}

bool TAnimTask::Ready(ETaskContext context) {
    if (context == kDrawPass) return mDrawPass;
    if (IsPaused()) return false;
    return int32_t(now() - mNext) >= 0;
}

// Without a period a catch-up step could never reach its deadline, so it steps once.
bool TAnimTask::DoTask() {
    uint32_t const present = now();
    if (int32_t(present - mNext) > kResyncAfter) mNext = now();
    for (;;) {
        mNext = deadline(mFromNow ? present + mPeriod : mNext + mPeriod);
        if (!Animate()) return false;
        if (!mCatchUp || mPeriod == 0 || int32_t(present - mNext) <= 0) return true;
    }
}
