// Random draws of the machine components: the engine's draws, replaceable by tests.
#pragma once

#include <cstdint>
#include <functional>

// The next output of the draw source (the platform's generator unless a test replaced it).
uint32_t MachineRand();
// R = one draw / 2^32 in single precision, in [0, 1].
float MachineRandUnit();
// A random index below n: min(n - 1, trunc(n x R)); 0 when n is 0.
unsigned MachineRandBelow(unsigned n);
// Replaces the draw source; an empty source restores the platform's generator.
void SetMachineRandSource(std::function<uint32_t()> source);
