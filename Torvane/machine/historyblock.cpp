// Little-endian fields of the gamble history blocks.
#include "historyblock.h"

#include "files/file.h"

// Stores 32-bit words lowest byte first whatever the host's byte order, so 0x01020304 becomes 04
// 03 02 01, and treats a short file transfer as failure.
void PutBlockWord(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(value >> (8 * i));
}

uint32_t GetBlockWord(uint8_t const* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

bool WriteHistoryBlock(TFile* file, uint8_t const* block, size_t n)
{
    return file && file->Write(block, n) == n;
}

bool ReadHistoryBlock(TFile* file, uint8_t* block, size_t n)
{
    return file && file->Read(block, n) == n;
}
