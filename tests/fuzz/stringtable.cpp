// Fuzzes the string-table loader and the placeholder filling.
#include <cstddef>
#include <cstdint>
#include <list>

#include "files/file.h"
#include "files/stringtable.h"

// Loads a table from the input, then looks up fixed labels with arguments and the table's own
// flash labels without.
extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    TFile::AddMemoryFile("fuzz.xml", data, unsigned(size));
    TStringTable table;
    table.LoadStringTable("fuzz.xml");
    for (char const* label : {"a", "b", "title", "FLASH_A", "flash01_02"}) {
        // The arguments contain percent signs themselves, so inserted text can resemble a
        // placeholder.
        table.GetString(label, "1", "%%", "%a%", "%b", "");
    }
    std::list<str> labels;
    table.GetFlashStrings(labels);
    for (str const& label : labels) table.GetString(label);
    TFile::AddMemoryFile("fuzz.xml", nullptr, 0);
    return 0;
}
