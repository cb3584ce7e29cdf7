// The Ogg reading callbacks over a framework file handle.
#include "sound/soundfile.h"

#include <cstdio>
#include <limits>

#include "files/file.h"
#include "files/ksfile.h"
#include "sound/oggdecoder.h"

size_t ks_read_func(void* ptr, size_t size, size_t count, void* handle)
{
    auto* file = static_cast<TFile*>(handle);
    if (size == 0 || count > std::numeric_limits<unsigned long>::max() / size)
        return 0;
    const unsigned long got = ks_read(file, ptr, size * count);
    // A partial element is given back to the file, so the next read starts with it.
    const unsigned long partial = got % size;
    if (partial != 0)
        file->Seek(-static_cast<long>(partial), eFileSeekCurrent);
    return got / size;
}

// Reports failure, unlike a plain seek: vorbisfile then treats the file as unseekable.
int ks_seek_func(void* handle, ogg_int64_t offset, int whence)
{
    auto* file = static_cast<TFile*>(handle);
    if (!file || !file->IsOpen())
        return -1;
    ogg_int64_t target = 0;
    if (!OggSeekTarget(whence, offset, file->Tell(), file->Size(), &target))
        return -1;
    file->Seek(static_cast<long>(target), eFileSeekStart);
    return file->Tell() == target ? 0 : -1;
}

int ks_close_func(void* handle)
{
    ks_close(static_cast<TFile*>(handle));
    return 0;
}

long ks_tell_func(void* handle)
{
    auto* file = static_cast<TFile*>(handle);
    return file && file->IsOpen() ? file->Tell() : -1;
}

ov_callbacks KsOggCallbacks()
{
    return ov_callbacks{ks_read_func, ks_seek_func, ks_close_func, ks_tell_func};
}
