// MT19937 with the published initialisation by key array, in 32-bit words.
#include "core/random.h"

#include <algorithm>

namespace {

// Produces a repeatable number sequence from a key. SeedArray fills the state and marks it used
// up, so the first Rand32 calls regenerate, as does each draw after 624 outputs. RandUnit and
// RandIndex are stateless and map an output already drawn.
constexpr int kN = TRandom::kStateSize;
constexpr int kM = 397;
constexpr uint32_t kUpper = 0x80000000u;
constexpr uint32_t kLower = 0x7fffffffu;
constexpr uint32_t kDefaultKey[] = {0xd4c4cf4bu, 0x3e2019a7u, 0xe6489797u, 0x5746fcb5u};

uint32_t twist(uint32_t high, uint32_t low, uint32_t far) {
    uint32_t const y = (high & kUpper) | (low & kLower);
    return far ^ (y >> 1) ^ ((y & 1u) ? 0x9908b0dfu : 0u);
}

}  // namespace

TRandom::TRandom() { SeedArray(kDefaultKey, 4); }

// An empty key mixes in the single word 0.
void TRandom::SeedArray(uint32_t const* key, unsigned int length) {
    static constexpr uint32_t kEmptyKey[] = {0};
    if (!key || length == 0) {
        key = kEmptyKey;
        length = 1;
    }
    mState[0] = 19650218u;
    for (uint32_t i = 1; i < uint32_t(kN); ++i) {
        mState[i] = 1812433253u * (mState[i - 1] ^ (mState[i - 1] >> 30)) + i;
    }
    uint32_t i = 1;
    uint32_t j = 0;
    // Runs for the longer of state and key, so every key word is mixed in and short keys repeat.
    for (unsigned k = std::max<unsigned>(kN, length); k > 0; --k) {
        mState[i] = (mState[i] ^ ((mState[i - 1] ^ (mState[i - 1] >> 30)) * 1664525u)) + key[j] + j;
        if (++i >= uint32_t(kN)) {
            mState[0] = mState[kN - 1];
            i = 1;
        }
        if (++j >= length) j = 0;
    }
    for (unsigned k = kN - 1; k > 0; --k) {
        mState[i] = (mState[i] ^ ((mState[i - 1] ^ (mState[i - 1] >> 30)) * 1566083941u)) - i;
        if (++i >= uint32_t(kN)) {
            mState[0] = mState[kN - 1];
            i = 1;
        }
    }
    // Guarantees a state that is not all zero, which would yield only zeros.
    mState[0] = 0x80000000u;
    mIndex = kN;
}

void TRandom::regenerate() {
    int k = 0;
    for (; k < kN - kM; ++k) mState[k] = twist(mState[k], mState[k + 1], mState[k + kM]);
    // Works in place: from k = 227 the far word wraps to index 0, which this pass has already
    // renewed.
    for (; k < kN - 1; ++k) mState[k] = twist(mState[k], mState[k + 1], mState[k + kM - kN]);
    mState[kN - 1] = twist(mState[kN - 1], mState[0], mState[kM - 1]);
    mIndex = 0;
}

uint32_t TRandom::Rand32() {
    if (mIndex >= kN) regenerate();
    uint32_t y = mState[mIndex++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= y >> 18;
    return y;
}

// Rounding to float makes values from 4294967168 up give exactly 1.0.
float RandUnit(uint32_t value) { return float(value) * (1.0f / 4294967296.0f); }

unsigned RandIndex(uint32_t value, unsigned n) {
    if (n == 0) return 0;
    float const scaled = float(n) * RandUnit(value);
    // Catches a unit value of 1.0 before the cast: with n = 10 the largest output gives 9, not 10.
    // A value of 0x80000000 gives 5.
    if (scaled >= float(n)) return n - 1;
    return std::min(unsigned(scaled), n - 1);
}
