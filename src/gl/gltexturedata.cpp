// Texture surfaces on OpenGL: sizing, uploads, fills and clears through the scratch buffer, locks, copies.
#include "gl/gltexturedata.h"

#include "gl/gldisplayhandler.h"
#include "gl/glframe.h"
#include "gl/glframesignature.h"
#include "gl/glfunctions.h"

#include <GL/glu.h>

#include <algorithm>
#include <cstring>

namespace {

// Keeps a surface's pixels in a GL texture or, when kInMemory is set, in mMemoryPixels, and picks
// the path of an operation by that flag. TexturesChanging runs before pixels change, so held draws
// still see the old ones. Lock reads the texture back into mLockBuffer, the caller edits it, and
// Unlock uploads it whole. Clears and fills of a GL texture are drawn in the scratch buffer and
// copied over. CopyPixels chooses a helper by where source and destination live; no destination
// means the frame.
constexpr GLenum kFormat = GL_BGRA;
// Together with GL_BGRA this reads a pixel as one 32-bit word, alpha in the top byte and blue in
// the lowest, so TColor32 arrays pass to GL and back without conversion.
constexpr GLenum kType = GL_UNSIGNED_INT_8_8_8_8_REV;

TGLDisplayHandler* Handler()
{
    return TGLDisplayHandler::OfRenderer();
}

bool IsPowerOfTwo(unsigned n)
{
    return n != 0 && (n & (n - 1)) == 0;
}

unsigned Quantize(unsigned n)
{
    unsigned p = 1;
    // Gives the smallest power of two not below n: 300 becomes 512, 256 stays, 0 becomes 1. The
    // second test stops the doubling before it would wrap to 0 and loop forever.
    while (p < n && p < 0x80000000u)
        p *= 2;
    return p;
}

// Held draws read the textures as they are now, so they are issued before any texture changes.
void TexturesChanging()
{
    TGLDisplayHandler::IssueHeldDraws();
    GLSignatureTexturesChanged();
}

// The unpack settings belong to the context, so a row length or skip left behind would shift the
// next upload, such as the one in Unlock.
void ResetUnpack()
{
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
}

// Identity model-view and a projection that maps scratch pixels one to one, rows counted upward.
void BeginScratchDrawing()
{
    int width = 0, height = 0;
    GLScratchSize(&width, &height);
    // EndScratchDrawing pops what is pushed here, so the two must be paired. The current colour
    // and the bound texture are not in these groups and stay changed afterwards.
    glPushAttrib(GL_VIEWPORT_BIT | GL_SCISSOR_BIT | GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    GLScratchDraw();
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void EndScratchDrawing()
{
    GLFrameBind();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

}  // namespace

TGLTextureData::~TGLTextureData()
{
    if (mTexture == ~0u)
        return;
    // A held draw keeps a pointer to its surface, so it has to be issued while the texture still
    // exists.
    TGLDisplayHandler::IssueHeldDraws();
    glDeleteTextures(1, &mTexture);
}

TColor32* TGLTextureData::Pixels() const
{
    if (Has(kInMemory))
        return const_cast<TColor32*>(mMemoryPixels.data());
    return mLockBuffer.empty() ? nullptr : const_cast<TColor32*>(mLockBuffer.data());
}

bool TGLTextureData::CreateSurface(unsigned int w, unsigned int h, bool clear)
{
    TexturesChanging();
    Set(kOpaque, false);
    mLevel = 0;
    unsigned displayWidth = 0;
    Handler()->GetDisplay(&displayWidth, nullptr, nullptr);
    if (displayWidth < w && Has(kSimple))
        Set(kInMemory, true);
    if (Has(kInMemory)) {
        imageWidth = surfaceWidth = w;
        imageHeight = surfaceHeight = h;
        padX = padY = 0;
        mMemoryPixels.assign(size_t(w) * h, TColor32());
        return true;
    }
    imageWidth = w;
    imageHeight = h;
    if (Handler()->IsSquareOnly()) {
        // A 100 x 50 image gets a 128 x 128 surface here and a 128 x 64 one in the other branch; a
        // 256 x 256 image keeps its size in both.
        unsigned side = (w == h && (w == 0 || IsPowerOfTwo(w))) ? w : std::max(Quantize(w), Quantize(h));
        surfaceWidth = surfaceHeight = side;
    } else {
        surfaceWidth = (w == 0 || IsPowerOfTwo(w)) ? w : Quantize(w);
        surfaceHeight = (h == 0 || IsPowerOfTwo(h)) ? h : Quantize(h);
    }
    padX = (surfaceWidth - w) / 2;
    padY = (surfaceHeight - h) / 2;
    glGenTextures(1, &mTexture);
    glBindTexture(GL_TEXTURE_2D, mTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, Has(kAlpha) ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Drops an error left by an earlier call, so that the check below tells of this allocation.
    glGetError();
    glTexImage2D(GL_TEXTURE_2D, mLevel, GL_RGBA, GLsizei(surfaceWidth), GLsizei(surfaceHeight), 0, kFormat, kType,
                 nullptr);
    if (glGetError() != GL_NO_ERROR)
        return false;
    // A texture made from a null pointer has undefined contents, so without clear the caller has
    // to fill it before it is drawn.
    if (clear)
        Clear();
    return true;
}

// The buffer holds at least surface-width x surface-height pixels, rows width apart.
bool TGLTextureData::FillSurface(unsigned int width, unsigned int height, TColor32* pixels)
{
    TexturesChanging();
    Set(kOpaque, false);
    if (Has(kInMemory)) {
        for (unsigned y = 0; y < imageHeight; ++y)
            std::memcpy(&mMemoryPixels[size_t(y) * surfaceWidth], pixels + size_t(y) * width,
                        imageWidth * sizeof(TColor32));
        return true;
    }
    if (Has(kMipmap)) {
        // The mipmaps go into a newly made texture, so a name kept from an earlier GetGLTexture
        // may no longer hold.
        glDeleteTextures(1, &mTexture);
        glGenTextures(1, &mTexture);
        glBindTexture(GL_TEXTURE_2D, mTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, GLint(width), GLint(height), kFormat, kType, pixels);
        glBindTexture(GL_TEXTURE_2D, 0);
        return true;
    }
    glBindTexture(GL_TEXTURE_2D, mTexture);
    glTexImage2D(GL_TEXTURE_2D, mLevel, GL_RGBA, GLsizei(surfaceWidth), GLsizei(surfaceHeight), 0, kFormat, kType,
                 pixels);
    return true;
}

// The scratch buffer is cleared without the scissor, so the whole surface region is zero.
void TGLTextureData::Clear()
{
    TexturesChanging();
    Set(kOpaque, false);
    if (Has(kInMemory)) {
        std::fill(mMemoryPixels.begin(), mMemoryPixels.end(), TColor32());
        return;
    }
    BeginScratchDrawing();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    GLScratchRead();
    glBindTexture(GL_TEXTURE_2D, mTexture);
    // The surface has to fit in the scratch buffer, since GL leaves pixels read from outside it
    // undefined.
    glCopyTexImage2D(GL_TEXTURE_2D, mLevel, GL_RGBA, 0, 0, GLsizei(surfaceWidth), GLsizei(surfaceHeight), 0);
    EndScratchDrawing();
}

// The pitch counts pixels, not bytes: pixel (x, y) is at pixels[y * pitch + x]. The pointer leads
// into this object's own buffer, and for a GL texture the edits reach it only through Unlock.
bool TGLTextureData::Lock(TColor32** pixels, unsigned int* pitch)
{
    TexturesChanging();
    Set(kOpaque, false);
    if (!pixels || !pitch)
        return false;
    *pitch = surfaceWidth;
    if (Has(kInMemory)) {
        *pixels = mMemoryPixels.data();
        return true;
    }
    if (mLockBuffer.empty())
        mLockBuffer.resize(size_t(surfaceWidth) * surfaceHeight);
    glFinish();
    glBindTexture(GL_TEXTURE_2D, mTexture);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_2D, 0, kFormat, kType, mLockBuffer.data());
    glFinish();
    *pixels = mLockBuffer.data();
    return true;
}

// Works on the copy that Pixels finds and does nothing when there is none. Only the image part is
// touched, so the rest of the surface keeps its alpha.
void TGLTextureData::SetImageAlpha(unsigned char alpha)
{
    TColor32* pixels = Pixels();
    if (!pixels)
        return;
    for (unsigned y = 0; y < imageHeight; ++y)
        for (unsigned x = 0; x < imageWidth; ++x)
            pixels[size_t(y) * surfaceWidth + x].SetAlpha(alpha);
}

void TGLTextureData::Unlock()
{
    // Called again although Lock did so, because the caller has written pixels and draws may have
    // been held in between.
    TexturesChanging();
    if (!Has(kAlpha))
        SetImageAlpha(255);
    if (Has(kInMemory) || mLockBuffer.empty())
        return;
    glFinish();
    glBindTexture(GL_TEXTURE_2D, mTexture);
    glTexImage2D(GL_TEXTURE_2D, mLevel, GL_RGBA, GLsizei(surfaceWidth), GLsizei(surfaceHeight), 0, kFormat, kType,
                 mLockBuffer.data());
    glFinish();
}

void TGLTextureData::MakeOpaque()
{
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    if (!Lock(&pixels, &pitch))
        return;
    SetImageAlpha(255);
    Unlock();
}

void TGLTextureData::ProcessColor()
{
    // Runs once: a second pass would no longer find the key colour and would give the replaced
    // pixels an alpha of 255.
    if (mColorKeyed)
        return;
    mColorKeyed = true;
    // Set before Unlock, which would otherwise force the alpha back to 255 and undo the keying.
    Set(kAlpha, true);
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    if (!Lock(&pixels, &pitch))
        return;
    for (size_t i = 0; i < size_t(surfaceWidth) * surfaceHeight; ++i) {
        TColor32& p = pixels[i];
        if (p.Blue() == 255 && p.Green() == 0 && p.Red() == 255)
            p = TColor32();
        else
            p.SetAlpha(255);
    }
    Unlock();
}

void TGLTextureData::CopyPixels(int x, int y, TRect const* source, std::shared_ptr<TTexture> dest)
{
    TRect r = source ? *source : TRect(0, 0, int32_t(imageWidth), int32_t(imageHeight));
    if (dest) {
        TGLDisplayHandler::IssueHeldDraws();
        // The scissor holds the frame's clip, which must not cut a copy into a texture; it is
        // enabled again at the end.
        glDisable(GL_SCISSOR_TEST);
    } else {
        glEnable(GL_SCISSOR_TEST);
    }
    TGLDisplayHandler* handler = Handler();
    TRenderer::EBlendMode blend = handler->GetBlendMode();
    handler->SetBlendMode(TRenderer::kBlendOpaque);
    glDisable(GL_BLEND);
    auto* target = dest ? static_cast<TGLTextureData*>(dest->GetTextureData()) : nullptr;
    if (target)
        target->Set(kOpaque, false);
    bool intoMemory = target && target->Has(kInMemory);
    if (Has(kInMemory) && target && !intoMemory)
        DrawSV(x, y, r, target);
    else if (Has(kInMemory) && !target)
        DrawSFB(x, y, r);
    else if (target && !intoMemory)
        DrawVV(x, y, r, target);
    else if (!target)
        Draw(x, y, &r, true);
    handler->SetBlendMode(blend);
    glEnable(GL_SCISSOR_TEST);
}

void TGLTextureData::Draw(int x, int y, TRect const* source, bool flip)
{
    TRenderer* renderer = TRenderer::GetInstance();
    TGLDisplayHandler* handler = Handler();
    bool in2d = renderer->In2d();
    TRenderer::EBlendMode blend = handler->GetBlendMode();
    if (!in2d)
        handler->Begin2d();
    handler->SetBlendMode(blend);
    unsigned displayWidth = 0, displayHeight = 0;
    handler->GetDisplay(&displayWidth, &displayHeight, nullptr);
    float w = float(source->right - source->left), h = float(source->bottom - source->top);
    float H = float(displayHeight);
    // Corner 0 takes the source's top left. For DrawVV the top edge goes to y = H, so with H = 600
    // and h = 64 it lies at 600 and the bottom edge at 536; DrawVV then reads the block at the
    // scratch buffer's origin, where rows count upward.
    TVec2 corners[4];
    if (!flip) {
        corners[0] = TVec2(0, H), corners[1] = TVec2(w, H), corners[2] = TVec2(w, H - h), corners[3] = TVec2(0, H - h);
    } else if (!handler->RenderTargetIsScreen()) {
        corners[0] = TVec2(0, 0), corners[1] = TVec2(w, 0), corners[2] = TVec2(w, h), corners[3] = TVec2(0, h);
    } else {
        corners[0] = TVec2(0, H - h), corners[1] = TVec2(w, H - h), corners[2] = TVec2(w, H), corners[3] = TVec2(0, H);
    }
    float sw = float(surfaceWidth), sh = float(surfaceHeight);
    // Divided by the surface size, not the image size: a right edge of 100 on a 128 surface gives
    // 0.78125.
    TVec2 uv[2] = {TVec2(source->left / sw, source->top / sh), TVec2(source->right / sw, source->bottom / sh)};
    TTransformedLitVert vertices[4];
    CreateVertsFromRect(TVec2(float(x), float(y)), vertices, corners, uv, TMat3(), 1, TColor(1, 1, 1, 1));
    // The whole display becomes viewport and clip, so the quad is not shifted or cut by what the
    // caller had set.
    handler->PushViewport(0, 0, int(displayWidth), int(displayHeight));
    renderer->PushClippingRectangle(TURect(0, 0, int(displayWidth), int(displayHeight)));
    TTextureData* previous = handler->GetCurrentSurface();
    handler->SetCurrentSurface(this);
    handler->DrawVertices(TRenderer::kDrawTriangleFan, TVertexSet(vertices, 4));
    handler->SetCurrentSurface(previous);
    renderer->PopClippingRectangle();
    if (!in2d)
        handler->End2d();
    handler->PopViewport();
}

void TGLTextureData::DrawVV(int x, int y, TRect const& source, TGLTextureData* dest)
{
    TexturesChanging();
    GLScratchDraw();
    Draw(0, 0, &source, false);
    // The quad has to be in the scratch buffer before it is read; the frame buffer is bound last
    // so that later draws reach the frame.
    GLScratchRead();
    glFinish();
    glBindTexture(GL_TEXTURE_2D, dest->mTexture);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, x, y, 0, 0, source.right - source.left, source.bottom - source.top);
    GLFrameBind();
}

void TGLTextureData::DrawSV(int x, int y, TRect const& source, TGLTextureData* dest)
{
    TexturesChanging();
    TRect d;
    // GL rejects an upload that leaves the texture, so the target is cut first. For x = -10 and a
    // source from 0 to 50, d spans 0 to 40 and the skip is 0 - (-10) + 0 = 10 pixels, which passes
    // over the part cut off.
    d.Intersect(TRect(x, y, x + source.right - source.left, y + source.bottom - source.top),
                TRect(0, 0, int32_t(dest->imageWidth), int32_t(dest->imageHeight)));
    if (d.Empty())
        return;
    glBindTexture(GL_TEXTURE_2D, dest->mTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(surfaceWidth));
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, d.left - x + source.left);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, d.top - y + source.top);
    glTexSubImage2D(GL_TEXTURE_2D, 0, d.left, d.top, d.right - d.left, d.bottom - d.top, kFormat, kType,
                    mMemoryPixels.data());
    ResetUnpack();
}

