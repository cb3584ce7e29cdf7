// A task that counts its runs and never ends.
#pragma once

#include "core/task.h"

class CountingTask : public TTask {
public:
    explicit CountingTask(int* runs) : mRuns(runs) {}
    bool DoTask() override
    {
        ++*mRuns;
        return true;
    }

private:
    int* mRuns;
};
