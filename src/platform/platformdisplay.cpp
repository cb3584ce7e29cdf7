// The platform facade's display, cursor, title, browser and clipboard calls, and the text
// layer's and the renderer's services.
#include "platform/platform.h"

#include "gl/gldisplayhandler.h"
#include "graphics/renderer.h"
#include "linux/platformdata.h"
#include "linux/syswindow.h"
#include "text/textoverlay.h"
#include "windows/screen.h"
#include "windows/windowmanager.h"

// The first display set-up makes the root screen; later ones leave its size alone.
void TPlatform::SetDisplay(unsigned width, unsigned height, bool fullscreen)
{
    TWindowManager* manager = GetWindowManager();
    // Without a window manager no screen is made, but the display is still set.
    if (manager && !manager->GetScreen()) {
        TScreen* screen = new TScreen;
        manager->SetScreen(screen);
        screen->SetWindowSize(width, height);
    }
    mData->SetDisplay(width, height, fullscreen);
    // Used without a null check, so a renderer must exist by this point.
    TRenderer* renderer = TRenderer::GetInstance();
    // One pop and one push keep the clipping stack at the same depth however often the display
    // changes. At 800 by 600 the new rectangle runs from 0, 0 to 800, 600.
    renderer->PopClippingRectangle();
    renderer->PushClippingRectangle(TURect(0, 0, int(width), int(height)));
}

void TPlatform::GetDisplay(unsigned* width, unsigned* height, bool* fullscreen)
{
    // Asks the renderer's display handler rather than mData, so it needs a live renderer.
    TRenderer::GetInstance()->GetDisplayHandler()->GetDisplay(width, height, fullscreen);
}

void TPlatform::ShowCursor(bool show)
{
    mData->ShowCursor(show);
}

void TPlatform::SetWindowTitle(char const* title)
{
    mData->SetWindowTitle(title);
}

// Static, so it can be called without a platform object.
void TPlatform::OnDisplayLost(void (*writeFiles)())
{
    SysWindowOnDisplayLost(writeFiles);
}

void TPlatform::OpenBrowser(char const* url)
{
    mData->OpenBrowser(url);
}

int TPlatform::GetCursorMode() const
{
    return 0;
}

bool TPlatform::GetDisplayReady() const
{
    return true;
}

// Points into the platform data and must not be kept beyond the platform's life.
TFontData* TPlatform::GetFontData() const
{
    return &mData->mFontData;
}

TKsMiniVecDraw* TPlatform::GetVecDraw() const
{
    return mData->mVecDraw;
}

float TPlatform::GetViewportScale() const
{
    return mData->mViewportScale;
}

// Does nothing once the destructor has removed the window manager, so objects torn down later may
// still call it.
void TPlatform::InvalidateScreen()
{
    if (TWindowManager* manager = GetWindowManager())
        manager->InvalidateScreen();
}

bool TPlatform::BeginFrame(bool copyFront)
{
    return mData->BeginDraw(copyFront);
}

void TPlatform::EndFrame(bool present)
{
    mData->EndDraw(present);
}

// Returns false and leaves both outputs untouched until the first SetDisplay has made the root
// screen.
bool TPlatform::GetScreenSize(unsigned* width, unsigned* height) const
{
    TWindowManager* manager = GetWindowManager();
    if (!manager || !manager->GetScreen())
        return false;
    // The right and bottom edges are exclusive: left 10 and right 810 give a width of 800.
    TRect const& rect = manager->GetScreen()->GetRect();
    *width = unsigned(rect.right - rect.left);
    *height = unsigned(rect.bottom - rect.top);
    return true;
}

// All three must hold: the program is in the foreground, the drawn cursor is on and the mouse is
// over the content.
bool TPlatform::ShowsDrawnCursor()
{
    return mData->IsForeground() && mData->mDrawnCursor && mData->IsMouseInContent();
}

TOverlayText* TPlatform::CreateOverlayText(unsigned width, unsigned height, unsigned size, TColor const& colour)
{
    // A new object on each call, with no reference kept here, so the caller has to release it.
    return new TTextOverlay(width, height, size, colour);
}

// There is no clipboard on this platform.
bool TPlatform::StringToClipboard(str)
{
    return false;
}

str TPlatform::StringFromClipboard()
{
    return str();
}
