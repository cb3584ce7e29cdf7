// Window animation tasks.
#include "core/windowanim.h"

#include "core/window.h"

// Forwards each animation step to its window and, when destroyed, clears the window's mAnim so it
// cannot dangle.
TWindowAnim::TWindowAnim(TClock* clock, TWindow* window) : TAnimTask(clock), mWindow(window)
{
}

TWindowAnim::~TWindowAnim()
{
    if (mWindow)
        mWindow->mAnim = nullptr;
}

bool TWindowAnim::Animate()
{
    return mWindow ? mWindow->OnTaskAnimate() : false;
}
