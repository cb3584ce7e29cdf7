// The decoded picture layout shared by the PNG and JPEG loaders: a square, power-of-two BGRA buffer.
#pragma once

#include <cstddef>

// Largest side a decoder accepts; bigger headers are refused before any allocation.
constexpr unsigned kMaxImageSide = 4096;

// Smallest power of two that is at least the larger of width and height (1 for 0 or 1).
unsigned ImageSide(unsigned width, unsigned height);

// side x side pixels of four bytes, cleared to zero; null when the side is too large or memory runs out.
unsigned char* AllocateImage(unsigned side);
void FreeImage(unsigned char* pixels);
