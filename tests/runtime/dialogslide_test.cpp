// Dialog slides stepped tick by tick: arrival, bounce legs, leaving by each edge, restarts mid-slide.
#include "Torvane/runtime/dialogslide.h"

#include <gtest/gtest.h>

namespace {

// Steps a slide by hand, with no window or clock, so that tick counts and end positions can be
// worked out on paper. Each test sets direction and target, calls PopIn or PopOut, and then lets
// Slide call Step until the movement ends. Step changes the position it is given and reports
// arrival or departure. Direction and target must be set before PopIn, which derives the overshoot
// from them and the dialog's size.
TVec2 const kScreen(800, 600);

struct SlideRun {
    int ticks = 0;
    int arrivals = 0;
    int exits = 0;
    // Starts inverted, so the first step sets both. The starting position itself is not recorded,
    // which is why a slide from 800 has a highest value of 788.
    float lowest = 1e9f, highest = -1e9f;
};

// Steps until the slide ends (or a limit), tracking how far the moving coordinate went.
SlideRun Slide(CTVDialogSlide& slide, TVec2& pos, TVec2 const& size, bool horizontal)
{
    SlideRun run;
    // The limit turns a slide that never ends into a failed expectation instead of a hang.
    while (slide.IsMoving() && run.ticks < 1000) {
        ++run.ticks;
        CTVDialogSlide::EStep const step = slide.Step(pos, size, kScreen);
        // The comparison adds 1 or 0, so a second arrival would be noticed.
        run.arrivals += step == CTVDialogSlide::kArrived;
        run.exits += step == CTVDialogSlide::kGone;
        float const c = horizontal ? pos.x : pos.y;
        run.lowest = std::min(run.lowest, c);
        run.highest = std::max(run.highest, c);
    }
    return run;
}

TEST(DialogSlide, SlidesInToItsTarget)
{
    struct Case {
        DialogDirection direction;
        bool bounce;
        TVec2 start, size;
        float target;
        int ticks;
        float lowest, highest;
    };
    // Speed is 12 by default, and a bounce overshoots by a tenth of the dialog's size along its
    // path. Sliding left, 800 to 160 takes 640 / 12, rounded up to 54 ticks, and the 40 back take
    // 40 / 3, rounded up to 14. Without a bounce, 600 / 12 = 50.
    Case const cases[] = {
        {kDialogLeft, false, {800, 0}, {400, 300}, 200, 50, 200, 788},
        // Overshoot to 160, then back right at 3 a tick.
        {kDialogLeft, true, {800, 0}, {400, 300}, 200, 54 + 14, 160, 788},
        {kDialogUp, true, {0, 600}, {300, 200}, 100, 44 + 7, 80, 588},
        {kDialogRight, false, {-400, 0}, {400, 300}, 200, 50, -388, 200},
        {kDialogDown, true, {0, -300}, {200, 300}, 150, 40 + 10, -288, 180},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction << " bounce " << c.bounce);
        CTVDialogSlide slide(c.bounce);
        slide.SetDirection(c.direction);
        slide.SetTarget(c.target);
        slide.PopIn(c.size);
        TVec2 pos = c.start;
        bool const horizontal = c.direction == kDialogRight || c.direction == kDialogLeft;
        SlideRun const run = Slide(slide, pos, c.size, horizontal);
        EXPECT_EQ(run.ticks, c.ticks);
        EXPECT_EQ(run.arrivals, 1);
        EXPECT_EQ(horizontal ? pos.x : pos.y, c.target);
        EXPECT_EQ(run.lowest, c.lowest);
        EXPECT_EQ(run.highest, c.highest);
        // The return leg runs at a quarter speed in the opposite direction; both must be restored
        // once the slide arrives.
        EXPECT_EQ(slide.GetSpeed(), 12u);
        EXPECT_EQ(slide.GetDirection(), c.direction);
    }
}

