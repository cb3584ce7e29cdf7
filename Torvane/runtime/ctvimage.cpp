// The picture widget: construction, settings, drawing, capture and the click areas.
#include "Torvane/runtime/ctvimage.h"

#include <algorithm>

#include "Torvane/runtime/ctvanimation.h"
#include "Torvane/runtime/ctvtexture.h"
#include "Torvane/runtime/drawing.h"
#include "Torvane/runtime/engine.h"
#include "Torvane/runtime/screen.h"
#include "Torvane/runtime/shape.h"
#include "graphics/texture.h"

namespace {

constexpr size_t kHotspotGrowth = 4;

// Right and bottom are outside, so two areas sharing an edge never both hold the same point: 0 to
// 10 holds 0 and 9 but not 10.
bool Holds(TRect const& r, TPoint const& p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// A picture file or atlas page is shared through the asset manager; a blank texture is the image's own.
bool IsPrivate(CTVTexture const& t)
{
    return t.texture && !t.next && (!t.texture->GetTextureData() || t.texture->GetTextureData()->name.length() == 0);
}

}  // namespace

void* CTVImageDynamicCreate() { return static_cast<TWindow*>(new CTVImage(nullptr, 0, 0, true)); }

intptr_t CTVImage::ClassId()
{
    static intptr_t const id = RegisterFactory(&CTVImageDynamicCreate);
    return id;
}

bool CTVImage::IsKindOf(intptr_t id) const { return id == ClassId() || CTVWindow::IsKindOf(id); }

// The sheet exists from here on, even without a texture, so the other methods use mSheet without a
// null test. The window takes its size from the sheet once, after the frame size has been set.
CTVImage::CTVImage(std::shared_ptr<CTVTexture> texture, unsigned frameWidth, unsigned frameHeight,
                   bool mouseInteractive)
    : mSheet(new CTVAnimation), mMouseInteractive(mouseInteractive),
      mBackgroundRect(0, 0, int(GetScreenWidth()), int(GetScreenHeight()))
{
    SetGraphic(std::move(texture), frameWidth, frameHeight);
    SetColor(1, 1, 1, 1);
    SetWindowSize(mSheet->GetWidth(), mSheet->GetHeight());
}

// The path is a raw pointer owned by the image, so it has to be deleted by hand.
CTVImage::~CTVImage()
{
    delete mTrajectory;
    mTrajectory = nullptr;
    mSheet.reset();
    mHotspots.clear();
}

void CTVImage::SetGraphic(std::shared_ptr<CTVTexture> texture, unsigned frameWidth, unsigned frameHeight)
{
    mSheet->SetImage(std::move(texture));
    mSheet->SetPatternHeight(float(frameHeight));
    mSheet->SetPatternWidth(float(frameWidth));
}

// Captures go only into a texture of the image's own, never into a picture others share.
void CTVImage::CaptureScreen()
{
    std::shared_ptr<CTVTexture> target = mSheet->GetImage();
    // A shared or missing picture is replaced by a new buffer, which then becomes the sheet's
    // picture. If none can be created, the old picture stays and nothing is captured.
    if (!target || !IsPrivate(*target)) {
        target = CTVTexture::CreateBuffer();
        if (!target)
            return;
        mSheet->SetImage(target);
    }
    TRenderer* renderer = TRenderer::GetInstance();
    // The capture target is set for this one ForceDraw and taken off again afterwards. The local
    // target keeps the texture alive meanwhile.
    renderer->SetCaptureTexture(target->texture);
    ForceDraw(false, false);
    renderer->SetCaptureTexture(nullptr);
}

void CTVImage::SetAnimation(bool animate, bool loop, bool restart)
{
    mAnimating = animate;
    mLooping = loop;
    if (restart)
        mFrame = 0;
}

void CTVImage::SetAnimationLooping(bool loop)
{
    mLooping = loop;
    // With 8 patterns, a frame beyond 6.999 is pulled back to 6.999. With a single pattern the
    // limit is -0.001, which Draw raises to 0.
    const float last = float(mSheet->GetPatternCount()) - 1.001f;
    if (mSheet->GetImage() && mFrame > last)
        mFrame = last;
}

// Ends any flashing, as both work through the same direction and speed. Without fromZero the fade
// goes on from the current alpha.
void CTVImage::FadeIn(float speed, bool fromZero)
{
    mFlashing = false;
    mFadeDirection = 1;
    mFadeSpeed = speed;
    if (fromZero)
        SetAlpha(0);
}

void CTVImage::FadeOut(float speed, bool fromOne)
{
    mFlashing = false;
    mFadeDirection = -1;
    mFadeSpeed = speed;
    if (fromOne)
        SetAlpha(1);
}

// Switching on or off returns the image to full alpha. Flashing begins by falling, and switching
// off also stops a running fade. The speed is not set here, so mFadeSpeed keeps the value it had.
void CTVImage::SetFlashing(bool on)
{
    mFlashing = on;
    alpha = 1;
    mFadeDirection = on ? -1 : 0;
}

void CTVImage::SetShadow(bool on, float shadowAlpha, float offsetX, float offsetY)
{
    mShadowOn = on;
    mShadowAlpha = shadowAlpha;
    mShadowX = offsetX;
    mShadowY = offsetY;
}

void CTVImage::Flip(bool x, bool y)
{
    mFlipX = x;
    mFlipY = y;
}

void CTVImage::SetBackgroundColor(float backgroundAlpha, float r, float g, float b)
{
    mBackgroundAlpha = backgroundAlpha;
    mBackgroundRed = r;
    mBackgroundGreen = g;
    mBackgroundBlue = b;
}

void CTVImage::SetRotation(float angle, float target, float step)
{
    mRotation = angle;
    mRotationTarget = target;
    mRotationStep = step;
}

// Turns both rectangles into a centre and a half size with one step per tick for each. From 0, 0,
// 100, 50 to 50, 50, 200, 100 in 10 ticks, the centre goes from 50, 25 to 150, 100 by 10, 7.5 and
// the half size from 50, 25 to 100, 50 by 5, 2.5.
void CTVImage::SetScaling(TRect const& from, TRect const& to, float ticks)
{
    // No ticks: the whole way in one.
    const float n = ticks > 0 ? ticks : 1;
    // right and bottom hold width and height here, so they are halved without subtracting left and
    // top.
    const TVec2 hf(float(from.right) / 2, float(from.bottom) / 2), ht(float(to.right) / 2, float(to.bottom) / 2);
    mHalfSize = hf;
    mHalfSizeTarget = ht;
    mCentre = TVec2(float(from.left) + hf.x, float(from.top) + hf.y);
    mCentreTarget = TVec2(float(to.left) + ht.x, float(to.top) + ht.y);
    mCentreStep = TVec2((mCentreTarget.x - mCentre.x) / n, (mCentreTarget.y - mCentre.y) / n);
    mHalfSizeStep = TVec2((ht.x - hf.x) / n, (ht.y - hf.y) / n);
}

void CTVImage::SetTrajectory(CTVShape* shape, bool oriented)
{
    // Passing the current path again restarts it and must not delete it. Any other call destroys
    // the old path, and pointers obtained from GetTrajectory go with it.
    if (shape != mTrajectory)
        delete mTrajectory;
    mTrajectory = shape;
    // Counted even when the same shape is set again, which comparing pointers would not show.
    ++mTrajectorySerial;
    mTrajectoryStep = 0;
    mTrajectoryPosition = 0;
    mOriented = oriented;
}

void CTVImage::SetTrajectoryAngleLimits(float minimum, float maximum)
{
    mAngleMinimum = minimum;
    mAngleMaximum = maximum;
}

void CTVImage::Draw()
{
    UpdateBounds();
    ChangeBlendMode(TRenderer::kBlendNormal);
    if (mBackgroundAlpha < 1) {
        // The background rectangle is absolute, so it is drawn without an offset. SetDrawPosition
        // has to come afterwards to place the picture. The fill fades with the image: 0.5 at an
        // image alpha of 0.5 gives 0.25.
        SetDrawingOffset(0, 0);
        DrawSprite(mBackgroundRect,
                   TColor(mBackgroundRed, mBackgroundGreen, mBackgroundBlue, mBackgroundAlpha * alpha));
    }
    // Checked after the background, so an image without a picture can still fill its rectangle.
    if (!mSheet->GetImage())
        return;
    SetDrawPosition();
    const float w = float(GetWindowWidth()), h = float(GetWindowHeight());
    const float frame = std::max(0.0f, mFrame);
    // Painted first so that the picture lies on top. A window of 100 by 50 with offsets of 4 puts
    // the shadow at 4, 4 to 104, 54. Its alpha is used as it is, without the image's own.
    if (mShadowOn) {
        mSheet->SetColor(mShadowRed, mShadowGreen, mShadowBlue, mShadowAlpha);
        mSheet->PaintAlpha(mShadowAlpha, int(mShadowX), int(mShadowY), int(w + mShadowX), int(h + mShadowY), frame,
                           0, 0, mRotation, mFlipX, mFlipY);
    }
    // The shadow went through the same sheet, so the colour must be set again.
    mSheet->SetColor(red, green, blue, alpha);
    mSheet->PaintAlpha(alpha, 0, 0, int(w), int(h), frame, 0, 0, mRotation, mFlipX, mFlipY);
}

// One upright frame of a picture without alpha, at full alpha, fills the window rectangle it is drawn into.
bool CTVImage::DrawsOpaque() const
{
    // A running fade or flash rules this out even while alpha is still 1. So does a frame below 0
    // or past the last pattern.
    std::shared_ptr<CTVTexture> image = mSheet->GetImage();
    return image && !image->next && image->texture && image->texture->IsOpaque() && alpha >= 1 &&
           mRotation == 0 && !mFlashing && mFadeDirection == 0 && mFrame >= 0 &&
           mFrame < float(mSheet->GetPatternCount());
}

// Hotspots and window size are in design units, so mouse points are converted before being
// compared with them.
TPoint CTVImage::DesignPoint(TPoint const& point) const { return TPoint(ToDesignX(point.x), ToDesignY(point.y)); }

bool CTVImage::OnMouseDown(TPoint const&)
{
    if (!mMouseInteractive && !mModal)
        return false;
    // OnMouseUp clicks only while this is set. CancelPress clears it, so a release after that runs
    // no callback.
    mPressed = true;
    TakePress(this);
    return true;
}

// Callbacks run after the walk over the hotspots: one may add, remove or clear them.
bool CTVImage::OnMouseMove(TPoint const& point)
{
    const TPoint p = DesignPoint(point);
    const bool inside = p.x >= 0 && p.y >= 0 && p.x < int(GetWindowWidth()) && p.y < int(GetWindowHeight());
    if (!inside || !mMouseInteractive)
        return mModal;
    // Collected in the hotspots' order and called afterwards: a callback may change the hotspots.
    struct Call {
        void (*hover)(TPoint const&);
        void (*leave)();
    };
    std::vector<Call> calls;
    for (Hotspot& h : mHotspots) {
        if (Holds(h.rect, p)) {
            h.hovered = true;
            // Hovering is reported on each move within the area, not just on entry, whereas
            // onLeave is called once, on the first move that finds the pointer outside it.
            calls.push_back({h.onHover, nullptr});
        } else {
            if (h.hovered)
                calls.push_back({nullptr, h.onLeave});
            h.hovered = false;
        }
    }
    for (Call const& call : calls) {
        // An area without a hover callback adds an entry with both pointers null, which is passed
        // over here.
        if (call.hover)
            call.hover(p);
        else if (call.leave)
            call.leave();
    }
    return true;
}

bool CTVImage::OnMouseUp(TPoint const& point)
{
    if (!mMouseInteractive && !mModal)
        return false;
    if (!mPressed)
        return true;
    // The press is over before any click callback runs, so callbacks already see the image
    // released.
    mPressed = false;
    EndPress(this);
    const TPoint p = DesignPoint(point);
    // The release point alone decides: the place of the press is not stored. Overlapping areas are
    // all clicked, in the order they were added, from a copy that stays valid if a callback
    // changes the hotspots.
    std::vector<void (*)()> clicks;
    for (Hotspot const& h : mHotspots)
        if (Holds(h.rect, p) && h.onClick)
            clicks.push_back(h.onClick);
    for (auto click : clicks)
        click();
    return true;
}

void CTVImage::AddHotspot(TRect const& rect, void (*onClick)(), void (*onHover)(TPoint const&), void (*onLeave)())
{
    // Asks for room for four more whenever the list is full.
    if (mHotspots.size() == mHotspots.capacity())
        mHotspots.reserve(mHotspots.size() + kHotspotGrowth);
    Hotspot h;
    h.rect = rect;
    h.onClick = onClick;
    h.onHover = onHover;
    h.onLeave = onLeave;
    mHotspots.push_back(h);
}

// Later hotspots move down by one: after removing 1, the former 2 answers to 1. An index past the
// end is ignored.
void CTVImage::RemoveHotspot(unsigned i)
{
    if (i < mHotspots.size())
        mHotspots.erase(mHotspots.begin() + i);
}

// Null means either an index past the end or a hotspot without a click callback.
void (*CTVImage::GetOnHotspot(unsigned i) const)() { return i < mHotspots.size() ? mHotspots[i].onClick : nullptr; }

void CTVImage::ClearHotspots()
{
    mHotspots.clear();
    mHotspots.shrink_to_fit();
}
