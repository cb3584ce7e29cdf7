// JPEG decoding: the colour stage's exact bytes, subsampling, grey, and clean failures.
#include "image/jpegcolor.h"
#include "image/imagebuffer.h"
#include "image/jpegdecode.h"

#include "support/imagefiles.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <jpeglib.h>

namespace {

// Checks JPEG decoding at two levels: the colour conversion on hand-computed pixels, and whole
// files built in memory. Decode passes a file through a memory reader into JpegLoadImage and keeps
// the outputs in a TDecoded, while ReferenceBgra decodes the same bytes directly with the library
// for comparison. Picture makes the source samples, and the failure cases are made by damaging a
// good file or by storing a colour form that the loader must refuse.
void Decode(const TBytes& file, TDecoded& out)
{
    TMemoryReader reader(file);
    out.ok = JpegLoadImage(reader.Source(), &out.pixels, &out.width, &out.height, &out.side, &out.error);
}

// The library's own decode of the same file to BGRA with the same DCT: the bytes to match.
TBytes ReferenceBgra(const TBytes& file)
{
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    // The standard handler ends the process on a fatal error, so this helper is for valid files.
    // It has to be set before the decompressor is created, since creation can already report
    // through it.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&cinfo, TRUE);
    // Reading the header fills in default output settings, so these choices must come after it and
    // before decompression starts.
    cinfo.out_color_space = JCS_EXT_BGRA;
    cinfo.dct_method = JDCT_FLOAT;
    jpeg_start_decompress(&cinfo);
    // The output size is final once decompression has started, so the buffer is sized here and not
    // from the header.
    TBytes out(size_t(cinfo.output_width) * cinfo.output_height * 4);
    // Reading a line advances output_scanline, which both ends the loop and places the next row.
    // Finishing before all lines are read would be an error.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.data() + size_t(cinfo.output_scanline) * cinfo.output_width * 4;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    // Forces the fourth byte of each pixel to opaque, so the comparison does not rest on what the
    // library puts there.
    for (size_t i = 3; i < out.size(); i += 4)
        out[i] = 255;
    return out;
}

TJpegSpec Picture(unsigned width, unsigned height, int components)
{
    TJpegSpec spec;
    spec.width = width;
    spec.height = height;
    spec.components = components;
    // Samples are interleaved by component and wrap at 256: x 5, y 3, c 2 gives 115 + 123 + 194 =
    // 432, stored as 176.
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c)
                spec.samples.push_back(uint8_t((x * 23 + y * 41 + c * 97) & 0xFF));
    return spec;
}

TEST(JpegColour, YccAndGreyPixels)
{
    // Input is Y, Cb, Cr and output is B, G, R, A. For 100, 50, 200, red is 100 + 1.402 * 72 =
    // 201, green is 100 + 0.344 * 78 - 0.714 * 72 = 75, and blue is 100 - 1.772 * 78, below zero
    // and so clamped to 0.
    struct {
        TBytes ycc, bgra;
    } cases[] = {
        {{128, 128, 128}, {128, 128, 128, 255}},
        {{255, 128, 255}, {255, 164, 255, 255}},  // red clamped
        {{100, 50, 200}, {0, 75, 201, 255}},      // blue clamped at 0
        {{60, 200, 50}, {188, 91, 0, 255}},
        {{0, 0, 0}, {0, 135, 0, 255}},
    };
    for (auto& c : cases) {
        unsigned char out[4];
        ycc_rgb_convert(c.ycc.data(), 1, out);
        EXPECT_EQ(TBytes(out, out + 4), c.bgra) << int(c.ycc[0]) << "," << int(c.ycc[1]) << "," << int(c.ycc[2]);
    }
    const unsigned char grey[2] = {0, 201};
    unsigned char out[8];
    gray_rgb_convert(grey, 2, out);
    EXPECT_EQ(TBytes(out, out + 8), (TBytes{0, 0, 0, 255, 201, 201, 201, 255}));
}

