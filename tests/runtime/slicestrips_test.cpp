// Sliced transitions stepped tick by tick: start offsets, overshoot and bounce back, the strip
// order of each direction and the spans that the two pictures are drawn in.
#include "Torvane/runtime/slicestrips.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Drives CTVSliceStrips through whole transitions, and checks its direction mapping and drawing
// spans directly. Start places the strips, RunStrips calls Step until it returns false, and the
// Landed and BouncedBack callbacks append to this shared list on the way. RunStrips turns the list
// into the tick of each landing and bounce, which the tests compare with computed values. It
// clears the list when a run begins, so afterwards the list holds the events of the latest run.
std::vector<std::pair<char, unsigned>> sEvents;
void Landed(unsigned i) { sEvents.push_back({'L', i}); }
void BouncedBack(unsigned i) { sEvents.push_back({'B', i}); }

// Ticks count from 1, so 0 means that the event never came, or for end that the run hit its limit.
struct Ticks {
    std::vector<int> landed, bounced;
    int end = 0;
};

// Start must have been called, since this only steps. The two vectors are sized from GetCount, so
// a callback index has to stay below that count.
Ticks RunStrips(CTVSliceStrips& strips, bool entering)
{
    Ticks ticks;
    ticks.landed.assign(strips.GetCount(), 0);
    ticks.bounced.assign(strips.GetCount(), 0);
    sEvents.clear();
    for (int tick = 1; tick < 1000 && ticks.end == 0; ++tick) {
        // Step fires the callbacks, so whatever lies beyond the old size belongs to this tick. The
        // last tick is recorded too, because the loop condition is tested after the copying.
        size_t const seen = sEvents.size();
        if (!strips.Step(entering))
            ticks.end = tick;
        for (size_t e = seen; e < sEvents.size(); ++e)
            (sEvents[e].first == 'L' ? ticks.landed : ticks.bounced)[sEvents[e].second] = tick;
    }
    return ticks;
}

TEST(SliceStrips, EnteringStripsOvershootAndBounceBack)
{
    CTVSliceStrips strips;
    strips.mOnSliceLand = Landed;
    strips.mOnSliceBouncedBack = BouncedBack;
    ASSERT_TRUE(strips.Start(0.333f, 800));
    EXPECT_FLOAT_EQ(strips.GetOffset(0), -800);
    // Each further strip starts 0.333 of the screen length behind the one before: 800 + 0.333 *
    // 800 = 1066.4.
    EXPECT_FLOAT_EQ(strips.GetOffset(1), -1066.4f);
    Ticks const ticks = RunStrips(strips, true);
    for (unsigned i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // A strip moves 20 per tick and lands 100 beyond its place. Strip 0 covers 800 + 100 = 900
        // in 45 ticks, strip 1 covers 1166.4 in 59. The 0.01 keeps float rounding from adding a
        // tick to an exact multiple of 20. The way back takes 13 ticks more.
        int const travel = int(std::ceil((900 + i * 0.333f * 800 - 0.01f) / 20));
        EXPECT_EQ(ticks.landed[i], travel);
        EXPECT_EQ(ticks.bounced[i], travel + 13);
        EXPECT_EQ(strips.GetOffset(i), 0);
    }
    EXPECT_EQ(ticks.end, ticks.bounced[4]);
    // Five landings and five bounces: no strip reports twice.
    EXPECT_EQ(sEvents.size(), 10u);
}

TEST(SliceStrips, LeavingStripsStopAtTheirPlaceWithoutCallbacks)
{
    for (SliceDirection d : {kSlicesRightTopFirst, kSlicesLeftBottomFirst, kSlicesDownRightFirst, kSlicesUpLeftFirst}) {
        SCOPED_TRACE(d);
        CTVSliceStrips strips;
        strips.mDirection = d;
        strips.mOnSliceLand = Landed;
        strips.mOnSliceBouncedBack = BouncedBack;
        float const screen = CTVSliceStrips::Horizontal(d) ? 800 : 600;
        // With no stagger all strips start one screen length away, below 0 for a rising direction
        // and above 0 for a falling one. Without an overshoot the run takes 800 / 20 = 40 ticks
        // across or 600 / 20 = 30 down.
        ASSERT_TRUE(strips.Start(0, screen));
        EXPECT_EQ(strips.GetOffset(4), CTVSliceStrips::Rising(d) ? -screen : screen);
        Ticks const ticks = RunStrips(strips, false);
        EXPECT_EQ(ticks.end, int(screen / 20));
        EXPECT_TRUE(sEvents.empty());
    }
}

