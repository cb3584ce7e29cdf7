// The credit meter's state apart from its window: whole cents counted to a target, the money
// caption and its odometer wheels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CounterModel {
public:
    explicit CounterModel(bool fast);
    virtual ~CounterModel() = default;

    void SetOnTargetReached(void (*fn)()) { mOnTargetReached = fn; }
    void SetCurrentValue(float amount);
    void SetTargetValue(float amount, float speed);
    float GetCurrentValue() const { return float(mCurrent) / 100; }
    float GetTargetValue() const { return float(mTarget) / 100; }
    void SetCaption(char const* text);

    // One 16-ms step of counting; the caption is rebuilt every step.
    void StepCount();
    // Cents moved by the next step.
    uint32_t StepSize() const;

    uint32_t GetCurrentCents() const { return mCurrent; }
    uint32_t GetTargetCents() const { return mTarget; }
    bool IsFast() const { return mFast; }
    std::string const& GetCaption() const { return mCaption; }
    bool IsRolling(unsigned i) const { return i < mRolling.size() && mRolling[i]; }
    unsigned GetDigitIndex(unsigned i) const { return i < mDigitIndex.size() ? mDigitIndex[i] : 0; }
    char GetPartner(unsigned i) const { return i < mPartner.size() ? mPartner[i] : 0; }
    unsigned GetDigitCount() const { return mDigitCount; }

    // How far the wheel of caption character i has turned: the share of its glyph height h that
    // the outgoing digit rises and that the incoming digit still lies below.
    float RiseOf(unsigned i, float h) const;
    float DropOf(unsigned i, float h) const;

    // Whole cents of an amount, rounded to the nearest cent and held within 32 bits.
    static uint32_t CentsOf(float amount);
    // The share of a wheel's turn, 0.7 for k <= 4, then 0.97, 0.997, ...
    static double RollThreshold(unsigned k);

protected:
    void FormatCaption();
    // The fraction of the lower digits' cycle for the wheel k places from the right.
    double WheelFraction(unsigned k) const;
    bool StartsWheel(unsigned i) const { return i + 1 < mRolling.size() && mRolling[i + 1]; }

    std::string mCaption;
    uint32_t mTarget = 0;
    uint32_t mCurrent = 0;
    float mSpeed = 1;
    bool mFast;
    void (*mOnTargetReached)() = nullptr;
    std::vector<bool> mRolling;
    std::vector<unsigned short> mDigitIndex;
    std::string mPartner;
    unsigned short mDigitCount = 0;
};
