// ".path" shapes from arbitrary bytes: every segment, its length and positions along it.
#include <cstddef>
#include <cstdint>

#include "Torvane/runtime/shape.h"
#include "files/file.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    TFile::AddMemoryFile("fuzz.path", data, unsigned(size));
    CTVShape shape;
    shape.LoadFromFile("fuzz.path");
    for (unsigned i = 0; i <= shape.GetSegmentCount(); ++i) {
        shape.GetSegment(i);
        TVec2 at;
        shape.GetPosition(i, 0.5f, at);
        if (shape.GetSegmentLength(i) > shape.GetLongestLength())
            __builtin_trap();
    }
    TFile::AddMemoryFile("fuzz.path", nullptr, 0);
    return 0;
}
