// Frame buffer objects standing in for the back buffer and the auxiliary buffer of a drawing context.
#include "gl/glframe.h"

#include "gl/glframesignature.h"
#include "gl/glfunctions.h"

#include <algorithm>
#include <cmath>

namespace {

// A zero name means the object was not made; the scratch buffer keeps depth at zero.
struct TBuffer {
    GLuint framebuffer = 0;
    GLuint color = 0;
    GLuint depth = 0;
};

// A non-zero sFrame.framebuffer is the test for both buffers existing, so they are made and freed
// together.
TBuffer sFrame, sScratch;
int sWidth = 0, sHeight = 0;
int sScratchWidth = 0, sScratchHeight = 0;
bool sFrameDrawTarget = false;
bool sDepthAttached = false;

// Attaches to whichever framebuffer is bound, so the caller binds its own first; the new
// renderbuffer stays bound.
GLuint MakeRenderbuffer(TGLFunctions const* f, GLenum format, int width, int height, GLenum attachment)
{
    GLuint buffer = 0;
    f->GenRenderbuffers(1, &buffer);
    f->BindRenderbuffer(GL_RENDERBUFFER, buffer);
    f->RenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    f->FramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
    return buffer;
}

// The new framebuffer stays bound, complete or not, and ClearBound relies on that.
bool MakeBuffer(TGLFunctions const* f, TBuffer* buffer, int width, int height, bool depth)
{
    f->GenFramebuffers(1, &buffer->framebuffer);
    f->BindFramebuffer(GL_FRAMEBUFFER, buffer->framebuffer);
    buffer->color = MakeRenderbuffer(f, GL_RGBA8, width, height, GL_COLOR_ATTACHMENT0);
    if (depth)
        buffer->depth = MakeRenderbuffer(f, GL_DEPTH_COMPONENT24, width, height, GL_DEPTH_ATTACHMENT);
    f->BindRenderbuffer(GL_RENDERBUFFER, 0);
    return f->CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void FreeBuffer(TGLFunctions const* f, TBuffer* buffer)
{
    // OpenGL ignores zero names here, so a buffer without depth needs no case of its own.
    f->DeleteFramebuffers(1, &buffer->framebuffer);
    f->DeleteRenderbuffers(1, &buffer->color);
    f->DeleteRenderbuffers(1, &buffer->depth);
    *buffer = TBuffer();
}

// New buffers start transparent black rather than with whatever the driver left there.
void ClearBound()
{
    // glClear obeys the scissor and the depth mask, so both are opened for the clear and then put
    // back.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_SCISSOR_BIT);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPopAttrib();
}

}  // namespace

bool GLFrameCreate(int width, int height)
{
    TGLFunctions const* f = GLFunctions();
    if (!f || width <= 0 || height <= 0)
        return false;
    GLFrameDestroy();
    // Copy blits a frame-sized rectangle, so the scratch buffer must be no smaller than the frame:
    // 1280 x 720 gives 1280 x 1024.
    sScratchWidth = std::max(width, 1024);
    sScratchHeight = std::max(height, 1024);
    bool ok = MakeBuffer(f, &sScratch, sScratchWidth, sScratchHeight, false);
    ClearBound();
    // MakeBuffer stands before "&& ok" so that it runs even after the scratch buffer failed:
    // GLFrameDestroy frees nothing while sFrame.framebuffer is zero.
    ok = MakeBuffer(f, &sFrame, width, height, true) && ok;
    ClearBound();
    if (!ok) {
        GLFrameDestroy();
        return false;
    }
    // MakeBuffer has just attached the depth buffer; unless the flag says so, the detaching call
    // below would return early.
    sDepthAttached = true;
    GLFrameAttachDepth(false);
    sWidth = width;
    sHeight = height;
    // The covering entry drops the draws signed for the old frame. The tag goes into that entry's
    // hash, so it has to follow it, and forgetting what the window shows makes the next present a
    // whole one.
    GLSignatureDraw(TRect(0, 0, width, height), true);
    GLSignatureAdd("new frame", 9);
    GLSignatureWindowLost();
    return true;
}

void GLFrameDestroy()
{
    TGLFunctions const* f = GLFunctions();
    if (!f || !sFrame.framebuffer)
        return;
    f->BindFramebuffer(GL_FRAMEBUFFER, 0);
    FreeBuffer(f, &sFrame);
    FreeBuffer(f, &sScratch);
    sDepthAttached = false;
    sWidth = sHeight = sScratchWidth = sScratchHeight = 0;
}

bool GLFrameExists()
{
    return sFrame.framebuffer != 0;
}

void GLFrameBind()
{
    // GL_FRAMEBUFFER sets the draw and read bindings together, so this ends GLScratchRead as well
    // as GLScratchDraw.
    if (TGLFunctions const* f = GLFunctions())
        f->BindFramebuffer(GL_FRAMEBUFFER, sFrame.framebuffer);
    sFrameDrawTarget = true;
}

void GLFrameAttachDepth(bool attach)
{
    TGLFunctions const* f = GLFunctions();
    if (!f || !sFrame.framebuffer || attach == sDepthAttached)
        return;
    // The two bindings can differ, as after GLScratchRead, and binding the frame replaces both, so
    // each is kept and restored by itself.
    GLint draw = 0, read = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    f->BindFramebuffer(GL_FRAMEBUFFER, sFrame.framebuffer);
    f->FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, attach ? sFrame.depth : 0);
    f->BindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(draw));
    f->BindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(read));
    sDepthAttached = attach;
}

