// Loading textures from PNG and JPEG resources: fallbacks, options, alpha rules, merges and size limits.
#include "glfixture.h"

#include "files/file.h"
#include "support/imagefiles.h"

#include <map>
#include <string>

namespace {

using TextureLoadTest = GLTest;

// Registers bytes as a memory file; the bytes stay alive for the whole program.
void AddFile(std::string const& name, TBytes bytes)
{
    // The map is static so the bytes outlive the call that registers them. Its entries do not move
    // when others are added, so pointers handed out earlier stay good. Registering a name a second
    // time replaces that entry's bytes, which is why each test keeps its files under a folder
    // prefix of its own.
    static std::map<std::string, TBytes> files;
    TBytes& kept = files[name] = std::move(bytes);
    // The pointer and size come from the kept copy, because bytes has been moved from by now.
    TFile::AddMemoryFile(name.c_str(), kept.data(), unsigned(kept.size()));
}

// The pixels are alike, but their four samples all differ, so a swapped channel or a lost alpha
// value shows in any pixel a test reads.
TBytes RgbaPng(unsigned width, unsigned height)
{
    TPngSpec spec;
    spec.width = width;
    spec.height = height;
    // PNG colour type 6 is red, green and blue with alpha, so the loop has to add four samples for
    // each pixel.
    spec.colorType = 6;
    for (unsigned i = 0; i < width * height; ++i)
        spec.rows.insert(spec.rows.end(), {200, 100, 50, 77});
    return WritePng(spec);
}

// JPEG is lossy even at quality 100, so the merge test compares such pixels with a tolerance of 2
// instead of for equality.
TBytes FlatJpeg(unsigned width, unsigned height, uint8_t r, uint8_t g, uint8_t b)
{
    TJpegSpec spec;
    spec.width = width;
    spec.height = height;
    spec.quality = 100;
    for (unsigned i = 0; i < width * height; ++i)
        spec.samples.insert(spec.samples.end(), {r, g, b});
    return WriteJpeg(spec);
}

// A name without an extension is completed by the loader, and the texture data then carries the
// name that was found, not the one asked for.
TEST_F(TextureLoadTest, NameWithoutExtensionFallsBackToJpeg)
{
    AddFile("fallback/pic.jpg", FlatJpeg(8, 8, 128, 128, 128));
    std::shared_ptr<TTexture> t = TTexture::Get("fallback/pic", 0);
    ASSERT_TRUE(t);
    EXPECT_STREQ(t->GetTextureData()->name.c_str(), "fallback/pic.jpg");
    EXPECT_FALSE(t->HasAlpha());
    EXPECT_EQ(t->GetWidth(), 8);
    // A written extension is taken as it is: pic.jpg exists, yet asking for pic.png gives a null
    // texture.
    EXPECT_FALSE(TTexture::Get("fallback/pic.png", 0));
    EXPECT_FALSE(TTexture::Get("fallback/missing", 0));
}

TEST_F(TextureLoadTest, AlphaComesFromTheFileUnlessTheFlagsSay)
{
    AddFile("alpha/rgba.png", RgbaPng(4, 4));
    AddFile("alpha/grey.png", GreyPng(4, 4, 9));
    // With no flags the file decides: the RGBA picture has alpha and the grey one has none. Either
    // flag overrides the file, and the ?alpha suffix in the name does for the grey picture what
    // kWithAlpha does.
    struct {
        const char* name;
        unsigned flags;
        bool alpha;
    } cases[] = {
        {"alpha/rgba.png", 0, true},         {"alpha/rgba.png", TTexture::kWithoutAlpha, false},
        {"alpha/grey.png", 0, false},        {"alpha/grey.png", TTexture::kWithAlpha, true},
        {"alpha/grey.png?alpha", 0, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.flags);
        std::shared_ptr<TTexture> t = TTexture::Get(c.name, c.flags);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->HasAlpha(), c.alpha);
    }
    // kWithoutAlpha changes what HasAlpha answers but not the stored pixels, so the file's alpha
    // of 77 can still be read back.
    std::shared_ptr<TTexture> t = TTexture::Get("alpha/rgba.png", TTexture::kWithoutAlpha);
    EXPECT_EQ(TexturePixel(*t, 1, 1), (TRgba{200, 100, 50, 77}));
}

TEST_F(TextureLoadTest, SurfaceSizesAndTheSizeLimit)
{
    AddFile("size/wide.png", GreyPng(300, 200, 5));
    AddFile("size/long.png", GreyPng(1500, 10, 5));
    std::shared_ptr<TTexture> t = TTexture::Get("size/wide.png", 0);
    ASSERT_TRUE(t);
    TTextureData* d = t->GetTextureData();
    // The surface is square with a power-of-two side that holds the longer edge: 300 needs 512,
    // and the height of 200 gets 512 as well. The picture sits in the middle, so the padding is
    // (512 - 300) / 2 = 106 across and (512 - 200) / 2 = 156 down.
    EXPECT_EQ(d->surfaceWidth, 512u);
    EXPECT_EQ(d->surfaceHeight, 512u);
    EXPECT_EQ(d->padX, 106u);
    EXPECT_EQ(d->padY, 156u);
    EXPECT_EQ(TexturePixel(*t, 299, 199), (TRgba{5, 5, 5, 255}));
    // A width of 1500 is refused as an ordinary texture. The ?slow suffix loads the same file as a
    // simple texture, which keeps the full width, so its last pixel at 1499, 9 can be read.
    EXPECT_FALSE(TTexture::Get("size/long.png", 0));
    std::shared_ptr<TTexture> slow = TTexture::Get("size/long.png?slow", 0);
    ASSERT_TRUE(slow);
    EXPECT_TRUE(slow->IsSimple());
    EXPECT_EQ(slow->GetWidth(), 1500);
    EXPECT_EQ(TexturePixel(*slow, 1499, 9), (TRgba{5, 5, 5, 255}));
    // A simple picture wider than the 800-pixel display is kept in memory at the decoded buffer's size.
    AddFile("size/mask.png", GreyPng(900, 10, 7));
    std::shared_ptr<TTexture> mask = TTexture::GetSimple("size/mask.png");
    ASSERT_TRUE(mask);
    EXPECT_TRUE(mask->GetTextureData()->Has(TTextureData::kInMemory));
    // The surface width is 900 rounded up to the next power of two, while GetWidth goes on
    // reporting the picture's own 900.
    EXPECT_EQ(mask->GetTextureData()->surfaceWidth, 1024u);
    EXPECT_EQ(mask->GetWidth(), 900);
    EXPECT_EQ(TexturePixel(*mask, 899, 9), (TRgba{7, 7, 7, 255}));
}