// The first group keeps the strip order, the second reverses it, so that of five strips index 0
// maps to 4 and index 4 to 0.
TEST(SliceStrips, OddDirectionsMoveTheFarStripFirst)
{
    CTVSliceStrips strips;
    for (SliceDirection d : {kSlicesRightTopFirst, kSlicesLeftTopFirst, kSlicesDownLeftFirst, kSlicesUpLeftFirst}) {
        strips.mDirection = d;
        EXPECT_EQ(strips.Pattern(0), 0u);
        EXPECT_EQ(strips.Pattern(4), 4u);
    }
    for (SliceDirection d : {kSlicesRightBottomFirst, kSlicesLeftBottomFirst, kSlicesDownRightFirst, kSlicesUpRightFirst}) {
        strips.mDirection = d;
        EXPECT_EQ(strips.Pattern(0), 4u);
        EXPECT_EQ(strips.Pattern(4), 0u);
    }
}

TEST(SliceStrips, SpansOfEachPicture)
{
    struct Case {
        SliceDirection direction;
        bool entering, push, fade;
        float offset;
        CTVStripSpans expected;
    };
    float const L = 800, S = 800;
    // Expected values are the dialog flag, its span and alpha, then the background flag and span.
    // Entering, alpha is 1 - 400 / 800 = 0.5 at offset -400. Leaving, it is 200 / 800 = 0.25 at
    // -200, where the dialog starts at -200 + 800 = 600. At -1000 that sum would be -200, so the
    // dialog is held at 0.
    Case const cases[] = {
        // Entering from a half screen away: half transparent, pushing the old screen ahead.
        {kSlicesRightTopFirst, true, true, true, -400, {true, -400, 400, 0.5f, true, 400, 1200}},
        // More than the dialog away: transparent, and nothing pushed yet.
        {kSlicesRightTopFirst, true, true, true, -1000, {true, -1000, -200, 0, false, -200, 600}},
        {kSlicesRightTopFirst, true, false, false, -400, {true, -400, 400, 1, false, 400, 1200}},
        // Leaving: the strip stays until its turn, then moves ahead of the returning screen.
        {kSlicesRightTopFirst, false, true, true, -1000, {true, 0, 800, 1, true, -1000, -200}},
        {kSlicesRightTopFirst, false, true, true, -200, {true, 600, 1400, 0.25f, true, -200, 600}},
        {kSlicesLeftTopFirst, true, true, true, 400, {true, 400, 1200, 0.5f, true, -400, 400}},
        {kSlicesLeftTopFirst, false, false, true, 200, {true, -600, 200, 0.25f, false, 200, 1000}},
        {kSlicesLeftTopFirst, false, false, true, 1000, {true, 0, 800, 1, false, 1000, 1800}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction << " offset " << c.offset
                                        << (c.entering ? " entering" : " leaving"));
        CTVSliceStrips strips;
        strips.SetCount(1);
        strips.mDirection = c.direction;
        strips.mPush = c.push;
        strips.mFade = c.fade;
        strips.Start(0, std::fabs(c.offset));  // a rising strip starts below 0, a falling one above
        CTVStripSpans const s = strips.Spans(0, c.entering, L, S);
        EXPECT_EQ(s.dialog, c.expected.dialog);
        EXPECT_FLOAT_EQ(s.dialogFrom, c.expected.dialogFrom);
        EXPECT_FLOAT_EQ(s.dialogTo, c.expected.dialogTo);
        EXPECT_FLOAT_EQ(s.dialogAlpha, c.expected.dialogAlpha);
        EXPECT_EQ(s.background, c.expected.background);
        // A background that is not drawn has no span to rely on, so its edges are compared only
        // when it is shown.
        if (s.background) {
            EXPECT_FLOAT_EQ(s.backgroundFrom, c.expected.backgroundFrom);
            EXPECT_FLOAT_EQ(s.backgroundTo, c.expected.backgroundTo);
        }
    }
}

TEST(SliceStrips, AnUnknownDirectionKeepsTheOffsets)
{
    CTVSliceStrips strips;
    strips.Start(0, 800);
    strips.mDirection = SliceDirection(8);
    // Had this start been accepted, strip 2 would lie 600 + 2 * 600 = 1800 away instead of at the
    // -800 of the first start.
    EXPECT_FALSE(strips.Start(1, 600));
    EXPECT_EQ(strips.GetOffset(2), -800);
}

} // namespace
