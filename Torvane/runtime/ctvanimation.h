// Sprite sheets: a used area of an engine picture cut into a grid of equal frames, painted whole,
// in part or onto free corners, with a colour and optional cross-fading between frames.
#pragma once

#include <memory>

#include "Torvane/runtime/drawing.h"

class CTVTexture;

class CTVAnimation {
public:
    CTVAnimation() = default;
    virtual ~CTVAnimation() = default;

    void SetImage(std::shared_ptr<CTVTexture> image);
    std::shared_ptr<CTVTexture> GetImage() const { return mImage; }
    // 0 means the whole used area; larger sizes are cut to it.
    void SetPatternWidth(float w);
    void SetPatternHeight(float h);
    // Relative to the picture; a width or height of 0 reaches the picture's edge.
    void SetUsedArea(unsigned left, unsigned top, unsigned width, unsigned height);
    void CalculatePatternCount();
    unsigned GetPatternCount() const { return mCount; }
    // The frame size, or the picture's size when the sheet has fewer than two frames.
    unsigned GetWidth() const;
    unsigned GetHeight() const;
    // Red, green, blue, alpha: alpha last, unlike the engine window's colour.
    void SetColor(float red, float green, float blue, float alpha);
    void SetFrameBlending(bool on) { mFrameBlending = on; }
    bool GetFrameBlending() const { return mFrameBlending; }

    // Destinations are design units relative to the drawing offset; angles in degrees.
    void Paint(int l, int t, int r, int b, int frame, int xOff, int yOff, float angle, bool flipX, bool flipY);
    void Paint(int l, int t, int r, int b, float frame, int xOff, int yOff, float angle, bool flipX,
               bool flipY);
    // The sheet's colour with alpha a (at most 1) in place of its own.
    void PaintAlpha(float a, int l, int t, int r, int b, int frame, int xOff, int yOff, float angle, bool flipX,
                    bool flipY);
    void PaintAlpha(float a, int l, int t, int r, int b, float frame, int xOff, int yOff, float angle,
                    bool flipX, bool flipY);
    // The part (fl, ft)-(fr, fb) of the frame, in fractions of the pattern size.
    void PaintPatternSub(int l, int t, int r, int b, int frame, float fl, float ft, float fr, float fb,
                         int xOff, int yOff, float angle, bool flipX, bool flipY);
    void PaintPatternSub(int l, int t, int r, int b, float frame, float fl, float ft, float fr, float fb,
                         int xOff, int yOff, float angle, bool flipX, bool flipY);
    // Onto four free corners; the fractions come top, left, bottom, right.
    void Paint(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3, float ft,
               float fl, float fb, float fr, int frame, UV_Spin spin, int xOff, int yOff, bool flipX,
               bool flipY);
    void Paint(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3, float ft,
               float fl, float fb, float fr, float frame, UV_Spin spin, int xOff, int yOff, bool flipX,
               bool flipY);

private:
    void SetPatternSide(float want, unsigned used, unsigned pictureSide, float& requested, float& effective) const;
    bool Drawable(int frame) const { return mImage && frame >= 0 && unsigned(frame) < mCount; }
    // The frame's part in design units of the texture, cut at the used area's right and bottom.
    TRect Source(unsigned frame, float fl, float ft, float fr, float fb, int xOff, int yOff) const;
    TColor Colour(float a) const { return TColor(mRed, mGreen, mBlue, a); }
    // Paints frame trunc(frame) at alpha a and, with blending, the next frame over it at a times
    // the fraction; the last frame fades into frame 0.
    template <class PaintFrame>
    void PaintBlended(float frame, float a, PaintFrame paint);
    // Runs paint with the sheet's own alpha replaced for the call.
    template <class PaintFrame>
    void WithAlpha(float a, PaintFrame paint);

    std::shared_ptr<CTVTexture> mImage;
    float mRequestedWidth = 0, mRequestedHeight = 0;
    float mPatternWidth = 0, mPatternHeight = 0;
    unsigned mRows = 0, mColumns = 0, mCount = 0;
    unsigned mRequestedLeft = 0, mRequestedTop = 0, mRequestedAreaWidth = 0, mRequestedAreaHeight = 0;
    unsigned mUsedLeft = 0, mUsedTop = 0, mUsedWidth = 0, mUsedHeight = 0;
    float mAlpha = 1;
    float mRed = 1, mGreen = 1, mBlue = 1;
    bool mFrameBlending = false;
};
