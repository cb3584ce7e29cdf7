// The engine's random draws from the platform's generator: R in [0, 1], indices and variations.
#include "enginerandom.h"

#include "core/random.h"
#include "platform/platform.h"

float EngineRandom() { return RandUnit(TPlatform::GetInstance()->Rand()); }

unsigned EngineRandomIndex(unsigned n) { return RandIndex(TPlatform::GetInstance()->Rand(), n); }

float EngineVariation(float v)
{
    float const part = EngineRandom() * v;
    return (TPlatform::GetInstance()->Rand() & 1) ? 1 - part : 1 + part;
}
