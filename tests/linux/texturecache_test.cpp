// Textures shared through the platform's asset manager under their keys.
#include "platformfixture.h"

#include "core/assetmanager.h"
#include "files/file.h"
#include "graphics/texture.h"
#include "support/imagefiles.h"


namespace {

// Checks that a texture can be found under its key while someone owns it, and no longer once the
// last owner lets go. SetUp opens the display and registers a small PNG as a memory file, which
// the tests then load by name.
class TextureCacheTest : public PlatformDisplayTest {
protected:
    void SetUp() override
    {
        SetDisplay();
        TPngSpec spec;
        spec.width = spec.height = 4;
        spec.colorType = 6;
        // 4 x 4 pixels of four bytes, RGBA, make 64 bytes.
        spec.rows.assign(64, 200);
        mPng = WritePng(spec);
        TFile::AddMemoryFile("cache/pic.png", mPng.data(), unsigned(mPng.size()));
    }

    TBytes mPng;
};

TEST_F(TextureCacheTest, OneFileWithOneKeyIsOneTexture)
{
    std::shared_ptr<TTexture> first = TTexture::Get("cache/pic.png", 0);
    ASSERT_TRUE(first);
    // No flags and kWithoutAlpha lead to one key; the alpha and simple variants have suffixes of
    // their own.
    EXPECT_EQ(TTexture::Get("cache/pic.png", TTexture::kWithoutAlpha), first);
    EXPECT_EQ(TTexture::InternalGet("cache/pic.png:tex"), first);
    std::shared_ptr<TTexture> alpha = TTexture::Get("cache/pic.png", TTexture::kWithAlpha);
    EXPECT_NE(alpha, first);
    EXPECT_EQ(TTexture::InternalGet("cache/pic.png:a:tex"), alpha);
    std::shared_ptr<TTexture> simple = TTexture::GetSimple("cache/pic.png");
    EXPECT_TRUE(simple->IsSimple());
    EXPECT_EQ(TTexture::InternalGet("cache/pic.png:s:tex"), simple);
    // The cache does not keep the texture alive, so the lookup below finds nothing and the next
    // Get makes a new one.
    first.reset();
    EXPECT_FALSE(TTexture::InternalGet("cache/pic.png:tex"));
    std::shared_ptr<TTexture> again = TTexture::Get("cache/pic.png", 0);
    ASSERT_TRUE(again);
}

TEST_F(TextureCacheTest, CreatedTexturesLeaveTheCacheWithThemselves)
{
    std::shared_ptr<TTexture> created = TTexture::Create(8, 8, true);
    // The key is the object's address in hex, as in 5f10:tex:r, so it must be built before the
    // reset.
    str key = str::getFormatted("%llx:tex:r", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(created.get())));
    EXPECT_EQ(TTexture::InternalGet(key), created);
    created.reset();
    EXPECT_FALSE(TAssetManager::GetInstance()->HasEntry(key));
}

}  // namespace
