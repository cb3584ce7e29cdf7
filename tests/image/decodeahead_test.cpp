// Decoding ahead: a load takes the decoding of its own file once, with the outputs and failures of
// decoding the file itself; what no load takes is freed.
#include "image/decodeahead.h"
#include "image/imagebuffer.h"
#include "image/jpegdecode.h"
#include "image/pngdecode.h"

#include "support/imagefiles.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Compares loads served by decoding ahead with loads made straight from the same files. Helpers
// write small pictures into a temporary folder, Load picks a loader by file extension and gathers
// its outputs in a TLoad, and ExpectSame compares two of those down to the pixels. Order matters
// inside a test: direct loads come before DecodeAhead and file changes come after it, so the
// result shows which source it came from. The decodings are held outside the fixture, which drops
// them after each test.
std::string Text(TBytes const& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

TBytes Jpeg()
{
    TJpegSpec spec;
    spec.width = 13;
    spec.height = 5;
    // The samples wrap at 256, so sample 7 is 259 and is stored as 3; the picture is neither flat
    // nor a smooth ramp.
    for (unsigned i = 0; i < spec.width * spec.height * 3; ++i)
        spec.samples.push_back(uint8_t(i * 37));
    return WriteJpeg(spec);
}

TBytes Png()
{
    TPngSpec spec;
    spec.width = 3;
    spec.height = 7;
    spec.colorType = 6;  // RGBA
    for (unsigned i = 0; i < spec.width * spec.height * 4; ++i)
        spec.rows.push_back(uint8_t(i * 53));
    return WritePng(spec);
}

// Owns its pixel buffer. Declaring the moves removes the copies, so two loads cannot free the same
// buffer. The -1 values show outputs that a loader left unset, such as alpha after a JPEG load.
struct TLoad {
    bool ok = false;
    unsigned char* pixels = nullptr;
    int width = -1, height = -1, side = -1, alpha = -1;
    TLoad() = default;
    TLoad(TLoad&& other) noexcept { *this = std::move(other); }
    TLoad& operator=(TLoad&& other) noexcept
    {
        std::swap(ok, other.ok);
        // Swapping hands the old buffer to the other object, whose destructor frees it; plain
        // assignment would leak it or free it twice.
        std::swap(pixels, other.pixels);
        width = other.width;
        height = other.height;
        side = other.side;
        alpha = other.alpha;
        return *this;
    }
    ~TLoad() { FreeImage(pixels); }

    std::string Bytes() const
    {
        // The cast comes first so that the product is computed in size_t. A null buffer gives an
        // empty string, which lets two failed loads compare equal.
        return pixels ? std::string(reinterpret_cast<char const*>(pixels), size_t(side) * side * 4) : std::string();
    }
};

TLoad Load(std::string const& name)
{
    TLoad load;
    // The length test comes first because size() - 4 would wrap for a shorter name and make
    // compare throw.
    bool png = name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
    load.ok = png ? EzPngLoadImage(name.c_str(), &load.pixels, &load.width, &load.height, &load.side, &load.alpha)
                  : EzJpegLoadImage(name.c_str(), &load.pixels, &load.width, &load.height, &load.side);
    return load;
}

void ExpectSame(TLoad const& loaded, TLoad const& expected, std::string const& name)
{
    SCOPED_TRACE(name);
    EXPECT_EQ(loaded.ok, expected.ok);
    EXPECT_EQ(loaded.width, expected.width);
    EXPECT_EQ(loaded.height, expected.height);
    EXPECT_EQ(loaded.side, expected.side);
    EXPECT_EQ(loaded.alpha, expected.alpha);
    EXPECT_EQ(loaded.Bytes(), expected.Bytes());
}

class DecodeAheadTest : public testing::Test {
protected:
    void TearDown() override { DropDecodedAhead(); }

    // The file's raw name, as the framework's files open it.
    std::string Put(std::string const& relative, TBytes const& bytes)
    {
        // The prefix is two characters long; the first test strips it, the folder path and one
        // separator to get the relative name back.
        return "::" + folder.Write(relative, Text(bytes));
    }

    TempFolder folder;
};

TEST_F(DecodeAheadTest, ALoadTakesTheDecodingOnceWithTheOutputsOfItsFile)
{
    TBytes png = Png(), truncated = Jpeg();
    truncated.resize(truncated.size() / 2);
    // A valid signature followed by filler, so the failure has to come from the chunks and not
    // from the signature check.
    TBytes garbage(300, 0x5A);
    std::memcpy(garbage.data(), "\x89PNG\r\n\x1a\n", 8);
    std::vector<std::string> names = {Put("a.jpg", Jpeg()), Put("b.png", png), Put("cut.jpg", truncated),
                                      Put("bad.png", garbage)};
    std::vector<TLoad> direct;
    for (std::string const& name : names)
        direct.push_back(Load(name));
    // Two failures would also compare equal, so this pins down which of the direct loads are real
    // pictures.
    ASSERT_TRUE(direct[0].ok && direct[1].ok);
    EXPECT_EQ(direct[1].alpha, 1);
    EXPECT_FALSE(direct[2].ok || direct[3].ok);

    // Once the files are overwritten with PNG bytes, a load that read its file would show it: the
    // .jpg names would fail and bad.png would succeed.
    DecodeAhead(names);
    // Each file is read as the decoding starts: a later change is not seen by the load that takes it,
    // and the next load reads the file again.
    for (std::string const& name : names)
        folder.Write(name.substr(folder.Path().size() + 3), Text(png));
    for (size_t i = 0; i < names.size(); ++i)
        ExpectSame(Load(names[i]), direct[i], names[i]);
    // The .jpg names now hold PNG bytes and are skipped; bad.png now holds a good picture and must
    // match the load of b.png.
    for (std::string const& name : names)
        if (name.compare(name.size() - 4, 4, ".png") == 0)
            ExpectSame(Load(name), direct[1], name + " again");
}

TEST_F(DecodeAheadTest, NamesThatCannotBeDecodedAheadAreLeftToTheirLoad)
{
    std::string jpeg = Put("c.jpg", Jpeg());
    TLoad direct = Load(jpeg);
    std::string other = Put("c.bmp", Jpeg());
    // One call mixes a missing file, another extension and the same JPEG twice; none of these may
    // disturb the later load of that JPEG.
    DecodeAhead({"::" + folder.Path() + "/missing.jpg", other, jpeg, jpeg});
    EXPECT_FALSE(Load("::" + folder.Path() + "/missing.jpg").ok);
    // A JPEG loader never takes what was decoded as a PNG, nor the reverse.
    TLoad asPng;
    EXPECT_FALSE(EzPngLoadImage(jpeg.c_str(), &asPng.pixels, &asPng.width, &asPng.height, &asPng.side, &asPng.alpha));
    ExpectSame(Load(jpeg), direct, jpeg);
}

TEST_F(DecodeAheadTest, ADroppedDecodingLeavesTheLoadToItsFile)
{
    std::string name = Put("d.png", Png());
    DecodeAhead({name});
    // The new picture is 2 x 2 where the decoded one was 3 x 7, so the size alone tells which of
    // them the load returned.
    folder.Write("d.png", Text(GreyPng(2, 2, 9)));
    DropDecodedAhead();
    TLoad load = Load(name);
    ASSERT_TRUE(load.ok);
    EXPECT_EQ(load.width, 2);
    EXPECT_EQ(load.height, 2);
}

}  // namespace
