// Drawing the modal stack: only when invalidated, never while disabled, at most once a period,
// from the topmost opaque full-screen modal window up.
#include "core/task.h"
#include "core/timer.h"
#include "graphics/renderer.h"
#include "windows/modalwindow.h"
#include "windows/screen.h"
#include "windows/windowhost.h"
#include "windows/windowmanager.h"

// Needs a screen and a renderer, as both are used unchecked. PushModal calls OnNewParent before
// the viewport size is set, so it is called again afterwards with the final size.
void TWindowManager::SetScreen(TScreen* screen)
{
    mScreen = screen;
    PushModal(screen);
    TRect viewport;
    TRenderer::GetInstance()->GetViewport(&viewport);
    screen->SetWindowSize(unsigned(viewport.right - viewport.left), unsigned(viewport.bottom - viewport.top));
    screen->OnNewParent();
}

// The period is measured from the last drawn frame.
bool TWindowManager::ReadyToDraw()
{
    TWindowHost* host = TWindowHost::GetInstance();
    if (!host || mDrawingDisabled || !mInvalid)
        return false;
    if (!host->IsFullscreen() && !host->GetDisplayReady())
        return false;
    // With the last frame at 1000 ms, the next may come at 1012 in the foreground and at 1200 in
    // the background.
    uint32_t period = host->IsForeground() ? kForegroundPeriod : kBackgroundPeriod;
    if (TTimer::Now() < mLastDrawTime + period)
        return false;
    // The period counts from here even if BeginDraw then fails; mInvalid stays set in that case,
    // so drawing is tried again after another period.
    mLastDrawTime = TTimer::Now();
    return true;
}

void TWindowManager::DrawStack()
{
    mStackChanged = false;
    if (!ReadyToDraw())
        return;
    TModalWindow* top = GetTopModalWindow();
    if (!top)
        return;
    TWindowHost::GetInstance()->GetTaskList()->DoAll(TTask::kDrawPass);
    top->DoModalProcess(TTask::kDrawPass);
    TRenderer* renderer = TRenderer::GetInstance();
    if (!renderer->BeginDraw(false))
        return;
    // Cleared before drawing, so that a window invalidating the screen while it draws still gets
    // another frame.
    mInvalid = false;
    DrawLayer(TWindow::kDrawAll);
    renderer->EndDraw(true);
}

void TWindowManager::DrawLayer(TWindow::EDrawMode mode)
{
    if (mStackChanged || !TWindowHost::GetInstance() || mModalStack.empty())
        return;
    if (mTopModalOnly || mode == TWindow::kDrawOverCache) {
        mModalStack.back()->DoDraw(mode);
        return;
    }
    // Searches from the top down for an opaque window as large as the screen, since it hides all
    // below it. In a stack of four with such a window at index 2, only 2 and 3 are drawn; with
    // none, drawing starts at 0.
    size_t first = 0;
    for (size_t i = mModalStack.size(); i-- > 0;) {
        TModalWindow* modal = mModalStack[i];
        if ((modal->GetFlags() & TWindow::kWindowOpaque) && mScreen
            && modal->GetWindowWidth() == mScreen->GetWindowWidth()
            && modal->GetWindowHeight() == mScreen->GetWindowHeight()) {
            first = i;
            break;
        }
    }
    for (size_t i = first; i < mModalStack.size(); ++i) {
        mModalStack[i]->DoDraw(mode);
        // Drawing a window can pop modal windows, after which the index and size no longer fit
        // this walk.
        if (mStackChanged)
            return;
    }
}
