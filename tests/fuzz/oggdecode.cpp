// Ogg Vorbis decoding of arbitrary bytes, read through a memory file and the framework callbacks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "files/file.h"
#include "files/ksfile.h"
#include "sound/oggdecoder.h"
#include "sound/soundfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    TFile::AddMemoryFile("fuzz.ogg", bytes.data(), static_cast<unsigned>(bytes.size()));
    TFile* file = ks_open("fuzz.ogg", 0);
    if (file) {
        TDecodedSound sound;
        std::string error;
        if (!DecodeOggVorbis(file, KsOggCallbacks(), &sound, &error))
            ks_close(file);
    }
    TFile::ShutDownFileSystem();
    return 0;
}
