// "ZXML" documents: "ZXML", packed size, plain size (little-endian), then one zlib stream.
#include "files/zxml.h"

#include <cstdint>
#include <cstring>

#include <zlib.h>

namespace {

// Unpacks a whole document in one call, checking the signature and both header sizes before the
// output is allocated and zlib fills it.
constexpr size_t kHeaderSize = 12;
// zlib never expands more than about 1032 to 1; larger plain sizes are lies.
constexpr uint64_t kMaxRatio = 1032;
constexpr uint64_t kMaxPlainSize = 64u << 20;

// Shifting single unsigned bytes together gives the same value on a host of either byte order and
// needs no alignment.
uint32_t ReadUint32(char const* bytes) {
    auto const* b = reinterpret_cast<unsigned char const*>(bytes);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

}  // namespace

bool ksIsZxml(char const* data, size_t size) { return size >= 4 && std::memcmp(data, "ZXML", 4) == 0; }

bool ksInflateZxml(char const* data, size_t size, std::vector<char>& text) {
    text.clear();
    if (size < kHeaderSize || !ksIsZxml(data, size)) return false;
    uint64_t const packed = ReadUint32(data + 4);
    uint64_t const plain = ReadUint32(data + 8);
    // The arithmetic is 64-bit, so 32-bit header fields cannot wrap it. A packed size of 10 allows
    // at most 10 * 1032 + 64 = 10384 plain bytes.
    if (kHeaderSize + packed > size || plain > kMaxPlainSize || plain > packed * kMaxRatio + 64) return false;
    text.resize(plain);
    uLongf length = uLongf(plain);
    int const result = uncompress(reinterpret_cast<Bytef*>(text.data()), &length,
                                  reinterpret_cast<Bytef const*>(data + kHeaderSize), uLong(packed));
    if (result != Z_OK) {
        text.clear();
        return false;
    }
    // zlib has set length to the bytes it wrote, which can be fewer than the header promised.
    text.resize(length);
    return true;
}
