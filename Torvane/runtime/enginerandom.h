// The engine's random draws from the platform's generator: R in [0, 1], indices and variations.
#pragma once

#include <cstdint>

// One draw of the platform's generator; 0 without a platform.
uint32_t EngineRand();
// R = one platform draw / 2^32.
float EngineRandom();
// A random index below n; 0 when n is 0.
unsigned EngineRandomIndex(unsigned n);
// The variation factor 1 ± R v, its sign from the lowest bit of a second draw.
float EngineVariation(float v);
