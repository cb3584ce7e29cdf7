// Turns of the engine's main loop: what reaches the windows while inactive or paused, global
// shortcuts, the activity timer and the quit event.
#include "Torvane/runtime/engine.h"

#include <gtest/gtest.h>

#include "Torvane/runtime/ctvtimer.h"
#include "Torvane/runtime/identity.h"
#include "Torvane/runtime/keyevents.h"
#include "core/clock.h"
#include "core/event.h"
#include "enginescreen.h"
#include "support/events.h"

namespace {

int ticks = 0;
void Tick() { ++ticks; }
int keys = 0;
void Key() { ++keys; }

class EngineTurnTest : public EngineScreenTest {
protected:
    void SetUp() override
    {
        EngineScreenTest::SetUp();
        Turn(TEvent::kActivate, 1);
        ASSERT_FALSE(IsPaused());
    }

    void TearDown() override
    {
        if (IsPaused())
            Pause();
        Turn(TEvent::kActivate, 1);
        ClearKeyEvents();
        EngineScreenTest::TearDown();
    }

    static bool Turn(int type, int code = 0, int x = 0, int y = 0)
    {
        return RunEngineTurn(nullptr, EventOf(type, code, x, y));
    }

    // Idle turns every 16 ms over `ms` ms.
    void IdleTurns(unsigned ms)
    {
        for (unsigned passed = 0; passed < ms; passed += 16) {
            time.Advance(16);
            Turn(TEvent::kIdle);
        }
    }

    void MakeTimer()
    {
        CTVTimer* timer = new CTVTimer;
        timer->SetOnTickEvent(Tick);
        AdoptChild(timer, false, nullptr);
        IdleTurns(32);
        ticks = 0;
    }
};

TEST_F(EngineTurnTest, InactiveAndPausedTurnsReachNoWindow)
{
    MakeTimer();
    Turn(TEvent::kActivate, 0);
    IdleTurns(320);
    EXPECT_EQ(ticks, 0);
    Turn(TEvent::kActivate, 1);
    IdleTurns(320);
    // The engine clock ran on while inactive: the timer makes those ticks up.
    EXPECT_NEAR(ticks, 40, 2);

    ticks = 0;
    Pause();
    EXPECT_TRUE(IsPaused());
    EXPECT_TRUE(GetEngineClock()->IsPaused());
    IdleTurns(320);
    EXPECT_EQ(ticks, 0);
    Pause();
    EXPECT_FALSE(GetEngineClock()->IsPaused());
    IdleTurns(320);
    // The engine clock stood still while paused, so nothing is made up.
    EXPECT_NEAR(ticks, 20, 2);
}

TEST_F(EngineTurnTest, ShortcutsFireWhilePausedOrInactive)
{
    keys = 0;
    RegisterKeyEvent(Key, 'P', 0, nullptr, true);
    Pause();
    Turn(TEvent::kKeyDown, 'P');
    Turn(TEvent::kActivate, 0);
    Turn(TEvent::kKeyDown, 'P');
    Turn(TEvent::kKeyUp, 'P');
    EXPECT_EQ(keys, 2);
}

TEST_F(EngineTurnTest, InputRestartsTheActivityTimer)
{
    ResetActivityTimer();
    time.Advance(100);
    EXPECT_FLOAT_EQ(GetTimeSinceLastActivity(), 100);
    Turn(TEvent::kMouseMove, 0, 10, 10);
    EXPECT_FLOAT_EQ(GetTimeSinceLastActivity(), 0);
    time.Advance(50);
    Turn(TEvent::kMouseMove, 0, 10, 10);
    EXPECT_FLOAT_EQ(GetTimeSinceLastActivity(), 50);
    Turn(TEvent::kKeyDown, 'A');
    EXPECT_FLOAT_EQ(GetTimeSinceLastActivity(), 0);
    Pause();
    time.Advance(70);
    Turn(TEvent::kMouseDown, 0, 20, 20);
    EXPECT_FLOAT_EQ(GetTimeSinceLastActivity(), 70);
}

TEST_F(EngineTurnTest, OnlyTheQuitEventEndsTheLoop)
{
    EXPECT_TRUE(Turn(TEvent::kIdle));
    EXPECT_TRUE(Turn(TEvent::kCloseRequest));
    EXPECT_FALSE(Turn(TEvent::kQuit));
}

}  // namespace
