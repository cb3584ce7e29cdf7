// Compresses documents into "ZXML" files: "ZXML", packed size, plain size, one zlib stream.
#include "zxmlwriter.h"

#include <zlib.h>

#include <cstdint>
#include <limits>

namespace {

// Builds the compressed file in memory: a 12-byte header with both sizes stored low byte first,
// then the zlib data.
void AppendUint32(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out += char(value >> (8 * i) & 0xFF);
}

}  // namespace

bool CompressZxml(std::string const& text, std::string* zxml) {
    zxml->clear();
    if (text.size() > std::numeric_limits<uint32_t>::max()) return false;
    // The worst-case size; compress2 replaces it with the real one, which the header and the final
    // append use.
    uLongf packed = compressBound(uLong(text.size()));
    std::string stream(packed, '\0');
    if (compress2(reinterpret_cast<Bytef*>(stream.data()), &packed, reinterpret_cast<Bytef const*>(text.data()),
                  uLong(text.size()), Z_BEST_COMPRESSION) != Z_OK) {
        return false;
    }
    *zxml = "ZXML";
    // Packed size comes before plain size.
    AppendUint32(*zxml, uint32_t(packed));
    AppendUint32(*zxml, uint32_t(text.size()));
    zxml->append(stream.data(), packed);
    return true;
}
