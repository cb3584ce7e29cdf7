// Fuzzes the PNG decoder with arbitrary bytes; every input must decode or fail cleanly.
#include "image/imagebuffer.h"
#include "image/pngdecode.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Feeds the input to PngLoadImage through a read callback that advances a position in the block,
// then touches the last pixel to expose a short buffer.
struct TBlock {
    const uint8_t* data;
    size_t size;
    size_t position;
};

size_t ReadBlock(void* handle, void* buffer, size_t count)
{
    auto* block = static_cast<TBlock*>(handle);
    // Clamps to what is left: at position 8 of 10, a request for 4 gives 2, and at the end 0.
    // Position never passes size, so the subtraction cannot wrap.
    size_t n = count < block->size - block->position ? count : block->size - block->position;
    std::memcpy(buffer, block->data + block->position, n);
    block->position += n;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TBlock block{data, size, 0};
    unsigned char* pixels = nullptr;
    int width = 0, height = 0, side = 0, alpha = 0, channels = 0;
    if (PngLoadImage(TImageReader{ReadBlock, &block}, &pixels, &width, &height, &side, &alpha, &channels, nullptr))
        pixels[(size_t(side) * side - 1) * 4] ^= 1;
    FreeImage(pixels);
    return 0;
}
