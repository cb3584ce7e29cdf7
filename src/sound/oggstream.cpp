// Ogg Vorbis decoded in pieces as a voice plays it, from the file's bytes held in memory.
#include "sound/oggstream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Decodes a compressed file held in memory piece by piece, so the whole PCM need not exist at
// once. The vorbisfile callbacks get the stream object as their source and move a byte position
// through its data. Reads count the decoded bytes against the size worked out at opening, and a
// short read marks the end until a rewind succeeds.
std::shared_ptr<TOggStream> TOggStream::Open(std::vector<unsigned char> bytes, std::string* error)
{
    std::shared_ptr<TOggStream> stream(new TOggStream(std::move(bytes)));
    // There is no close callback because the stream owns the bytes itself.
    const ov_callbacks callbacks{ReadBytes, SeekBytes, nullptr, TellBytes};
    stream->mFile = OpenOggVorbis(stream.get(), callbacks, &stream->mFormat, error);
    return stream->mFile ? stream : nullptr;
}

TOggStream::~TOggStream()
{
    if (mFile)
        ov_clear(mFile.get());
}

int64_t TOggStream::Read(int16_t* out, int64_t frames)
{
    const int64_t frameBytes = 2 * static_cast<int64_t>(mFormat.channels);
    if (mEnded || frames <= 0)
        return 0;
    const int64_t wanted = std::min(frames * frameBytes, mFormat.bufferSize - mDecodedBytes);
    const int32_t got = DecodeOggInto(mFile.get(), reinterpret_cast<char*>(out), static_cast<int32_t>(wanted));
    mDecodedBytes += got;
    // If 1000 stereo frames (4000 bytes) are asked for and 2400 bytes come, 600 frames are
    // returned and the next read gives 0.
    mEnded = got < frames * frameBytes;
    return got / frameBytes;
}

void TOggStream::Rewind()
{
    // Nothing has been read yet, so no seek is needed.
    if (mDecodedBytes == 0 && !mEnded)
        return;
    mDecodedBytes = 0;
    // A failed seek leaves the stream ended, so later reads give nothing.
    mEnded = ov_pcm_seek(mFile.get(), 0) != 0;
}

size_t TOggStream::ReadBytes(void* out, size_t size, size_t count, void* self)
{
    auto* stream = static_cast<TOggStream*>(self);
    if (size == 0)
        return 0;
    // Only whole items are handed out: 10 bytes left with items of 4 give 2 items.
    const size_t whole = std::min(count, (stream->mBytes.size() - stream->mPosition) / size);
    if (whole == 0)
        return 0;
    std::memcpy(out, stream->mBytes.data() + stream->mPosition, whole * size);
    stream->mPosition += whole * size;
    return whole;
}

int TOggStream::SeekBytes(void* self, ogg_int64_t offset, int whence)
{
    auto* stream = static_cast<TOggStream*>(self);
    ogg_int64_t target = 0;
    if (!OggSeekTarget(whence, offset, static_cast<ogg_int64_t>(stream->mPosition),
                       static_cast<ogg_int64_t>(stream->mBytes.size()), &target))
        return -1;
    stream->mPosition = static_cast<size_t>(target);
    return 0;
}

long TOggStream::TellBytes(void* self)
{
    return static_cast<long>(static_cast<TOggStream*>(self)->mPosition);
}
