// JPEG decoding: libjpeg reads YCbCr or grey samples, our colour stage writes the four-byte pixels.
#include "image/jpegdecode.h"

#include "image/imagebuffer.h"
#include "image/jpegcolor.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

namespace {

constexpr long kDecoderMemoryLimit = 16777216;

// libjpeg's error manager with a way back: fatal errors jump to the load instead of ending the process.
struct TJpegError {
    jpeg_error_mgr manager;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void JpegErrorExit(j_common_ptr cinfo)
{
    auto* error = reinterpret_cast<TJpegError*>(cinfo->err);
    cinfo->err->format_message(cinfo, error->message);
    std::longjmp(error->jump, 1);
}

// The colour stage takes YCbCr or grey; any other source colour space is refused.
J_COLOR_SPACE OutputSpace(j_decompress_ptr cinfo)
{
    if (cinfo->jpeg_color_space == JCS_YCbCr || cinfo->jpeg_color_space == JCS_GRAYSCALE)
        return cinfo->jpeg_color_space;
    cinfo->err->msg_code = JERR_CONVERSION_NOTIMPL;
    cinfo->err->error_exit(reinterpret_cast<j_common_ptr>(cinfo));
    return JCS_UNKNOWN;
}

void ConvertRow(j_decompress_ptr cinfo, const unsigned char* samples, unsigned char* out)
{
    if (cinfo->out_color_space == JCS_YCbCr)
        ycc_rgb_convert(samples, cinfo->output_width, out);
    else
        gray_rgb_convert(samples, cinfo->output_width, out);
}

// The decoding steps under the recovery point; the buffer is kept in *pixels so a jump can free it.
void Decode(j_decompress_ptr cinfo, unsigned char** pixels, int* width, int* height, int* side)
{
    jpeg_read_header(cinfo, TRUE);
    cinfo->out_color_space = OutputSpace(cinfo);
    cinfo->dct_method = JDCT_FLOAT;
    unsigned s = ImageSide(cinfo->image_width, cinfo->image_height);
    if (s > kMaxImageSide) {
        cinfo->err->msg_code = JERR_IMAGE_TOO_BIG;
        cinfo->err->msg_parm.i[0] = int(kMaxImageSide);
        cinfo->err->error_exit(reinterpret_cast<j_common_ptr>(cinfo));
    }
    *pixels = AllocateImage(s);
    if (!*pixels) {
        cinfo->err->msg_code = JERR_OUT_OF_MEMORY;
        cinfo->err->error_exit(reinterpret_cast<j_common_ptr>(cinfo));
    }
    jpeg_start_decompress(cinfo);
    JSAMPARRAY row = cinfo->mem->alloc_sarray(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                              cinfo->output_width * cinfo->output_components, 1);
    while (cinfo->output_scanline < cinfo->output_height) {
        unsigned line = cinfo->output_scanline;
        if (jpeg_read_scanlines(cinfo, row, 1) != 1)
            break;
        ConvertRow(cinfo, row[0], *pixels + size_t(line) * s * 4);
    }
    jpeg_finish_decompress(cinfo);
    *width = int(cinfo->image_width);
    *height = int(cinfo->image_height);
    *side = int(s);
}

}  // namespace

bool JpegLoadImage(const TJpegSource& source, unsigned char** pixels, int* width, int* height, int* side,
                   std::string* error)
{
    FreeImage(*pixels);
    *pixels = nullptr;
    jpeg_decompress_struct cinfo;
    TJpegError jerr;
    cinfo.err = jpeg_std_error(&jerr.manager);
    jerr.manager.error_exit = JpegErrorExit;
    jerr.message[0] = '\0';
    unsigned char* buffer = nullptr;
    if (setjmp(jerr.jump) != 0) {
        jpeg_destroy_decompress(&cinfo);
        FreeImage(buffer);
        if (error)
            *error = jerr.message;
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = kDecoderMemoryLimit;
    source.install(&cinfo, source.handle);
    Decode(&cinfo, &buffer, width, height, side);
    jpeg_destroy_decompress(&cinfo);
    *pixels = buffer;
    return true;
}
