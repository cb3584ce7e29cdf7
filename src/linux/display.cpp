// The display: switching the game window between windowed and full screen.
#include "linux/platformdata.h"
#include "linux/syswindow.h"

bool TPlatformData::SetFullscreen(bool on)
{
    if (mFullscreen != on)
        SysWindowSetFullscreen(on);
    mFullscreen = on;
    return true;
}
