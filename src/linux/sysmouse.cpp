// Reads the pointer from SDL and maps it from window pixels into frame pixels.
#include "linux/sysmouse.h"

#include "linux/syswindow.h"

#include <SDL.h>

void SysMouseFramePosition(int* x, int* y)
{
    SDL_GetMouseState(x, y);
    SysWindowToFrame(x, y);
}
