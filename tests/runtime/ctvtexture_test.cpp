// Engine textures: the atlas index and its pages, picture files, linked pieces and the preload count.
#include "Torvane/runtime/ctvtexture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Torvane/runtime/drawing.h"
#include "graphics/texture.h"
#include "support/glscreen.h"
#include "support/imagefiles.h"
#include "support/soundplatform.h"

namespace {

// Runs the engine's picture lookup against files made in memory, so sizes and offsets are known
// exactly. The fixture registers pages, pictures and link files, then loads the atlas that names
// them; tests fetch pictures by name and look at the shared textures, the chain of linked pieces,
// the draw batch or the pixels read back. Some tests load a second atlas over the first. Files
// have to be registered before the lookup that reads them, and the batch flushed before its
// triangles are counted.
TBytes Text(std::string const& text) { return TBytes(text.begin(), text.end()); }

TBytes GreyJpeg(unsigned width, unsigned height)
{
    TJpegSpec spec;
    spec.width = width;
    spec.height = height;
    // Three bytes a pixel. The cast comes first so that the product is computed in size_t and not
    // in unsigned.
    spec.samples.assign(size_t(width) * height * 3, 128);
    return WriteJpeg(spec);
}

// Every texel of the picture differs from its neighbours, alpha included.
TBytes PatternPng(unsigned width, unsigned height)
{
    TPngSpec spec;
    spec.width = width;
    spec.height = height;
    // Colour type 6 is RGBA in PNG, which is why four bytes are appended for each pixel.
    spec.colorType = 6;
    // The sums wrap at 256, while alpha stays within 128 to 255 so that no texel vanishes when
    // blended. Texel (1, 2) becomes 59, 113, 3 with alpha 128 + 87 = 215.
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            spec.rows.insert(spec.rows.end(), {uint8_t(37 * x + 11 * y), uint8_t(53 * y + 7 * x), uint8_t(x ^ y),
                                               uint8_t(128 + 29 * (x + y) % 128)});
    return WritePng(spec);
}

// The platform gives the asset manager that shares pages and picture files.
class CTVTextureTest : public GLScreenTest {
protected:
    // A member, so it exists before SetUp registers files and is destroyed only after TearDown has
    // released the atlas.
    SoundPlatform platform;

    // Registered for each test: the platform's end takes the memory files with it.
    static void AddFiles()
    {
        AddFile("atlas/atlas_page_0.jpg", [] { return GreyJpeg(1024, 1024); });
        AddFile("atlas/atlas_page_1.jpg", [] { return GreyJpeg(1024, 1024); });
        // Page 1 has a companion alpha picture and page 0 has none; AnAlphaPageIsMerged relies on
        // this difference.
        AddFile("atlas/atlas_page_1_alpha.png", [] { return GreyPng(1024, 1024, 200); });
        // The index declares six textures but holds seven. "lost" takes one of the six places
        // although its page number is refused, the comment element takes none, and so "beyond"
        // falls outside the count.
        AddFile("test.atlas.xml", [] { return Text(
            "<atlas pageWidth=\"1024\" pageHeight=\"1024\" textures=\"6\">"
            "<texture name=\"button\" x=\"100\" y=\"50\" page=\"0\" width=\"200\" height=\"100\"/>"
            "<texture name=\"lamp\" x=\"300\" y=\"0\" page=\"0\" width=\"20\" height=\"20\"/>"
            "<comment/>"
            "<texture name=\"glow\" x=\"0\" y=\"0\" page=\"1\" width=\"64\" height=\"64\"/>"
            "<texture name=\"lost\" x=\"0\" y=\"0\" page=\"64\" width=\"8\" height=\"8\"/>"
            "<texture name=\"loop_a\" x=\"0\" y=\"512\" page=\"0\" width=\"10\" height=\"10\"/>"
            "<texture name=\"loop_b\" x=\"10\" y=\"512\" page=\"0\" width=\"10\" height=\"10\"/>"
            "<texture name=\"beyond\" x=\"0\" y=\"0\" page=\"0\" width=\"8\" height=\"8\"/>"
            "</atlas>"); });
        // These two links point at each other, which would make an endless chain if followed
        // blindly.
        AddFile("loop_a_links.xml", [] { return Text("<link name=\"loop_b\" xOffset=\"10\" yOffset=\"0\"/>"); });
        AddFile("loop_b_links.xml", [] { return Text("<link name=\"loop_a\" xOffset=\"0\" yOffset=\"0\"/>"); });
        AddFile("bonus/big.png", [] { return GreyPng(100, 80, 200); });
        AddFile("bonus/big_2.png", [] { return GreyPng(50, 80, 200); });
        // The "here:" prefix stands for the folder of the linking picture, so this piece is
        // bonus/big_2. The note element in front must be passed over.
        AddFile("bonus/big_links.xml", [] { return Text("<note/><link name=\"here:big_2\" xOffset=\"100\" yOffset=\"0\"/>"); });
        AddFile("self.png", [] { return GreyPng(16, 16, 200); });
        AddFile("self_links.xml", [] { return Text("<link name=\"self\" xOffset=\"16\" yOffset=\"0\"/>"); });
    }

