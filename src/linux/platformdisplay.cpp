// The display: window set-up, the cursors, the start and end of a frame with its capture and presentation.
#include "files/file.h"
#include "gl/gldisplayhandler.h"
#include "gl/glframe.h"
#include "gl/glframesignature.h"
#include "graphics/renderer.h"
#include "graphics/texture.h"
#include "linux/cursorpicture.h"
#include "linux/platformdata.h"
#include "linux/present.h"
#include "linux/sysprocess.h"
#include "linux/syswindow.h"
#include "text/minivecdraw.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Both flags last for the whole process, so later display set-ups repeat neither the black frame
// nor the cursor installation.
bool sFilledAtStartup = false;
bool sCursorInited = false;

// The first frame is cleared so the window never shows what the driver left in the frame.
void FillFirstFrame(TPlatformData* data, unsigned width, unsigned height)
{
    TRenderer* renderer = TRenderer::GetInstance();
    data->ShowCursor(false);
    if (renderer->BeginDraw(false)) {
        bool began = renderer->Begin2d();
        renderer->FillRect(TURect(0, 0, int(width), int(height)), TColor(0, 0, 0, 0), nullptr);
        if (began)
            renderer->End2d();
        renderer->EndDraw(true);
    }
    data->ShowCursor(true);
}

void InstallSystemCursor(TPlatformData* data)
{
    // The picture must be registered under this name before GetSimple asks for it. The cast only
    // fits the parameter type.
    TFile::AddMemoryFile("__systemcursor__.png", const_cast<unsigned char*>(gCursor), gCursorSize);
    data->SetCursor(TTexture::GetSimple("__systemcursor__.png"), TPoint(1, 1), false);
}

// Copies a pending capture texture from the finished frame, turned upright. The frame itself is kept
// in the scratch buffer meanwhile, so the picture presented is the one that was drawn.
void FillPendingCapture()
{
    TRenderer* renderer = TRenderer::GetInstance();
    std::shared_ptr<TTexture> capture = renderer->GetCaptureTexture();
    if (!capture)
        return;
    // Draws still held back belong to this frame, so they go out before it is saved.
    TGLDisplayHandler::IssueHeldDraws();
    GLFrameSave();
    if (renderer->BeginRenderTarget(capture, TRenderer::kMergeOpaque))
        renderer->EndRenderTarget();
    if (renderer->BeginRenderTarget(capture, TRenderer::kOverwriteOpaque)) {
        bool began = renderer->Begin2d();
        TPoint internal = capture->GetInternalSize();
        float w = float(capture->GetWidth()), h = float(capture->GetHeight());
        TVec2 corners[4] = {TVec2(0, 0), TVec2(w, 0), TVec2(w, h), TVec2(0, h)};
        // The v coordinate runs from the picture's height down to 0, which turns it upright.
        // Dividing by the internal size leaves out any padding: an 800x600 picture in a 1024x1024
        // texture uses u up to 0.78125 and v from 0.5859375.
        TVec2 uv[2] = {TVec2(0, h / float(internal.y)), TVec2(w / float(internal.x), 0)};
        TTransformedLitVert vertices[4];
        CreateVertsFromRect(TVec2(0, 0), vertices, corners, uv, TMat3(), 1, TColor(1, 1, 1, 1));
        renderer->SetTexture(capture);
        renderer->SetBlendMode(TRenderer::kBlendOpaque);
        renderer->DrawVertices(TRenderer::kDrawTriangleFan, TVertexSet(vertices, 4));
        if (began)
            renderer->End2d();
        renderer->EndRenderTarget();
        // Cleared only after the copy was made; if the target could not be started, the capture
        // stays pending for the next EndDraw.
        renderer->SetCaptureTexture(nullptr);
    }
    GLFrameRestore();
}

// One "fps:" line at most a second while "TESSERA_SHOWFPS" is set.
void ReportFrameRate()
{
    static const bool enabled = std::getenv("TESSERA_SHOWFPS") != nullptr;
    static uint32_t times[15] = {};
    static uint32_t index = 0;
    static uint32_t lastReport = 0;
    if (!enabled)
        return;
    uint32_t now = TPlatform::Timer();
    times[index] = now;
    index = (index + 1) % 15;
    // Looked at only when the ring has just wrapped: times[0] is then the oldest of the 15 entries
    // and `now` the newest.
    if (index == 0 && now - lastReport > 1000) {
        float rate = 15000.0f / float(now - times[0]);
        lastReport = now;
        WriteDbg("fps: %f", double(rate));
    }
}

// Titles are ISO Latin-1 text; the window system takes UTF-8.
std::string Latin1ToUtf8(char const* text)
{
    std::string out;
    // Read as unsigned bytes, since a signed char above 0x7F would be negative and pass for ASCII.
    // 0xE9 becomes 0xC3 0xA9.
    for (auto const* p = reinterpret_cast<unsigned char const*>(text); *p; ++p) {
        if (*p < 0x80) {
            out += char(*p);
        } else {
            out += char(0xC0 | (*p >> 6));
            out += char(0x80 | (*p & 0x3F));
        }
    }
    return out;
}

bool IsWebLink(char const* url)
{
    return std::strncmp(url, "http://", 7) == 0 || std::strncmp(url, "https://", 8) == 0;
}

}  // namespace

