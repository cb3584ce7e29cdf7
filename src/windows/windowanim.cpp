// Window animation tasks.
#include "windows/windowanim.h"

#include "windows/window.h"

// Passes each animation step on to its window, and clears the window's pointer to the task on
// destruction.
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
