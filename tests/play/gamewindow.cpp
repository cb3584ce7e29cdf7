// The window found by its title on the walk's X server; input goes through xdotool as a player's would.
#include "gamewindow.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kFrameWidth = 800, kFrameHeight = 600;
constexpr char kTitle[] = "Canopy Cash";

// Windows come and go while the game starts: a look at one that went is no match, not an end.
int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}

bool HasTitle(Display* display, Window window)
{
    char* name = nullptr;
    const bool titled = XFetchName(display, window, &name) && name && std::strcmp(name, kTitle) == 0;
    if (name)
        XFree(name);
    return titled;
}

// The first viewable window with the game's title at or below `window`.
Window FindTitled(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return 0;
    if (HasTitle(display, window))
        return window;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i)
        found = FindTitled(display, children[i]);
    if (children)
        XFree(children);
    return found;
}

}  // namespace

GameWindow::~GameWindow()
{
    if (mConnection)
        XCloseDisplay(mConnection);
}

// One connection for every look: a client connecting and leaving many times a second makes the
// server turn other new clients away, the game among them while it starts.
bool GameWindow::Locate()
{
    if (!mConnection) {
        XSetErrorHandler(IgnoreError);
        mConnection = XOpenDisplay(mDisplay.c_str());
    }
    if (!mConnection)
        return false;
    const ::Window root = DefaultRootWindow(mConnection);
    const ::Window window = FindTitled(mConnection, root);
    XWindowAttributes attributes;
    ::Window child = 0;
    int x = 0, y = 0;
    if (!window || !XGetWindowAttributes(mConnection, window, &attributes) || attributes.width <= 0 ||
        !XTranslateCoordinates(mConnection, window, root, 0, 0, &x, &y, &child))
        return false;
    mWindow = {x, y, x + attributes.width, y + attributes.height};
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
