// Window drawing: the window, then its children from the back to the front, clipped to the window.
#include <algorithm>

#include "core/renderer.h"
#include "core/window.h"

// Draws a shown window and, recursively, its children inside the overlap of the current clip and
// the window's rectangle, popping both pushed states afterwards.
bool TWindow::DoDraw(EDrawMode mode)
{
    if (!(mFlags & kWindowShown))
        return false;
    TRenderer* renderer = TRenderer::GetInstance();
    TRect screen;
    GetWindowRect(&screen);
    TURect current = renderer->GetClippingRectangle();
    TURect clip(std::max(current.left, screen.left), std::max(current.top, screen.top),
                std::min(current.right, screen.right), std::min(current.bottom, screen.bottom));
    // An empty overlap skips the children too, yet still returns true; only a hidden window gives
    // false.
    if (clip.right <= clip.left || clip.bottom <= clip.top)
        return true;
    renderer->PushViewport(screen);
    renderer->PushClippingRectangle(clip);
    Draw();
    // Walking in reverse paints the first child last, on top.
    for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it) {
        if (!((*it)->mFlags & kWindowModal))
            (*it)->DoDraw(mode);
    }
    PostDraw();
    renderer->PopViewport();
    renderer->PopClippingRectangle();
    return true;
}
