// PNG decoding: every colour type and depth becomes BGRA with the right alpha flag; bad files fail.
#include "image/imagebuffer.h"
#include "image/pngdecode.h"

#include "support/imagefiles.h"

#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <cstring>

namespace {

// Feeds PNG files built in memory through PngLoadImage and checks pixels, sizes, flags and
// failures. Small builders assemble a TPngSpec, WritePng turns it into file bytes, and Decode
// reads those through a memory reader into a TDecoded. Colour types run from one table, with
// separate tests for interlacing, gamma, square size and damaged input. The last test supplies its
// own reader, so that it can see how much the decoder asks for.
void Decode(const TBytes& file, TDecoded& out)
{
    TMemoryReader reader(file);
    out.ok = PngLoadImage(reader.Reader(), &out.pixels, &out.width, &out.height, &out.side, &out.alpha,
                          &out.channels, &out.error);
}

// One row of the colour table: the picture to write and what decoding it must give. The alpha
// field is the expected flag, which is separate from the alpha bytes in the pixels.
struct TPngCase {
    const char* name;
    TPngSpec spec;
    std::vector<TBytes> pixels;  // expected BGRA of the first row, left to right
    int alpha;
};

// Leaves the height at the default of the spec, which the table test expects to be 1. The row is
// given as packed file bytes, so at depths below 8 one byte holds several pixels.
TPngSpec Spec(unsigned width, int colorType, int bitDepth, TBytes row)
{
    TPngSpec spec;
    spec.width = width;
    spec.colorType = colorType;
    spec.bitDepth = bitDepth;
    spec.rows = std::move(row);
    return spec;
}

TPngSpec WithPalette(TPngSpec spec, TBytes palette, TBytes trns)
{
    spec.palette = std::move(palette);
    spec.trns = std::move(trns);
    return spec;
}

TPngSpec WithTrns(TPngSpec spec, TBytes trns)
{
    spec.trns = std::move(trns);
    return spec;
}

// Low grey depths are stretched to the full range: 0x1B holds the 2-bit values 0, 1, 2, 3, which
// become 0, 85, 170, 255. At 16 bits the high byte is kept, so 0xAB, 0xCD gives 0xAB. Palette
// entries beyond the end of a short trns list stay opaque. A trns colour on RGB or grey makes the
// matching pixel transparent yet leaves the flag at 0, while a palette with trns sets it to 1.
const TPngCase kCases[] = {
    {"rgb", Spec(2, PNG_COLOR_TYPE_RGB, 8, {10, 20, 30, 200, 100, 50}), {{30, 20, 10, 255}, {50, 100, 200, 255}}, 0},
    {"rgba", Spec(2, PNG_COLOR_TYPE_RGBA, 8, {10, 20, 30, 40, 1, 2, 3, 255}), {{30, 20, 10, 40}, {3, 2, 1, 255}}, 1},
    {"grey", Spec(2, PNG_COLOR_TYPE_GRAY, 8, {77, 255}), {{77, 77, 77, 255}, {255, 255, 255, 255}}, 0},
    {"grey alpha", Spec(1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {77, 9}), {{77, 77, 77, 9}}, 1},
    {"palette", WithPalette(Spec(2, PNG_COLOR_TYPE_PALETTE, 8, {0, 1}), {1, 2, 3, 4, 5, 6}, {}),
     {{3, 2, 1, 255}, {6, 5, 4, 255}}, 0},
    {"palette trns", WithPalette(Spec(2, PNG_COLOR_TYPE_PALETTE, 8, {0, 1}), {1, 2, 3, 4, 5, 6}, {0x80}),
     {{3, 2, 1, 128}, {6, 5, 4, 255}}, 1},
    {"palette 4-bit", WithPalette(Spec(2, PNG_COLOR_TYPE_PALETTE, 4, {0x10}), {1, 2, 3, 4, 5, 6}, {}),
     {{6, 5, 4, 255}, {3, 2, 1, 255}}, 0},
    {"rgb 16-bit", Spec(1, PNG_COLOR_TYPE_RGB, 16, {0x12, 0x34, 0xAB, 0xCD, 0xFF, 0x00}), {{0xFF, 0xAB, 0x12, 255}}, 0},
    {"rgba 16-bit", Spec(1, PNG_COLOR_TYPE_RGBA, 16, {1, 0, 2, 0, 3, 0, 0x80, 0xFF}), {{3, 2, 1, 0x80}}, 1},
    {"grey 1-bit", Spec(3, PNG_COLOR_TYPE_GRAY, 1, {0xA0}), {{255, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}}, 0},
    {"grey 2-bit", Spec(4, PNG_COLOR_TYPE_GRAY, 2, {0x1B}),
     {{0, 0, 0, 255}, {85, 85, 85, 255}, {170, 170, 170, 255}, {255, 255, 255, 255}}, 0},
    {"grey 4-bit", Spec(2, PNG_COLOR_TYPE_GRAY, 4, {0x8F}), {{136, 136, 136, 255}, {255, 255, 255, 255}}, 0},
    {"rgb trns colour", WithTrns(Spec(2, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6}), {0, 1, 0, 2, 0, 3}),
     {{3, 2, 1, 0}, {6, 5, 4, 255}}, 0},
    {"grey trns", WithTrns(Spec(2, PNG_COLOR_TYPE_GRAY, 8, {7, 8}), {0, 8}), {{7, 7, 7, 255}, {8, 8, 8, 0}}, 0},
};

