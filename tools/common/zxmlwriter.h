// Compresses documents into "ZXML" files: "ZXML", packed size, plain size, one zlib stream.
#pragma once

#include <string>

// False (and an empty result) when zlib fails or the text is beyond 4 GiB.
bool CompressZxml(std::string const& text, std::string* zxml);
