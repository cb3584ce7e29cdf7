// Textures: surface sizes, keys, locks, fills, the colour key, sprite placement, mirroring, source rectangles.
#include "glfixture.h"

#include "gl/gltexturedata.h"

namespace {

const TRgba kBlack{0, 0, 0, 255};

using TextureTest = GLTest;

// Column x of a 4 x 4 picture is red 60 x + 30, row y green 60 y + 30: every texel differs.
uint32_t Pattern(int x, int y)
{
    // The largest value is 60 * 3 + 30 = 210, so coordinates 0 to 3 fit in a byte.
    return TColor32(uint8_t(60 * x + 30), uint8_t(60 * y + 30), 200, 255).Word();
}

// The same formula as Pattern in the form that pixel reads return, so the two must change
// together.
TRgba PatternAt(int x, int y)
{
    return TRgba{60 * x + 30, 60 * y + 30, 200, 255};
}

// Sides are rounded up to powers of two, and to the larger of the two when only squares are
// allowed. The padding is half the spare space, rounded down: (512 - 300) / 2 = 106 and (8 - 5) /
// 2 = 1. A zero width stays zero unless a square is forced.
TEST_F(TextureTest, SurfaceSizes)
{
    struct {
        unsigned w, h;
        bool squareOnly;
        unsigned sw, sh, padX, padY;
    } cases[] = {
        {300, 200, true, 512, 512, 106, 156}, {300, 200, false, 512, 256, 106, 28},
        {0, 5, true, 8, 8, 4, 1},             {0, 5, false, 0, 8, 0, 1},
        {64, 64, true, 64, 64, 0, 0},         {1, 1, true, 1, 1, 0, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.squareOnly ? " square" : ""));
        // Option value 0 restricts textures to squares, and 1 allows rectangles.
        renderer->SetOption("texture_rectangle", c.squareOnly ? "0" : "1");
        EXPECT_EQ(renderer->GetTextureSquareFlag(), c.squareOnly);
        std::shared_ptr<TTexture> t = TTexture::Create(c.w, c.h, true);
        ASSERT_TRUE(t);
        TTextureData* d = t->GetTextureData();
        EXPECT_EQ(d->surfaceWidth, c.sw);
        EXPECT_EQ(d->surfaceHeight, c.sh);
        EXPECT_EQ(d->padX, c.padX);
        EXPECT_EQ(d->padY, c.padY);
        EXPECT_EQ(t->GetWidth(), int(c.w));
        EXPECT_EQ(t->GetHeight(), int(c.h));
    }
    // Relies on the last case of the table having left the square restriction on, which turns 300
    // by 200 into 512 by 512.
    std::shared_ptr<TTexture> t = TTexture::Create(300, 200, true);
    EXPECT_EQ(t->GetInternalSize(), TPoint(512, 512));
}

TEST_F(TextureTest, KeysFollowNameAndOptions)
{
    // The three flags append :a, :m and :s in that order, and :tex always closes the key. With a
    // single name, backslashes become slashes.
    EXPECT_STREQ(TTextureData::TextureHandle("gfx\\btn.png", true, true, false).c_str(), "gfx/btn.png:a:m:tex");
    EXPECT_STREQ(TTextureData::TextureHandle("cursor", false, false, true).c_str(), "cursor:s:tex");
    EXPECT_STREQ(TTextureData::TextureHandle("pic", false, false, false).c_str(), "pic:tex");
    EXPECT_STREQ(TTextureData::TextureHandle(str("a.jpg"), str("a_alpha.jpg"), false, false).c_str(), "a.jpg:a_alpha.jpg:tex");
    // With separate picture and alpha names the backslash is kept. The first m here is the alpha
    // picture's name, the second is the flag.
    EXPECT_STREQ(TTextureData::TextureHandle(str("b\\c.jpg"), str("m"), true, false).c_str(), "b\\c.jpg:m:m:tex");
}

