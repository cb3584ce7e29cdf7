// Presenting the finished frame: scaled into the window's letterbox, then the buffer swap; only the part
// that changed where the window can show parts, nothing where it shows the frame already.
#include "linux/present.h"

#include "gl/glframe.h"
#include "linux/syswindow.h"

void PresentFrame()
{
    int width = 0, height = 0;
    SysWindowDrawableSize(&width, &height);
    SysRect box = SysWindowLetterbox();
    TGLPresent done = GLFramePresent(width, height, box.left, box.top, box.width, box.height, SysWindowShowsParts());
    if (done.kind == TGLPresent::kWhole)
        SysWindowSwap();
    for (TRect const& part : done.parts)
        SysWindowShowPart(SysRect{part.left, part.top, part.right - part.left, part.bottom - part.top});
}