TEST(PngDecode, ColourTypesAndDepths)
{
    for (const TPngCase& c : kCases) {
        SCOPED_TRACE(c.name);
        TDecoded d;
        Decode(WritePng(c.spec), d);
        ASSERT_TRUE(d.ok) << d.error;
        EXPECT_EQ(d.width, int(c.spec.width));
        EXPECT_EQ(d.height, 1);
        EXPECT_EQ(d.alpha, c.alpha);
        // Four channels are expected for every source type, grey and palette included, because the
        // output is BGRA throughout.
        EXPECT_EQ(d.channels, 4);
        for (size_t x = 0; x < c.pixels.size(); ++x)
            EXPECT_EQ(d.Pixel(int(x), 0), c.pixels[x]) << "pixel " << x;
    }
}

// 5 x 3 RGB, every pixel different, so a misplaced Adam7 pass shows.
TPngSpec Gradient(bool interlaced)
{
    TPngSpec spec = Spec(5, PNG_COLOR_TYPE_RGB, 8, {});
    spec.height = 3;
    spec.interlaced = interlaced;
    // Pixel 4, 2 is written as red 160, green 180, blue 6, so the decoded bytes must read 6, 180,
    // 160, 255.
    for (unsigned y = 0; y < 3; ++y)
        for (unsigned x = 0; x < 5; ++x)
            spec.rows.insert(spec.rows.end(), {uint8_t(x * 40), uint8_t(y * 90), uint8_t(x + y)});
    return spec;
}

TEST(PngDecode, InterlacedMatchesPlainAndPadsWithZero)
{
    TDecoded plain, interlaced;
    Decode(WritePng(Gradient(false)), plain);
    Decode(WritePng(Gradient(true)), interlaced);
    ASSERT_TRUE(plain.ok && interlaced.ok);
    EXPECT_EQ(interlaced.side, 8);
    // The loop covers the full 8 x 8 square, so it also catches a pass that writes beyond the 5 x
    // 3 picture into the padding.
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            TBytes expected = x < 5 && y < 3 ? TBytes{uint8_t(x + y), uint8_t(y * 90), uint8_t(x * 40), 255}
                                             : TBytes{0, 0, 0, 0};
            EXPECT_EQ(interlaced.Pixel(x, y), expected) << x << "," << y;
            EXPECT_EQ(plain.Pixel(x, y), expected) << x << "," << y;
        }
    }
}

TEST(PngDecode, GammaCorrectedOnlyWithGamaChunk)
{
    // A file gamma of 1/2.2 already suits a 2.2 display, so 128 stays. Linear data is brightened:
    // 255 * (128 / 255) ^ (1 / 2.2) is about 186. The comparison allows a difference of 1 for
    // rounding.
    struct {
        double gamma;
        int expected;
    } cases[] = {{0, 128}, {1.0 / 2.2, 128}, {1.0, 186}};
    for (auto& c : cases) {
        TPngSpec spec = Spec(1, PNG_COLOR_TYPE_GRAY, 8, {128});
        spec.gamma = c.gamma;
        TDecoded d;
        Decode(WritePng(spec), d);
        ASSERT_TRUE(d.ok);
        EXPECT_NEAR(d.Pixel(0, 0)[0], c.expected, 1) << "gamma " << c.gamma;
    }
}