TEST_F(TextureLoadTest, MergedAlphaIsTheMaskRedAndRetriesJpegFirst)
{
    AddFile("merge/a.jpg", FlatJpeg(16, 16, 0, 0, 255));
    AddFile("merge/a_mask.jpg", FlatJpeg(16, 16, 100, 100, 100));
    AddFile("merge/small_mask.png", GreyPng(4, 4, 10));
    // The mask is named without an extension and is found as a_mask.jpg. Its flat grey of 100
    // becomes the alpha of the blue picture.
    std::shared_ptr<TTexture> t = TTexture::GetMerged("merge/a.jpg", "merge/a_mask", 0);
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->HasAlpha());
    EXPECT_STREQ(t->GetTextureData()->alphaName.c_str(), "merge/a_mask.jpg");
    EXPECT_TRUE(Near(TexturePixel(*t, 3, 3), TRgba{0, 0, 255, 100}, 2));
    // A 4 by 4 mask does not fit a 16 by 16 picture, so its value of 10 is not used and the alpha
    // stays 255. The texture still loads and still reports alpha, unlike the case below, where a
    // missing mask means no texture at all.
    std::shared_ptr<TTexture> unmerged = TTexture::GetMerged("merge/a.jpg", "merge/small_mask.png", 0);
    ASSERT_TRUE(unmerged);
    EXPECT_TRUE(unmerged->HasAlpha());
    EXPECT_TRUE(Near(TexturePixel(*unmerged, 3, 3), TRgba{0, 0, 255, 255}, 2));
    EXPECT_FALSE(TTexture::GetMerged("merge/a.jpg", "merge/none.png", 0));
}

// Only pictures whose files carry no alpha at all may be drawn without blending or hide what lies behind.
TEST_F(TextureLoadTest, OpaqueOnlyFromAFileWithoutAlphaUntilThePixelsChange)
{
    AddFile("opaque/flat.jpg", FlatJpeg(8, 8, 10, 20, 30));
    AddFile("opaque/mask.jpg", FlatJpeg(8, 8, 100, 100, 100));
    AddFile("opaque/grey.png", GreyPng(4, 4, 9));
    AddFile("opaque/rgba.png", RgbaPng(4, 4));
    // The flags do not count here: the JPEG stays opaque with kWithAlpha, and the RGBA picture
    // stays non-opaque with kWithoutAlpha. Merging a mask makes the same JPEG non-opaque.
    struct {
        const char* name;
        const char* mask;
        unsigned flags;
        bool opaque;
    } cases[] = {
        {"opaque/flat.jpg", nullptr, TTexture::kWithAlpha, true},
        {"opaque/grey.png", nullptr, 0, true},
        {"opaque/rgba.png", nullptr, 0, false},
        {"opaque/rgba.png", nullptr, TTexture::kWithoutAlpha, false},
        {"opaque/flat.jpg", "opaque/mask.jpg", 0, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << (c.mask ? c.mask : "") << " " << c.flags);
        std::shared_ptr<TTexture> t = c.mask ? TTexture::GetMerged(c.name, c.mask, c.flags)
                                             : TTexture::Get(c.name, c.flags);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->IsOpaque(), c.opaque);
    }
    std::shared_ptr<TTexture> edited = TTexture::Get("opaque/grey.png", 0);
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    // Locking and unlocking is enough to lose the opaque state, even though no pixel is written,
    // so a caller that only wants to read pays the same price.
    ASSERT_TRUE(edited->Lock(&pixels, &pitch));
    edited->Unlock();
    EXPECT_FALSE(edited->IsOpaque());
}

TEST_F(TextureLoadTest, CorruptFilesGiveNoTexture)
{
    TBytes png = GreyPng(8, 8, 1);
    // Half of the file still starts with the PNG signature, so the loader has to notice that the
    // rest is missing.
    AddFile("corrupt/cut.png", TBytes(png.begin(), png.begin() + long(png.size() / 2)));
    AddFile("corrupt/text.jpg", TBytes{'n', 'o', 't', ' ', 'j', 'p', 'e', 'g'});
    // These are the bytes of a complete PNG, so it is the .gif name that keeps the picture from
    // loading.
    AddFile("corrupt/plain.gif", png);
    EXPECT_FALSE(TTexture::Get("corrupt/cut.png", 0));
    EXPECT_FALSE(TTexture::Get("corrupt/text.jpg", 0));
    EXPECT_FALSE(TTexture::Get("corrupt/plain.gif", 0));
}

}  // namespace
