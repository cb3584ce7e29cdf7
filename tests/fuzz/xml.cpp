// Fuzzes the XML reader (plain and "ZXML") and the writer over what it read.
#include <cstddef>
#include <cstdint>

#include "files/file.h"
#include "files/xmlnode.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    TFile::AddMemoryFile("fuzz.xml", data, unsigned(size));
    TXmlNode document;
    document.ParseFile("fuzz.xml");
    str const text = document.AsString();
    TXmlNode again;
    TGetCharString source(text.c_str(), text.length());
    again.Parse(&source);
    TFile::AddMemoryFile("fuzz.xml", nullptr, 0);
    return 0;
}