TEST_F(TextureTest, CreatedTexturesStartClearAndUnlockKeepsAlphaOnlyWithAlpha)
{
    for (bool alpha : {true, false}) {
        SCOPED_TRACE(alpha);
        std::shared_ptr<TTexture> t = TTexture::Create(8, 8, alpha);
        EXPECT_EQ(TexturePixel(*t, 7, 7), (TRgba{0, 0, 0, 0}));
        TColor32* pixels = nullptr;
        unsigned pitch = 0;
        ASSERT_TRUE(t->Lock(&pixels, &pitch));
        // The pitch is in pixels, not bytes: 8 for a row of eight 4-byte texels.
        EXPECT_EQ(pitch, 8u);
        pixels[3] = TColor32(10, 20, 30, 0);
        t->Unlock();
        // A texture without alpha turns opaque on Unlock, so the written alpha of 0 reads back as
        // 255.
        EXPECT_EQ(TexturePixel(*t, 3, 0), (TRgba{10, 20, 30, alpha ? 0 : 255}));
    }
    std::shared_ptr<TTexture> t = TTexture::Create(8, 8, true);
    // Lock needs somewhere to put its results and refuses null pointers.
    EXPECT_FALSE(t->Lock(nullptr, nullptr));
}

TEST_F(TextureTest, FillsStoreTheColourWithBlendingOff)
{
    std::shared_ptr<TTexture> t = TTexture::Create(16, 16, true);
    // Covers columns 2 to 5 and rows 3 to 4. The red stays at 255 rather than being scaled by the
    // alpha of 0.5, which is stored beside it as 128.
    renderer->FillRect(TURect(2, 3, 6, 5), TColor(1, 0, 0, 0.5f), t);
    EXPECT_TRUE(Near(TexturePixel(*t, 2, 3), TRgba{255, 0, 0, 128}));
    EXPECT_TRUE(Near(TexturePixel(*t, 5, 4), TRgba{255, 0, 0, 128}));
    EXPECT_EQ(TexturePixel(*t, 6, 4), (TRgba{0, 0, 0, 0}));
    EXPECT_EQ(TexturePixel(*t, 5, 5), (TRgba{0, 0, 0, 0}));
    std::shared_ptr<TTexture> opaque = TTexture::Create(16, 16, false);
    // A texture without alpha ignores the zero alpha of the fill and stores 255.
    renderer->FillRect(TURect(0, 0, 4, 4), TColor(1, 0, 0, 0), opaque);
    EXPECT_EQ(TexturePixel(*opaque, 1, 1), (TRgba{255, 0, 0, 255}));
}

TEST_F(TextureTest, FillsPartlyOutsideTheSurfaceFillWhatLiesInside)
{
    // Each fill crosses one or more edges of a 16 by 16 texture. The outside pixel lies directly
    // beside the part that remains: the fill from column 10 must leave column 9 clear.
    struct Case {
        TURect fill;
        int insideX, insideY, outsideX, outsideY;
    } const cases[] = {
        {TURect(10, 12, 40, 30), 15, 15, 9, 15},
        {TURect(-5, -5, 4, 3), 0, 0, 4, 2},
        {TURect(-5, 6, 40, 7), 15, 6, 15, 7},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fill.left << "," << c.fill.top << "-" << c.fill.right << "," << c.fill.bottom);
        std::shared_ptr<TTexture> t = TTexture::Create(16, 16, true);
        renderer->FillRect(c.fill, TColor(0, 0, 1, 1), t);
        EXPECT_EQ(TexturePixel(*t, c.insideX, c.insideY), (TRgba{0, 0, 255, 255}));
        EXPECT_EQ(TexturePixel(*t, c.outsideX, c.outsideY), (TRgba{0, 0, 0, 0}));
    }
}

