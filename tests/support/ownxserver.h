// An X server of its own (Xvfb) at a given screen size, on a display number the server picks
// itself, so programs sharing no pointer, focus or screen size with others can run in parallel.
#pragma once

#include <sys/types.h>

#include <string>

class OwnXServer {
public:
    // Starts the server and points DISPLAY at it; Started() tells whether it came up.
    OwnXServer(int width, int height);
    ~OwnXServer();
    OwnXServer(OwnXServer const&) = delete;
    OwnXServer& operator=(OwnXServer const&) = delete;

    bool Started() const { return !mDisplay.empty(); }
    std::string const& Display() const { return mDisplay; }

private:
    pid_t mServer = 0;
    std::string mDisplay;
};
