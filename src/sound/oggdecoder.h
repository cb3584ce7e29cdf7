// Ogg Vorbis decoding to 16-bit PCM through caller-supplied vorbisfile callbacks: the format, the whole file.
#pragma once

#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <memory>
#include <string>

#include "linux/audiomixer.h"

// The most PCM one sound may hold, in bytes.
constexpr int64_t kMaxSoundBytes = 100000000;

struct TDecodedSound {
    std::shared_ptr<TPcmBuffer> pcm;  // buffer size + 4 bytes, zero past the decoded part
    int32_t rate = 0;
    int32_t channels = 0;
    double duration = 0.0;
    int32_t bufferSize = 0;
    int32_t decodedBytes = 0;
};

// Opens the stream and reads its format. On failure `error` says why, the decoder is gone and
// the caller still owns the source; on success the caller clears the decoder with ov_clear.
std::unique_ptr<OggVorbis_File> OpenOggVorbis(void* source, ov_callbacks callbacks, TDecodedSound* out,
                                              std::string* error);

// Decodes into `bytes` until `size` bytes are filled, the stream ends or it fails; the bytes decoded.
int32_t DecodeOggInto(OggVorbis_File* file, char* bytes, int32_t size);

// Decodes the whole stream. On success the source has been closed through the
// callbacks; on failure `error` says why and the caller still owns the source.
bool DecodeOggVorbis(void* source, ov_callbacks callbacks, TDecodedSound* out, std::string* error);

// Reads only the format and the size of the PCM (no `pcm`, no decoded bytes); otherwise as above.
bool ProbeOggVorbis(void* source, ov_callbacks callbacks, TDecodedSound* out, std::string* error);

// The bytes reserved for a sound's PCM: 2 × (seconds + 0.1) × channels × rate,
// or -1 when the duration is not usable or the size exceeds kMaxSoundBytes.
int64_t SoundBufferSize(double seconds, int channels, int rate);

// Where a vorbisfile seek by `offset` from `whence` lands in a source of `size` bytes read up to
// `position`; false for an unknown origin or a place outside the source.
bool OggSeekTarget(int whence, ogg_int64_t offset, ogg_int64_t position, ogg_int64_t size, ogg_int64_t* target);
