// Whole-file reads and writes for the tools.
#include "wholefile.h"

#include <fstream>
#include <iterator>

// Moves whole files between disk and a byte string in binary mode, so no newline translation
// alters the bytes.
bool WriteWholeFile(std::string const& path, std::string const& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Closing flushes, so the check below also sees late write failures.
    out.close();
    return bool(out);
}

bool ReadWholeFile(std::string const& path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}
