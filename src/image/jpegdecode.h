// JPEG decoding into square BGRA buffers through libjpeg, with the colour stage of jpegcolor.
#pragma once

#include <string>

struct jpeg_decompress_struct;

// Gives the decompressor its data source (a framework file, a memory block).
struct TJpegSource {
    void (*install)(jpeg_decompress_struct* cinfo, void* handle);
    void* handle;
};

// Decodes a YCbCr or grey JPEG. On success stores the buffer (side x side pixels, cleared, image
// top-left), the image size and the side. Any decoder error, another colour space or a too-large image
// fails: null is stored and, when error is given, the decoder's message is put there.
bool JpegLoadImage(const TJpegSource& source, unsigned char** pixels, int* width, int* height, int* side,
                   std::string* error);

// Loads the JPEG resource name through the framework's file functions; a decoder failure is logged.
bool EzJpegLoadImage(char const* name, unsigned char** pixels, int* width, int* height, int* side);
void EzJpegFreeImage(unsigned char* pixels);
