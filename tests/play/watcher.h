// Waits on the screen: takes screenshots of the game's frame until one shows what a step waits for,
// and keeps the screenshots of the steps in a folder for a person to look at.
#pragma once

#include <functional>
#include <string>

#include "gameprocess.h"
#include "gamewindow.h"
#include "picture.h"

class Watcher {
public:
    Watcher(GameWindow& window, GameProcess& process, std::string display, std::string folder, std::string run);

    // The frame as it shows now.
    Picture Frame();
    // Polls the frame until `reached` holds, and keeps that screenshot as "<run>-NN-<step>.png". A step
    // not reached within `seconds` of the program's processor time (or six times that on the wall
    // clock), or a program that ended, throws, naming the screenshot it kept of the last look.
    Picture WaitFor(std::string const& step, std::function<bool(Picture const& frame)> const& reached,
                    double seconds);
    // Keeps the last screenshot taken under the step's name; returns its path.
    std::string Keep(std::string const& step);
    Picture const& LastScreen() const { return mScreen; }

private:
    GameWindow& mWindow;
    GameProcess& mProcess;
    std::string mDisplay, mFolder, mRun;
    int mSteps = 0;
    Picture mScreen;
};

// Seconds on the monotonic clock.
double Seconds();
