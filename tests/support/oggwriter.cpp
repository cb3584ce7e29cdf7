// Test sounds: small Ogg Vorbis files encoded on the spot, and a memory source for the decoder.
#include "oggwriter.h"

#include "common/oggencoder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

// Makes tone files with the shared encoder, patches or saves their bytes, and serves bytes to
// vorbisfile from memory. The four callbacks receive a TMemoryOggSource as their handle and share
// its position, so reads, seeks and tells agree as on a stdio file. The source must therefore
// outlive the decoder that uses it.
std::vector<unsigned char> EncodeOgg(int rate, int channels, int64_t frames)
{
    TOggOptions options;
    options.pagePerPacket = true;  // short files still have several pages
    return EncodeOgg(rate, channels, frames,
                     [rate](int64_t frame, int) {
                         // The channel argument is ignored, so all channels carry the same tone,
                         // peaking at 0.5.
                         return 0.5f * static_cast<float>(std::sin(2.0 * M_PI * 440.0 * frame / rate));
                     },
                     options);
}

void SetFinalGranule(std::vector<unsigned char>* bytes, int64_t granule)
{
    const unsigned char capture[] = {'O', 'g', 'g', 'S'};
    // The last capture pattern is taken as the start of the last page; without one the bytes stay
    // as they are.
    auto at = std::find_end(bytes->begin(), bytes->end(), capture, capture + 4);
    if (at == bytes->end())
        return;
    unsigned char* header = &*at;
    // The position is stored low byte first in header bytes 6 to 13: 300 becomes 0x2C, 0x01 and
    // six zeros.
    for (int i = 0; i < 8; ++i)
        header[6 + i] = static_cast<unsigned char>(static_cast<uint64_t>(granule) >> (8 * i));
    ogg_page page;
    page.header = header;
    page.header_len = 27 + header[26];
    page.body = header + page.header_len;
    page.body_len = 0;
    // The body length is the sum of the segment table: segments of 255, 255 and 10 make 520 bytes
    // after a 30-byte header.
    for (int i = 0; i < header[26]; ++i)
        page.body_len += header[27 + i];
    // The checksum covers the changed bytes, and a reader drops a page whose checksum does not
    // match.
    ogg_page_checksum_set(&page);
}

bool WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing flushes buffered data and can fail too. It stands first so the file is closed even
    // after a short write.
    return std::fclose(file) == 0 && written;
}

namespace {

size_t MemoryRead(void* ptr, size_t size, size_t count, void* handle)
{
    auto* source = static_cast<TMemoryOggSource*>(handle);
    const size_t left = source->bytes.size() - source->position;
    // Counts whole items, as fread does: 10 bytes left at size 4 give 2 items. Size 0 must not
    // reach the division.
    const size_t n = size == 0 ? 0 : std::min(count, left / size);
    if (n > 0)
        std::memcpy(ptr, source->bytes.data() + source->position, n * size);
    source->position += n * size;
    return n;
}

int MemorySeek(void* handle, ogg_int64_t offset, int whence)
{
    auto* source = static_cast<TMemoryOggSource*>(handle);
    // vorbisfile tries a seek on opening, and this failure makes it treat the source as a plain
    // stream.
    if (!source->seekable)
        return -1;
    const int64_t base = whence == SEEK_SET   ? 0
                         : whence == SEEK_CUR ? static_cast<int64_t>(source->position)
                                              : static_cast<int64_t>(source->bytes.size());
    const int64_t target = base + offset;
    // The end itself is a valid target, which vorbisfile needs to find the length. A refused seek
    // leaves position unchanged.
    if (target < 0 || target > static_cast<int64_t>(source->bytes.size()))
        return -1;
    source->position = static_cast<size_t>(target);
    return 0;
}

int MemoryClose(void* handle)
{
    static_cast<TMemoryOggSource*>(handle)->closed = true;
    return 0;
}

long MemoryTell(void* handle)
{
    return static_cast<long>(static_cast<TMemoryOggSource*>(handle)->position);
}

}  // namespace

ov_callbacks MemoryOggCallbacks()
{
    return ov_callbacks{MemoryRead, MemorySeek, MemoryClose, MemoryTell};
}
