// The engine's random draws from the platform's generator: R in [0, 1], indices and variations.
#include "enginerandom.h"

#include "core/random.h"
#include "platform/platform.h"

uint32_t EngineRand()
{
    TPlatform* platform = TPlatform::GetInstance();
    return platform ? platform->Rand() : 0;
}

float EngineRandom() { return RandUnit(EngineRand()); }

unsigned EngineRandomIndex(unsigned n) { return RandIndex(EngineRand(), n); }

float EngineVariation(float v)
{
    float const part = EngineRandom() * v;
    return (EngineRand() & 1) ? 1 - part : 1 + part;
}
