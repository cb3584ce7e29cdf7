// The engine's picture widget: a sprite sheet that plays its frames, follows a path or scales and
// turns, fades or flashes, with a drop shadow, a background fill, mirroring and click areas.
#pragma once

#include <memory>
#include <vector>

#include "Torvane/runtime/ctvwindow.h"
#include "core/vec.h"

class CTVAnimation;
class CTVShape;
class CTVTexture;

class CTVImage : public CTVWindow {
public:
    // A click area in design units relative to the image; right and bottom lie outside.
    struct Hotspot {
        TRect rect;
        void (*onClick)() = nullptr;
        void (*onHover)(TPoint const&) = nullptr;
        void (*onLeave)() = nullptr;
        bool hovered = false;
    };

    CTVImage(std::shared_ptr<CTVTexture> texture, unsigned frameWidth, unsigned frameHeight, bool mouseInteractive);
    ~CTVImage() override;

    static intptr_t ClassId();
    char const* GetTypeName() const override { return "CTVImage"; }
    bool IsKindOf(intptr_t id) const override;
    void Draw() override;
    bool DrawsOpaque() const override;
    bool DrawsOnly() const override { return GetChildren().empty(); }
    bool OnTaskAnimate() override;
    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseUp(TPoint const& point) override;
    bool OnMouseMove(TPoint const& point) override;
    void CancelPress() override { mPressed = false; }

    // A frame size of 0 takes the whole used area; the window keeps its size.
    void SetGraphic(std::shared_ptr<CTVTexture> texture, unsigned frameWidth, unsigned frameHeight);
    CTVAnimation* GetAnimation() const { return mSheet.get(); }
    void CaptureScreen();

    void SetAnimation(bool animate, bool loop, bool restart);
    void SetAnimationLooping(bool loop);
    void SetAnimationSpeed(float framesPerTick) { mSpeed = framesPerTick; }
    void SetCurrentFrame(float frame) { mFrame = frame; }
    float GetCurrentFrame() const { return mFrame; }
    bool IsAnimating() const { return mAnimating; }
    void SetOnAnimationEnd(void (*callback)()) { mOnAnimationEnd = callback; }

    void FadeIn(float speed, bool fromZero);
    void FadeOut(float speed, bool fromOne);
    void SetFlashing(bool on);

    void SetShadow(bool on, float alpha, float offsetX, float offsetY);
    void Flip(bool x, bool y);
    void Flip_X() { mFlipX = !mFlipX; }
    // Alpha first; an alpha of 1 switches the background off.
    void SetBackgroundColor(float alpha, float red, float green, float blue);
    // Absolute design coordinates.
    void SetBackgroundRect(TRect const& r) { mBackgroundRect = r; }

    void SetRotation(float angle, float target, float step);
    float GetRotation() const { return mRotation; }
    // Both rectangles are x, y, width, height.
    void SetScaling(TRect const& from, TRect const& to, float ticks);
    void SetOnTransformationEnd(void (*callback)()) { mOnTransformationEnd = callback; }

    // Takes ownership of shape (null: none) and restarts on its first segment.
    void SetTrajectory(CTVShape* shape, bool oriented);
    CTVShape* GetTrajectory() const { return mTrajectory; }
    // In multiples of the shape's longest segment per tick.
    void SetTrajectorySpeed(float speed) { mTrajectorySpeed = speed; }
    void SetTrajectoryOffset(float offset) { mTrajectoryOffset = offset; }
    void SetOnTrajectoryStep(void (*callback)()) { mOnTrajectoryStep = callback; }
    void SetOneShotTrajectory(bool on) { mOneShot = on; }
    // Degrees 0 to 360; a minimum above the maximum is a range through 0.
    void SetTrajectoryAngleLimits(float minimum, float maximum);
    unsigned GetCurrentTrajectoryStep() const { return mTrajectoryStep; }

    void AddHotspot(TRect const& rect, void (*onClick)(), void (*onHover)(TPoint const&), void (*onLeave)());
    void RemoveHotspot(unsigned i);
    void (*GetOnHotspot(unsigned i) const)();
    void ClearHotspots();
    unsigned GetHotspotCount() const { return unsigned(mHotspots.size()); }

private:
    void StepFrames();
    void FollowTrajectory();
    void StepTransformations();
    void StepAlpha();
    float LimitHeading(float heading) const;
    TPoint DesignPoint(TPoint const& point) const;

    std::unique_ptr<CTVAnimation> mSheet;
    std::vector<Hotspot> mHotspots;
    float mFrame = 0;
    float mSpeed = 0.25f;
    bool mAnimating = false;
    bool mLooping = false;
    bool mFlashing = false;
    bool mTransforming = false;
    bool mMouseInteractive = false;
    void (*mOnAnimationEnd)() = nullptr;
    void (*mOnTransformationEnd)() = nullptr;
    int mFadeDirection = 0;
    float mFadeSpeed = 0;
    bool mPressed = false;
    bool mShadowOn = false;
    float mShadowX = 1, mShadowY = 1;
    float mShadowAlpha = 1;
    float mShadowRed = 0, mShadowGreen = 0, mShadowBlue = 0;
    float mRotation = 0, mRotationTarget = 0, mRotationStep = 0;
    TVec2 mCentre, mCentreTarget, mCentreStep;
    TVec2 mHalfSize, mHalfSizeTarget, mHalfSizeStep;
    CTVShape* mTrajectory = nullptr;
    // Counts every SetTrajectory, so a step callback that set a path is told from one that did not.
    unsigned mTrajectorySerial = 0;
    float mTrajectorySpeed = 0;
    float mTrajectoryPosition = 0;
    float mTrajectoryOffset = 0;
    unsigned mTrajectoryStep = 0;
    bool mOriented = false;
    bool mOneShot = false;
    void (*mOnTrajectoryStep)() = nullptr;
    bool mFlipX = false, mFlipY = false;
    float mBackgroundRed = 0, mBackgroundGreen = 0, mBackgroundBlue = 0;
    float mBackgroundAlpha = 1;
    TRect mBackgroundRect;
    float mAngleMinimum = 0, mAngleMaximum = 360;
};

void* CTVImageDynamicCreate();
