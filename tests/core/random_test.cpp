// Tests for the Mersenne Twister against the published outputs and for the safe index draw.
#include "core/random.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// The published key-array initialisation, fed to the standard library's engine as a seed
// sequence so that its own generation and tempering serve as the second opinion.
struct KeyArraySeed {
    using result_type = uint32_t;
    // Needs at least one word, because the mixing loop reads key[j] before it wraps j.
    std::vector<uint32_t> key;

    // Called by std::mt19937::seed, which asks for 624 words and takes them as its state.
    template <class It>
    void generate(It begin, It end) const {
        uint32_t mt[624];
        mt[0] = 19650218u;
        for (uint32_t i = 1; i < 624; ++i) mt[i] = 1812433253u * (mt[i - 1] ^ (mt[i - 1] >> 30)) + i;
        uint32_t i = 1, j = 0;
        // Runs for the longer of state and key so that each key word is used. With 700 words the
        // state index wraps and some entries are mixed twice.
        for (size_t k = std::max<size_t>(624, key.size()); k; --k) {
            mt[i] = (mt[i] ^ ((mt[i - 1] ^ (mt[i - 1] >> 30)) * 1664525u)) + key[j] + j;
            // Entry 0 is skipped by the mixing. It receives a copy of the last entry so that mt[i
            // - 1] at i = 1 still reads the newest value.
            if (++i >= 624) mt[0] = mt[623], i = 1;
            if (++j >= key.size()) j = 0;
        }
        // Carries on from the i where the first loop stopped, so the starting entry depends on the
        // key length.
        for (int k = 623; k; --k) {
            mt[i] = (mt[i] ^ ((mt[i - 1] ^ (mt[i - 1] >> 30)) * 1566083941u)) - i;
            if (++i >= 624) mt[0] = mt[623], i = 1;
        }
        // Setting the top bit guarantees that the state is not all zero, from which the generator
        // would never leave.
        mt[0] = 0x80000000u;
        std::copy(mt, mt + (end - begin), begin);
    }
};

TEST(Random, ReferenceKeyGivesPublishedOutputs) {
    uint32_t const key[] = {0x123, 0x234, 0x345, 0x456};
    uint32_t const expected[] = {1067595299u, 955945823u,  477289528u,  4107218783u, 4228976476u,
                                 3344332714u, 3355579695u, 227628506u,  810200273u,  2591290167u};
    TRandom random;
    random.SeedArray(key, 4);
    for (uint32_t value : expected) EXPECT_EQ(random.Rand32(), value);
}

TEST(Random, MatchesStandardEngineAcrossBlocks) {
    // The one-word key is reused at each mixing step, and the 700-word key is longer than the
    // state.
    std::vector<std::vector<uint32_t>> const keys = {
        {0x123, 0x234, 0x345, 0x456},
        {0xd4c4cf4bu, 0x3e2019a7u, 0xe6489797u, 0x5746fcb5u},
        {7},
        std::vector<uint32_t>(700, 0xdeadbeefu),
    };
    for (auto const& key : keys) {
        KeyArraySeed seed{key};
        std::mt19937 reference;
        reference.seed(seed);
        TRandom random;
        random.SeedArray(key.data(), unsigned(key.size()));
        // 3000 draws cross the 624-word block boundary four times, so refilling the state is
        // tested as well as seeding.
        for (int n = 0; n < 3000; ++n) ASSERT_EQ(random.Rand32(), reference()) << key.size() << " " << n;
    }
}

TEST(Random, FreshGeneratorUsesFixedKey) {
    // No SeedArray call follows for random: a new generator must already be seeded with these four
    // words.
    KeyArraySeed seed{{0xd4c4cf4bu, 0x3e2019a7u, 0xe6489797u, 0x5746fcb5u}};
    std::mt19937 reference;
    reference.seed(seed);
    TRandom random;
    for (int n = 0; n < 1000; ++n) ASSERT_EQ(random.Rand32(), reference());
}

TEST(Random, ReseedingRestarts) {
    uint32_t const key[] = {1, 2, 3, 4};
    TRandom random;
    random.SeedArray(key, 4);
    uint32_t const first = random.Rand32();
    random.Rand32();
    random.SeedArray(key, 4);
    EXPECT_EQ(random.Rand32(), first);
    // An empty key counts as a single zero word, and the null pointer must not be read.
    random.SeedArray(nullptr, 0);
    uint32_t const zero[] = {0};
    TRandom other;
    other.SeedArray(zero, 1);
    EXPECT_EQ(random.Rand32(), other.Rand32());
}

TEST(Random, IndexStaysBelowCount) {
    struct Case {
        uint32_t value;
        unsigned n, expected;
    };
    // The index is the unit value times n, held at n - 1: 0x80000000 is one half, so 10 gives 5,
    // while the highest value would give 10 and is held at 9. A count of 0 gives index 0.
    Case const cases[] = {
        {0, 10, 0},
        {0x80000000u, 10, 5},
        {0xffffffffu, 10, 9},       // R rounds to 1.0
        {0xffffff80u, 3, 2},        // R rounds to 1.0
        {0xfffffe00u, 52, 51},
        {0xffffffffu, 1, 0},
        {0xffffffffu, 0xffffffffu, 0xfffffffeu},
        {12345, 0, 0},
    };
    for (Case const& c : cases) EXPECT_EQ(RandIndex(c.value, c.n), c.expected) << c.value << " " << c.n;
    // The unit value can reach exactly 1.0, which is why the index draw needs its own upper limit.
    EXPECT_EQ(RandUnit(0xffffffffu), 1.0f);
    EXPECT_LT(RandUnit(0x7fffffffu), 1.0f);
}

}  // namespace
