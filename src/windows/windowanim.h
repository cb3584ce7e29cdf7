// A window's animation task: steps the window on its modal window's clock.
#pragma once

#include "core/animtask.h"

class TWindow;

class TWindowAnim : public TAnimTask {
public:
    TWindowAnim(TClock* clock, TWindow* window);
    // The window forgets its task, so whichever of the two dies first unhooks the other.
    ~TWindowAnim() override;

    // The window's animation step; false once the window is gone.
    bool Animate() override;

    TWindow* mWindow;
};
