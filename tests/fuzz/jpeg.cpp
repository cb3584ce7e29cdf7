// Fuzzes the JPEG decoder with arbitrary bytes; every input must decode or fail cleanly.
#include "image/imagebuffer.h"
#include "image/jpegdecode.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

namespace {

// Passes the input to JpegLoadImage through a callback that makes it libjpeg's memory source. The
// bytes are not copied, so the block must outlive the call.
struct TBlock {
    const uint8_t* data;
    size_t size;
};

void InstallBlock(jpeg_decompress_struct* cinfo, void* handle)
{
    auto* block = static_cast<TBlock*>(handle);
    jpeg_mem_src(cinfo, block->data, static_cast<unsigned long>(block->size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TBlock block{data, size};
    unsigned char* pixels = nullptr;
    int width = 0, height = 0, side = 0;
    // Touches the last four-byte pixel, at offset 60 for side 4, to expose a short buffer.
    if (JpegLoadImage(TJpegSource{InstallBlock, &block}, &pixels, &width, &height, &side, nullptr))
        pixels[(size_t(side) * side - 1) * 4] ^= 1;
    FreeImage(pixels);
    return 0;
}