// The order matters: the window comes first, then its context is made current, then the handler
// sets up the display, and only then does anything draw. Failing to get a window or a context ends
// the program.
void TPlatformData::SetDisplay(unsigned width, unsigned height, bool fullscreen)
{
    // Noted before the window is opened, because the cursor step below still needs to know whether
    // this call made it.
    bool created = !SysWindowExists();
    if (created) {
        if (!SysWindowOpen(int(width), int(height), Latin1ToUtf8(mTitle.c_str()).c_str(), fullscreen)) {
            std::fprintf(stderr, "cannot open the game window with an OpenGL context\n");
            std::exit(-2);
        }
    }
    SysWindowSetFrameSize(int(width), int(height));
    SysWindowSetFullscreen(fullscreen);
    GLSignatureWindowLost();
    SysWindowRaise();
    SysWarpMouse(int(width / 2), int(height / 2));
    // SDL hides the system cursor only once its window exists, and the mouse is over it once warped.
    if (created || fullscreen)
        HideSystemCursorOverContent();
    mFullscreen = fullscreen;
    if (!SysWindowMakeCurrent()) {
        std::fprintf(stderr, "cannot make the OpenGL context current\n");
        std::exit(-2);
    }
    TRenderer::GetInstance()->GetDisplayHandler()->SetDisplay(width, height, fullscreen, false, false, false);
    if (!sFilledAtStartup) {
        sFilledAtStartup = true;
        FillFirstFrame(this, width, height);
    }
    if (!sCursorInited) {
        sCursorInited = true;
        InstallSystemCursor(this);
    }
    TRenderer* renderer = TRenderer::GetInstance();
    // The clipping rectangle of the previous set-up is dropped, so the new frame size is not
    // clipped to the old one.
    renderer->PopClippingRectangle();
    renderer->SetClippingRectangle(TURect(0, 0, int(width), int(height)));
    // Made once, with the context current and the display set; later set-ups keep the same
    // rasteriser.
    if (!mVecDraw) {
        mVecDraw = new TKsMiniVecDraw;
        mVecDraw->Calibrate();
    }
}

void TPlatformData::ShowCursor(bool show)
{
    // The flag always follows the request, but the system cursor changes only where it matters: it
    // is shown again only with the mouse outside the window and hidden only with the mouse inside.
    mDrawnCursor = show;
    if (show && !SysCursorVisible() && !SysMouseInWindow())
        SysCursorShow(true);
    else if (!show && SysCursorVisible() && SysMouseInWindow())
        SysCursorShow(false);
}

void TPlatformData::SetCursor(std::shared_ptr<TTexture> picture, TPoint hotspot, bool skip)
{
    if (skip || !picture)
        return;
    HideSystemCursorOverContent();
    TRenderer::GetInstance()->GetDisplayHandler()->SetCursor(std::move(picture), hotspot, false);
}

void TPlatformData::HideSystemCursorOverContent()
{
    if (SysCursorVisible() && IsMouseInContent())
        SysCursorShow(false);
}

bool TPlatformData::IsMouseInContent()
{
    if (!SysMouseInWindow())
        return false;
    // Being in the window is not enough: the position must also fall within the display size. The
    // far edges are outside, so a width of 800 accepts x from 0 to 799.
    TDisplayHandler* handler = TRenderer::GetInstance()->GetDisplayHandler();
    unsigned width = 0, height = 0;
    handler->GetDisplay(&width, &height, nullptr);
    TPoint mouse = handler->GetMouse();
    return mouse.x >= 0 && mouse.x < int(width) && mouse.y >= 0 && mouse.y < int(height);
}

bool TPlatformData::BeginDraw(bool flag)
{
    SysWindowMakeCurrent();
    return TRenderer::GetInstance()->GetDisplayHandler()->BeginDraw(flag);
}

void TPlatformData::EndDraw(bool flip)
{
    // The capture is taken before the handler ends the frame and before it is presented. It
    // happens without a flip too, as does the frame rate count.
    FillPendingCapture();
    TRenderer::GetInstance()->GetDisplayHandler()->EndDraw(flip);
    if (flip)
        PresentFrame();
    ReportFrameRate();
}

void TPlatformData::FillRect(int left, int top, int right, int bottom, TColor const& color,
                             std::shared_ptr<TTexture> texture)
{
    TRenderer::GetInstance()->GetDisplayHandler()->FillRect(left, top, right, bottom, color, std::move(texture));
}

// The answer is fixed at 1 and does not use mViewportScale; `scale` must not be null.
void TPlatformData::GetViewPortScale(float* scale)
{
    *scale = 1.0f;
}

void TPlatformData::SetWindowTitle(char const* title)
{
    // Kept even without a window, so that SetDisplay can open one with this title.
    mTitle = title;
    if (SysWindowExists())
        SysWindowSetTitle(Latin1ToUtf8(title).c_str());
}

// Only web links reach the opener, as one argument and without a shell; the event fetch's
// idle turns reap the child.
void TPlatformData::OpenBrowser(char const* url)
{
    if (!url || !IsWebLink(url)) {
        WriteDbg("OpenBrowser: refused a link that is not http or https");
        return;
    }
    // A writable array, because the argument list takes non-const pointers; the list ends with a
    // null.
    char program[] = "xdg-open";
    char* argv[] = {program, const_cast<char*>(url), nullptr};
    if (!SysSpawn(program, argv))
        WriteDbg("OpenBrowser: cannot run xdg-open");
}