TEST(DialogSlide, SlidesOutOffTheEdgeItMovesTo)
{
    struct Case {
        DialogDirection direction;
        TVec2 start;
        TVec2 end;
    };
    TVec2 const size(400, 200);
    // Right and down end at the screen's size, left and up at minus the dialog's own. The last
    // step is cut short to land exactly there: going up covers 250, which is no multiple of 12.
    Case const cases[] = {
        {kDialogRight, {200, 50}, {800, 50}},
        {kDialogLeft, {200, 50}, {-400, 50}},
        {kDialogDown, {200, 50}, {200, 600}},
        {kDialogUp, {200, 50}, {200, -200}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction);
        // Bouncing is on, yet it must have no effect on the way out.
        CTVDialogSlide slide(true);
        slide.SetDirection(c.direction);
        slide.PopOut();
        TVec2 pos = c.start;
        // The flag only selects which coordinate lowest and highest follow, and neither is read
        // here.
        SlideRun const run = Slide(slide, pos, size, c.direction < 2);
        EXPECT_EQ(run.exits, 1);
        EXPECT_EQ(run.arrivals, 0);
        EXPECT_EQ(pos.x, c.end.x);
        EXPECT_EQ(pos.y, c.end.y);
    }
}

// Leaving or re-entering during the return leg neither keeps the quartered speed nor the
// reversed direction, and the overshoot is not pushed twice.
TEST(DialogSlide, InterruptedBounceRestoresItsLeg)
{
    CTVDialogSlide slide(true);
    slide.SetDirection(kDialogLeft);
    slide.SetSpeed(10);
    slide.SetTarget(200);
    TVec2 const size(400, 300);
    slide.PopIn(size);
    TVec2 pos(800, 0);
    // Stops right after the turn at 160, with the return leg still unfinished.
    while (!slide.IsReturning())
        slide.Step(pos, size, kScreen);
    // 10 / 4 in whole numbers.
    EXPECT_EQ(slide.GetSpeed(), 2u);
    EXPECT_EQ(slide.GetDirection(), kDialogRight);

    slide.PopOut();
    EXPECT_EQ(slide.GetSpeed(), 10u);
    EXPECT_EQ(slide.GetDirection(), kDialogLeft);
    Slide(slide, pos, size, true);
    EXPECT_EQ(pos.x, -400);

    slide.PopIn(size);
    // Target 200 less a tenth of the width, 40. Adding the overshoot to the already pushed target
    // would give 120.
    EXPECT_EQ(slide.GetTarget(), 160);
    pos = TVec2(800, 0);
    SlideRun const run = Slide(slide, pos, size, true);
    EXPECT_EQ(run.lowest, 160);
    EXPECT_EQ(pos.x, 200);
    EXPECT_EQ(slide.GetSpeed(), 10u);
}

TEST(DialogSlide, EdgeValuesStillEnd)
{
    // A fractional target is kept whole, so the slide stops.
    CTVDialogSlide fractional(false);
    fractional.SetDirection(kDialogRight);
    // Rounded to 100, not cut to 99. Whole steps could never equal a fractional target.
    fractional.SetTarget(99.6f);
    fractional.PopIn(TVec2(100, 100));
    TVec2 pos(0, 0);
    SlideRun run = Slide(fractional, pos, TVec2(100, 100), true);
    EXPECT_EQ(run.arrivals, 1);
    EXPECT_EQ(pos.x, 100);

    // A speed below 4 still brings a bounced dialog back.
    CTVDialogSlide slow(true);
    slow.SetDirection(kDialogDown);
    // A quarter of 3 is 0 in whole numbers, so the return leg needs a lower bound on its speed or
    // it would stand still at 60.
    slow.SetSpeed(3);
    slow.SetTarget(50);
    slow.PopIn(TVec2(100, 100));
    pos = TVec2(0, 0);
    run = Slide(slow, pos, TVec2(100, 100), false);
    EXPECT_EQ(run.arrivals, 1);
    EXPECT_EQ(run.highest, 60);
    EXPECT_EQ(pos.y, 50);

    // A resting slide does not move.
    CTVDialogSlide resting(false);
    pos = TVec2(5, 6);
    EXPECT_EQ(resting.Step(pos, TVec2(10, 10), kScreen), CTVDialogSlide::kResting);
    EXPECT_EQ(pos.x, 5);
}

} // namespace
