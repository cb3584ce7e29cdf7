// The Blowfish block cipher: key schedule and ECB decryption of byte strings.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

class TBlowfish {
public:
    TBlowfish();

    // The standard key schedule over `length` key bytes, cycled through the P-array.
    void Init(const unsigned char* key, int length);

    // Decrypts `length` bytes as independent 8-byte blocks (a short last block is zero-filled),
    // then drops the pad count given by the last decrypted byte. Returns the remaining bytes
    // and stores their count in *outLength when given.
    std::unique_ptr<char[]> DecryptString(const char* data, int length, int* outLength);

    // One block as two big-endian words.
    void EncryptBlock(uint32_t& left, uint32_t& right) const;
    void DecryptBlock(uint32_t& left, uint32_t& right) const;

private:
    uint32_t F(uint32_t x) const;
    void Reset();

    std::array<uint32_t, 18> mP;
    std::array<std::array<uint32_t, 256>, 4> mS;
};
