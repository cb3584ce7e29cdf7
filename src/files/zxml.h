// "ZXML" documents: "ZXML", packed size, plain size (little-endian), then one zlib stream.
#pragma once

#include <cstddef>
#include <vector>

// True when the bytes begin with the "ZXML" signature.
bool ksIsZxml(char const* data, size_t size);

// Inflates a whole "ZXML" file into text. Fails, leaving text empty, when the header does not
// fit the file, the plain size is beyond what the stream could hold, or zlib reports an error.
bool ksInflateZxml(char const* data, size_t size, std::vector<char>& text);