TEST_F(TextureTest, ColourKeyMakesMagentaTransparentAndTheRestOpaque)
{
    // The key matches the colour alone: magenta with alpha 17 is cleared completely, while a blue
    // of 254 is enough to miss the key and become opaque despite its alpha of 0.
    std::shared_ptr<TTexture> t = MakeTexture(2, 1, true, [](int x, int) {
        return x == 0 ? TColor32(255, 0, 255, 17).Word() : TColor32(255, 0, 254, 0).Word();
    });
    auto* data = static_cast<TGLTextureData*>(t->GetTextureData());
    data->ProcessColor();
    EXPECT_EQ(TexturePixel(*t, 0, 0), (TRgba{0, 0, 0, 0}));
    EXPECT_EQ(TexturePixel(*t, 1, 0), (TRgba{255, 0, 254, 255}));
}

TEST_F(TextureTest, SpritePlacementPivotsMirroringAndSourceRectangles)
{
    std::shared_ptr<TTexture> t = MakeTexture(4, 4, true, Pattern);
    ASSERT_TRUE(t);
    // Without kUseCenter the picture is centred on the position, so a 4 by 4 picture at (100, 50)
    // starts at (98, 48). With the flag and the default pivot its corner sits on the position, and
    // mirroring does not move it from there.
    struct {
        const char* name;
        uint32_t flags;
        TRect source;
        int originX, originY;  // where texel (0, 0) of the drawn picture lands
        int mirrorX, mirrorY;  // 1 when that axis is mirrored
        int size;
    } cases[] = {
        {"centred", 0, TRect(), 98, 48, 0, 0, 4},
        {"pivot at the corner", TDrawSpec::kUseCenter, TRect(), 100, 50, 0, 0, 4},
        {"mirrored across", TDrawSpec::kUseCenter | TDrawSpec::kMirrorX, TRect(), 100, 50, 1, 0, 4},
        {"mirrored down", TDrawSpec::kUseCenter | TDrawSpec::kMirrorY, TRect(), 100, 50, 0, 1, 4},
        {"source rectangle", TDrawSpec::kUseCenter | TDrawSpec::kUseSourceRect, TRect(2, 2, 4, 4), 100, 50, 0, 0, 2},
    };
    renderer->Begin2d();
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        renderer->FillRect(TURect(0, 0, 200, 200), TColor(0, 0, 0, 1), nullptr);
        // Point filtering makes each frame pixel exactly one texel, as the equality checks below
        // require.
        renderer->SetFilteringMode(TRenderer::kFilterPoint);
        TDrawSpec spec;
        spec.matrix.m[2][0] = 100;
        spec.matrix.m[2][1] = 50;
        spec.flags = c.flags;
        spec.sourceRect = c.source;
        t->DrawSprite(spec);
        // One offset serves both axes, so a source rectangle in the table must have equal left and
        // top.
        int first = c.source.left;
        for (int y = 0; y < c.size; ++y) {
            for (int x = 0; x < c.size; ++x) {
                // A mirrored axis reads backwards within the drawn part: in a 4-texel row, x 0
                // shows texel 3.
                int tx = first + (c.mirrorX ? c.size - 1 - x : x), ty = first + (c.mirrorY ? c.size - 1 - y : y);
                EXPECT_EQ(Pixel(c.originX + x, c.originY + y), PatternAt(tx, ty)) << x << "," << y;
            }
        }
        // The pixels just left of the first column and just right of the last must be untouched,
        // so the sprite has neither shifted nor grown.
        EXPECT_EQ(Pixel(c.originX - 1, c.originY), kBlack);
        EXPECT_EQ(Pixel(c.originX + c.size, c.originY + c.size - 1), kBlack);
    }
}

