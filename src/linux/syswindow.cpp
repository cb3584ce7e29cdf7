// The one game window and its OpenGL context, over SDL: made once, resized and
// switched between windowed and desktop full screen afterwards.
#include "linux/syswindow.h"

#include <GL/glx.h>
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "core/debuglog.h"

namespace {

SDL_Window* sWindow = nullptr;
SDL_GLContext sContext = nullptr;
int sFrameWidth = 0;
int sFrameHeight = 0;
// The window's real size: SDL reports the size it asked for, which no one may have granted.
int sWidth = 0;
int sHeight = 0;
// The size to return to when full screen ends.
int sWindowedWidth = 0;
int sWindowedHeight = 0;
void (*sOnDisplayLost)() = nullptr;
using TCopySubBuffer = void (*)(Display*, GLXDrawable, int, int, int, int);
TCopySubBuffer sCopySubBuffer = nullptr;

struct TX11Window {
    Display* display = nullptr;
    Window window = 0;
};

bool X11Window(TX11Window* x11)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!sWindow || !SDL_GetWindowWMInfo(sWindow, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    x11->display = info.info.x11.display;
    x11->window = info.info.x11.window;
    return true;
}

// Xlib's own handler calls exit(), whose static destructors would run under a frame still being drawn.
int DisplayLost(Display*)
{
    WriteDbg("The connection to the display is lost; the program ends");
    if (void (*lastWords)() = std::exchange(sOnDisplayLost, nullptr))
        lastWords();
    _exit(1);
}

void RefreshSize()
{
    TX11Window x11;
    XWindowAttributes attributes;
    if (X11Window(&x11) && XGetWindowAttributes(x11.display, x11.window, &attributes)) {
        sWidth = attributes.width;
        sHeight = attributes.height;
    } else if (sWindow) {
        SDL_GL_GetDrawableSize(sWindow, &sWidth, &sHeight);
    } else {
        sWidth = sHeight = 0;
    }
}

// A window manager that follows the desktop conventions names itself on the root window.
bool HasWindowManager(Display* display)
{
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* value = nullptr;
    int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                    &format, &count, &remaining, &value);
    if (value)
        XFree(value);
    return status == Success && count == 1;
}

// Without a window manager nobody acts on SDL's full-screen request, and SDL waits a tenth of a
// second for the window to change after each one; the window is placed over the whole display, or
// back at its windowed size in the middle, by hand instead.
void PlaceWindow(bool fullscreen)
{
    TX11Window x11;
    SDL_Rect display;
    if (!X11Window(&x11) || HasWindowManager(x11.display)) {
        SDL_SetWindowFullscreen(sWindow, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        return;
    }
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(sWindow)), &display) != 0)
        return;
    SDL_Rect place = display;
    if (!fullscreen) {
        place.w = sWindowedWidth;
        place.h = sWindowedHeight;
        place.x = display.x + (display.w - place.w) / 2;
        place.y = display.y + (display.h - place.h) / 2;
    }
    XMoveResizeWindow(x11.display, x11.window, place.x, place.y, unsigned(place.w), unsigned(place.h));
    XRaiseWindow(x11.display, x11.window);
    XSync(x11.display, False);
}

// Mesa's GLX copies a rectangle of the back buffer into the window without a swap.
TCopySubBuffer FindCopySubBuffer()
{
    TX11Window x11;
    if (!X11Window(&x11))
        return nullptr;
    char const* extensions = glXQueryExtensionsString(x11.display, DefaultScreen(x11.display));
    if (!extensions || !std::strstr(extensions, "GLX_MESA_copy_sub_buffer"))
        return nullptr;
    return reinterpret_cast<TCopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
}

void RequestContext()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

bool CreateWindow(int width, int height, char const* title, bool fullscreen)
{
    // Without it SDL falls back on a driver that draws nowhere: the game would run unseen for ever
    // when the X display cannot be opened. SDL_VIDEODRIVER still overrides.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        WriteDbg("video start failed: %s", SDL_GetError());
        return false;
    }
    RequestContext();
    // Made hidden and shown once placed: a window manager then maps it full screen at once.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    sWindow = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!sWindow) {
        WriteDbg("window creation failed: %s", SDL_GetError());
        return false;
    }
    sContext = SDL_GL_CreateContext(sWindow);
    if (!sContext) {
        WriteDbg("GL context creation failed: %s", SDL_GetError());
        SDL_DestroyWindow(sWindow);
        sWindow = nullptr;
        return false;
    }
    SDL_GL_SetSwapInterval(1);
    sCopySubBuffer = FindCopySubBuffer();
    TX11Window x11;
    if (X11Window(&x11))
        XSetIOErrorHandler(DisplayLost);
    sWindowedWidth = width;
    sWindowedHeight = height;
    if (fullscreen)
        PlaceWindow(true);
    SDL_ShowWindow(sWindow);
    RefreshSize();
    return true;
}