TEST(PngDecode, SideIsPowerOfTwoCoveringTheImage)
{
    // The longer edge decides: 256 is kept, 257 moves up to 512 whatever the other edge is, and an
    // empty image still gets a side of 1.
    struct {
        unsigned w, h, side;
    } cases[] = {{300, 200, 512}, {256, 256, 256}, {257, 1, 512}, {1, 1, 1}, {0, 0, 1}, {1, 2, 2}};
    for (auto& c : cases)
        EXPECT_EQ(ImageSide(c.w, c.h), c.side) << c.w << "x" << c.h;
}

TBytes Oversized()
{
    // At one bit a pixel, 40000 pixels pack into 5000 bytes, so the file stays small while its
    // square would need a side of 65536.
    TPngSpec spec = Spec(40000, PNG_COLOR_TYPE_GRAY, 1, TBytes(5000, 0));
    return WritePng(spec);
}

TEST(PngDecode, BadFilesFailWithNullPixels)
{
    TBytes good = WritePng(Gradient(false));
    TBytes badSignature = good;
    badSignature[1] = 'Q';
    TBytes corrupt = good;
    // An exclusive or with a nonzero value changes the byte whatever it was, so this case cannot
    // turn out equal to the good file.
    corrupt[good.size() / 2 + 8] ^= 0x55;
    struct {
        const char* name;
        TBytes file;
    } cases[] = {
        {"empty", {}},
        {"bad signature", badSignature},
        {"signature only", TBytes(good.begin(), good.begin() + 8)},
        {"truncated", TBytes(good.begin(), good.begin() + long(good.size() / 2))},
        {"corrupt data", corrupt},
        {"oversized", Oversized()},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDecoded d;
        // Starting from a real buffer makes the null check below meaningful, since a pointer that
        // began as null would pass even if the loader left it alone.
        d.pixels = AllocateImage(2);  // a buffer already held is released first
        Decode(c.file, d);
        EXPECT_FALSE(d.ok);
        EXPECT_EQ(d.pixels, nullptr);
        EXPECT_FALSE(d.error.empty());
    }
}

// Reads a file held in memory and remembers the largest read asked for.
struct TWatchedReader {
    // Held by reference, so the bytes must outlive the reader.
    const TBytes& data;
    size_t position = 0;
    size_t largest = 0;

    // Static, so that it can be passed as a plain function; the handle carries the object.
    static size_t Read(void* handle, void* buffer, size_t count)
    {
        auto* reader = static_cast<TWatchedReader*>(handle);
        // Records the size asked for before it is cut to what remains, so a huge request shows
        // even when the file is tiny.
        reader->largest = std::max(reader->largest, count);
        // The position never passes the end, so the subtraction cannot wrap. At the end the count
        // is 0, which tells the decoder that no data is left.
        size_t n = std::min(count, reader->data.size() - reader->position);
        std::memcpy(buffer, reader->data.data() + reader->position, n);
        reader->position += n;
        return n;
    }
};

TEST(PngDecode, AChunkDeclaredHugeIsRefusedBeforeItsMemoryIsTaken)
{
    // A 4 x 2 palette header, a damaged chunk, then a palette suggestion that claims 1.9 GB.
    TBytes file = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                   0, 0, 0, 4, 0, 0, 0, 2, 2, 3, 0, 0, 0, 0x02, 0xc6, 0x95, 0xf0, 0, 0, 0, 4};
    file.insert(file.end(), 17, 's');
    file.insert(file.end(), {'P', 'L', 'T', 'E', 0x01, 'I', 'E', 'N', 0xae, 'B', 0x60, 0x82});
    TWatchedReader reader{file};
    TDecoded d;
    d.ok = PngLoadImage(TImageReader{TWatchedReader::Read, &reader}, &d.pixels, &d.width, &d.height, &d.side,
                        &d.alpha, &d.channels, &d.error);
    EXPECT_FALSE(d.ok);
    // Failure alone would not prove an early refusal, because a short file fails after a huge
    // request too. The largest request must stay below 1,048,576 bytes.
    EXPECT_LT(reader.largest, size_t(1) << 20);
}

}  // namespace