    void SetUp() override
    {
        GLScreenTest::SetUp();
        AddFiles();
        // Reads the index through the files just added, so it has to come after AddFiles.
        LoadAtlas("test.atlas.xml");
    }

    void TearDown() override
    {
        // The atlas goes first, while the GL screen its textures belong to is still up.
        ReleaseAtlas();
        GLScreenTest::TearDown();
    }

    // The whole frame after drawing the picture at its size, scaled, turned and in part.
    static std::vector<uint32_t> DrawnFrame(std::shared_ptr<CTVTexture> const& picture)
    {
        // The rectangles suit a 300 x 70 picture: its own size, then 384 x 90, then turned by 30,
        // then a 180 x 35 part doubled to 360 x 70 with the first flag set. They don't overlap on
        // screen.
        glClear(GL_COLOR_BUFFER_BIT);
        const TColor white(1, 1, 1, 1);
        DrawSprite(picture, TRect(10, 10, 310, 80), white, 0, false, false);
        DrawSprite(picture, TRect(10, 100, 394, 190), white, 0, false, false);
        DrawSprite(picture, TRect(250, 300, 550, 370), white, 30, false, false);
        DrawSprite(picture, TRect(120, 35, 300, 70), TRect(420, 10, 780, 80), white, 0, true, false);
        // Sprites are collected in a batch, so without this the last ones would be missing from
        // the pixels read.
        Flush();
        std::vector<uint32_t> frame(size_t(kWidth) * kHeight);
        glFinish();
        // This format packs a pixel as 0xAARRGGBB, so masking with 0xFFFFFF leaves the colour
        // without alpha.
        glReadPixels(0, 0, kWidth, kHeight, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, frame.data());
        return frame;
    }
};

TEST_F(CTVTextureTest, AtlasEntriesAreSharedAndMeasuredInDesignUnits)
{
    std::shared_ptr<CTVTexture> button = CTVTexture::Get("button");
    ASSERT_TRUE(button && button->texture);
    // Comparing the pointers shows that an atlas entry is one shared object, unlike pictures read
    // from files.
    EXPECT_EQ(CTVTexture::Get("button"), button);
    EXPECT_EQ(button->page, 0);
    EXPECT_EQ(button->GetLeft(), 100u);
    EXPECT_EQ(button->GetTop(), 50u);
    // Right and bottom are the position in the page plus the size: 100 + 200 and 50 + 100.
    EXPECT_EQ(button->GetRight(), 300u);
    EXPECT_EQ(button->GetBottom(), 150u);
    EXPECT_EQ(button->GetWidth(), 200u);
    EXPECT_EQ(button->GetHeight(), 100u);
    // Entries of one page share its framework texture.
    EXPECT_EQ(CTVTexture::Get("lamp")->texture, button->texture);
}

TEST_F(CTVTextureTest, EntriesOfOnePageShareABatch)
{
    const TColor white(1, 1, 1, 1);
    Flush();
    // The source rectangle is given in page coordinates, hence the offset of 100, 50.
    DrawSprite(CTVTexture::Get("button"), TRect(100, 50, 300, 150), TRect(0, 0, 200, 100), white, 0,
               false, false);
    DrawSprite(CTVTexture::Get("lamp"), TRect(300, 0, 320, 20), TRect(0, 0, 20, 20), white, 0, false,
               false);
    EXPECT_EQ(GetBatchTriangleCount(), 4u);
    DrawSprite(CTVTexture::Get("glow"), TRect(0, 0, 64, 64), TRect(0, 0, 64, 64), white, 0, false, false);
    // "glow" lies on page 1. The change of texture sends the four waiting triangles off, and only
    // its own two remain.
    EXPECT_EQ(GetBatchTriangleCount(), 2u);
}

TEST_F(CTVTextureTest, SkippedEntriesAreNotInTheAtlas)
{
    EXPECT_FALSE(CTVTexture::Get("lost"));
    EXPECT_FALSE(CTVTexture::Get("beyond"));
    EXPECT_FALSE(CTVTexture::Get("comment"));
}

TEST_F(CTVTextureTest, APageThatDoesNotLoadIsDecodedOnce)
{
    AddFile("atlas/atlas_page_2.jpg", [] { return Text("not a picture"); });
    AddFile("broken.atlas.xml", [] { return Text(
        "<atlas pageWidth=\"64\" pageHeight=\"64\" textures=\"2\">"
        "<texture name=\"left\" x=\"0\" y=\"0\" page=\"2\" width=\"8\" height=\"8\"/>"
        "<texture name=\"right\" x=\"8\" y=\"0\" page=\"2\" width=\"8\" height=\"8\"/>"
        "</atlas>"); });
    LoadAtlas("broken.atlas.xml");
    // Capturing starts after LoadAtlas, so the message looked for must come from the lookups,
    // which is where pages are decoded.
    testing::internal::CaptureStderr();
    // Both entries are asked for twice, giving four chances to decode the bad page again.
    for (char const* name : {"left", "right", "left", "right"}) {
        std::shared_ptr<CTVTexture> entry = CTVTexture::Get(name);
        ASSERT_TRUE(entry) << name;
        EXPECT_FALSE(entry->texture) << name;
        // An entry without a texture still exists but measures zero.
        EXPECT_EQ(entry->GetWidth(), 0u) << name;
    }
    std::string const log = testing::internal::GetCapturedStderr();
    size_t const first = log.find("atlas_page_2.jpg not loaded");
    ASSERT_NE(first, std::string::npos) << log;
    // Searching on from just past the first hit proves that the message was written once.
    EXPECT_EQ(log.find("atlas_page_2.jpg not loaded", first + 1), std::string::npos) << log;
}

TEST_F(CTVTextureTest, AnAlphaPageIsMerged)
{
    std::shared_ptr<CTVTexture> glow = CTVTexture::Get("glow");
    ASSERT_TRUE(glow && glow->texture);
    // The page is a JPEG, which carries no alpha, so the alpha can only have come from the
    // companion picture.
    EXPECT_TRUE(glow->texture->HasAlpha());
    EXPECT_FALSE(CTVTexture::Get("button")->texture->HasAlpha());
    EXPECT_EQ(glow->GetWidth(), 64u);
}

TEST_F(CTVTextureTest, FilePicturesAreNewObjectsOverOneTexture)
{
    std::shared_ptr<CTVTexture> a = CTVTexture::Get("self.png");
    std::shared_ptr<CTVTexture> b = CTVTexture::Get("self.png");
    ASSERT_TRUE(a && b);
    // Every lookup by file name makes a new wrapper, while the decoded texture underneath is
    // shared.
    EXPECT_NE(a, b);
    EXPECT_EQ(a->texture, b->texture);
    EXPECT_EQ(a->GetWidth(), 16u);
    EXPECT_FALSE(CTVTexture::Get("no/such/picture.png"));
}

TEST_F(CTVTextureTest, LinkedPiecesJoinAndDrawFromTheirPiece)
{
    std::shared_ptr<CTVTexture> big = CTVTexture::Get("bonus/big");
    ASSERT_TRUE(big);
    ASSERT_TRUE(big->next);
    EXPECT_EQ(big->next->texture, TTexture::Get("bonus/big_2", TTexture::kWithAlpha));
    // The second piece starts at xOffset 100 and is 50 wide, so the joined picture spans 150.
    EXPECT_EQ(big->GetWidth(), 150u);
    EXPECT_EQ(big->GetHeight(), 80u);
    EXPECT_EQ(big->GetLeft(), 0u);
    // Right edges are counted from the start of the whole picture: 100 for the first piece, 100 +
    // 50 for the second.
    EXPECT_EQ(big->rightEdge, 100);
    EXPECT_EQ(big->next->rightEdge, 150);

    // Texture coordinates are fractions of the internal surface, which may be larger than the
    // picture, so the expected values divide by this size.
    unsigned iw = 0, ih = 0;
    big->next->GetInternalSize(iw, ih);
    ASSERT_GT(iw, 0u);
    Flush();
    // Columns 110 to 130 lie wholly in the second piece, which begins at 100. They become its own
    // columns 10 to 30, and the first piece adds no triangles.
    DrawSprite(big, TRect(110, 0, 130, 20), TRect(0, 0, 20, 20), TColor(1, 1, 1, 1), 0, false, false);
    ASSERT_EQ(GetBatchTriangleCount(), 2u);
    EXPECT_FLOAT_EQ(GetBatchVertices()[0].uv.x, 10.0f / float(iw));
    EXPECT_FLOAT_EQ(GetBatchVertices()[2].uv.x, 30.0f / float(iw));
    // Past every piece nothing is drawn.
    DrawSprite(big, TRect(0, 90, 10, 100), TRect(0, 0, 10, 10), TColor(1, 1, 1, 1), 0, false, false);
    EXPECT_EQ(GetBatchTriangleCount(), 2u);
}

TEST_F(CTVTextureTest, LinksThatLeadBackEndTheChain)
{
    std::shared_ptr<CTVTexture> self = CTVTexture::Get("self");
    ASSERT_TRUE(self);
    // A link to itself is dropped; had it been followed once, the width would be 32.
    EXPECT_EQ(self->GetWidth(), 16u);

    std::shared_ptr<CTVTexture> a = CTVTexture::Get("loop_a");
    ASSERT_TRUE(a);
    // Links resolve through the same shared atlas entries, so the next piece is the very object
    // Get returns.
    EXPECT_EQ(a->next, CTVTexture::Get("loop_b"));
    EXPECT_FALSE(a->next->next);
    EXPECT_EQ(a->GetWidth(), 20u);
}

// The callback is a plain function without arguments, so its count lives here and is reset before
// each measured call.
int progressCalls = 0;
void CountProgress() { ++progressCalls; }

TEST_F(CTVTextureTest, PreloadReportsProgressPerFetchedEntry)
{
    AddFile("four.atlas.xml", [] { return Text(
        "<atlas pageWidth=\"1024\" pageHeight=\"1024\" textures=\"4\">"
        "<texture name=\"a\" x=\"0\" y=\"0\" page=\"0\" width=\"8\" height=\"8\"/>"
        "<texture name=\"b\" x=\"8\" y=\"0\" page=\"0\" width=\"8\" height=\"8\"/>"
        "<texture name=\"c\" x=\"0\" y=\"0\" page=\"1\" width=\"8\" height=\"8\"/>"
        "<texture name=\"d\" x=\"8\" y=\"0\" page=\"1\" width=\"8\" height=\"8\"/>"
        "</atlas>"); });
    LoadAtlas("four.atlas.xml");
    progressCalls = 0;
    // Four entries advance the progress by a quarter each, so a step of 0.25 is reached four
    // times.
    PreloadAtlasContent(0.25f, CountProgress);
    EXPECT_EQ(progressCalls, 4);
    EXPECT_TRUE(CTVTexture::Get("d")->texture);

    LoadAtlas("four.atlas.xml");
    // Two entries are fetched beforehand, one from each page. They still count as progress, so the
    // number of calls stays at four.
    CTVTexture::Get("a");
    CTVTexture::Get("c");
    progressCalls = 0;
    PreloadAtlasContent(0.25f, CountProgress);
    EXPECT_EQ(progressCalls, 4);
    progressCalls = 0;
    // A null callback and steps of zero or less must return without reporting; a step of zero must
    // not turn into an endless run of calls.
    PreloadAtlasContent(0.25f, nullptr);
    PreloadAtlasContent(0, CountProgress);
    PreloadAtlasContent(-1, CountProgress);
    EXPECT_EQ(progressCalls, 0);
}

TEST_F(CTVTextureTest, APictureDrawsTheSamePixelsOnASquareSurfaceAndOnOneOfItsOwnProportions)
{
    // Two names for the same pixels, because a second lookup of one name would share the surface
    // already made for the first.
    AddFile("square.png", [] { return PatternPng(300, 70); });
    AddFile("proportioned.png", [] { return PatternPng(300, 70); });
    // The option is read when the surface is created, so it is set before each lookup.
    renderer->SetOption("texture_rectangle", "0");
    std::shared_ptr<CTVTexture> square = CTVTexture::Get("square.png");
    renderer->SetOption("texture_rectangle", "1");
    std::shared_ptr<CTVTexture> proportioned = CTVTexture::Get("proportioned.png");
    ASSERT_TRUE(square && square->texture && proportioned && proportioned->texture);
    // 300 needs 512. A square surface uses that for both sides, while the other one rounds 70 up
    // to 128 by itself.
    EXPECT_EQ(square->texture->GetTextureData()->surfaceHeight, 512u);
    EXPECT_EQ(proportioned->texture->GetTextureData()->surfaceHeight, 128u);
    const std::vector<uint32_t> drawn = DrawnFrame(square);
    // Guards against two equal but empty frames. The four sprites cover about 101,760 pixels, so
    // 60,000 leaves room for dark texels.
    EXPECT_GT(std::count_if(drawn.begin(), drawn.end(), [](uint32_t p) { return (p & 0xFFFFFF) != 0; }), 60000);
    EXPECT_TRUE(DrawnFrame(proportioned) == drawn);
}

TEST_F(CTVTextureTest, BuffersCoverTheActualScreen)
{
    std::shared_ptr<CTVTexture> buffer = CTVTexture::CreateBuffer();
    ASSERT_TRUE(buffer && buffer->texture);
    EXPECT_EQ(buffer->texture->GetWidth(), 800);
    EXPECT_EQ(buffer->GetWidth(), 800u);
    EXPECT_EQ(buffer->GetHeight(), 600u);
    std::shared_ptr<CTVTexture> blank = CTVTexture::Create(64, 32, false);
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->GetWidth(), 64u);
    EXPECT_EQ(blank->GetRight(), 64u);
}

}  // namespace
