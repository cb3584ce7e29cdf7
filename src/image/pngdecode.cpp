// PNG decoding: libpng with its transformations set to give blue, green, red, alpha bytes.
#include "image/pngdecode.h"

#include "image/imagebuffer.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Chunks libpng would read whole into memory of the size they claim, which no picture shown needs:
// text, palette suggestions, calibrations, Exif and ICC profiles. They are skipped unread.
png_byte const kSkippedChunks[] = "tEXt\0zTXt\0iTXt\0sPLT\0pCAL\0sCAL\0eXIf\0iCCP";

// State of one load; libpng's error callback jumps back to the recovery point with it.
struct TPngLoad {
    TImageReader reader;
    png_structp png = nullptr;
    png_infop info = nullptr;
    // Rows and pixels are kept here, not in Decode, because an error jumps out of Decode and
    // PngLoadImage must still find them to free.
    png_bytep* rows = nullptr;
    unsigned char* pixels = nullptr;
    char message[128] = "";
};

// Must not return to libpng, so it copies the text, cut to 127 characters, and then jumps.
void png_cexcept_error(png_structp png, png_const_charp message)
{
    auto* load = static_cast<TPngLoad*>(png_get_error_ptr(png));
    std::snprintf(load->message, sizeof load->message, "%s", message ? message : "error");
    png_longjmp(png, 1);
}

void png_quiet_warning(png_structp, png_const_charp)
{
}

void png_read_data(png_structp png, png_bytep data, png_size_t length)
{
    auto* load = static_cast<TPngLoad*>(png_get_io_ptr(png));
    // libpng expects the full length, so a short read counts as an error.
    if (load->reader.read(load->reader.handle, data, length) != length)
        png_error(png, "Read Error");
}

// Requests the transformations that turn any PNG into 8-bit BGRA; returns the first alpha decision.
int RequestTransforms(png_structp png, png_infop info)
{
    int colorType = png_get_color_type(png, info);
    png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (png_get_bit_depth(png, info) < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // Taken from the file's own colour type; Decode settles it again for palette pictures.
    int alpha = (colorType & PNG_COLOR_MASK_ALPHA) ? 1 : 0;
    // Pixels without alpha get an opaque fourth byte, which makes them four bytes wide like the
    // others.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    double fileGamma = 0;
    // Brightness is adjusted for a 2.2 display only when the file states its gamma.
    if (png_get_gAMA(png, info, &fileGamma))
        png_set_gamma(png, 2.2, fileGamma);
    png_set_interlace_handling(png);
    return alpha;
}

// The decoding steps under the recovery point; every libpng error lands back in PngLoadImage.
void Decode(TPngLoad& load, int* width, int* height, int* side, int* alpha)
{
    png_set_read_fn(load.png, &load, png_read_data);
    // HasSignature has already read these eight bytes from the reader, which cannot go back.
    png_set_sig_bytes(load.png, 8);
    // Makes png_read_info refuse a header wider or higher than the limit.
    png_set_user_limits(load.png, kMaxImageSide, kMaxImageSide);
    // Must come before png_read_info, which meets these chunks. A name takes four letters and a
    // null, so 40 bytes give 8 names.
    png_set_keep_unknown_chunks(load.png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks, sizeof kSkippedChunks / 5);
    png_read_info(load.png, load.info);
    // Read before the update below, after which a palette picture reports RGB or RGBA.
    int colorType = png_get_color_type(load.png, load.info);
    int hasAlpha = RequestTransforms(load.png, load.info);
    png_read_update_info(load.png, load.info);
    // A palette picture has alpha when its transparency chunk was turned into an alpha channel.
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        hasAlpha = (png_get_color_type(load.png, load.info) & PNG_COLOR_MASK_ALPHA) ? 1 : 0;
    png_uint_32 w = png_get_image_width(load.png, load.info);
    png_uint_32 h = png_get_image_height(load.png, load.info);
    unsigned s = ImageSide(w, h);
    // The row check keeps png_read_image inside the buffer: a picture 300 wide may use at most
    // 1200 bytes a row.
    if (s > kMaxImageSide || png_get_rowbytes(load.png, load.info) > size_t(w) * 4)
        png_error(load.png, "image too large");
    load.pixels = AllocateImage(s);
    load.rows = static_cast<png_bytep*>(std::calloc(h ? h : 1, sizeof(png_bytep)));
    if (!load.pixels || !load.rows)
        png_error(load.png, "out of memory");
    // Rows lie a full side apart: for 300 by 200 the side is 512, row 1 starts at byte 2048, and
    // the space to the right and below stays zero.
    for (png_uint_32 i = 0; i < h; ++i)
        load.rows[i] = load.pixels + size_t(i) * 4 * s;
    png_read_image(load.png, load.rows);
    // An error in the closing chunks still fails the load; the outputs are set after it, so they
    // remain untouched then.
    png_read_end(load.png, nullptr);
    *width = int(w);
    *height = int(h);
    *side = int(s);
    if (alpha)
        *alpha = hasAlpha;
}

bool HasSignature(const TImageReader& reader)
{
    png_byte signature[8];
    return reader.read(reader.handle, signature, 8) == 8 && png_sig_cmp(signature, 0, 8) == 0;
}

}  // namespace

bool PngLoadImage(const TImageReader& reader, unsigned char** pixels, int* width, int* height, int* side,
                  int* alpha, int* channels, std::string* error)
{
    FreeImage(*pixels);
    *pixels = nullptr;
    if (!HasSignature(reader)) {
        if (error)
            *error = "not a PNG file";
        return false;
    }
    TPngLoad load;
    load.reader = reader;
    load.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &load, png_cexcept_error, png_quiet_warning);
    if (load.png)
        load.info = png_create_info_struct(load.png);
    bool ok = false;
    // The recovery point must be set before Decode; a jump lands here with a nonzero value, skips
    // both branches and leaves ok false.
    if (load.info && setjmp(png_jmpbuf(load.png)) == 0) {
        Decode(load, width, height, side, alpha);
        ok = true;
    } else if (!load.info) {
        std::snprintf(load.message, sizeof load.message, "out of memory");
    }
    // Reached after success and failure alike; the pixels outlive it only on success.
    png_destroy_read_struct(load.png ? &load.png : nullptr, load.info ? &load.info : nullptr, nullptr);
    std::free(load.rows);
    if (!ok) {
        FreeImage(load.pixels);
        if (error)
            *error = load.message;
        return false;
    }
    *pixels = load.pixels;
    if (channels)
        *channels = 4;
    return true;
}
