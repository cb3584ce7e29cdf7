// Where a decoder reads its bytes from: a read function over an open handle (a framework file, memory).
#pragma once

#include <cstddef>

struct TImageReader {
    // Reads up to count bytes into buffer; returns how many arrived (0 at the end or on an error).
    size_t (*read)(void* handle, void* buffer, size_t count);
    void* handle;
};
