// The GL test fixture: the shared GL frame with colour read-back, texture and quad helpers.
#pragma once

#include "gl/gldisplayhandler.h"
#include "graphics/renderer.h"
#include "graphics/texture.h"
#include "support/glframetest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>

struct TRgba {
    int r = 0, g = 0, b = 0, a = 0;
    bool operator==(TRgba const& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};
std::ostream& operator<<(std::ostream& out, TRgba const& c);

class GLTest : public GLFrameTest {
protected:
    void SetUp() override;

    // The frame pixel at window coordinates (origin top-left).
    static TRgba Pixel(int x, int y);
    // The texture's pixel as stored (its lock view).
    static TRgba TexturePixel(TTexture& texture, int x, int y);
    static std::shared_ptr<TTexture> MakeTexture(int width, int height, bool alpha, uint32_t (*color)(int x, int y));
    // Gives the texture's first pixel a new colour (0xAARRGGBB).
    static void Repaint(TTexture& picture, uint32_t word);
    // An untextured quad of type-2 vertices (viewport-relative) in one colour.
    static void DrawQuad(float left, float top, float right, float bottom, TColor32 color, bool indexed = false);

    TGLDisplayHandler* handler = nullptr;
};

// Like EXPECT_EQ with a tolerance per channel.
::testing::AssertionResult Near(TRgba const& actual, TRgba const& expected, int tolerance = 1);
