// Tests for task lists changed by their own tasks during a walk.
#include "core/task.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A task that records its runs and deletion and does whatever the test gives it.
class ProbeTask : public TTask {
public:
    // The log is held by reference, so it must outlive the task. The fixture's log does, because
    // each test's lists are locals that end before the fixture.
    ProbeTask(std::string name, std::vector<std::string>& log) : mName(std::move(name)), mLog(log) {}
    ~ProbeTask() override { mLog.push_back("~" + mName); }

    bool Ready(ETaskContext context) override { return context == kEventPass || mDrawToo; }
    // The name is logged before the action runs, so a run comes ahead of whatever the action
    // causes, such as deletions. Without an action the task returns true and stays in its list.
    // Returning false asks the list to delete it.
    bool DoTask() override {
        mLog.push_back(mName);
        return mAction ? mAction() : true;
    }

    std::function<bool()> mAction;
    bool mDrawToo = false;

private:
    std::string mName;
    std::vector<std::string>& mLog;
};

class TaskListTest : public ::testing::Test {
protected:
    // The list owns the task after AdoptTask. The returned pointer is borrowed, and a test may
    // delete through it only once it has orphaned the task.
    ProbeTask* add(TTaskList& list, std::string name) {
        auto* task = new ProbeTask(std::move(name), log);
        list.AdoptTask(task);
        return task;
    }
    std::vector<std::string> takeLog() {
        std::vector<std::string> taken;
        // Swapping empties the log, so each expectation sees just the entries made since the last
        // call.
        taken.swap(log);
        return taken;
    }

    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(TaskListTest, RunsInOrderAndDeletesFinishedTasks) {
    TTaskList list;
    add(list, "a");
    add(list, "b")->mAction = [] { return false; };
    add(list, "c");
    list.DoAll(TTask::kEventPass);
    EXPECT_EQ(takeLog(), (Log{"a", "b", "~b", "c"}));
    list.DoAll(TTask::kEventPass);
    EXPECT_EQ(takeLog(), (Log{"a", "c"}));
}

TEST_F(TaskListTest, OffersOnlyReadyTasks) {
    TTaskList list;
    add(list, "event");
    add(list, "both")->mDrawToo = true;
    list.DoAll(TTask::kDrawPass);
    EXPECT_EQ(takeLog(), (Log{"both"}));
}

TEST_F(TaskListTest, TaskOrphaningItselfLeavesUndeleted) {
    TTaskList list;
    ProbeTask* self = add(list, "self");
    self->mAction = [&] {
        EXPECT_TRUE(list.OrphanTask(self));
        // The second call finds the task already out of the list and reports false.
        EXPECT_FALSE(list.OrphanTask(self));
        return true;
    };
    add(list, "after");
    list.DoAll(TTask::kEventPass);
    list.DoAll(TTask::kEventPass);
    // "self" runs in the first walk only, "after" in both, and no "~self" appears, so the test
    // still owns the task and deletes it below.
    EXPECT_EQ(takeLog(), (Log{"self", "after", "after"}));
    delete self;
}

TEST_F(TaskListTest, TaskOrphanedThenFinishedIsLeftToItsNewOwner) {
    TTaskList list;
    TTaskList other;
    ProbeTask* moving = add(list, "moving");
    moving->mAction = [&] {
        list.OrphanTask(moving);
        other.AdoptTask(moving);
        return false;
    };
    list.DoAll(TTask::kEventPass);
    EXPECT_EQ(takeLog(), (Log{"moving"}));
    EXPECT_TRUE(list.IsEmpty());
    // Without its action the task returns true and stays in the other list. The single "moving"
    // logged next shows that the false returned in the first walk did not delete it.
    moving->mAction = nullptr;
    other.DoAll(TTask::kEventPass);
    EXPECT_EQ(takeLog(), (Log{"moving"}));
}

TEST_F(TaskListTest, OrphaningAnotherSkipsIt) {
    TTaskList list;
    // The lambda captures this variable by reference, so it may be null now but must be set before
    // DoAll runs.
    ProbeTask* later = nullptr;
    add(list, "first")->mAction = [&] { return list.OrphanTask(later); };
    later = add(list, "later");
    list.DoAll(TTask::kEventPass);
    EXPECT_EQ(takeLog(), (Log{"first"}));
    EXPECT_FALSE(list.OrphanTask(later));
    delete later;
    takeLog();
}

TEST_F(TaskListTest, TaskAdoptedDuringWalkRunsInSameWalk) {
    TTaskList list;
    ProbeTask* last = add(list, "last");
    last->mAction = [&] {
        add(list, "new");
        last->mAction = nullptr;
        return true;
    };
    list.DoAll(TTask::kEventPass);
    EXPECT_EQ(takeLog(), (Log{"last", "new"}));
}

TEST_F(TaskListTest, DestroyAllDuringWalk) {
    TTaskList list;
    add(list, "before");
    add(list, "destroyer")->mAction = [&] {
        list.DestroyAll();
        return true;
    };
    add(list, "after");
    list.DoAll(TTask::kEventPass);
    // The walk stops at the destroyer: "after" is deleted without having run, and the deletions
    // follow list order.
    EXPECT_EQ(takeLog(), (Log{"before", "destroyer", "~before", "~destroyer", "~after"}));
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(TaskListTest, DestroyAllByTaskThatAlsoFinishesDeletesOnce) {
    TTaskList list;
    add(list, "destroyer")->mAction = [&] {
        list.DestroyAll();
        return false;
    };
    add(list, "after");
    list.DoAll(TTask::kEventPass);
    // Both DestroyAll and the false result ask for the destroyer's deletion, yet "~destroyer" may
    // appear just once.
    EXPECT_EQ(takeLog(), (Log{"destroyer", "~destroyer", "~after"}));
}

TEST_F(TaskListTest, DestroyAllSparesTaskOrphanedInSameWalk) {
    TTaskList list;
    ProbeTask* kept = nullptr;
    add(list, "orphaner")->mAction = [&] {
        list.OrphanTask(kept);
        list.DestroyAll();
        return true;
    };
    kept = add(list, "kept");
    list.DoAll(TTask::kEventPass);
    // There is no "~kept" here: an orphaned task is out of DestroyAll's reach, so the test has to
    // delete it.
    EXPECT_EQ(takeLog(), (Log{"orphaner", "~orphaner"}));
    delete kept;
}

TEST_F(TaskListTest, DestroyingTheListDeletesEveryTask) {
    {
        TTaskList list;
        add(list, "a");
        add(list, "b");
    }
    // The inner scope has ended the list by now, and neither task ever ran.
    EXPECT_EQ(takeLog(), (Log{"~a", "~b"}));
}

}  // namespace
