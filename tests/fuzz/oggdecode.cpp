// Ogg Vorbis decoding of arbitrary bytes: whole, read through a memory file and the framework callbacks,
// and in pieces from memory, rewound halfway.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/file.h"
#include "files/ksfile.h"
#include "sound/oggdecoder.h"
#include "sound/oggstream.h"
#include "sound/soundfile.h"

// Decodes the input twice: whole through a TFile, then in pieces through a TOggStream that is
// rewound during and after reading. Failure to open either one is an accepted result.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    TFile::AddMemoryFile("fuzz.ogg", bytes.data(), static_cast<unsigned>(bytes.size()));
    TFile* file = ks_open("fuzz.ogg", 0);
    if (file) {
        TDecodedSound sound;
        std::string error;
        // The file is closed here only on failure; after a success it is no longer the caller's to
        // close.
        if (!DecodeOggVorbis(file, KsOggCallbacks(), &sound, &error))
            ks_close(file);
    }
    TFile::ShutDownFileSystem();
    std::string error;
    if (std::shared_ptr<TOggStream> stream = TOggStream::Open(std::vector<unsigned char>(data, data + size), &error)) {
        // Room for 1000 frames of two channels; Read counts frames, not samples.
        std::vector<int16_t> piece(2 * 1000);
        for (int pass = 0; pass < 2; ++pass) {
            // A short read ends the pass, and the cap of 64 bounds long streams.
            for (int read = 0; read < 64 && stream->Read(piece.data(), 1000) == 1000; ++read) {
                if (pass == 0 && read == 2)
                    stream->Rewind();
            }
            stream->Rewind();
        }
    }
    return 0;
}
