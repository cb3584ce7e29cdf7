// Little-endian fields of the gamble history blocks in the game's data file.
#pragma once

#include <cstddef>
#include <cstdint>

class TFile;

void PutBlockWord(uint8_t* at, uint32_t value);
uint32_t GetBlockWord(uint8_t const* at);
// Writes or reads exactly n bytes at the file's position; false for a null file or a short count.
bool WriteHistoryBlock(TFile* file, uint8_t const* block, size_t n);
bool ReadHistoryBlock(TFile* file, uint8_t* block, size_t n);
