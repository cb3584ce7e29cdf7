// A libjpeg data source that reads the compressed stream from a TFile.
#include "files/jpegsource.h"

#include <jerror.h>

#include "files/ksfile.h"

namespace {

// Feeds a JPEG decompressor from a TFile through a fixed buffer. jpeg_stdio_src_tfile installs the
// callbacks and leaves the buffer empty; libjpeg then calls init_source once per image, asks for a
// refill whenever the buffer runs dry, and skips unwanted data through the same refill. The state
// sits in a struct that libjpeg sees only as its own source manager.
constexpr size_t kBufferSize = 4096;

// pub has to stay the first member: libjpeg holds a pointer to it, and SourceOf casts that pointer
// back to the whole struct.
struct TFileSource {
    jpeg_source_mgr pub;
    TFile* file;
    JOCTET* buffer;
    boolean startOfFile;
};

TFileSource* SourceOf(j_decompress_ptr cinfo) { return reinterpret_cast<TFileSource*>(cinfo->src); }

void init_source_tfile(j_decompress_ptr cinfo) { SourceOf(cinfo)->startOfFile = TRUE; }

// A stream that ends early is closed with an end-of-image marker so the decoder can finish.
boolean fill_input_buffer_tfile(j_decompress_ptr cinfo) {
    TFileSource* source = SourceOf(cinfo);
    size_t count = ks_read(source->file, source->buffer, kBufferSize);
    if (count == 0) {
        // With no byte read since init_source there is no image to finish, so this raises an
        // error; ERREXIT does not return.
        if (source->startOfFile) ERREXIT(cinfo, JERR_INPUT_EMPTY);
        WARNMS(cinfo, JWRN_JPEG_EOF);
        source->buffer[0] = JOCTET(0xFF);
        source->buffer[1] = JOCTET(JPEG_EOI);
        count = 2;
    }
    source->pub.next_input_byte = source->buffer;
    source->pub.bytes_in_buffer = count;
    source->startOfFile = FALSE;
    return TRUE;
}

void skip_input_data_tfile(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    jpeg_source_mgr* source = cinfo->src;
    // Each pass drops a whole buffer: with 100 bytes left, a skip of 5000 becomes 4900, then 804
    // after a full refill of 4096.
    while (count > long(source->bytes_in_buffer)) {
        count -= long(source->bytes_in_buffer);
        fill_input_buffer_tfile(cinfo);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= size_t(count);
}

void term_source_tfile(j_decompress_ptr) {}

}  // namespace

void jpeg_stdio_src_tfile(j_decompress_ptr cinfo, TFile* file) {
    // A source left by another reader is not ours to reuse.
    if (!cinfo->src || cinfo->src->init_source != init_source_tfile) {
        j_common_ptr common = reinterpret_cast<j_common_ptr>(cinfo);
        // The permanent pool lasts until the decompressor is destroyed, so later images on it
        // reuse this struct and buffer.
        auto* source =
                static_cast<TFileSource*>(cinfo->mem->alloc_small(common, JPOOL_PERMANENT, sizeof(TFileSource)));
        source->buffer = static_cast<JOCTET*>(cinfo->mem->alloc_small(common, JPOOL_PERMANENT, kBufferSize));
        cinfo->src = &source->pub;
    }
    TFileSource* source = SourceOf(cinfo);
    source->pub.init_source = init_source_tfile;
    source->pub.fill_input_buffer = fill_input_buffer_tfile;
    source->pub.skip_input_data = skip_input_data_tfile;
    source->pub.resync_to_restart = jpeg_resync_to_restart;
    source->pub.term_source = term_source_tfile;
    source->file = file;
    // Zero bytes force a refill on the first read and discard anything left from a previous file.
    source->pub.bytes_in_buffer = 0;
    source->pub.next_input_byte = nullptr;
}
