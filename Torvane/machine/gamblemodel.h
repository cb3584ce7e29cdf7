// What both gambles share apart from their windows: the stake, the close countdown, the win tally and the effects.
#pragma once

#include <cstdint>

class GambleModel {
public:
    virtual ~GambleModel() = default;

    void SetOnDisableEvent(void (*fn)()) { mOnDisableEvent = fn; }
    void SetWinTrackingVariables(int32_t* won, int32_t* lost);
    unsigned GetCloseCountdown() const { return mCloseCountdown; }

protected:
    virtual void PlayEffect(unsigned id);
    // Adds one to the won or the lost tally, when it is tracked.
    void CountOutcome(bool won);

    float* mStake = nullptr;
    unsigned mCloseCountdown = 0;
    void (*mOnDisableEvent)() = nullptr;

private:
    int32_t* mLossCounter = nullptr;
    int32_t* mWinCounter = nullptr;
};
