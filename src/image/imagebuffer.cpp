// Sizing and allocation of decoded picture buffers.
#include "image/imagebuffer.h"

#include <cstdlib>

// Works out the power-of-two side for a picture and hands out zeroed square buffers of that side.
unsigned ImageSide(unsigned width, unsigned height)
{
    unsigned larger = width > height ? width : height;
    unsigned side = 1;
    // Stops one doubling past the limit: 5000 gives 8192, which AllocateImage refuses.
    while (side < larger && side <= kMaxImageSide)
        side *= 2;
    return side;
}

unsigned char* AllocateImage(unsigned side)
{
    if (side == 0 || side > kMaxImageSide)
        return nullptr;
    size_t bytes = size_t(side) * side * 4;
    return static_cast<unsigned char*>(std::calloc(bytes, 1));
}

void FreeImage(unsigned char* pixels)
{
    std::free(pixels);
}
