// Window drawing: the window, then its children from the back to the front, clipped to the window.
#include <algorithm>

#include "graphics/renderer.h"
#include "windows/window.h"

// Draws a window and its subtree, each clipped to its own rectangle and the clip of its parent. A
// window paints itself first, then its children over it. FrontmostCover uses Hides to find the
// first child from the front that fills the clip, so that children behind it can be left out.
// Viewport and clip are pushed and popped in pairs, which gives siblings the same starting state.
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
    // A shown window with nothing inside the clip still returns true, but neither it nor its
    // children are drawn.
    if (clip.right <= clip.left || clip.bottom <= clip.top)
        return true;
    renderer->PushViewport(screen);
    renderer->PushClippingRectangle(clip);
    Draw();
    // Children behind one that hides the whole clip cannot be seen.
    TWindow const* cover = FrontmostCover(TRect(int(clip.left), int(clip.top), int(clip.right), int(clip.bottom)));
    bool hidden = cover != nullptr;
    for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it) {
        // With [A, B, C] from front to back and B as cover, C is hidden, while B and A are drawn.
        hidden = hidden && *it != cover;
        if (!((*it)->mFlags & kWindowModal) && !(hidden && (*it)->DrawsOnly()))
            (*it)->DoDraw(mode);
    }
    PostDraw();
    renderer->PopViewport();
    renderer->PopClippingRectangle();
    return true;
}

bool TWindow::Hides(TRect const& rect) const
{
    if (!(mFlags & kWindowShown))
        return false;
    TRect screen;
    GetWindowRect(&screen);
    // Equal edges count as covered.
    if (screen.left > rect.left || screen.top > rect.top || screen.right < rect.right || screen.bottom < rect.bottom)
        return false;
    return DrawsOpaque();
}

TWindow const* TWindow::FrontmostCover(TRect const& clip) const
{
    for (TWindow const* child : mChildren) {
        if (!(child->mFlags & kWindowModal) && child->Hides(clip))
            return child;
    }
    return nullptr;
}
