// The named image loaders: PNG and JPEG resources read through the framework's file functions.
#include "image/decodeahead.h"
#include "image/imagebuffer.h"
#include "image/jpegdecode.h"
#include "image/pngdecode.h"

#include "core/debuglog.h"
#include "files/jpegsource.h"
#include "files/ksfile.h"

namespace {

// Loads a named picture from a decoding done ahead or, when there is none, by opening the file and
// running the decoder on it. TakeAhead chooses between the two, and a decoding that failed ahead
// still counts as taken, so the file is not tried a second time. Both ways fill the same outputs,
// and a failed decoding ends in the debug log.
size_t ReadFile(void* handle, void* buffer, size_t count)
{
    return ks_read(static_cast<TFile*>(handle), buffer, count);
}

void InstallFile(jpeg_decompress_struct* cinfo, void* handle)
{
    jpeg_stdio_src_tfile(cinfo, static_cast<TFile*>(handle));
}

// The decoding of name done ahead, as the load's own outputs; false when there is none.
bool TakeAhead(char const* name, bool png, unsigned char** pixels, int* width, int* height, int* side, int* alpha,
               bool* ok, std::string* error)
{
    TDecodedAhead ahead;
    if (!name || !TakeDecodedAhead(name, png, &ahead))
        return false;
    // Frees the caller's earlier picture, as the decoders do on the direct way; the new buffer
    // then belongs to the caller.
    FreeImage(*pixels);
    *pixels = ahead.pixels;
    *ok = ahead.pixels != nullptr;
    // After a failure the sizes keep their old values and the pixels are null.
    if (*ok) {
        *width = ahead.width;
        *height = ahead.height;
        *side = ahead.side;
        if (alpha)
            *alpha = ahead.alpha;
    }
    *error = ahead.error;
    return true;
}

}  // namespace

bool EzPngLoadImage(char const* name, unsigned char** pixels, int* width, int* height, int* side, int* alpha)
{
    EzPngFreeImage(*pixels);
    *pixels = nullptr;
    bool ok = false;
    std::string error;
    if (!TakeAhead(name, true, pixels, width, height, side, alpha, &ok, &error)) {
        TFile* file = name ? ks_open(name, 0) : nullptr;
        // A null name or a file that does not open returns here, so the log line below has a name
        // to print.
        if (!file)
            return false;
        ok = PngLoadImage(TImageReader{ReadFile, file}, pixels, width, height, side, alpha, nullptr, &error);
        ks_close(file);
    }
    if (!ok)
        WriteDbg("PNG %s not loaded: %s", name, error.c_str());
    return ok;
}

void EzPngFreeImage(unsigned char* pixels)
{
    FreeImage(pixels);
}

bool EzJpegLoadImage(char const* name, unsigned char** pixels, int* width, int* height, int* side)
{
    bool ok = false;
    std::string error;
    if (!TakeAhead(name, false, pixels, width, height, side, nullptr, &ok, &error)) {
        TFile* file = name ? ks_open(name, 0) : nullptr;
        if (!file)
            return false;
        ok = JpegLoadImage(TJpegSource{InstallFile, file}, pixels, width, height, side, &error);
        // The decoder does not close its handle, so it is closed here after success and failure
        // alike.
        ks_close(file);
    }
    if (!ok)
        WriteDbg("JPEG %s not loaded: %s", name, error.c_str());
    return ok;
}

void EzJpegFreeImage(unsigned char* pixels)
{
    FreeImage(pixels);
}
