// Tests for animation task deadlines, catch-up and clock changes, on an injected timer.
#include "core/animtask.h"
#include "core/clock.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/faketime.h"

namespace {

// Records what a task sees each time it is animated, so the tests can check both how often it ran
// and which deadline it had. Each test first installs a fake timer, then makes its clocks and
// tasks, and moves time by hand. A task made with a null clock follows that timer directly; one
// given a TClock follows the clock, with its pauses. The tests at the end check the clock alone.
class CountingTask : public TAnimTask {
public:
    explicit CountingTask(TClock* clock) : TAnimTask(clock) {}
    bool Animate() override {
        deadlines.push_back(GetNext());
        // With limit 2 the first call answers true and the second false.
        return ++calls < limit;
    }

    std::vector<uint32_t> deadlines;
    int calls = 0;
    int limit = 1000000;
};

TEST(AnimTask, DueWhenMadeAndArmedBySetDelay) {
    FakeTime time(5000);
    CountingTask task(nullptr);
    EXPECT_TRUE(task.Ready(TTask::kEventPass));
    EXPECT_EQ(task.SetDelay(16, true, false, true), 16);
    EXPECT_EQ(task.GetNext(), 5016u);
    EXPECT_FALSE(task.Ready(TTask::kEventPass));
    time.Set(5016);
    EXPECT_TRUE(task.Ready(TTask::kEventPass));
    EXPECT_EQ(task.SetDelay(10, false, false, false), 0);
}

// Due at 1016 and run at 1050, the task steps until its deadline is no longer behind the time. The
// deadline has already moved on when Animate reads it, so the list starts at 1032 and not at 1016.
TEST(AnimTask, CatchUpStepsEveryMissedPeriod) {
    FakeTime time(1000);
    CountingTask task(nullptr);
    task.SetDelay(16, true, false, true);
    time.Set(1050);
    EXPECT_TRUE(task.DoTask());
    EXPECT_EQ(task.deadlines, (std::vector<uint32_t>{1032, 1048, 1064}));
    EXPECT_EQ(task.GetNext(), 1064u);
}

TEST(AnimTask, StepKinds) {
    struct Case {
        bool fromNow, catchUp;
        uint32_t late;
        std::vector<uint32_t> deadlines;
    };
    // Armed at 1000 with a period of 16, so first due at 1016; run at 1016 + late.
    Case const cases[] = {
        {false, false, 34, {1032}},
        {true, false, 34, {1066}},
        {true, true, 34, {1066}},
        {false, true, 32, {1032, 1048}},
        {false, true, 1500, {2532}},
        {false, false, 1000, {1032}},
        {false, false, 1001, {2033}},
    };
    for (Case const& c : cases) {
        FakeTime time(1000);
        CountingTask task(nullptr);
        task.SetDelay(16, true, c.fromNow, c.catchUp);
        time.Set(1016 + c.late);
        EXPECT_TRUE(task.DoTask());
        EXPECT_EQ(task.deadlines, c.deadlines) << c.fromNow << c.catchUp << " " << c.late;
    }
}

// Steps of 0 ms would never bring the deadline up to the present, so catch-up has to stop after
// one.
TEST(AnimTask, CatchUpWithoutPeriodStepsOnce) {
    FakeTime time(100);
    CountingTask task(nullptr);
    task.SetDelay(0, false, false, true);
    time.Set(600);
    EXPECT_TRUE(task.DoTask());
    EXPECT_EQ(task.calls, 1);
}

// At 100 there would be nine steps, with deadlines from 20 to 100. The second answers false, which
// ends the catch-up and becomes the result of DoTask.
TEST(AnimTask, AnimateFalseEndsTheStep) {
    FakeTime time(0);
    CountingTask task(nullptr);
    task.limit = 2;
    task.SetDelay(10, true, false, true);
    time.Set(100);
    EXPECT_FALSE(task.DoTask());
    EXPECT_EQ(task.calls, 2);
}

TEST(AnimTask, PauseAndDrawPass) {
    FakeTime time(0);
    CountingTask task(nullptr);
    EXPECT_FALSE(task.Ready(TTask::kDrawPass));
    task.SetDrawPass(true);
    EXPECT_TRUE(task.Ready(TTask::kDrawPass));
    task.Pause();
    EXPECT_FALSE(task.Ready(TTask::kDrawPass));
    // Even a very long wait does not wake a paused task; only the new delay below arms it again.
    time.Set(1u << 30);
    EXPECT_FALSE(task.Ready(TTask::kEventPass));
    task.SetDelay(5, false, false, false);
    EXPECT_EQ(task.GetNext(), (1u << 30) + 5);
}

// 0xfffffff0 + 32 wraps round to 0x10. A plain comparison would find the present larger than the
// deadline and call the task due at once.
TEST(AnimTask, ReadyAcrossTimerWrap) {
    FakeTime time(0xfffffff0u);
    CountingTask task(nullptr);
    task.SetDelay(32, false, false, false);
    EXPECT_FALSE(task.Ready(TTask::kEventPass));
    time.Set(0x10);
    EXPECT_TRUE(task.Ready(TTask::kEventPass));
}

TEST(AnimTask, SetClockMirrorsTheDistance) {
    FakeTime time(1000);
    TClock clock;
    clock.Start();
    time.Set(1300);
    CountingTask task(nullptr);
    task.SetDelay(40, false, false, false);
    task.SetClock(&clock);
    EXPECT_EQ(task.GetClock(), &clock);
    // The 40 ms still to wait become 40 ms overdue on the new clock: it reads 300, so the deadline
    // is 260 and the task is ready immediately.
    EXPECT_EQ(task.GetNext(), 300u - 40);
    EXPECT_TRUE(task.Ready(TTask::kEventPass));

    task.Pause();
    task.SetClock(nullptr);
    EXPECT_TRUE(task.IsPaused());
}

// Moved to a clock that reads 0 one millisecond before it was due, the deadline would be the
// pause mark; the task must stay live and catch up past it.
TEST(AnimTask, AMoveToAFreshClockNeverLooksPaused) {
    FakeTime time(5000);
    TClock fresh;
    fresh.Start();
    CountingTask task(nullptr);
    task.SetDelay(1, true, false, true);
    task.SetClock(&fresh);
    EXPECT_FALSE(task.IsPaused());
    EXPECT_TRUE(task.Ready(TTask::kEventPass));
    EXPECT_TRUE(task.DoTask());
    EXPECT_EQ(task.calls, 1);
    // A turn 16 ms later replays every millisecond missed, as the engine's 1-ms timer must.
    time.Advance(16);
    EXPECT_TRUE(task.DoTask());
    // The first turn left the deadline at 1; moving it on to 16 takes 15 more calls.
    EXPECT_EQ(task.calls, 16);
    EXPECT_EQ(task.GetNext(), 16u);
}

TEST(AnimTask, PausedClockStopsTheTask) {
    FakeTime time(0);
    TClock clock;
    clock.Start();
    CountingTask task(&clock);
    task.SetDelay(100, true, false, false);
    clock.Pause();
    time.Set(500);
    EXPECT_FALSE(task.Ready(TTask::kEventPass));
    // The clock still reads 0 here, so the 100 ms delay runs from 500 to 600 on the timer.
    clock.Start();
    time.Set(600);
    EXPECT_TRUE(task.Ready(TTask::kEventPass));
}

TEST(Clock, PauseAndResume) {
    FakeTime time(1000);
    TClock clock;
    EXPECT_TRUE(clock.IsPaused());
    EXPECT_EQ(clock.GetTime(), 0u);
    time.Set(1000);
    clock.Start();
    time.Set(1500);
    EXPECT_EQ(clock.GetTime(), 500u);
    // Pause answers whether the clock was already paused, hence false and then true.
    EXPECT_FALSE(clock.Pause());
    EXPECT_TRUE(clock.Pause());
    time.Set(2000);
    EXPECT_EQ(clock.GetTime(), 500u);
    clock.Start();
    EXPECT_EQ(clock.GetTime(), 500u);
    time.Set(2100);
    EXPECT_EQ(clock.GetTime(), 600u);
    // Starting a running clock must not change its reading.
    clock.Start();
    EXPECT_EQ(clock.GetTime(), 600u);
}

TEST(Clock, ResetRewindsToZeroPaused) {
    FakeTime time(100);
    TClock clock;
    clock.Start();
    time.Set(400);
    clock.Reset();
    EXPECT_TRUE(clock.IsPaused());
    EXPECT_EQ(clock.GetTime(), 0u);
    time.Set(900);
    // The 300 ms counted before the reset are gone, so the clock counts from 900 on and reads 50
    // at 950.
    clock.Start();
    EXPECT_EQ(clock.GetTime(), 0u);
    time.Set(950);
    EXPECT_EQ(clock.GetTime(), 50u);
}

}  // namespace
