// Ogg Vorbis decoding to 16-bit PCM through caller-supplied vorbisfile callbacks: the format, the whole file.
#include "sound/oggdecoder.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Turns Ogg Vorbis data into 16-bit PCM, reading the source only through the callbacks given.
// Opening a stream also checks its format and works out the buffer size, and both probing and
// whole decoding start from that step. Probing stops there, while decoding allocates the buffer
// and fills it. Clearing the decoder closes the source if a close callback was supplied, so the
// failure path detaches the source first.
bool ReadFormat(OggVorbis_File* file, TDecodedSound* out, std::string* error)
{
    const vorbis_info* info = ov_info(file, -1);
    if (!info || info->channels < 1 || info->channels > 2 || info->rate <= 0 ||
        info->rate > 1000000) {
        *error = "OGG file has an unsupported format";
        return false;
    }
    out->rate = static_cast<int32_t>(info->rate);
    out->channels = info->channels;
    // On failure this is a negative code, which SoundBufferSize rejects as a length.
    out->duration = ov_time_total(file, -1);
    const int64_t size = SoundBufferSize(out->duration, out->channels, out->rate);
    if (size < 0) {
        *error = "OGG file has no usable length";
        return false;
    }
    // The cast fits, as the size is at most kMaxSoundBytes.
    out->bufferSize = static_cast<int32_t>(size);
    return true;
}

}  // namespace

std::unique_ptr<OggVorbis_File> OpenOggVorbis(void* source, ov_callbacks callbacks, TDecodedSound* out,
                                              std::string* error)
{
    auto file = std::make_unique<OggVorbis_File>();
    std::memset(file.get(), 0, sizeof(OggVorbis_File));
    if (ov_open_callbacks(source, file.get(), nullptr, 0, callbacks) < 0) {
        *error = "OGG file could not be opened";
        return nullptr;
    }
    if (!ReadFormat(file.get(), out, error)) {
        file->datasource = nullptr;  // the caller closes the source
        ov_clear(file.get());
        return nullptr;
    }
    return file;
}

int32_t DecodeOggInto(OggVorbis_File* file, char* bytes, int32_t size)
{
    int32_t offset = 0;
    int section = 0;
    while (offset < size) {
        // Asks for little-endian, 16-bit, signed samples. One call may deliver far less than
        // requested, hence the loop.
        const long got = ov_read(file, bytes + offset, size - offset, 0, 2, 1, &section);
        // Zero is the end of the stream and a negative value a fault; either way the bytes decoded
        // so far are kept.
        if (got <= 0)
            break;
        offset += static_cast<int32_t>(got);
    }
    return offset;
}

int64_t SoundBufferSize(double seconds, int channels, int rate)
{
    if (!std::isfinite(seconds) || seconds <= 0.0)
        return -1;
    // One second of stereo at 44100 gives 2 × 1.1 × 2 × 44100 = 194040 bytes.
    const double bytes =
        2.0 * (seconds + static_cast<double>(0.1f)) * channels * static_cast<double>(rate);
    if (!(bytes <= static_cast<double>(kMaxSoundBytes)))
        return -1;
    return static_cast<int64_t>(bytes);
}

bool ProbeOggVorbis(void* source, ov_callbacks callbacks, TDecodedSound* out, std::string* error)
{
    std::unique_ptr<OggVorbis_File> file = OpenOggVorbis(source, callbacks, out, error);
    if (!file)
        return false;
    ov_clear(file.get());
    return true;
}

bool DecodeOggVorbis(void* source, ov_callbacks callbacks, TDecodedSound* out, std::string* error)
{
    std::unique_ptr<OggVorbis_File> file = OpenOggVorbis(source, callbacks, out, error);
    if (!file)
        return false;
    const size_t bytes = static_cast<size_t>(out->bufferSize) + 4;
    // Rounds up to whole samples: a buffer size of 5 needs 9 bytes and so 5 samples.
    out->pcm = std::make_shared<TPcmBuffer>((bytes + 1) / 2, int16_t{0});
    out->decodedBytes =
        DecodeOggInto(file.get(), reinterpret_cast<char*>(out->pcm->data()), out->bufferSize);
    ov_clear(file.get());
    return true;
}

bool OggSeekTarget(int whence, ogg_int64_t offset, ogg_int64_t position, ogg_int64_t size, ogg_int64_t* target)
{
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR)
        base = position;
    else if (whence == SEEK_END)
        base = size;
    else if (whence != SEEK_SET)
        return false;
    // Bounding the offset by the size first keeps the sums from overflowing. With size 100 and
    // position 40, moving 70 onward is refused, while -10 from the end lands on 90. The end itself
    // is a valid place.
    if (offset < -size || offset > size || base + offset < 0 || base + offset > size)
        return false;
    *target = base + offset;
    return true;
}
