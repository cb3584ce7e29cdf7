// The framework's random numbers: MT19937 seeded by key array, and safe draws from its outputs.
#pragma once

#include <cstdint>

class TRandom {
public:
    static constexpr int kStateSize = 624;

    TRandom();

    void SeedArray(uint32_t const* key, unsigned int length);
    uint32_t Rand32();

private:
    void regenerate();

    uint32_t mState[kStateSize];
    int32_t mIndex = kStateSize;
};

// R = value x 2^-32 in single precision: in [0, 1], reaching 1.0 for the largest values.
float RandUnit(uint32_t value);

// A random index below n from one output: min(n - 1, trunc(n x R)); 0 when n is 0.
unsigned RandIndex(uint32_t value, unsigned n);
