// Programs started for the player, reaped from the event fetch's idle turns: no thread waits for them.
#include "linux/sysprocess.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <vector>

extern char** environ;

namespace {

std::vector<pid_t> sChildren;

}  // namespace

bool SysSpawn(char const* program, char* const argv[])
{
    pid_t child = 0;
    if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0)
        return false;
    sChildren.push_back(child);
    return true;
}

void SysReapChildren()
{
    auto ended = [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; };
    sChildren.erase(std::remove_if(sChildren.begin(), sChildren.end(), ended), sChildren.end());
}
