// PNG and JPEG encoding through libpng and libjpeg.
#include "imagewriter.h"

#include <png.h>

#include <cstdio>
// libjpeg's header needs the stdio declarations first.
#include <jpeglib.h>

namespace {

// Encodes an RGBA image row by row into an open file, through libpng or libjpeg. Both writers copy
// each pixel row into a scratch row in the layout the library expects, and both hold the file in a
// closer whose destructor covers the early returns. Success is reported from an explicit close at
// the end, because buffered bytes may fail to reach the disk only then.
struct TFileCloser {
    FILE* file;
    ~TFileCloser()
    {
        if (file)
            std::fclose(file);
    }
    // Needs an open file; clearing the pointer keeps the destructor from closing it twice.
    bool Close()
    {
        const bool ok = std::fclose(file) == 0;
        file = nullptr;
        return ok;
    }
};

}  // namespace

bool WritePng(std::string const& path, TRgbaImage const& image, bool alpha)
{
    TFileCloser out{std::fopen(path.c_str(), "wb")};
    if (!out.file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A null info covers both failed creations, since libpng's destroy call accepts a null png.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Built before setjmp, so a libpng error that jumps back there still leaves the row to be
    // destroyed on return.
    std::vector<uint8_t> row(static_cast<size_t>(image.width) * 4);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, out.file);
    png_set_IHDR(png, info, image.width, image.height, 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    const int channels = alpha ? 4 : 3;
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* source = &image.pixels[static_cast<size_t>(y) * image.width * 4];
        // Source pixels stay 4 bytes apart: with 3 channels, pixel 2 goes from bytes 8..10 to
        // bytes 6..8.
        for (int x = 0; x < image.width; ++x)
            for (int c = 0; c < channels; ++c)
                row[static_cast<size_t>(x) * channels + c] = source[x * 4 + c];
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out.Close();
}

bool WriteJpeg(std::string const& path, TRgbaImage const& image, int quality)
{
    TFileCloser out{std::fopen(path.c_str(), "wb")};
    if (!out.file)
        return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr error;
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out.file);
    cinfo.image_width = static_cast<JDIMENSION>(image.width);
    cinfo.image_height = static_cast<JDIMENSION>(image.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Must follow the colour space, which it reads, and precede the quality and sampling settings,
    // which it would overwrite.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // Full-resolution chroma keeps thin coloured text and rims sharp.
    for (int i = 0; i < cinfo.num_components; ++i)
        cinfo.comp_info[i].h_samp_factor = cinfo.comp_info[i].v_samp_factor = 1;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(image.width) * 3);
    // jpeg_write_scanlines advances next_scanline, which ends the loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        const uint8_t* source = &image.pixels[static_cast<size_t>(cinfo.next_scanline) * image.width * 4];
        for (int x = 0; x < image.width; ++x)
            for (int c = 0; c < 3; ++c)
                row[static_cast<size_t>(x) * 3 + c] = source[x * 4 + c];
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return out.Close();
}
