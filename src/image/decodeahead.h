// Pictures decoded on threads of their own before their first load, so that a start's decoding runs
// while the window is being made. Only the main thread calls these.
#pragma once

#include <string>
#include <vector>

// What a decoding gave: the buffer and sizes as the decoders store them, or the decoder's message.
struct TDecodedAhead {
    unsigned char* pixels = nullptr;
    int width = 0, height = 0, side = 0, alpha = 0;
    std::string error;
};

// Reads each ".png" or ".jpg" file named now and decodes it on a thread of its own. A name that does
// not open, or is decoded ahead already, is left to its load.
void DecodeAhead(std::vector<std::string> const& names);
// Takes the decoding of name, of that kind, waiting for it to end; false when there is none. The taker
// frees the pixels.
bool TakeDecodedAhead(char const* name, bool png, TDecodedAhead* result);
// Frees every decoding no load took, once it ends.
void DropDecodedAhead();
