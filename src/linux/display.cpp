// The display: switching the game window between windowed and full screen at the size in force.
#include "gl/gldisplayhandler.h"
#include "linux/platformdata.h"
#include "linux/syswindow.h"

// There is no display fader here, so the switch is not faded. Before the first display
// set-up there is no window to switch, and only the flag follows.
bool TPlatformData::SetFullscreen(bool on)
{
    if (!SysWindowExists()) {
        mFullscreen = on;
        return true;
    }
    unsigned width = 0;
    unsigned height = 0;
    bool fullscreen = false;
    TGLDisplayHandler::GetInstance()->GetDisplay(&width, &height, &fullscreen);
    if (fullscreen != on)
        SetDisplay(width, height, on);
    return true;
}