bool GLFrameDepthAttached()
{
    return sDepthAttached;
}

bool GLFrameIsDrawTarget()
{
    return sFrameDrawTarget;
}

void GLScratchDraw()
{
    // Only the draw binding moves, so reads still come from the frame if it was bound.
    if (TGLFunctions const* f = GLFunctions())
        f->BindFramebuffer(GL_DRAW_FRAMEBUFFER, sScratch.framebuffer);
    sFrameDrawTarget = false;
}

void GLScratchRead()
{
    if (TGLFunctions const* f = GLFunctions())
        f->BindFramebuffer(GL_READ_FRAMEBUFFER, sScratch.framebuffer);
}

void GLScratchSize(int* width, int* height)
{
    *width = sScratchWidth;
    *height = sScratchHeight;
}

namespace {

// Copies colour only, between the lower-left frame-sized corners of the buffers. A blit is clipped
// by the scissor, which is therefore off meanwhile. Both bindings end on the frame, whatever they
// were before.
void Copy(TBuffer const& from, TBuffer const& to)
{
    TGLFunctions const* f = GLFunctions();
    if (!f || !sFrame.framebuffer)
        return;
    f->BindFramebuffer(GL_READ_FRAMEBUFFER, from.framebuffer);
    f->BindFramebuffer(GL_DRAW_FRAMEBUFFER, to.framebuffer);
    glPushAttrib(GL_SCISSOR_BIT);
    glDisable(GL_SCISSOR_TEST);
    f->BlitFramebuffer(0, 0, sWidth, sHeight, 0, 0, sWidth, sHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glPopAttrib();
    GLFrameBind();
}

}  // namespace

// There is one saved copy, in the shared scratch buffer: drawing there before GLFrameRestore
// overwrites it.
void GLFrameSave()
{
    Copy(sFrame, sScratch);
}

void GLFrameRestore()
{
    Copy(sScratch, sFrame);
}

namespace {

// Only the bars are cleared: the frame's rectangle is written once, by the blit.
void ClearBars(int windowWidth, int windowHeight, int left, int bottom, int width, int height)
{
    // Each bar is x, y, width, height from the bottom left. The side bars take the full height and
    // the other two only the width between them, so none overlap.
    int const bars[4][4] = {
        {0, 0, left, windowHeight},
        {left + width, 0, windowWidth - left - width, windowHeight},
        {left, 0, width, bottom},
        {left, bottom + height, width, windowHeight - bottom - height},
    };
    glClearColor(0, 0, 0, 1);
    for (auto const& bar : bars) {
        // A box that reaches a window edge or passes it gives a zero or negative size, and
        // glScissor rejects negative ones.
        if (bar[2] <= 0 || bar[3] <= 0)
            continue;
        glScissor(bar[0], bar[1], bar[2], bar[3]);
        glClear(GL_COLOR_BUFFER_BIT);
    }
}

// The window pixels that a blit of the frame into the box takes from the damaged frame pixels, with a
// margin of the linear filter's reach, within the box.
TRect WindowPart(TRect const& damage, int left, int top, int width, int height)
{
    // Edges round outwards before the margin is added. With a 640-wide frame in a 1280-wide box at
    // left 0, the scale is 2 and the margin 3, so damage from 10 to 20 becomes 17 to 43.
    double sx = double(width) / sWidth, sy = double(height) / sHeight;
    int marginX = int(std::ceil(sx)) + 1, marginY = int(std::ceil(sy)) + 1;
    int x0 = std::max(left, left + int(std::floor(damage.left * sx)) - marginX);
    int y0 = std::max(top, top + int(std::floor(damage.top * sy)) - marginY);
    int x1 = std::min(left + width, left + int(std::ceil(damage.right * sx)) + marginX);
    int y1 = std::min(top + height, top + int(std::ceil(damage.bottom * sy)) + marginY);
    return TRect(x0, y0, x1, y1);
}

}  // namespace

TGLPresent GLFramePresent(int windowWidth, int windowHeight, int left, int top, int width, int height, bool parts)
{
    TGLFunctions const* f = GLFunctions();
    if (!f || !sFrame.framebuffer || windowHeight <= 0 || width <= 0 || height <= 0)
        return TGLPresent{};
    int const letterbox[6] = {windowWidth, windowHeight, left, top, width, height};
    TRect frame(0, 0, sWidth, sHeight);
    // This call also records the frame as the one shown, so the checks that can give up come
    // before it and a blit must follow any damage.
    std::vector<TRect> damage = GLSignatureDamage(letterbox, frame);
    if (damage.empty())
        return TGLPresent{};
    // Bars are cleared only on the whole path. A first present or a changed letterbox reports the
    // full frame as damage and so takes it.
    bool whole = !parts || (damage.size() == 1 && damage[0] == frame);
    TGLPresent done{whole ? TGLPresent::kWhole : TGLPresent::kPart, {}};
    if (!whole)
        for (TRect const& part : damage)
            done.parts.push_back(WindowPart(part, left, top, width, height));
    // OpenGL counts rows from the bottom: a window 600 high with top 20 and height 500 gives 80.
    int bottom = windowHeight - top - height;
    GLenum filter = width == sWidth && height == sHeight ? GL_NEAREST : GL_LINEAR;
    // Blits the full rectangles even for a part and lets the scissor cut it out, so scaling and
    // filtering match those of a whole present.
    auto blit = [&] {
        f->BlitFramebuffer(0, 0, sWidth, sHeight, left, bottom, left + width, bottom + height, GL_COLOR_BUFFER_BIT,
                           filter);
    };
    f->BindFramebuffer(GL_READ_FRAMEBUFFER, sFrame.framebuffer);
    f->BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
    glEnable(GL_SCISSOR_TEST);
    if (whole) {
        ClearBars(windowWidth, windowHeight, left, bottom, width, height);
        glDisable(GL_SCISSOR_TEST);
        blit();
    }
    // The list is empty after a whole present, so this loop then does nothing.
    for (TRect const& part : done.parts) {
        glScissor(part.left, windowHeight - part.bottom, part.right - part.left, part.bottom - part.top);
        blit();
    }
    glPopAttrib();
    // The window is still the draw target here; without this, later draws would miss the frame.
    GLFrameBind();
    return done;
}
