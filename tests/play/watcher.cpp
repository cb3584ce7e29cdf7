// Polling the screen, the kept screenshots and the failure naming the last one.
#include "watcher.h"

#include <time.h>

#include <cstdio>
#include <stdexcept>

#include "picturefiles.h"
#include "screencapture.h"

namespace {

// A step may take this many times its processor-time bound on the wall clock.
constexpr double kWallFactor = 6;

}  // namespace

double Seconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

Watcher::Watcher(GameWindow& window, GameProcess& process, std::string display, std::string folder, std::string run)
    : mWindow(window), mProcess(process), mDisplay(std::move(display)), mFolder(std::move(folder)), mRun(std::move(run))
{
}

Picture Watcher::Frame()
{
    mScreen = CaptureScreen(mDisplay);
    return FrameOf(mScreen, mWindow.Frame());
}

std::string Watcher::Keep(std::string const& step)
{
    char number[16];
    std::snprintf(number, sizeof number, "%02d", ++mSteps);
    std::string name;
    for (char c : step)
        name += (c == ' ' || c == '/') ? '-' : c;
    const std::string path = mFolder + "/" + mRun + "-" + number + "-" + name + ".png";
    WritePicture(mScreen, path);
    return path;
}

Picture Watcher::WaitFor(std::string const& step, std::function<bool(Picture const& frame)> const& reached,
                         double seconds)
{
    // The bound follows the program's own progress, its processor time, so a loaded machine that
    // draws a frame a second is not taken for a stuck screen; the wall-clock bound catches a program
    // that no longer runs at all.
    const double wallDeadline = Seconds() + kWallFactor * seconds;
    const double processorStart = mProcess.ProcessorSeconds();
    for (;;) {
        Picture frame = Frame();
        if (!frame.Empty() && reached(frame)) {
            Keep(step);
            return frame;
        }
        if (!mProcess.Running()) {
            const std::string path = Keep(step + "-program-ended");
            throw std::runtime_error(mRun + ": the program ended with status " + std::to_string(mProcess.WaitForExit(0)) +
                                     " before \"" + step + "\"; last screenshot: " + path);
        }
        if (mProcess.ProcessorSeconds() - processorStart > seconds || Seconds() > wallDeadline) {
            const std::string path = Keep(step + "-not-reached");
            throw std::runtime_error(mRun + ": \"" + step + "\" not reached in " + std::to_string(int(seconds)) +
                                     " s of the program's processor time; last screenshot: " + path);
        }
    }
}