void TGLTextureData::DrawSFB(int x, int y, TRect const& source)
{
    // glDrawPixels writes at once, so earlier held draws have to be issued first to stay beneath
    // it.
    TGLDisplayHandler::IssueHeldDraws();
    TGLDisplayHandler* handler = Handler();
    // The whole picture is placed so that the source's corner falls on x, y: for x = 100 and
    // source.left = 20 it starts at 80.
    glRasterPos2i(x - source.left, y - source.top);
    int left, top, right, bottom;
    handler->GetViewport(&left, &top, &right, &bottom);
    TRect v;
    v.Intersect(source, TRect(left, top, right, bottom));
    glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(surfaceWidth));
    handler->PushViewport(v.left, v.top, v.right, v.bottom);
    handler->SignDraw("pixels", handler->FrameArea(), false);
    TTextureData const* self = this;
    int32_t place[6] = {x, y, source.left, source.top, source.right, source.bottom};
    GLSignatureAdd(&self, sizeof self);
    GLSignatureAdd(place, sizeof place);
    glDrawPixels(GLsizei(imageWidth), GLsizei(imageHeight), kFormat, kType, mMemoryPixels.data());
    handler->PopViewport();
    glRasterPos2i(0, 0);
    ResetUnpack();
}

// Fills are clipped to the surface and go through the scratch buffer with blending off, so the
// colour's alpha is stored as given.
void TGLTextureData::FillRect(int left, int top, int right, int bottom, TColor const& color)
{
    TexturesChanging();
    Set(kOpaque, false);
    TColor c = color;
    if (!Has(kAlpha))
        c.a = 1;
    // Left -5 becomes 0, and right 300 on a 256 surface becomes 256. A rectangle wholly outside
    // ends up empty or reversed: the loops below then do nothing, and the GL path returns.
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, int(surfaceWidth));
    bottom = std::min(bottom, int(surfaceHeight));
    if (Has(kInMemory)) {
        TColor32 value(c);
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                mMemoryPixels[size_t(y) * surfaceWidth + x] = value;
        return;
    }
    if (right <= left || bottom <= top)
        return;
    BeginScratchDrawing();
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glColor4f(c.r, c.g, c.b, c.a);
    glRectf(float(left), float(top), float(right), float(bottom));
    GLScratchRead();
    glBindTexture(GL_TEXTURE_2D, mTexture);
    // The scratch projection counts rows upward as the texture does, so the same left and top
    // serve as source and target, with no flip.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, left, top, left, top, right - left, bottom - top);
    EndScratchDrawing();
}
