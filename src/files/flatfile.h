// Pack files (".ksp", "KSPK"): reading their tables and one entry as a read-only TFile backend.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "files/file.h"

class TFlatFile : public TFileData {
public:
    // Names by which the registered packs open; the index is the pack number in entry names.
    static std::vector<str> mFlatFiles;

    static void InitFlatFiles(str folder, std::map<str, str>& map);
    static void ReadFlatFile(std::map<str, str>& map, str packName);

    bool Open(str entryName, eFileMode mode) override;
    void Close() override;
    void Unget() override;
    void Seek(long offset, eFileSeek whence) override;
    unsigned Size() override { return mSize; }
    long Tell() override { return long(mPosition); }
    unsigned long Read(void* buffer, unsigned long n) override;
    unsigned long Write(void const*, unsigned long) override { return 0; }
    bool AtEOF() override { return mEnd; }

private:
    TFile mPack;
    eFileMode mMode = eFileReadBinary;
    uint32_t mOffset = 0;
    uint32_t mSize = 0;
    uint32_t mPosition = 0;
    bool mEnd = false;
};
