// A read-only TFile backend over a block of memory registered under a resource name.
#pragma once

#include <cstdint>
#include <map>

#include "files/filedata.h"

class TMemoryFile : public TFileData {
public:
    // Registers the block (data not null) under the lower-cased name, or removes the name.
    // The map then holds "&" + the name; the block stays the caller's and must outlive its use.
    static void AddFile(std::map<str, str>& map, str name, void const* data, unsigned int size);
    static void RemoveAll();

    bool Open(str name, eFileMode mode) override;
    void Close() override;
    void Unget() override;
    void Seek(long offset, eFileSeek whence) override;
    unsigned Size() override { return mSize; }
    long Tell() override { return long(mPosition); }
    unsigned long Read(void* buffer, unsigned long n) override;
    unsigned long Write(void const*, unsigned long) override { return 0; }
    bool AtEOF() override { return mPosition == mSize; }

private:
    unsigned char const* mBase = nullptr;
    uint32_t mPosition = 0;
    uint32_t mSize = 0;
    eFileMode mMode = eFileReadBinary;
};

// Where a seek within an entry of the given size goes, before it is held inside the entry;
// an unknown origin stays where it is.
long long ksSeekTarget(uint32_t position, uint32_t size, long offset, eFileSeek whence);

// A seek target held inside an entry of the given size.
uint32_t ksClampPosition(long long target, uint32_t size);

// Moves the bytes that are not carriage returns to the front; the number kept.
unsigned long ksDropCarriageReturns(unsigned char* bytes, unsigned long n);
