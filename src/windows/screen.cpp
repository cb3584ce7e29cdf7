// The screen window.
#include "windows/screen.h"

#include "graphics/renderer.h"
#include "windows/windowmanager.h"

TScreen::TScreen()
{
    // Added to the modal and focusable flags that the TModalWindow constructor has already set.
    mFlags |= kWindowStatic | kWindowOpaque;
}

intptr_t TScreen::ClassId()
{
    return reinterpret_cast<intptr_t>(&TScreen::ClassId);
}

bool TScreen::IsKindOf(intptr_t classId) const
{
    return classId == ClassId() || TModalWindow::IsKindOf(classId);
}

void TScreen::Draw()
{
    // This test comes first, so no fill wins over always fill.
    if (mNoFill)
        return;
    TWindowManager* manager = TWindowManager::GetInstance();
    bool top = manager && manager->GetTopModalWindow() == this;
    // Under another modal window the screen fills only when told to always; without a manager it
    // does not count as top.
    if (!mAlwaysFill && !top)
        return;
    TRenderer* renderer = TRenderer::GetInstance();
    TRect viewport;
    renderer->GetViewport(&viewport);
    // Fill rectangles are given in the viewport's own coordinates.
    TURect whole(0, 0, viewport.right - viewport.left, viewport.bottom - viewport.top);
    renderer->FillRect(whole, mFillColour, nullptr);
}
