// PNG decoding into square BGRA buffers through libpng.
#pragma once

#include "image/imagereader.h"

#include <string>

// Decodes a PNG from reader. On success stores the buffer (side x side pixels, image top-left), the image
// size, the side, the alpha flag (when alpha is not null) and the channel count (always 4). On failure
// stores null, leaves the other outputs alone and, when error is given, describes the fault there.
bool PngLoadImage(const TImageReader& reader, unsigned char** pixels, int* width, int* height, int* side,
                  int* alpha, int* channels, std::string* error);

// Loads the PNG resource name through the framework's file functions; a failure is logged.
bool EzPngLoadImage(char const* name, unsigned char** pixels, int* width, int* height, int* side, int* alpha);
void EzPngFreeImage(unsigned char* pixels);
