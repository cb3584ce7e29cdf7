// The real program in a child process: started on a display with a data folder of its own,
// waited for with a time limit.
#pragma once

#include <sys/types.h>

#include <string>

class GameProcess {
public:
    // Starts `program` in its own folder, so it finds the assets beside it.
    GameProcess(std::string const& program, std::string const& display, std::string const& dataHome);
    ~GameProcess();
    GameProcess(GameProcess const&) = delete;
    GameProcess& operator=(GameProcess const&) = delete;

    bool Started() const { return mPid > 0; }
    bool Running();
    // The exit status once the program ended within `seconds`; -1 for a signal, -2 for still running.
    int WaitForExit(double seconds);
    // The processor time the program has used, all its threads: how far it got, whatever the load.
    double ProcessorSeconds() const;

private:
    pid_t mPid = 0;
    int mStatus = -2;
};
