// A pausable millisecond clock on the platform timer.
#pragma once

#include <cstdint>

class TClock {
public:
    TClock() = default;
    virtual ~TClock() = default;

    uint32_t GetTime() const;
    void Start();
    // True when the clock was already paused.
    bool Pause();
    // Rewinds to 0, paused; the next Start resumes from 0.
    void Reset();

    bool IsPaused() const { return mPaused; }

private:
    bool mPaused = true;
    bool mStarted = false;
    uint32_t mStart = 0;
    uint32_t mPausedAt = 0;
    uint32_t mPausedTotal = 0;
};
