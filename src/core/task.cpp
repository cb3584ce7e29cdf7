// Task lists: a walk that stays valid while its tasks change the list.
#include "core/task.h"

#include <algorithm>

namespace {

bool contains(std::vector<TTask*> const& tasks, TTask* task) {
    return std::find(tasks.begin(), tasks.end(), task) != tasks.end();
}

void remove(std::vector<TTask*>& tasks, TTask* task) {
    tasks.erase(std::remove(tasks.begin(), tasks.end(), task), tasks.end());
}

}  // namespace

bool TTask::Ready(ETaskContext) { return true; }

TTaskList::~TTaskList() { DestroyAll(); }

void TTaskList::AdoptTask(TTask* task) { mTasks.push_back(task); }

bool TTaskList::isOrphaned(TTask* task) const { return contains(mOrphaned, task); }

bool TTaskList::isDoomed(TTask* task) const { return contains(mDoomed, task); }

bool TTaskList::OrphanTask(TTask* task) {
    auto const found = std::find(mTasks.begin(), mTasks.end(), task);
    if (found == mTasks.end() || isOrphaned(task)) return false;
    if (mWalking) {
        mOrphaned.push_back(task);
    } else {
        mTasks.erase(found);
    }
    return true;
}

// During a walk a task already orphaned belongs to its new owner, so it is not doomed.
void TTaskList::DestroyAll() {
    if (mWalking) {
        for (TTask* task : mTasks) {
            if (isOrphaned(task)) continue;
            mOrphaned.push_back(task);
            mDoomed.push_back(task);
        }
        return;
    }
    std::list<TTask*> tasks;
    std::vector<TTask*> orphaned;
    std::vector<TTask*> doomed;
    tasks.swap(mTasks);
    orphaned.swap(mOrphaned);
    doomed.swap(mDoomed);
    for (TTask* task : tasks) {
        if (!contains(orphaned, task) && !contains(doomed, task)) delete task;
    }
    for (TTask* task : doomed) delete task;
}

// A task that ends its run is deleted unless it gave itself away first; one already doomed
// by DestroyAll is deleted here and not again when the walk ends.
void TTaskList::DoAll(TTask::ETaskContext context) {
    mWalking = true;
    for (auto it = mTasks.begin(); it != mTasks.end();) {
        TTask* task = *it;
        bool const keep = isOrphaned(task) || !task->Ready(context) || task->DoTask();
        auto const next = std::next(it);
        if (!keep) {
            mTasks.erase(it);
            if (isDoomed(task)) {
                remove(mDoomed, task);
                delete task;
            } else if (!isOrphaned(task)) {
                delete task;
            }
        }
        it = next;
    }
    finishWalk();
}

void TTaskList::finishWalk() {
    mWalking = false;
    std::vector<TTask*> orphaned;
    std::vector<TTask*> doomed;
    orphaned.swap(mOrphaned);
    doomed.swap(mDoomed);
    for (TTask* task : orphaned) {
        auto const found = std::find(mTasks.begin(), mTasks.end(), task);
        if (found != mTasks.end()) mTasks.erase(found);
    }
    for (TTask* task : doomed) delete task;
}
