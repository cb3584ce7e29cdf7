// The one game window and its OpenGL context, over SDL.
#pragma once

#include <cstdint>

// Opens the window with a compatibility GL context (double buffer, RGBA8, depth 24)
// made current, swap interval 1 where granted. A second call only resizes it.
// False when the window or the context cannot be made; the reason goes to the debug log.
bool SysWindowOpen(int width, int height, char const* title, bool fullscreen);
bool SysWindowExists();
// True when a window event with this SDL window id belongs to the game window
// (an event without a window belongs to it too).
bool SysWindowOwns(uint32_t windowId);
// Destroys the context and the window.
void SysWindowClose();
// Xlib lets no program go on once its connection to the X server breaks: lastWords runs (once),
// then the process ends at once with status 1, running no exit-time destructors. Null: nothing runs.
void SysWindowOnDisplayLost(void (*lastWords)());

void SysWindowSetTitle(char const* title);
// Desktop full screen on or off; the frame size never changes.
void SysWindowSetFullscreen(bool on);
void SysWindowRaise();
void SysWindowMinimize();
bool SysWindowMakeCurrent();
void SysWindowSwap();
// The window's size in drawable pixels, as the X server has it; 0 by 0 without a window.
void SysWindowDrawableSize(int* width, int* height);
// Reads the window's size again, after the window system changed it.
void SysWindowRefreshSize();
// A GL entry point by name; null when there is none.
void* SysGLProcAddress(char const* name);

// The size of the frame the game draws; mouse positions are mapped into it.
void SysWindowSetFrameSize(int width, int height);
struct SysRect {
    int left, top, width, height;
};
// Where the frame shows in the window (window pixels, from the top-left corner): the largest
// rectangle of the frame's aspect that fits, centred; the whole window before a frame size is set.
SysRect SysWindowLetterbox();
// Window pixels to frame pixels through the letterbox; positions on the bars clamp to the frame's edge.
void SysWindowToFrame(int* x, int* y);
// True where the GL can copy a rectangle of the back buffer into the window without a swap.
bool SysWindowShowsParts();
// Copies the rectangle (window pixels, from the top-left corner) of the back buffer into the window.
void SysWindowShowPart(SysRect const& part);

// The system cursor over the game window.
void SysCursorShow(bool show);
bool SysCursorVisible();
// True when the mouse lies over the game window.
bool SysMouseInWindow();
// Moves the mouse pointer to a position in frame pixels.
void SysWarpMouse(int x, int y);
