// Image windows: sizing to the picture, drawing it, building from a style.
#include "windows/image.h"

#include "graphics/renderer.h"
#include "graphics/texture.h"
#include "windows/windowmanager.h"
#include "windows/windowstyle.h"

namespace {

constexpr float kQuarterTurn = 1.5707964f;

// Rounds to the nearest pixel by adding half before truncating: 25 at scale 0.5 gives 13.0, so 13.
unsigned int Scaled(int extent, float scale)
{
    float value = float(extent) * scale + 0.5f;
    // The limit is the largest float below 2 to the 32nd, so the conversion cannot overflow.
    // Negative, huge and NaN values give 0.
    return value > 0 && value < 4294967040.0f ? unsigned(value) : 0;
}

}  // namespace

void* TImageDynamicCreate()
{
    // The pointer leaves as void*, so it must be cast back to TWindow*, not to TImage*.
    return static_cast<TWindow*>(new TImage(true));
}

TImage::TImage(bool isStatic)
{
    if (isStatic)
        mFlags |= kWindowStatic;
    SetFlags(mFlags | kWindowOpaque);
}

intptr_t TImage::ClassId()
{
    // Registration runs on the first call alone; later calls return the same id.
    static intptr_t const id = RegisterFactory(&TImageDynamicCreate);
    return id;
}

bool TImage::IsKindOf(intptr_t classId) const
{
    return classId == ClassId() || TWindow::IsKindOf(classId);
}

void TImage::SetTexture(std::shared_ptr<TTexture> texture, float scale)
{
    mTexture = std::move(texture);
    mScale = scale;
    // A null texture leaves the window at its old size, but the area is still invalidated.
    if (mTexture)
        SizeToPicture();
    InvalidateWindowScreen();
}

void TImage::SizeToPicture()
{
    unsigned int width = Scaled(mTexture->GetWidth(), mScale);
    unsigned int height = Scaled(mTexture->GetHeight(), mScale);
    // A quarter turn swaps the sides: a 200 by 100 picture at scale 0.5 needs a window of 50 by
    // 100.
    if (mRotate)
        SetWindowSize(height, width);
    else
        SetWindowSize(width, height);
}

void TImage::SetDrawFlags(unsigned int flags)
{
    mDrawFlags = flags;
    InvalidateWindowScreen();
}

void TImage::SetRotate(bool rotate)
{
    if (rotate == mRotate)
        return;
    mRotate = rotate;
    if (mTexture)
        SizeToPicture();
    InvalidateWindowScreen();
}

void TImage::Draw()
{
    if (!mTexture)
        return;
    TRenderer* renderer = TRenderer::GetInstance();
    bool began = renderer->Begin2d();
    TDrawSpec spec;
    if (mScale != 1)
        spec.matrix.Scale(mScale);
    spec.alpha = mAlpha;
    spec.flags = mDrawFlags | TDrawSpec::kUseCenter;
    if (mRotate) {
        // Measured from its bottom-left corner, a picture w by h spans 0 to w and -h to 0. The
        // quarter turn about that corner brings it to 0 to h by 0 to w, matching the swapped
        // window size.
        spec.center = TVec2(0, float(mTexture->GetHeight()));
        spec.matrix.Rotate(kQuarterTurn);
    }
    mTexture->DrawSprite(spec);
    if (began)
        renderer->End2d();
}

void TImage::Init(TWindowStyle& style)
{
    str image = style.GetString("image", "");
    str mask = style.GetString("mask", "");
    float scale = float(style.GetNumber("scale", 1));
    bool alpha = style.GetBool("alpha", false);
    bool mipmap = style.GetBool("mipmap", false);
    if (style.GetBool("hflip", false))
        mDrawFlags |= kHFlip;
    if (style.GetBool("vflip", false))
        mDrawFlags |= kVFlip;
    // Set directly rather than through SetRotate, because SetTexture below sizes the window with
    // it.
    mRotate = style.GetBool("rotate", false);
    unsigned int textureFlags = 0;
    if (alpha) {
        SetFlags(mFlags & ~kWindowOpaque);
        textureFlags |= TTexture::kWithAlpha;
    }
    if (mipmap)
        textureFlags |= TTexture::kMipmapped;
    std::shared_ptr<TTexture> texture;
    // A mask without an image loads nothing, and SetTexture then gets null.
    if (image.length() > 0 && mask.length() > 0)
        texture = TTexture::GetMerged(image, mask, textureFlags);
    else if (image.length() > 0)
        texture = TTexture::Get(image, textureFlags);
    SetTexture(texture, scale);
    TWindow::Init(style);
}
