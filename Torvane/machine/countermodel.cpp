// The credit meter: counting in whole cents, the money caption and the odometer wheels.
#include "countermodel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Torvane/runtime/textformat.h"

// Counts money in whole cents towards a target and turns the amount into plain text or odometer
// wheels. StepCount moves mCurrent by StepSize and passes the new text to SetCaption, where
// FormatCaption splits each digit into an outgoing and an incoming character. RiseOf and DropOf
// then take the wheel numbers stored beside those characters, and the cents in mCurrent, to tell
// how far a wheel has turned. A fast meter keeps plain text and has no wheels.
CounterModel::CounterModel(bool fast) : mFast(fast)
{
    SetCaption("0");
}

uint32_t CounterModel::CentsOf(float amount)
{
    // Rounding matters: 0.29f lies just below 0.29, so truncation would give 28 cents instead of
    // 29.
    const double cents = std::round(std::max(double(amount), 0.0) * 100);
    // The negated test also catches NaN, which yields 0; an amount too large for 32 bits yields
    // the maximum.
    if (!(cents < 4294967295.0))
        return amount > 0 ? 0xFFFFFFFFu : 0;
    return uint32_t(cents);
}

void CounterModel::SetCurrentValue(float amount)
{
    mCurrent = mTarget = CentsOf(amount);
    char text[32];
    std::snprintf(text, sizeof text, "%u.%02u", mCurrent / 100, mCurrent % 100);
    SetCaption(text);
}

void CounterModel::SetTargetValue(float amount, float speed)
{
    mTarget = CentsOf(amount);
    mSpeed = speed;
}

void CounterModel::SetCaption(char const* text)
{
    mCaption = text ? text : "";
    FormatCaption();
}

uint32_t CounterModel::StepSize() const
{
    double factor = 1;
    const uint32_t distance = mTarget - mCurrent;
    // Counting up to a target of 100 cents or more, this holds once mCurrent has reached 100. At
    // speed 1 with 99900 cents to go the factor is 50, so the step is 1120 cents.
    if (mFast && distance <= uint32_t(mTarget - 100)) {
        if (distance > 200000)
            factor = 2000;
        else if (distance > 50000)
            factor = 50;
        else if (distance >= 20001)
            factor = 20;
        else
            factor = 10;
    }
    // 7 x 16 / 5 = 22.4 cents a step at speed 1; the division comes last so whole results stay whole.
    const double step = std::trunc(7.0 * 16.0 * double(mSpeed) * factor / 5.0);
    // Written so that NaN as well as zero and negative steps give 0, which leaves the count where
    // it is.
    if (!(step > 0))
        return 0;
    return step >= 4294967295.0 ? 0xFFFFFFFFu : uint32_t(step);
}

void CounterModel::StepCount()
{
    const uint32_t step = StepSize();
    const bool moving = mTarget != mCurrent;
    // The remaining distance is compared before moving, so the count neither overshoots nor wraps.
    // At 22 cents a step, 100 to 150 goes 122, 144, 150.
    if (mTarget > mCurrent)
        mCurrent = mTarget - mCurrent <= step ? mTarget : mCurrent + step;
    else if (mTarget < mCurrent)
        mCurrent = mCurrent - mTarget <= step ? mTarget : mCurrent - step;
    // Fires on the step that arrives, not while resting on the target. It runs before the text is
    // built, so a value set by the callback is the one shown.
    if (moving && mCurrent == mTarget && mOnTargetReached)
        mOnTargetReached();
    char text[32];
    std::snprintf(text, sizeof text, "%u.%02u", mCurrent / 100, mCurrent % 100);
    SetCaption(text);
}

void CounterModel::FormatCaption()
{
    char money[64];
    // The text is copied out first because mCaption is overwritten below with the wheel
    // characters.
    std::snprintf(money, sizeof money, "%s", mCaption.c_str());
    FormatString(money, sizeof money);
    mRolling.clear();
    mDigitIndex.clear();
    mPartner.clear();
    mDigitCount = 0;
    if (mFast) {
        mCaption = money;
        return;
    }
    std::string wheels;
    unsigned short wheel = 1;
    auto add = [&](char c, bool rolling, char partner) {
        wheels += c;
        mRolling.push_back(rolling);
        mDigitIndex.push_back(wheel);
        mPartner += partner;
    };
    bool first = true;
    for (char const* p = money; *p; ++p) {
        const char c = *p;
        if (c < '0' || c > '9') {
            add(c, false, c);
            continue;
        }
        // A meter about to pass a power of ten shows the wheel that will carry into.
        if (first && c == '9' && mSpeed == 1) {
            add('0', false, '1');
            add('1', true, '0');
            ++wheel;
        }
        first = false;
        const char next = c == '9' ? '0' : char(c + 1);
        add(c, false, next);
        add(next, true, c);
        // With speed 1, "9.5" becomes "0190.56": three wheels, numbered from the left, with the
        // point counted under the wheel that follows it.
        mDigitCount = wheel;
        ++wheel;
    }
    mCaption = wheels;
}

double CounterModel::RollThreshold(unsigned k)
{
    double threshold = 0.7;
    for (unsigned nines = k > 4 ? k - 4 : 0; nines > 0; --nines)
        threshold = 0.9 + threshold / 10;
    return threshold;
}

double CounterModel::WheelFraction(unsigned k) const
{
    // 10 to the 20th does not fit in 64 bits, so the power loop stops at 19 places.
    if (k >= 20)
        return double(mCurrent) / 1e20;
    unsigned long long p = 1;
    for (unsigned i = 0; i < k; ++i)
        p *= 10;
    return double(mCurrent % p) / double(p);
}

float CounterModel::DropOf(unsigned i, float h) const
{
    // This guard also keeps k from wrapping, since a character after the last digit has an index
    // above mDigitCount.
    if (!IsRolling(i))
        return 0;
    const unsigned k = mDigitCount - GetDigitIndex(i);
    const double t = RollThreshold(k);
    const double frac = WheelFraction(k);
    // With 1285 cents, k = 2 and h = 40, frac is 0.85 and t is 0.7, so the digit lies 20 below,
    // matching a rise of 20. Before the turn starts it waits two heights down.
    return frac > t ? float(h * (1 - (frac - t) / (1 - t))) : 2 * h;
}

float CounterModel::RiseOf(unsigned i, float h) const
{
    if (!StartsWheel(i))
        return 0;
    const unsigned k = mDigitCount - GetDigitIndex(i);
    const double t = RollThreshold(k);
    const double frac = WheelFraction(k);
    return frac > t ? float(h * (frac - t) / (1 - t)) : 0;
}
