// Engine timers on the engine clock: the tick rate, catch-up, the skip after a long stall,
// and disabled timers.
#include "Torvane/runtime/ctvtimer.h"

#include <gtest/gtest.h>

#include "Torvane/runtime/engine.h"
#include "Torvane/runtime/identity.h"
#include "core/clock.h"
#include "enginescreen.h"

namespace {

// Drives timers by moving a test clock and counting calls of a plain callback, which has no
// argument and so keeps its count here. MakeTimer adopts a timer, lets its overdue first steps
// pass and resets the count; the tests then advance time and compare the ticks with elapsed time
// divided by the interval.
int ticks = 0;
void Tick() { ++ticks; }

class CTVTimerTest : public EngineScreenTest {
protected:
    CTVTimer* MakeTimer()
    {
        ticks = 0;
        CTVTimer* timer = new CTVTimer;
        timer->SetOnTickEvent(Tick);
        AdoptChild(timer, false, nullptr);
        // The animation reaches the engine clock overdue: its first two steps run at once.
        Idle();
        Idle();
        // Drops the overdue steps, so that a test counts only the ticks of the time it advances
        // itself.
        ticks = 0;
        return timer;
    }
};

TEST_F(CTVTimerTest, TicksEverySixteenMillisecondsOfEngineTime)
{
    CTVTimer* timer = MakeTimer();
    EXPECT_STREQ(timer->GetTypeName(), "CTVTimer");
    EXPECT_TRUE(timer->IsKindOf(CTVTimer::ClassId()));
    EXPECT_TRUE(timer->IsKindOf(CTVWindow::ClassId()));
    Run(1000, 1);
    // 1000 / 16 = 62.5, so the count may fall on either side.
    EXPECT_NEAR(ticks, 62, 1);
    EXPECT_TRUE(timer->HasTicked());

    ticks = 0;
    timer->SetInterval(1000);
    Run(3000, 4);
    EXPECT_EQ(ticks, 3);
}

TEST_F(CTVTimerTest, DelaysAreMadeUpAndLongStallsSkipped)
{
    MakeTimer();
    // One jump of ten intervals and a single Idle: the missed ticks are made up at once.
    time.Advance(160);
    Idle();
    EXPECT_NEAR(ticks, 10, 1);
    ticks = 0;
    time.Advance(5000);
    Idle();
    // 5000 ms would hold 312 ticks; past a long stall the backlog is dropped and one tick runs.
    EXPECT_EQ(ticks, 1);
}

TEST_F(CTVTimerTest, PausedEngineClockFreezesTimers)
{
    MakeTimer();
    GetEngineClock()->Pause();
    Run(500);
    EXPECT_EQ(ticks, 0);
    GetEngineClock()->Start();
    Run(160);
    // Only the 160 ms after the restart count. Had the paused 500 ms been made up, about 41 ticks
    // would appear.
    EXPECT_NEAR(ticks, 10, 1);
}

TEST_F(CTVTimerTest, APausedWindowAnimationResumesAtTheGivenInterval)
{
    CTVTimer* timer = MakeTimer();
    timer->Pause();
    Run(320);
    EXPECT_EQ(ticks, 0);
    timer->Unpause(32, true, false, true);
    Run(320);
    // 320 / 32 = 10; the old interval of 16 would give 20.
    EXPECT_NEAR(ticks, 10, 1);
}

TEST_F(CTVTimerTest, DisabledTimersStayQuietAndAlive)
{
    CTVTimer* timer = MakeTimer();
    timer->SetAutoDelete(true);
    const CTVWindowRef ref(timer);
    timer->Disable();
    Run(500);
    EXPECT_EQ(ticks, 0);
    manager->ClearDestroyedWindows();
    // A timer set to delete itself survives Disable, whereas a plain auto-delete window is
    // destroyed by it.
    EXPECT_TRUE(IsChild(ref));
    timer->Enable();
    Run(160);
    EXPECT_NEAR(ticks, 10, 1);
}

}  // namespace
