// Fuzzes the pack reader: the table, then every entry read in both modes with seeks.
#include <cstddef>
#include <cstdint>
#include <map>

#include "files/file.h"
#include "files/flatfile.h"

namespace {

// Reads the pack's table into a map, then opens each mapped name in binary and text mode, reads it
// to the end and seeks around its limits.
void ReadEntry(str const& name, eFileMode mode) {
    TFlatFile entry;
    if (!entry.Open(name, mode)) return;
    char buffer[512];
    while (entry.Read(buffer, sizeof buffer) != 0) {
    }
    // Entries under three bytes make this seek aim before their start.
    entry.Seek(-3, eFileSeekEnd);
    entry.Unget();
    entry.Read(buffer, 7);
    entry.Seek(1 << 30, eFileSeekCurrent);
    entry.Read(buffer, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    TFile::AddMemoryFile("fuzz.ksp", data, unsigned(size));
    std::map<str, str> entries;
    TFlatFile::ReadFlatFile(entries, "fuzz.ksp");
    for (auto const& entry : entries) {
        ReadEntry(entry.second, eFileReadBinary);
        ReadEntry(entry.second, eFileReadText);
    }
    // The list is static, so a pack left in it would reach the next input.
    TFlatFile::mFlatFiles.clear();
    TFile::AddMemoryFile("fuzz.ksp", nullptr, 0);
    return 0;
}
