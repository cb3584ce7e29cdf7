// canopy-pack OUTPUT.ksp FOLDER | NAME=FILE ...: packs a folder's files, or files under given names.
#include <cstdio>
#include <string>
#include <vector>

#include "common/packwriter.h"
#include "common/wholefile.h"

namespace {

// Gathers entries from a folder or from NAME=FILE arguments, lays them out in memory and writes
// the pack. The output is opened last, so a failed read or an oversized pack leaves an existing
// file alone. Exit status is 2 for wrong usage and 1 for a failure.
int Usage() {
    std::fprintf(stderr, "usage: canopy-pack OUTPUT.ksp FOLDER\n       canopy-pack OUTPUT.ksp NAME=FILE ...\n");
    return 2;
}

// Splits at the first "=", so "a=b=c" stores file "b=c" under the name "a". An empty name is
// refused.
bool AddNamedFile(std::string const& argument, std::vector<TPackEntry>* entries) {
    size_t const equals = argument.find('=');
    if (equals == std::string::npos || equals == 0) return false;
    TPackEntry entry;
    entry.name = argument.substr(0, equals);
    if (!ReadWholeFile(argument.substr(equals + 1), &entry.data)) return false;
    entries->push_back(std::move(entry));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    std::vector<TPackEntry> entries;
    std::string const first = argv[2];
    // One argument without "=" is a folder; a folder path containing "=" is taken as a NAME=FILE
    // pair.
    if (argc == 3 && first.find('=') == std::string::npos) {
        if (!CollectFolder(first, &entries)) {
            std::fprintf(stderr, "canopy-pack: cannot read the folder %s\n", first.c_str());
            return 1;
        }
    } else {
        for (int i = 2; i < argc; ++i) {
            if (!AddNamedFile(argv[i], &entries)) {
                std::fprintf(stderr, "canopy-pack: cannot read %s\n", argv[i]);
                return 1;
            }
        }
    }
    std::string pack;
    if (!BuildPack(entries, &pack)) {
        std::fprintf(stderr, "canopy-pack: a name is longer than 255 bytes or the pack is too large\n");
        return 1;
    }
    if (!WriteWholeFile(argv[1], pack)) {
        std::fprintf(stderr, "canopy-pack: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
