// Presenting the finished frame: scaled into the window's letterbox, then the buffer swap, unless the
// window shows it already.
#include "linux/present.h"

#include "gl/glframe.h"
#include "linux/syswindow.h"

void PresentFrame()
{
    int width = 0, height = 0;
    SysWindowDrawableSize(&width, &height);
    SysRect box = SysWindowLetterbox();
    if (GLFramePresent(width, height, box.left, box.top, box.width, box.height))
        SysWindowSwap();
}