bool HasLetterbox()
{
    return sWindow && sFrameWidth > 0 && sFrameHeight > 0 && sWidth > 0 && sHeight > 0;
}

int Clamp(int value, int size)
{
    return std::clamp(value, 0, size - 1);
}

}  // namespace

bool SysWindowOpen(int width, int height, char const* title, bool fullscreen)
{
    if (!sWindow)
        return CreateWindow(width, height, title, fullscreen);
    if (!fullscreen) {
        sWindowedWidth = width;
        sWindowedHeight = height;
    }
    SysWindowSetFullscreen(fullscreen);
    if (!fullscreen)
        SDL_SetWindowSize(sWindow, width, height);
    RefreshSize();
    return SysWindowMakeCurrent();
}

bool SysWindowExists()
{
    return sWindow != nullptr;
}

bool SysWindowOwns(uint32_t windowId)
{
    return windowId == 0 || !sWindow || SDL_GetWindowID(sWindow) == windowId;
}

void SysWindowClose()
{
    if (sContext)
        SDL_GL_DeleteContext(sContext);
    if (sWindow)
        SDL_DestroyWindow(sWindow);
    sContext = nullptr;
    sWindow = nullptr;
    sCopySubBuffer = nullptr;
    sWidth = sHeight = 0;
}

void SysWindowOnDisplayLost(void (*lastWords)())
{
    sOnDisplayLost = lastWords;
}

void SysWindowSetTitle(char const* title)
{
    if (sWindow)
        SDL_SetWindowTitle(sWindow, title);
}

void SysWindowSetFullscreen(bool on)
{
    if (!sWindow)
        return;
    PlaceWindow(on);
    RefreshSize();
}

void SysWindowRefreshSize()
{
    RefreshSize();
}

void SysWindowRaise()
{
    if (sWindow)
        SDL_RaiseWindow(sWindow);
}

void SysWindowMinimize()
{
    if (sWindow)
        SDL_MinimizeWindow(sWindow);
}

bool SysWindowMakeCurrent()
{
    return sWindow && SDL_GL_MakeCurrent(sWindow, sContext) == 0;
}

void SysWindowSwap()
{
    if (sWindow)
        SDL_GL_SwapWindow(sWindow);
}

bool SysWindowShowsParts()
{
    return sCopySubBuffer != nullptr;
}

void SysWindowShowPart(SysRect const& part)
{
    TX11Window x11;
    if (sCopySubBuffer && X11Window(&x11))
        sCopySubBuffer(x11.display, x11.window, part.left, sHeight - part.top - part.height, part.width, part.height);
}

void SysWindowDrawableSize(int* width, int* height)
{
    *width = sWidth;
    *height = sHeight;
}

void* SysGLProcAddress(char const* name)
{
    return SDL_GL_GetProcAddress(name);
}

void SysWindowSetFrameSize(int width, int height)
{
    sFrameWidth = width;
    sFrameHeight = height;
}

SysRect SysWindowLetterbox()
{
    if (!HasLetterbox())
        return SysRect{0, 0, sWidth, sHeight};
    double scale = std::min(double(sWidth) / sFrameWidth, double(sHeight) / sFrameHeight);
    int width = std::max(1, int(std::lround(sFrameWidth * scale)));
    int height = std::max(1, int(std::lround(sFrameHeight * scale)));
    return SysRect{(sWidth - width) / 2, (sHeight - height) / 2, width, height};
}

void SysWindowToFrame(int* x, int* y)
{
    if (!HasLetterbox())
        return;
    SysRect box = SysWindowLetterbox();
    *x = Clamp(int(std::floor(double(*x - box.left) * sFrameWidth / box.width)), sFrameWidth);
    *y = Clamp(int(std::floor(double(*y - box.top) * sFrameHeight / box.height)), sFrameHeight);
}

void SysCursorShow(bool show)
{
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

bool SysCursorVisible()
{
    return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
}

// Asked of the X server, since SDL knows of the mouse only after its first event.
bool SysMouseInWindow()
{
    TX11Window x11;
    if (!X11Window(&x11))
        return sWindow && SDL_GetMouseFocus() == sWindow;
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned buttons = 0;
    if (!XQueryPointer(x11.display, x11.window, &root, &child, &rootX, &rootY, &x, &y, &buttons))
        return false;
    return x >= 0 && y >= 0 && x < sWidth && y < sHeight;
}

void SysWarpMouse(int x, int y)
{
    if (!sWindow)
        return;
    if (HasLetterbox()) {
        SysRect box = SysWindowLetterbox();
        x = box.left + x * box.width / sFrameWidth;
        y = box.top + y * box.height / sFrameHeight;
    }
    SDL_WarpMouseInWindow(sWindow, x, y);
}
