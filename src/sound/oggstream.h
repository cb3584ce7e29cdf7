// Ogg Vorbis decoded in pieces as a voice plays it, from the file's bytes held in memory.
#pragma once

#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "linux/pcmsource.h"
#include "sound/oggdecoder.h"

class TOggStream : public TPcmSource {
public:
    // A decoder over the file's bytes; null when they do not open, with `error` saying why.
    static std::shared_ptr<TOggStream> Open(std::vector<unsigned char> bytes, std::string* error);
    ~TOggStream() override;
    TOggStream(const TOggStream&) = delete;
    TOggStream& operator=(const TOggStream&) = delete;

    // As whole decoding would give them: the stream ends at its end, at its first fault, or
    // once it fills the bytes a whole decoding reserves.
    int64_t Read(int16_t* out, int64_t frames) override;
    void Rewind() override;

    const TDecodedSound& Format() const { return mFormat; }

private:
    explicit TOggStream(std::vector<unsigned char> bytes) : mBytes(std::move(bytes)) {}
    static size_t ReadBytes(void* out, size_t size, size_t count, void* self);
    static int SeekBytes(void* self, ogg_int64_t offset, int whence);
    static long TellBytes(void* self);

    std::vector<unsigned char> mBytes;
    size_t mPosition = 0;
    std::unique_ptr<OggVorbis_File> mFile;
    TDecodedSound mFormat;
    int64_t mDecodedBytes = 0;
    bool mEnded = false;
};
