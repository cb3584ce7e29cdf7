// Random draws of the machine components.
#include "machinerandom.h"

#include "Torvane/runtime/enginerandom.h"
#include "core/random.h"

namespace {

// Holds one replaceable draw source that MachineRand consults at each call, falling back to
// EngineRand when it is empty; the unit and index draws each use up one output.
std::function<uint32_t()>& Source()
{
    static std::function<uint32_t()> source;
    return source;
}

}  // namespace

uint32_t MachineRand()
{
    if (Source())
        return Source()();
    return EngineRand();
}

float MachineRandUnit()
{
    return RandUnit(MachineRand());
}

unsigned MachineRandBelow(unsigned n)
{
    return RandIndex(MachineRand(), n);
}

void SetMachineRandSource(std::function<uint32_t()> source)
{
    Source() = std::move(source);
}
