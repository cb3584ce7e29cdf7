// Presenting the finished frame: scaled into the window's letterbox, then the buffer swap; only the part
// that changed where the window can show a part, nothing where it shows the frame already.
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
    else if (done.kind == TGLPresent::kPart)
        SysWindowShowPart(SysRect{done.left, done.top, done.width, done.height});
}
