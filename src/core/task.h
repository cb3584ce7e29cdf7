// Tasks and the task lists that offer them once per event or draw pass.
#pragma once

#include <list>
#include <vector>

class TTask {
public:
    enum ETaskContext { kEventPass = 0, kDrawPass = 1 };

    virtual ~TTask() = default;
    virtual bool Ready(ETaskContext context);
    // True keeps the task; false makes its list delete it.
    virtual bool DoTask() = 0;
};

// Owns its tasks. Tasks may adopt, orphan or destroy tasks of the list that runs them:
// changes made during a walk take effect when it ends.
class TTaskList {
public:
    TTaskList() = default;
    TTaskList(TTaskList const&) = delete;
    TTaskList& operator=(TTaskList const&) = delete;
    ~TTaskList();

    void AdoptTask(TTask* task);
    bool OrphanTask(TTask* task);
    void DestroyAll();
    void DoAll(TTask::ETaskContext context);

    bool IsEmpty() const { return mTasks.empty(); }

private:
    bool isOrphaned(TTask* task) const;
    bool isDoomed(TTask* task) const;
    void finishWalk();

    bool mWalking = false;
    std::list<TTask*> mTasks;
    std::vector<TTask*> mOrphaned;
    std::vector<TTask*> mDoomed;
};
