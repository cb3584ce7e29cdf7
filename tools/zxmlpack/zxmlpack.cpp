// canopy-zxml INPUT OUTPUT: compresses a document into a "ZXML" file.
#include <cstdio>
#include <string>

#include "common/wholefile.h"
#include "common/zxmlwriter.h"

// Reads the document, compresses it in memory and writes the result, returning 2 for wrong usage
// and 1 for a failure.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: canopy-zxml INPUT OUTPUT\n");
        return 2;
    }
    std::string text;
    if (!ReadWholeFile(argv[1], &text)) {
        std::fprintf(stderr, "canopy-zxml: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string zxml;
    // The output is opened only after compression succeeds, so a failure there leaves an existing
    // file alone.
    if (!CompressZxml(text, &zxml) || !WriteWholeFile(argv[2], zxml)) {
        std::fprintf(stderr, "canopy-zxml: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
