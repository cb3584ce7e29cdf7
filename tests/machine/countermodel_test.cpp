// The credit meter: step sizes, counting to the target, money captions and odometer wheels.
#include <gtest/gtest.h>

#include <vector>

#include "Torvane/machine/countermodel.h"

namespace {

// Drives a credit meter one step at a time and checks its value in cents, its caption and its
// target callback. A meter is given a current value, then a target, and is stepped until both
// agree. The callbacks capture nothing and count in this shared variable, so a test sets it to
// zero before relying on it.
int gReached = 0;

TEST(CounterModel, FastCounterStepsByDistance)
{
    CounterModel meter(true);
    meter.SetTargetValue(5000, 1);
    // Current value and expected step are both in cents. With a target of 500000, 299999 leaves
    // 200001 and steps by 44800, while 300000 leaves exactly 200000 and drops to 1120. The pair
    // around 480000 pins the limit at 20000 in the same way.
    struct Case {
        uint32_t current, step;
    };
    // The first dollar at the normal rate, then by the distance left.
    const Case cases[] = {{0, 22}, {99, 22}, {100, 44800}, {299999, 44800}, {300000, 1120},
                          {450000, 448}, {479999, 448}, {480000, 224}, {499999, 224}};
    for (Case c : cases) {
        CounterModel at(true);
        at.SetCurrentValue(float(c.current) / 100);
        at.SetTargetValue(5000, 1);
        EXPECT_EQ(at.StepSize(), c.step) << c.current;
    }
    gReached = 0;
    meter.SetOnTargetReached([] { ++gReached; });
    int steps = 0;
    // The last step must be cut to land on the target, or this condition would stay true. The
    // limit of 10000 steps ends the loop if it does.
    while (meter.GetCurrentCents() != 500000 && steps < 10000) {
        meter.StepCount();
        ++steps;
    }
    EXPECT_EQ(gReached, 1);
    meter.StepCount();
    EXPECT_EQ(gReached, 1);
    EXPECT_EQ(meter.GetCaption(), "$5,000.00");
}

TEST(CounterModel, CountsDownExactlyToTheTarget)
{
    CounterModel meter(false);
    meter.SetCurrentValue(1.00f);
    gReached = 0;
    meter.SetOnTargetReached([] { ++gReached; });
    meter.SetTargetValue(0.5f, 1);
    std::vector<uint32_t> seen;
    for (int i = 0; i < 4; ++i) {
        meter.StepCount();
        seen.push_back(meter.GetCurrentCents());
    }
    // Steps of 22 give 78 and 56; the next would reach 34, below the target, so it stops at 50.
    EXPECT_EQ(seen, (std::vector<uint32_t>{78, 56, 50, 50}));
    EXPECT_EQ(gReached, 1);
    meter.SetTargetValue(0.5f, 1);
    meter.StepCount();
    EXPECT_EQ(gReached, 1);
}

TEST(CounterModel, MoneyCaptions)
{
    struct Case {
        float amount;
        char const* caption;
    };
    // 1000.35f is stored slightly below 1000.35, so the cents have to be rounded, not cut off.
    // Negative amounts show as zero.
    const Case cases[] = {
        {1234.56f, "$1,234.56"}, {1000000.0f, "$1,000,000.00"}, {0.05f, "$0.05"},
        {0.08f * 3 * 5, "$1.20"}, {-3, "$0.00"},                 {1000.35f, "$1,000.35"},
    };
    for (Case c : cases) {
        CounterModel meter(true);
        meter.SetCurrentValue(c.amount);
        EXPECT_EQ(meter.GetCaption(), c.caption) << c.amount;
    }
    CounterModel meter(true);
    meter.SetCaption("not a number");
    EXPECT_EQ(meter.GetCaption(), "$0.00");
    meter.SetCaption(nullptr);
    EXPECT_EQ(meter.GetCaption(), "$0.00");
}

TEST(CounterModel, RollingWheels)
{
    CounterModel meter(false);
    meter.SetCurrentValue(9.50f);
    // Wheels take two characters, the digit and its successor: 01, 90, then 56 and 01 after the
    // point.
    EXPECT_EQ(meter.GetCaption(), "$0190.5601");
    EXPECT_EQ(meter.GetDigitCount(), 4u);
    meter.SetTargetValue(9.50f, 2);
    meter.StepCount();
    EXPECT_EQ(meter.GetCaption(), "$90.5601");
    EXPECT_EQ(meter.GetDigitCount(), 3u);

    CounterModel cents(false);
    cents.SetCurrentValue(0.98f);
    ASSERT_EQ(cents.GetCaption(), "$01.9089");
    EXPECT_TRUE(cents.IsRolling(2));
    EXPECT_EQ(cents.GetPartner(2), '0');
    // A wheel rolls over the last 0.3 of its way: 0.98 is 0.28 past 0.7.
    EXPECT_FLOAT_EQ(cents.RiseOf(1, 30), 30 * 0.28f / 0.3f);
    EXPECT_FLOAT_EQ(cents.RiseOf(4, 30), 10);
    EXPECT_FLOAT_EQ(cents.DropOf(5, 30), 20);
    EXPECT_FLOAT_EQ(cents.RiseOf(6, 30), 0);
    EXPECT_FLOAT_EQ(cents.DropOf(7, 30), 60);

    EXPECT_DOUBLE_EQ(CounterModel::RollThreshold(4), 0.7);
    EXPECT_NEAR(CounterModel::RollThreshold(5), 0.97, 1e-12);
    EXPECT_NEAR(CounterModel::RollThreshold(6), 0.997, 1e-12);
}

}  // namespace
