// Writers for the decoder tests' PNG and JPEG files.
#include "imagefiles.h"

#include "image/imagebuffer.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace {

// Makes image files in memory by pointing libpng and libjpeg at byte buffers, and feeds such bytes
// back to the decoders through callbacks. WritePng and WriteJpeg each turn a spec into a finished
// byte vector. TMemoryReader refers to a vector without copying it, and its two accessors pair a
// function below with the reader's own address as the handle. TDecoded holds what a decode
// returned and releases the pixels.
void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<TBytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void WriteTrns(png_structp png, png_infop info, const TPngSpec& spec)
{
    if (spec.trns.empty())
        return;
    // Palette images take one alpha per palette index, while the other types take a single colour
    // that counts as transparent.
    if (spec.colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_tRNS(png, info, spec.trns.data(), int(spec.trns.size()), nullptr);
        return;
    }
    png_color_16 colour{};
    // Joins two bytes, high byte first: 0x01, 0x2C gives 300. Grey needs two bytes in trns and RGB
    // needs six.
    auto sample = [&](size_t i) { return png_uint_16(spec.trns[2 * i] << 8 | spec.trns[2 * i + 1]); };
    if (spec.colorType == PNG_COLOR_TYPE_GRAY) {
        colour.gray = sample(0);
    } else {
        colour.red = sample(0);
        colour.green = sample(1);
        colour.blue = sample(2);
    }
    png_set_tRNS(png, info, nullptr, 0, &colour);
}

size_t RowBytes(const TPngSpec& spec)
{
    int channels = spec.colorType == PNG_COLOR_TYPE_RGB ? 3 : spec.colorType == PNG_COLOR_TYPE_RGBA ? 4
                   : spec.colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 1;
    // Rows start on a byte boundary, so the bits are rounded up: 10 grey pixels at 1 bit take (10
    // + 7) / 8 = 2 bytes.
    return (size_t(spec.width) * channels * spec.bitDepth + 7) / 8;
}

// The library's memory source; an empty block raises its "Empty input file" error inside the load.
void InstallMemory(jpeg_decompress_struct* cinfo, void* handle)
{
    auto* reader = static_cast<TMemoryReader*>(handle);
    jpeg_mem_src(cinfo, reader->data.data(), static_cast<unsigned long>(reader->data.size()));
}

size_t ReadMemory(void* handle, void* buffer, size_t count)
{
    auto* reader = static_cast<TMemoryReader*>(handle);
    size_t left = reader->data.size() - reader->position;
    // A read near the end comes back short, and at the end it gives 0: with 10 bytes and position
    // 8, asking for 4 copies 2.
    size_t n = count < left ? count : left;
    if (n > 0)
        std::memcpy(buffer, reader->data.data() + reader->position, n);
    reader->position += n;
    return n;
}

}  // namespace

TBytes WritePng(const TPngSpec& spec)
{
    TBytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendBytes, nullptr);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colorType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!spec.palette.empty())
        png_set_PLTE(png, info, reinterpret_cast<png_const_colorp>(spec.palette.data()),
                     int(spec.palette.size() / 3));
    WriteTrns(png, info, spec);
    if (spec.gamma > 0)
        png_set_gAMA(png, info, spec.gamma);
    // Writes the chunks that come before the image data, so palette, transparency and gamma must
    // be set by now.
    png_write_info(png, info);
    // Having a pointer to every row lets png_write_image make all the Adam7 passes itself. The
    // rows stay in the spec, which must hold height * RowBytes bytes.
    std::vector<png_bytep> rows(spec.height);
    for (unsigned i = 0; i < spec.height; ++i)
        rows[i] = const_cast<png_bytep>(spec.rows.data()) + i * RowBytes(spec);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

TBytes GreyPng(unsigned width, unsigned height, uint8_t grey)
{
    TPngSpec spec;
    spec.width = width;
    spec.height = height;
    spec.colorType = 0;
    // One byte per pixel is the whole image, because the spec's default depth is 8 bits.
    spec.rows.assign(size_t(width) * height, grey);
    return WritePng(spec);
}

TBytes WriteJpeg(const TJpegSpec& spec)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates the memory itself and stores the address and size
    // through these pointers.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = spec.width;
    cinfo.image_height = spec.height;
    cinfo.input_components = spec.components;
    cinfo.in_color_space = spec.components == 1 ? JCS_GRAYSCALE : spec.components == 4 ? JCS_CMYK : JCS_RGB;
    // The defaults depend on in_color_space, so the input fields are set before this call and the
    // overrides after it.
    jpeg_set_defaults(&cinfo);
    if (spec.stored)
        jpeg_set_colorspace(&cinfo, J_COLOR_SPACE(spec.stored));
    jpeg_set_quality(&cinfo, spec.quality, TRUE);
    // Both the defaults and jpeg_set_colorspace choose sampling factors, so they are levelled
    // here, after those calls.
    for (int c = 0; c < cinfo.num_components; ++c)
        cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    // Doubling only the first component halves the others each way: a 16 x 16 image then stores 8
    // x 8 chroma samples.
    if (spec.subsampled)
        cinfo.comp_info[0].h_samp_factor = cinfo.comp_info[0].v_samp_factor = 2;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(spec.samples.data()) +
                       size_t(cinfo.next_scanline) * spec.width * spec.components;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Buffer and size are final only after the finish call. Destroying the compressor leaves the
    // block to the caller, so it is copied and then freed.
    TBytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

TImageReader TMemoryReader::Reader()
{
    // The handle is this object, so it must stay alive and in place while the decoder reads. Reads
    // go on from position, not from the start.
    return {ReadMemory, this};
}

TJpegSource TMemoryReader::Source()
{
    // Unlike Reader, this offers the whole block from its first byte and ignores position.
    return {InstallMemory, this};
}

TDecoded::~TDecoded()
{
    FreeImage(pixels);
}

TBytes TDecoded::Pixel(int x, int y) const
{
    // Rows are side pixels apart, not width: with side 8, pixel (3, 2) starts at byte (2 * 8 + 3)
    // * 4 = 76.
    const unsigned char* p = pixels + (size_t(y) * side + x) * 4;
    return TBytes(p, p + 4);
}
