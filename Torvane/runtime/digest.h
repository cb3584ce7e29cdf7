// Keyed checksum for short records: MD5 of the record XORed with a key made from a pass phrase.
#pragma once

#include <cstdint>

// Tamper evidence only, not security: anyone holding the program can recompute the words.
class CTVEncrypt {
public:
    // The key is the MD5 digest of the pass phrase; nothing else of the phrase is kept. A null
    // pass phrase keys as the empty one.
    explicit CTVEncrypt(const char* passPhrase);

    // Checksums `length` bytes of the record (0: up to its terminating zero) after XORing
    // a private copy with the key; the record itself is left as it is. a..d receive digest
    // bytes 0-3, 4-7, 8-11 and 12-15, each read big-endian.
    void Encrypt(const char* record, unsigned& a, unsigned& b, unsigned& c, unsigned& d,
                 unsigned length = 0);

private:
    void process(const unsigned char* data, unsigned length, unsigned& a, unsigned& b,
                 unsigned& c, unsigned& d);
    void init();
    void update(const unsigned char* input, unsigned length);
    void finalize();
    void transform(const unsigned char block[64]);
    static void encode(unsigned char* output, const uint32_t* input, unsigned length);
    static void decode(uint32_t* output, const unsigned char* input, unsigned length);

    static uint32_t rotate_left(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }
    static void FF(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t ac);
    static void GG(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t ac);
    static void HH(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t ac);
    static void II(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t ac);

    unsigned char mKey[16];
    uint32_t mState[4];
    uint32_t mCount[2];
    unsigned char mBuffer[64];
    unsigned char mDigest[16];
};
