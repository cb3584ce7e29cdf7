// The JPEG data source over TFile: whole, truncated and empty streams, skipped markers.
#include "files/jpegsource.h"

#include <jerror.h>

#include <csetjmp>
#include <string>
#include <vector>

#include "files/ksfile.h"
#include "support/filesystemfixture.h"

namespace {

std::string SmallJpeg() {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr error;
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    // The library allocates this buffer, and the caller must free it. Pointer and size are final
    // only after jpeg_finish_compress, so the bytes are copied between that call and the free.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = 16;
    cinfo.image_height = 16;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    // The decoder has no use for an APP5 marker and skips it, which puts the source's skipping to
    // work over 10000 bytes. The marker has to be written after the start of compression and
    // before the first row.
    std::vector<unsigned char> marker(10000, 7);
    jpeg_write_marker(&cinfo, JPEG_APP0 + 5, marker.data(), unsigned(marker.size()));
    std::vector<unsigned char> row(16 * 3, 200);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::string bytes(reinterpret_cast<char*>(out), size);
    jpeg_destroy_compress(&cinfo);
    free(out);
    return bytes;
}

struct Outcome {
    int error = 0;
    bool endWarning = false;
    unsigned rows = 0;
};

struct Recorder {
    // This must stay the first member: the library hands back a pointer to it, and the handlers
    // cast that pointer to the whole Recorder.
    jpeg_error_mgr manager;
    jmp_buf jump;
    Outcome* outcome;
};

// The library requires that error_exit does not return, so control jumps back to the setjmp in
// Decode. The code is stored first, through the pointer to the caller's outcome.
void Fail(j_common_ptr cinfo) {
    auto* recorder = reinterpret_cast<Recorder*>(cinfo->err);
    recorder->outcome->error = cinfo->err->msg_code;
    longjmp(recorder->jump, 1);
}

// Negative levels are warnings. The one recorded here is raised when the data ends too early and
// decoding goes on regardless.
void Note(j_common_ptr cinfo, int level) {
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) {
        reinterpret_cast<Recorder*>(cinfo->err)->outcome->endWarning = true;
    }
}

Outcome Decode(TFile* file) {
    Outcome outcome;
    jpeg_decompress_struct cinfo;
    Recorder recorder;
    cinfo.err = jpeg_std_error(&recorder.manager);
    recorder.manager.error_exit = Fail;
    recorder.manager.emit_message = Note;
    recorder.outcome = &outcome;
    jpeg_create_decompress(&cinfo);
    // The first pass gets 0 and decodes. After a jump from Fail the value is 1, the block is
    // skipped and control goes straight to the destroy call, so both ways release the decoder.
    if (setjmp(recorder.jump) == 0) {
        jpeg_stdio_src_tfile(&cinfo, file);
        jpeg_read_header(&cinfo, TRUE);
        jpeg_start_decompress(&cinfo);
        std::vector<unsigned char> row(cinfo.output_width * cinfo.output_components);
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW rows[] = {row.data()};
            outcome.rows += jpeg_read_scanlines(&cinfo, rows, 1);
        }
        jpeg_finish_decompress(&cinfo);
    }
    jpeg_destroy_decompress(&cinfo);
    return outcome;
}

using JpegSourceTest = FileSystemTest;

TEST_F(JpegSourceTest, WholeTruncatedAndEmptyStreams) {
    std::string const jpeg = SmallJpeg();
    mRoot.Write("assets/whole.jpg", jpeg);
    // A JPEG ends with a two-byte end marker, so cutting 3 bytes also removes the last byte of
    // image data.
    mRoot.Write("assets/cut.jpg", jpeg.substr(0, jpeg.size() - 3));
    mRoot.Write("assets/empty.jpg", "");
    TFile::ScanForResources();
    struct Case {
        char const* name;
        int error;
        bool endWarning;
        unsigned rows;
    };
    // The cut file still delivers all 16 rows, with a warning rather than an error. An empty file
    // is an error before any row is read.
    Case const cases[] = {
            {"whole.jpg", 0, false, 16},
            {"cut.jpg", 0, true, 16},
            {"empty.jpg", JERR_INPUT_EMPTY, false, 0},
    };
    for (Case const& c : cases) {
        TFile* file = ks_open(c.name, 0);
        ASSERT_NE(file, nullptr);
        Outcome const outcome = Decode(file);
        ks_close(file);
        EXPECT_EQ(outcome.error, c.error) << c.name;
        EXPECT_EQ(outcome.endWarning, c.endWarning) << c.name;
        EXPECT_EQ(outcome.rows, c.rows) << c.name;
    }
}

}  // namespace
