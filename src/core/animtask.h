// Tasks that step on a deadline of a clock, optionally repeating and catching up.
#pragma once

#include <cstdint>

#include "core/task.h"

class TClock;

class TAnimTask : public TTask {
public:
    // A deadline of all bits set means the task is paused.
    static constexpr uint32_t kNoDeadline = 0xffffffffu;

    // A null clock means the platform timer. The task is due at once.
    explicit TAnimTask(TClock* clock);

    // Returns the period: delay when repeating, else 0.
    int SetDelay(unsigned int delay, bool repeat, bool fromNow, bool catchUp);
    void Pause();
    void SetClock(TClock* clock);

    bool Ready(ETaskContext context) override;
    bool DoTask() override;
    // False ends the task.
    virtual bool Animate() = 0;

    void SetDrawPass(bool on) { mDrawPass = on; }
    bool IsDrawPass() const { return mDrawPass; }
    bool IsPaused() const { return mNext == kNoDeadline; }
    uint32_t GetNext() const { return mNext; }
    TClock* GetClock() const { return mClock; }

protected:
    uint32_t now() const;

    bool mDrawPass = false;
    uint32_t mNext;
    uint32_t mPeriod = 0;
    bool mFromNow = false;
    bool mCatchUp = false;
    TClock* mClock;
};
