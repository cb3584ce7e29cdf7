// A float RGBA picture with the painting the generator needs: shapes by signed distance,
// gradients, blurred shadows and scaled blits.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "common/imagewriter.h"

struct TColour {
    float r = 0, g = 0, b = 0, a = 1;
};

TColour Rgb(int hex, float alpha = 1.0f);
TColour Mix(TColour a, TColour b, float t);
TColour Scale(TColour c, float k);  // colour times k, alpha kept

// Signed distances: negative inside.
float RoundedBoxDistance(float x, float y, float cx, float cy, float halfW, float halfH, float radius);
float CircleDistance(float x, float y, float cx, float cy, float radius);
float SegmentDistance(float x, float y, float ax, float ay, float bx, float by);
float PolygonDistance(float x, float y, std::vector<float> const& xy);

class TCanvas {
public:
    TCanvas() = default;
    TCanvas(int width, int height, TColour fill = TColour{0, 0, 0, 0});

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }

    // Premultiplied pixel.
    TColour& At(int x, int y) { return mPixels[static_cast<size_t>(y) * mWidth + x]; }
    TColour const& At(int x, int y) const { return mPixels[static_cast<size_t>(y) * mWidth + x]; }
    // Straight colour with alpha scaled by coverage, laid over the pixel.
    void Blend(int x, int y, TColour c, float coverage = 1.0f);

    // Paints every pixel of the box: shade(x + 0.5, y + 0.5) gives a straight colour whose
    // alpha is the coverage there.
    void Shade(int left, int top, int right, int bottom, std::function<TColour(float, float)> const& shade);
    // A shape given by its signed distance, filled with a colour function.
    void Fill(int left, int top, int right, int bottom, std::function<float(float, float)> const& distance,
              std::function<TColour(float, float)> const& colour);

    void FillRect(int left, int top, int right, int bottom, TColour c);
    void VerticalGradient(int left, int top, int right, int bottom, TColour from, TColour to);

    // Lays src over this picture, scaled, its top-left at (x, y), with an extra opacity.
    void Draw(TCanvas const& src, float x, float y, float scale = 1.0f, float opacity = 1.0f);
    // Lays src over this picture stretched into the box.
    void DrawStretched(TCanvas const& src, float left, float top, float right, float bottom, float opacity = 1.0f);
    // Lays src over this picture rotated by angle (radians) and scaled about its centre,
    // that centre landing on (cx, cy).
    void DrawRotated(TCanvas const& src, float cx, float cy, float scale, float angle, float opacity = 1.0f);
    // The src's alpha as a soft shadow of the given colour.
    void DrawShadow(TCanvas const& src, float x, float y, float scale, int blur, TColour colour);

    TCanvas Crop(int left, int top, int width, int height) const;
    TCanvas Blurred(int radius) const;
    // Copies the colour of covered pixels into the transparent ones around them, so that
    // filtering and JPEG never pull dark fringes into the edges.
    void BleedEdges(int passes);

    TRgbaImage ToImage() const;

private:
    // Lays a premultiplied sum of samples, scaled by k, over a pixel.
    void BlendPremultiplied(int x, int y, TColour sum, float k);
    // Bilinear, premultiplied; transparent outside.
    TColour Sample(float x, float y) const;

    int mWidth = 0;
    int mHeight = 0;
    std::vector<TColour> mPixels;
    // Colours that transparent pixels carry into the written file (from BleedEdges).
    std::vector<TColour> mBleed;
    std::vector<char> mBleedKnown;
};
