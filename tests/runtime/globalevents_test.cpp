// Global events: countdowns per tick, repeats, removal, and callbacks that change the list.
#include "Torvane/runtime/globalevents.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Registers small callbacks as global events and drives the timer by hand, so that the order and
// tick of each call can be compared exactly. A callback appends its own hundred plus the current
// tick to the shared list: 103 means A ran on tick 3. Ticks raises the counter before it calls
// OnGlobalTimer, so the first tick is 1. The event list, the record of calls and the counter are
// globals, so SetUp resets all three.
std::vector<int> fired;
int tick = 0;

void A() { fired.push_back(100 + tick); }
void B() { fired.push_back(200 + tick); }
void RegistersB() { RegisterGlobalEvent(B, 1, false), fired.push_back(300 + tick); }
void RegistersItself() { RegisterGlobalEvent(RegistersItself, 1, false), fired.push_back(400 + tick); }
void RemovesA() { UnregisterGlobalEvent(A), fired.push_back(500 + tick); }

class GlobalEventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EmptyGlobalEvents();
        fired.clear();
        tick = 0;
    }
    void TearDown() override { ReleaseGlobalEvents(); }

    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) {
            ++tick;
            OnGlobalTimer();
        }
    }
};

TEST_F(GlobalEventsTest, OneShotsFireOnceAndRepeatsReload)
{
    RegisterGlobalEvent(A, 1, false);
    RegisterGlobalEvent(B, 1, false);
    Ticks(3);
    EXPECT_EQ(fired, (std::vector<int>{101, 201}));

    fired.clear();
    tick = 0;
    RegisterGlobalEvent(A, 3, true);
    Ticks(10);
    // The count of 3 reloads after each call, giving ticks 3, 6 and 9; the tenth tick is only one
    // step into the next round.
    EXPECT_EQ(fired, (std::vector<int>{103, 106, 109}));
}

TEST_F(GlobalEventsTest, ZeroAndNullNeverFire)
{
    RegisterGlobalEvent(A, 0, false);
    RegisterGlobalEvent(B, 0, true);
    RegisterGlobalEvent(B, -4, true);
    RegisterGlobalEvent(nullptr, 1, false);
    Ticks(100);
    EXPECT_TRUE(fired.empty());
}

TEST_F(GlobalEventsTest, AnExpiringOneShotRemovesItselfNotItsTwin)
{
    RegisterGlobalEvent(A, 5, false);
    RegisterGlobalEvent(A, 2, false);
    Ticks(6);
    // The record that counts 2 expires first although it was added second. Removing it by callback
    // alone would take the first A off the list and lose the call on tick 5.
    EXPECT_EQ(fired, (std::vector<int>{102, 105}));
}

TEST_F(GlobalEventsTest, RecordsAddedInATickCountFromTheNext)
{
    RegisterGlobalEvent(A, 3, false);
    RegisterGlobalEvent(RegistersB, 1, false);
    Ticks(4);
    // A is counted once per tick despite the restart; B starts counting on tick 2.
    EXPECT_EQ(fired, (std::vector<int>{301, 202, 103}));
}

TEST_F(GlobalEventsTest, ACallbackRegisteringItselfFiresOncePerTick)
{
    RegisterGlobalEvent(RegistersItself, 1, false);
    Ticks(3);
    // The record added during a tick must wait for the next one; counted at once, it would expire
    // and register itself again without end.
    EXPECT_EQ(fired, (std::vector<int>{401, 402, 403}));
}

TEST_F(GlobalEventsTest, UnregisteringRemovesTheFirstRecordAtOnce)
{
    RegisterGlobalEvent(RemovesA, 2, false);
    RegisterGlobalEvent(A, 2, false);
    RegisterGlobalEvent(A, 3, false);
    Ticks(4);
    // On tick 2 RemovesA runs first and takes out the A that was due on that same tick, so there
    // is no 102. The A that counts 3 stays and fires on tick 3.
    EXPECT_EQ(fired, (std::vector<int>{502, 103}));
    UnregisterGlobalEvent(B);
    EmptyGlobalEvents();
    RegisterGlobalEvent(A, 1, true);
    EmptyGlobalEvents();
    Ticks(2);
    EXPECT_EQ(fired.size(), 2u);
}

}  // namespace
