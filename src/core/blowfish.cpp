// Blowfish over initial tables that are the hexadecimal digits of pi, generated at build time.
#include "core/blowfish.h"

#include "core/pifraction.h"

#include <cstring>
#include <utility>
#include <vector>

// Encrypts and decrypts 64-bit blocks, held as two 32-bit halves, with tables that depend on the
// key. Init restores the pi tables, mixes in the key and then replaces every entry with the
// cipher's own output. DecryptString works with whatever tables the last Init or Reset left, so
// the key has to be set before it is called.
static_assert(sizeof kPiFraction / sizeof kPiFraction[0] == 18 + 4 * 256,
              "the P-array and the four S-boxes take the first 1042 words of pi");

namespace {

uint32_t ReadBigEndian(const unsigned char* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

void WriteBigEndian(unsigned char* p, uint32_t word)
{
    p[0] = static_cast<unsigned char>(word >> 24);
    p[1] = static_cast<unsigned char>(word >> 16);
    p[2] = static_cast<unsigned char>(word >> 8);
    p[3] = static_cast<unsigned char>(word);
}

}  // namespace

TBlowfish::TBlowfish()
{
    Reset();
}

void TBlowfish::Reset()
{
    const uint32_t* pi = kPiFraction;
    for (uint32_t& word : mP)
        word = *pi++;
    for (auto& box : mS)
        for (uint32_t& word : box)
            word = *pi++;
}

// Each byte of x, highest first, picks a word from its own box; the sums wrap modulo 2^32.
uint32_t TBlowfish::F(uint32_t x) const
{
    return ((mS[0][x >> 24] + mS[1][(x >> 16) & 0xff]) ^ mS[2][(x >> 8) & 0xff]) + mS[3][x & 0xff];
}

void TBlowfish::EncryptBlock(uint32_t& left, uint32_t& right) const
{
    uint32_t l = left, r = right;
    for (int i = 0; i < 16; ++i) {
        l ^= mP[i];
        r ^= F(l);
        std::swap(l, r);
    }
    // Undoes the swap of the last round before the two remaining P words are applied.
    std::swap(l, r);
    r ^= mP[16];
    l ^= mP[17];
    left = l;
    right = r;
}

void TBlowfish::DecryptBlock(uint32_t& left, uint32_t& right) const
{
    uint32_t l = left, r = right;
    // Same rounds with the P words in reverse order, 17 down to 0, which inverts EncryptBlock
    // without needing an inverse of F.
    for (int i = 17; i > 1; --i) {
        l ^= mP[i];
        r ^= F(l);
        std::swap(l, r);
    }
    std::swap(l, r);
    r ^= mP[1];
    l ^= mP[0];
    left = l;
    right = r;
}

void TBlowfish::Init(const unsigned char* key, int length)
{
    // Without this, a second Init would build on the previous key's tables.
    Reset();
    if (key != nullptr && length > 0) {
        int next = 0;
        for (uint32_t& word : mP) {
            uint32_t bits = 0;
            for (int k = 0; k < 4; ++k) {
                bits = (bits << 8) | key[next];
                // The key repeats until all 18 words are covered: a 3-byte key gives bytes 0, 1,
                // 2, 0 for the first word. Bytes after the 72nd are not used.
                next = (next + 1) % length;
            }
            word ^= bits;
        }
    }
    // The halves carry over from one step to the next and on into the boxes, and each encryption
    // already uses the entries replaced so far, so the order matters.
    uint32_t left = 0, right = 0;
    for (size_t i = 0; i < mP.size(); i += 2) {
        EncryptBlock(left, right);
        mP[i] = left;
        mP[i + 1] = right;
    }
    for (auto& box : mS)
        for (size_t i = 0; i < box.size(); i += 2) {
            EncryptBlock(left, right);
            box[i] = left;
            box[i + 1] = right;
        }
}

std::unique_ptr<char[]> TBlowfish::DecryptString(const char* data, int length, int* outLength)
{
    int resultLength = 0;
    std::vector<unsigned char> buffer;
    if (data != nullptr && length > 0) {
        // Rounds up to whole 8-byte blocks, 13 to 16, so the loop stays inside the buffer.
        buffer.assign((size_t(length) + 7) / 8 * 8, 0);
        std::memcpy(buffer.data(), data, size_t(length));
        for (size_t block = 0; block < buffer.size(); block += 8) {
            uint32_t left = ReadBigEndian(&buffer[block]);
            uint32_t right = ReadBigEndian(&buffer[block + 4]);
            DecryptBlock(left, right);
            WriteBigEndian(&buffer[block], left);
            WriteBigEndian(&buffer[block + 4], right);
        }
        // The last plain byte tells how many bytes to drop: 16 bytes ending in 3 leave 13. A
        // negative count, or one above the length, gives an empty result.
        int pad = static_cast<signed char>(buffer[size_t(length) - 1]);
        resultLength = length - pad;
        if (resultLength < 0 || resultLength > length)
            resultLength = 0;
    }
    // No terminator is added, so the length is reported only through outLength.
    std::unique_ptr<char[]> result(new char[size_t(resultLength)]);
    if (resultLength > 0)
        std::memcpy(result.get(), buffer.data(), size_t(resultLength));
    if (outLength != nullptr)
        *outLength = resultLength;
    return result;
}
