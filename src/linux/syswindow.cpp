// The one game window and its OpenGL context, over SDL: made once, resized and
// switched between windowed and desktop full screen afterwards.
#include "linux/syswindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "core/platform.h"

namespace {

SDL_Window* sWindow = nullptr;
SDL_GLContext sContext = nullptr;
int sFrameWidth = 0;
int sFrameHeight = 0;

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
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        WriteDbg("video start failed: %s", SDL_GetError());
        return false;
    }
    RequestContext();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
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
    return true;
}

// Where the frame lies in the window: scaled with its aspect kept and centred.
bool Letterbox(double* scale, double* left, double* top)
{
    if (!sWindow || sFrameWidth <= 0 || sFrameHeight <= 0)
        return false;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(sWindow, &width, &height);
    if (width <= 0 || height <= 0)
        return false;
    *scale = std::min(double(width) / sFrameWidth, double(height) / sFrameHeight);
    *left = (width - sFrameWidth * *scale) / 2;
    *top = (height - sFrameHeight * *scale) / 2;
    return true;
}

}  // namespace

bool SysWindowOpen(int width, int height, char const* title, bool fullscreen)
{
    if (!sWindow)
        return CreateWindow(width, height, title, fullscreen);
    SysWindowSetFullscreen(fullscreen);
    if (!fullscreen)
        SDL_SetWindowSize(sWindow, width, height);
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
}

void SysWindowSetTitle(char const* title)
{
    if (sWindow)
        SDL_SetWindowTitle(sWindow, title);
}

void SysWindowSetFullscreen(bool on)
{
    if (sWindow)
        SDL_SetWindowFullscreen(sWindow, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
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

void SysWindowDrawableSize(int* width, int* height)
{
    *width = 0;
    *height = 0;
    if (sWindow)
        SDL_GL_GetDrawableSize(sWindow, width, height);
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

void SysWindowToFrame(int* x, int* y)
{
    double scale, left, top;
    if (!Letterbox(&scale, &left, &top))
        return;
    *x = int(std::floor((*x - left) / scale));
    *y = int(std::floor((*y - top) / scale));
}

void SysCursorShow(bool show)
{
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

bool SysCursorVisible()
{
    return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
}

bool SysMouseInWindow()
{
    return sWindow && SDL_GetMouseFocus() == sWindow;
}

void SysWarpMouse(int x, int y)
{
    if (!sWindow)
        return;
    double scale, left, top;
    if (Letterbox(&scale, &left, &top)) {
        x = int(x * scale + left);
        y = int(y * scale + top);
    }
    SDL_WarpMouseInWindow(sWindow, x, y);
}
