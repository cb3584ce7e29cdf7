// The program as a child process; a child still running at the end is killed.
#include "gameprocess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

// Starts the program as a child with its own display, data folder and silent audio, then follows
// it through waitpid. Running collects the exit status and keeps it in mStatus; WaitForExit polls
// it, and the destructor asks it whether there is still a child to kill. An mPid of 0 means the
// start failed, an mStatus of -2 that no end has been seen yet.
extern char** environ;

namespace {

std::vector<std::string> ChildEnvironment(std::string const& display, std::string const& dataHome)
{
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
        std::string text = *variable;
        // Drops inherited values, so the ones appended below are not second entries of the same
        // name.
        for (char const* replaced : {"DISPLAY=", "XDG_DATA_HOME=", "SDL_AUDIODRIVER="})
            if (text.rfind(replaced, 0) == 0)
                text.clear();
        if (!text.empty())
            variables.push_back(text);
    }
    variables.push_back("DISPLAY=" + display);
    variables.push_back("XDG_DATA_HOME=" + dataHome);
    variables.push_back("SDL_AUDIODRIVER=dummy");
    return variables;
}

// The pointers lead into the given strings, which must outlive the spawn call unchanged; the
// closing null marks the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

GameProcess::GameProcess(std::string const& program, std::string const& display, std::string const& dataHome)
{
    std::vector<std::string> environment = ChildEnvironment(display, dataHome);
    std::vector<std::string> arguments = {program};
    std::vector<char*> envp = Pointers(environment);
    std::vector<char*> argv = Pointers(arguments);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string folder = std::filesystem::path(program).parent_path().string();
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    // posix_spawn returns an error number on failure; mPid is then set to 0, so Running is false
    // and nothing gets killed.
    if (posix_spawn(&mPid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        mPid = 0;
    posix_spawn_file_actions_destroy(&actions);
}

GameProcess::~GameProcess()
{
    // Running also reaps a child that has ended, so the kill does not go to a process id that may
    // since belong to another process.
    if (!Running())
        return;
    kill(mPid, SIGKILL);
    waitpid(mPid, nullptr, 0);
}

bool GameProcess::Running()
{
    // Once the status is stored the child is reaped, and waitpid must not be asked for it again.
    if (mPid <= 0 || mStatus != -2)
        return false;
    int status = 0;
    // With WNOHANG the call returns 0 at once while the child is still running.
    if (waitpid(mPid, &status, WNOHANG) != mPid)
        return true;
    mStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return false;
}

double GameProcess::ProcessorSeconds() const
{
    std::ifstream stat("/proc/" + std::to_string(mPid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the name, which is in parentheses and may hold spaces: state first, then
    // user time as the 12th and system time as the 13th, in clock ticks.
    const size_t close = text.rfind(')');
    // Without a readable stat entry the text is empty, and the time counts as 0.
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(close + 1));
    std::string field;
    double ticks = 0;
    for (int index = 1; index <= 13 && fields >> field; ++index)
        if (index >= 12)
            ticks += std::stod(field);
    return ticks / double(sysconf(_SC_CLK_TCK));
}

int GameProcess::WaitForExit(double seconds)
{
    // The monotonic clock is not moved by changes to the system time, so the limit holds.
    timespec start{}, now{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const timespec pause{0, 50 * 1000 * 1000};
    while (Running()) {
        clock_gettime(CLOCK_MONOTONIC, &now);
        // Giving up leaves the child running; a later call can go on waiting for it.
        if (double(now.tv_sec - start.tv_sec) + double(now.tv_nsec - start.tv_nsec) / 1e9 > seconds)
            return -2;
        nanosleep(&pause, nullptr);
    }
    return mStatus;
}
