// Decoding ahead: each file is read on the main thread, through the framework's files, and decoded
// from memory on a thread of its own; a load takes the result by the file's name.
#include "image/decodeahead.h"

#include <algorithm>
#include <cstring>
#include <future>
#include <map>

#include <jpeglib.h>

#include "files/ksfile.h"
#include "image/imagebuffer.h"
#include "image/jpegdecode.h"
#include "image/pngdecode.h"

namespace {

// Turns a list of picture names into decodings that run side by side and wait in Pending until a
// load collects them. DecodeAhead reads a file whole, moves its bytes into a task and keeps the
// future under the name; the task decodes through ReadBytes or InstallBytes. TakeDecodedAhead and
// DropDecodedAhead wait for a task and remove its entry. Pending has no lock: the tasks never
// touch it, so the functions that do must share one thread.
struct TBytes {
    std::vector<unsigned char> data;
    size_t at = 0;
};

struct TPending {
    bool png;
    std::future<TDecodedAhead> result;
};

std::map<std::string, TPending> Pending;

bool EndsWith(std::string const& text, char const* end)
{
    size_t length = std::strlen(end);
    // The size test comes first because the subtraction would wrap for a shorter name; the match
    // is case-sensitive.
    return text.size() >= length && text.compare(text.size() - length, length, end) == 0;
}

bool ReadWhole(char const* name, std::vector<unsigned char>* data)
{
    TFile* file = ks_open(name, 0);
    if (!file)
        return false;
    unsigned char block[65536];
    for (unsigned long got; (got = ks_read(file, block, sizeof block)) > 0;)
        data->insert(data->end(), block, block + got);
    ks_close(file);
    return true;
}

size_t ReadBytes(void* handle, void* buffer, size_t count)
{
    auto* bytes = static_cast<TBytes*>(handle);
    // Cut to what is left, so a read at the end gives 0, which the PNG decoder takes as a short
    // read.
    size_t n = std::min(count, bytes->data.size() - bytes->at);
    std::memcpy(buffer, bytes->data.data() + bytes->at, n);
    bytes->at += n;
    return n;
}

void InstallBytes(jpeg_decompress_struct* cinfo, void* handle)
{
    auto* bytes = static_cast<TBytes*>(handle);
    jpeg_mem_src(cinfo, bytes->data.data(), static_cast<unsigned long>(bytes->data.size()));
}

// Holds the bytes by value: both decoders read from them in place until the load returns.
TDecodedAhead Decode(TBytes bytes, bool png)
{
    TDecodedAhead d;
    if (png)
        PngLoadImage(TImageReader{ReadBytes, &bytes}, &d.pixels, &d.width, &d.height, &d.side, &d.alpha,
                     nullptr, &d.error);
    else
        JpegLoadImage(TJpegSource{InstallBytes, &bytes}, &d.pixels, &d.width, &d.height, &d.side, &d.error);
    return d;
}

}  // namespace

void DecodeAhead(std::vector<std::string> const& names)
{
    for (std::string const& name : names) {
        bool png = EndsWith(name, ".png");
        TBytes bytes;
        if ((!png && !EndsWith(name, ".jpg")) || Pending.count(name) || !ReadWhole(name.c_str(), &bytes.data))
            continue;
        // The async policy starts the thread at once; a deferred task would decode only when a
        // load asks.
        Pending[name] = TPending{png, std::async(std::launch::async, Decode, std::move(bytes), png)};
    }
}

bool TakeDecodedAhead(char const* name, bool png, TDecodedAhead* result)
{
    auto pending = Pending.find(name);
    if (pending == Pending.end() || pending->second.png != png)
        return false;
    *result = pending->second.result.get();
    Pending.erase(pending);
    return true;
}

void DropDecodedAhead()
{
    // get() waits for a running task; a failed one gives null, which FreeImage accepts.
    for (auto& pending : Pending)
        FreeImage(pending.second.result.get().pixels);
    Pending.clear();
}
