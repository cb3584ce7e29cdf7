// The JPEG decoder's colour stage: YCbCr and grey samples to blue, green, red, 255 pixels.
#pragma once

// Converts count pixels of interleaved Y, Cb, Cr samples (JFIF equations, 16-bit fixed point).
void ycc_rgb_convert(const unsigned char* ycc, unsigned count, unsigned char* bgra);

// Converts count grey samples.
void gray_rgb_convert(const unsigned char* grey, unsigned count, unsigned char* bgra);