TEST_F(TextureTest, SpriteColourMultipliesAndItsAlphaIsIgnored)
{
    std::shared_ptr<TTexture> t = MakeTexture(4, 4, true, [](int, int) { return 0xFFFFFFFFu; });
    renderer->Begin2d();
    TDrawSpec spec;
    spec.flags = TDrawSpec::kUseCenter;
    // White times this colour gives green 127, and the sprite still draws opaque although the
    // colour's alpha is 0.
    spec.color = TColor(1, 0.5f, 1, 0);
    t->DrawSprite(spec);
    EXPECT_TRUE(Near(Pixel(1, 1), TRgba{255, 127, 255, 255}));
    // Transparency comes from the separate alpha member. At 0 the sprite leaves the pixel from the
    // first draw as it was.
    spec.alpha = 0;
    spec.color = TColor(0, 0, 1, 1);
    t->DrawSprite(spec);
    EXPECT_TRUE(Near(Pixel(1, 1), TRgba{255, 127, 255, 255}));
}

TEST_F(TextureTest, SimpleSpriteCallDrawsCentredAndOnlyIn2d)
{
    std::shared_ptr<TTexture> t = MakeTexture(4, 4, true, Pattern);
    // Outside a 2D section the call draws nothing. The same call after Begin2d then shows texel
    // (0, 0) at (98, 48).
    t->DrawSprite(100, 50, 1, 1, 0, 0);
    EXPECT_EQ(Pixel(100, 50), kBlack);
    renderer->Begin2d();
    renderer->SetFilteringMode(TRenderer::kFilterPoint);
    t->DrawSprite(100, 50, 1, 1, 0, 0);
    EXPECT_EQ(Pixel(98, 48), PatternAt(0, 0));
    EXPECT_EQ(Pixel(101, 51), PatternAt(3, 3));
}

TEST_F(TextureTest, CopyBetweenTexturesKeepsRowOrder)
{
    std::shared_ptr<TTexture> source = MakeTexture(4, 4, true, Pattern);
    std::shared_ptr<TTexture> dest = TTexture::Create(8, 8, true);
    // Takes two columns and three rows. Texel (1, 1) goes to (2, 3), so texel (2, 3) must arrive
    // at (3, 5).
    TRect part(1, 1, 3, 4);
    source->CopyPixels(2, 3, &part, dest);
    EXPECT_EQ(TexturePixel(*dest, 2, 3), PatternAt(1, 1));
    EXPECT_EQ(TexturePixel(*dest, 3, 5), PatternAt(2, 3));
    EXPECT_EQ(TexturePixel(*dest, 1, 3), (TRgba{0, 0, 0, 0}));
    // An oversized source rectangle is cut to the picture without moving it: texel (3, 3) lands on
    // (3, 3), not ten pixels further on.
    TRect wide(-10, -10, 5000, 5000);
    source->CopyPixels(0, 0, &wide, dest);
    EXPECT_EQ(TexturePixel(*dest, 3, 3), PatternAt(3, 3));
}

TEST_F(TextureTest, MemorySurfacesFillClippedAndTakeNoCopies)
{
    std::shared_ptr<TTexture> t = TTexture::Create(1, 1, true);
    TTextureData* d = t->GetTextureData();
    // The flags are set before CreateSurface, which then replaces the 1 by 1 surface with a 20 by
    // 20 one held in memory.
    d->Set(TTextureData::kSimple | TTextureData::kInMemory, true);
    ASSERT_TRUE(d->CreateSurface(20, 20, true));
    // The part left and above the surface is cut off, leaving columns and rows 0 to 9.
    renderer->FillRect(TURect(-5, -5, 10, 10), TColor(0, 1, 0, 1), t);
    EXPECT_EQ(TexturePixel(*t, 0, 0), (TRgba{0, 255, 0, 255}));
    EXPECT_EQ(TexturePixel(*t, 9, 9), (TRgba{0, 255, 0, 255}));
    EXPECT_EQ(TexturePixel(*t, 10, 9), (TRgba{0, 0, 0, 0}));
    std::shared_ptr<TTexture> other = MakeTexture(4, 4, true, Pattern);
    other->CopyPixels(0, 0, nullptr, t);
    EXPECT_EQ(TexturePixel(*t, 15, 15), (TRgba{0, 0, 0, 0}));
}

}  // namespace