TEST(JpegDecode, ColourAndGreyMatchTheLibraryByteForByte)
{
    // With 19 x 13 pixels, halved chroma does not divide evenly, so the right and bottom edges are
    // exercised too.
    TJpegSpec subsampled = Picture(19, 13, 3);
    subsampled.subsampled = true;
    struct {
        const char* name;
        TJpegSpec spec;
    } cases[] = {{"4:4:4", Picture(19, 13, 3)}, {"4:2:0", subsampled}, {"grey", Picture(19, 13, 1)}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        TBytes file = WriteJpeg(c.spec);
        TDecoded d;
        Decode(file, d);
        ASSERT_TRUE(d.ok) << d.error;
        EXPECT_EQ(d.width, 19);
        EXPECT_EQ(d.height, 13);
        EXPECT_EQ(d.side, 32);
        TBytes reference = ReferenceBgra(file);
        // Walks the whole 32 x 32 square. The reference is packed at 19 pixels a row, so pixel 2,
        // 1 starts at byte (19 + 2) * 4 = 84, and everything outside the picture must be zero.
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                TBytes expected = x < 19 && y < 13 ? TBytes(reference.begin() + (y * 19 + x) * 4,
                                                           reference.begin() + (y * 19 + x) * 4 + 4)
                                                   : TBytes{0, 0, 0, 0};
                ASSERT_EQ(d.Pixel(x, y), expected) << x << "," << y;
            }
        }
    }
}

TEST(JpegDecode, FlatGreyIsExact)
{
    TJpegSpec spec = Picture(8, 8, 3);
    // Mid grey is 128 in Y, Cb and Cr, which the format shifts to zero before its transform.
    // Nothing is left for quantisation to round, so the exact value can be demanded.
    spec.samples.assign(8 * 8 * 3, 128);
    spec.quality = 100;
    TDecoded d;
    Decode(WriteJpeg(spec), d);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.Pixel(0, 0), (TBytes{128, 128, 128, 255}));
    EXPECT_EQ(d.Pixel(7, 7), (TBytes{128, 128, 128, 255}));
}

// Rewrites the frame header's height and width.
TBytes WithSize(TBytes file, unsigned width, unsigned height)
{
    for (size_t i = 0; i + 8 < file.size(); ++i) {
        // Looks for a baseline or progressive frame marker. Two marker bytes, two length bytes and
        // one precision byte precede the height, hence offset 5, and the width follows at 7. Both
        // are stored high byte first: 60000 becomes 0xEA, 0x60. Without a marker the file comes
        // back unchanged.
        if (file[i] == 0xFF && (file[i + 1] == 0xC0 || file[i + 1] == 0xC2)) {
            file[i + 5] = uint8_t(height >> 8);
            file[i + 6] = uint8_t(height);
            file[i + 7] = uint8_t(width >> 8);
            file[i + 8] = uint8_t(width);
            break;
        }
    }
    return file;
}

TEST(JpegDecode, BadFilesFailCleanly)
{
    TBytes good = WriteJpeg(Picture(16, 16, 3));
    TJpegSpec cmyk = Picture(8, 8, 4);
    TJpegSpec rgbCoded = Picture(8, 8, 3);
    rgbCoded.stored = JCS_RGB;
    TBytes badSignature = good;
    badSignature[0] = 0x00;
    // The oversized case still fits the header's 16-bit fields, but a square of side 65536 at four
    // bytes a pixel would take 17,179,869,184 bytes.
    struct {
        const char* name;
        TBytes file;
    } cases[] = {
        {"empty", {}},
        {"bad signature", badSignature},
        {"header cut short", TBytes(good.begin(), good.begin() + 40)},
        {"cmyk", WriteJpeg(cmyk)},
        {"rgb coded", WriteJpeg(rgbCoded)},
        {"oversized", WithSize(good, 60000, 60000)},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDecoded d;
        d.pixels = AllocateImage(2);  // a buffer already held is released first
        Decode(c.file, d);
        EXPECT_FALSE(d.ok);
        EXPECT_EQ(d.pixels, nullptr);
        EXPECT_FALSE(d.error.empty());
    }
}

// A stream that ends inside the image data ends it with the library's warning, as a file would.
TEST(JpegDecode, DataCutShortStillLoads)
{
    TBytes good = WriteJpeg(Picture(64, 64, 3));
    TDecoded d;
    // Only success and size are checked, because the content of the lost rows is whatever the
    // library fills in.
    Decode(TBytes(good.begin(), good.begin() + long(good.size() * 3 / 4)), d);
    EXPECT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.side, 64);
}

}  // namespace
