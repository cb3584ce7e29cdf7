// The Ogg reading callbacks over a framework file handle.
#pragma once

#include <vorbis/vorbisfile.h>

class TFile;

size_t ks_read_func(void* ptr, size_t size, size_t count, void* handle);
int ks_seek_func(void* handle, ogg_int64_t offset, int whence);
int ks_close_func(void* handle);
long ks_tell_func(void* handle);

ov_callbacks KsOggCallbacks();
