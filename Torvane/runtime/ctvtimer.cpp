// Engine timers: ticks on the window animation task, on the engine clock with catch-up.
#include "Torvane/runtime/ctvtimer.h"

#include "Torvane/runtime/drawing.h"
#include "windows/windowmanager.h"

// Calls a tick function from the repeating window animation, which runs on the engine clock. Each
// tick asks for a redraw, notes that it has ticked and then calls the function. Enable and Disable
// start and stop that animation along with the shown flag.
void* CTVTimerDynamicCreate() { return static_cast<TWindow*>(new CTVTimer); }

intptr_t CTVTimer::ClassId()
{
    static intptr_t const id = RegisterFactory(&CTVTimerDynamicCreate);
    return id;
}

bool CTVTimer::IsKindOf(intptr_t id) const { return id == ClassId() || CTVWindow::IsKindOf(id); }

void CTVTimer::Draw()
{
    ChangeBlendMode(TRenderer::kBlendNormal);
    SetDrawPosition();
}

bool CTVTimer::OnTaskAnimate()
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->InvalidateScreen();
    mTicked = true;
    if (mOnTick)
        mOnTick();
    return true;
}

void CTVTimer::Enable()
{
    SetFlags(kWindowShown);
    StartWindowAnimation(int(mInterval), true, false, true);
}

void CTVTimer::Disable()
{
    SetFlags(0);
    StopWindowAnimation();
}

void CTVTimer::SetInterval(unsigned ms)
{
    mInterval = ms;
    // This starts the animation at the new interval even if Enable was not called.
    StartWindowAnimation(int(ms), true, false, true);
}
