// An X server of its own: Xvfb writes the display number it took to a pipe once it accepts clients.
#include "ownxserver.h"

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

// Starts Xvfb as a child process, blocks until it reports a display number, and only then sets
// DISPLAY. An early return leaves mDisplay empty, which Started() reports as failure. The
// destructor stops the child and waits for it, so no zombie remains.
extern char** environ;

OwnXServer::OwnXServer(int width, int height)
{
    int ready[2];
    if (pipe(ready) != 0)
        return;
    std::string fd = std::to_string(ready[1]);
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::vector<std::string> arguments = {"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    bool spawned = posix_spawnp(&mServer, "Xvfb", nullptr, nullptr, argv.data(), environ) == 0;
    // With the parent's write end still open, the loop below would never see end of file if the
    // server died silently.
    close(ready[1]);
    std::string number;
    char c = 0;
    while (spawned && read(ready[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(ready[0]);
    if (!spawned) {
        // A failed spawn leaves the process id unspecified, and the destructor signals any
        // positive one.
        mServer = 0;
        return;
    }
    if (number.empty())
        return;
    mDisplay = ":" + number;
    setenv("DISPLAY", mDisplay.c_str(), 1);
}

OwnXServer::~OwnXServer()
{
    if (mServer <= 0)
        return;
    kill(mServer, SIGTERM);
    waitpid(mServer, nullptr, 0);
}
