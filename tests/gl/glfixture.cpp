// The GL test fixture's colour read-back, texture and quad helpers.
#include "glfixture.h"

#include <cstdlib>

// Lets a failed comparison print the four channels as numbers.
std::ostream& operator<<(std::ostream& out, TRgba const& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

::testing::AssertionResult Near(TRgba const& actual, TRgba const& expected, int tolerance)
{
    // The limit is inclusive and applies to each channel by itself: with a tolerance of 1, 127 is
    // near 128 but 126 is not.
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not near " << expected;
}

void GLTest::SetUp()
{
    // The base set-up has to come first, because the handler is looked up only if a renderer
    // exists after it.
    GLFrameTest::SetUp();
    handler = renderer ? TGLDisplayHandler::OfRenderer() : nullptr;
}

TRgba GLTest::Pixel(int x, int y)
{
    uint32_t word = GLFrameTest::Pixel(x, y);
    // The word is 0xAARRGGBB, so 0x80E0A020 becomes red 224, green 160, blue 32 and alpha 128.
    return TRgba{int(word >> 16 & 0xFF), int(word >> 8 & 0xFF), int(word & 0xFF), int(word >> 24)};
}

TRgba GLTest::TexturePixel(TTexture& texture, int x, int y)
{
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    // A texture that cannot be locked gives -1 in each channel, a value that no stored pixel has.
    if (!texture.Lock(&pixels, &pitch))
        return TRgba{-1, -1, -1, -1};
    // The pitch counts pixels, not bytes, and may exceed the width: with a pitch of 16, pixel (3,
    // 2) is element 35.
    TColor32 c = pixels[size_t(y) * pitch + x];
    texture.Unlock();
    return TRgba{c.Red(), c.Green(), c.Blue(), c.Alpha()};
}

std::shared_ptr<TTexture> GLTest::MakeTexture(int width, int height, bool alpha, uint32_t (*color)(int x, int y))
{
    std::shared_ptr<TTexture> texture = TTexture::Create(unsigned(width), unsigned(height), alpha);
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    // Null covers both a failed creation and a failed lock, so callers check the result before
    // drawing with it.
    if (!texture || !texture->Lock(&pixels, &pitch))
        return nullptr;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[size_t(y) * pitch + x] = TColor32(color(x, y));
    texture->Unlock();
    return texture;
}

void GLTest::Repaint(TTexture& picture, uint32_t word)
{
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    // A failed lock ends this helper and marks the test as failed, but the caller carries on.
    ASSERT_TRUE(picture.Lock(&pixels, &pitch));
    pixels[0] = TColor32(word);
    picture.Unlock();
}

void GLTest::DrawQuad(float left, float top, float right, float bottom, TColor32 color, bool indexed)
{
    TTransformedLitVert v[4];
    float corners[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    // The texture coordinates stay unset, since the quad is drawn without a texture.
    for (int i = 0; i < 4; ++i) {
        v[i].position = TVec3(corners[i][0], corners[i][1], 0.1f);
        v[i].diffuse = color;
    }
    TRenderer* r = TRenderer::GetInstance();
    r->SetTexture(nullptr);
    if (indexed) {
        // Both triangles share the diagonal from corner 0 to corner 2, which covers the same area
        // as the fan below.
        unsigned short indices[6] = {0, 1, 2, 0, 2, 3};
        r->DrawIndexedVertices(TRenderer::kDrawTriangles, TVertexSet(v, 4), indices, 6);
    } else {
        r->DrawVertices(TRenderer::kDrawTriangleFan, TVertexSet(v, 4));
    }
}
