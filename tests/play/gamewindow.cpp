// The window found by its title through xdotool; input goes through xdotool as a player's would.
#include "gamewindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

namespace {

constexpr int kFrameWidth = 800, kFrameHeight = 600;

std::map<std::string, int> ShellValues(std::string const& command)
{
    std::map<std::string, int> values;
    FILE* in = popen(command.c_str(), "r");
    if (!in)
        return values;
    char line[256];
    while (std::fgets(line, sizeof line, in)) {
        std::string text = line;
        const size_t equals = text.find('=');
        if (equals != std::string::npos)
            values[text.substr(0, equals)] = std::atoi(text.c_str() + equals + 1);
    }
    pclose(in);
    return values;
}

}  // namespace

bool GameWindow::Locate()
{
    std::map<std::string, int> geometry = ShellValues("xdotool search --onlyvisible --name '^Canopy Cash$' "
                                                      "getwindowgeometry --shell 2>/dev/null");
    if (!geometry.count("WIDTH") || geometry["WIDTH"] <= 0)
        return false;
    mWindow = {geometry["X"], geometry["Y"], geometry["X"] + geometry["WIDTH"], geometry["Y"] + geometry["HEIGHT"]};
    return true;
}

manifest::Rect GameWindow::Frame() const
{
    const double scale = std::min(double(mWindow.Width()) / kFrameWidth, double(mWindow.Height()) / kFrameHeight);
    const int width = int(std::lround(kFrameWidth * scale)), height = int(std::lround(kFrameHeight * scale));
    const int left = mWindow.left + (mWindow.Width() - width) / 2, top = mWindow.top + (mWindow.Height() - height) / 2;
    return {left, top, left + width, top + height};
}

manifest::Point GameWindow::ToScreen(manifest::Point frame) const
{
    const manifest::Rect box = Frame();
    return {box.left + int((frame.x + 0.5) * box.Width() / kFrameWidth),
            box.top + int((frame.y + 0.5) * box.Height() / kFrameHeight)};
}

void GameWindow::Run(std::string const& arguments) const
{
    const std::string command = "xdotool " + arguments + " >/dev/null 2>&1";
    setenv("DISPLAY", mDisplay.c_str(), 1);
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "failed: %s\n", command.c_str());
}

void GameWindow::MoveTo(manifest::Point frame) const
{
    const manifest::Point at = ToScreen(frame);
    Run("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y));
}

void GameWindow::Click(manifest::Point frame) const
{
    MoveTo(frame);
    Run("click 1");
}

void GameWindow::Press(char const* key) const
{
    Run(std::string("key ") + key);
}
