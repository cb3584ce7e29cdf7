// The roulette's table mask from arbitrary bytes: the first two give its size, the rest the file.
#include <cstddef>
#include <cstdint>

#include "Torvane/machine/roulettemodel.h"
#include "files/file.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size < 2)
        return 0;
    unsigned const width = data[0], height = data[1];
    TFile::AddMemoryFile("resources/roulettemask", data + 2, unsigned(size - 2));
    RouletteModel roulette;
    roulette.LoadMask("resources/roulettemask", width, height);
    for (int y = -10; y <= 610; y += 61)
        for (int x = -10; x <= 810; x += 41)
            if (roulette.MaskCode(x, y, 800, 600) > kRouletteLastCode)
                __builtin_trap();
    roulette.PlaceBetAt(400, 300, 800, 600);
    TFile::AddMemoryFile("resources/roulettemask", nullptr, 0);
    return 0;
}
