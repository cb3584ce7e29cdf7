// MD5 (RFC 1321) over a key-scrambled copy of a record: the engine's record checksum.
#include "Torvane/runtime/digest.h"

#include <cstring>
#include <vector>

namespace {

// Hashes a pass phrase into a 16-byte key, then hashes records XORed with that key and hands the
// digest out as four words. Both uses run init, update and finalize in that order over the same
// member state, count, buffer and digest. One object can therefore work on only one record at a
// time, and each hash overwrites the digest of the one before.
const unsigned char kPadding[64] = {0x80};

// Bytes 01 02 03 04 give 0x01020304. encode writes the state low byte first, so each word is the
// byte-swapped form of its state word.
void WordsFromDigest(const unsigned char digest[16], unsigned& a, unsigned& b, unsigned& c,
                     unsigned& d)
{
    unsigned* words[4] = {&a, &b, &c, &d};
    for (int i = 0; i < 4; ++i) {
        const unsigned char* p = digest + 4 * i;
        *words[i] = (unsigned(p[0]) << 24) | (unsigned(p[1]) << 16) | (unsigned(p[2]) << 8) | p[3];
    }
}

}  // namespace

CTVEncrypt::CTVEncrypt(const char* passPhrase)
{
    if (!passPhrase)
        passPhrase = "";
    init();
    update(reinterpret_cast<const unsigned char*>(passPhrase), unsigned(std::strlen(passPhrase)));
    finalize();
    // The key needs its own copy because the next call of process overwrites mDigest.
    std::memcpy(mKey, mDigest, sizeof mKey);
}

void CTVEncrypt::Encrypt(const char* record, unsigned& a, unsigned& b, unsigned& c, unsigned& d,
                         unsigned length)
{
    // A null record counts as empty whatever length came with it. With length 0 the record must be
    // zero-terminated, and a record that contains zero bytes needs its length given.
    if (record == nullptr)
        length = 0;
    else if (length == 0)
        length = unsigned(std::strlen(record));
    std::vector<unsigned char> scrambled(record, record + length);
    // The 16 key bytes repeat along the record, so byte 17 is XORed with mKey[1].
    for (unsigned i = 0; i < length; ++i)
        scrambled[i] ^= mKey[i % 16];
    process(scrambled.data(), length, a, b, c, d);
}

void CTVEncrypt::process(const unsigned char* data, unsigned length, unsigned& a, unsigned& b,
                         unsigned& c, unsigned& d)
{
    init();
    update(data, length);
    finalize();
    WordsFromDigest(mDigest, a, b, c, d);
}

// Must run before each hash. The buffer needs no clearing, since a zero count makes update fill it
// from the start before it is read.
void CTVEncrypt::init()
{
    mCount[0] = mCount[1] = 0;
    mState[0] = 0x67452301;
    mState[1] = 0xefcdab89;
    mState[2] = 0x98badcfe;
    mState[3] = 0x10325476;
}

void CTVEncrypt::update(const unsigned char* input, unsigned length)
{
    // The count is kept in bits, so this is the number of bytes already waiting in mBuffer, 0 to
    // 63.
    unsigned index = (mCount[0] >> 3) & 0x3f;
    uint32_t bits = uint32_t(length) << 3;
    mCount[0] += bits;
    // The two words form one 64-bit count. A sum smaller than what was added has wrapped, so it
    // carries; the three bits lost by the shift are added below. For 0x20000000 bytes, bits is 0
    // and the high word grows by 1.
    if (mCount[0] < bits)
        ++mCount[1];
    mCount[1] += uint32_t(length) >> 29;

    unsigned partLength = 64 - index;
    unsigned i = 0;
    // With 10 bytes waiting and 200 coming in, 54 complete the buffered block, two blocks of 64
    // are hashed straight from the input, and the last 18 go to the start of the buffer.
    if (length >= partLength) {
        std::memcpy(mBuffer + index, input, partLength);
        transform(mBuffer);
        for (i = partLength; i + 63 < length; i += 64)
            transform(input + i);
        index = 0;
    }
    // Skipping an empty tail also keeps memcpy away from the null pointer that an empty vector may
    // give.
    if (length > i)
        std::memcpy(mBuffer + index, input + i, length - i);
}

void CTVEncrypt::finalize()
{
    unsigned char bits[8];
    // The length is saved before padding, because update adds the padding to mCount as well.
    encode(bits, mCount, 8);
    unsigned index = (mCount[0] >> 3) & 0x3f;
    // Pads to 56 bytes modulo 64, leaving room for the 8 length bytes, and adds at least one byte.
    // An index of 55 gives 1, 56 gives 64, which is all of kPadding, and 60 gives 60.
    unsigned padLength = index < 56 ? 56 - index : 120 - index;
    update(kPadding, padLength);
    // These 8 bytes fill the block exactly, so its transform has run before the state is read.
    update(bits, 8);
    encode(mDigest, mState, 16);
    // The buffer still holds the last block, which can include bytes of the pass phrase.
    std::memset(mBuffer, 0, sizeof mBuffer);
}

// Writes each word low byte first whatever the host's byte order. length counts output bytes and
// must be a multiple of 4.
void CTVEncrypt::encode(unsigned char* output, const uint32_t* input, unsigned length)
{
    for (unsigned i = 0, j = 0; j < length; ++i, j += 4) {
        output[j] = input[i] & 0xff;
        output[j + 1] = (input[i] >> 8) & 0xff;
        output[j + 2] = (input[i] >> 16) & 0xff;
        output[j + 3] = (input[i] >> 24) & 0xff;
    }
}

void CTVEncrypt::decode(uint32_t* output, const unsigned char* input, unsigned length)
{
    // Each byte is widened before shifting, as a byte promoted to int could overflow when shifted
    // by 24.
    for (unsigned i = 0, j = 0; j < length; ++i, j += 4)
        output[i] = uint32_t(input[j]) | (uint32_t(input[j + 1]) << 8) |
                    (uint32_t(input[j + 2]) << 16) | (uint32_t(input[j + 3]) << 24);
}

// Each bit of b picks the bit of c where it is 1 and of d where it is 0. In GG, d picks between b
// and c in the same way.
void CTVEncrypt::FF(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t ac)
{
    a = rotate_left(a + ((b & c) | (~b & d)) + x + ac, s) + b;
}

void CTVEncrypt::GG(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t ac)
{
    a = rotate_left(a + ((b & d) | (c & ~d)) + x + ac, s) + b;
}

void CTVEncrypt::HH(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t ac)
{
    a = rotate_left(a + (b ^ c ^ d) + x + ac, s) + b;
}

void CTVEncrypt::II(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t ac)
{
    a = rotate_left(a + (c ^ (b | ~d)) + x + ac, s) + b;
}

void CTVEncrypt::transform(const unsigned char block[64])
{
    uint32_t a = mState[0], b = mState[1], c = mState[2], d = mState[3];
    uint32_t x[16];
    decode(x, block, 64);

    // Each call updates its first argument from the values just computed, so the calls cannot be
    // reordered. Rotating the argument names saves moving the four values around.
    FF(a, b, c, d, x[0], 7, 0xd76aa478);
    FF(d, a, b, c, x[1], 12, 0xe8c7b756);
    FF(c, d, a, b, x[2], 17, 0x242070db);
    FF(b, c, d, a, x[3], 22, 0xc1bdceee);
    FF(a, b, c, d, x[4], 7, 0xf57c0faf);
    FF(d, a, b, c, x[5], 12, 0x4787c62a);
    FF(c, d, a, b, x[6], 17, 0xa8304613);
    FF(b, c, d, a, x[7], 22, 0xfd469501);
    FF(a, b, c, d, x[8], 7, 0x698098d8);
    FF(d, a, b, c, x[9], 12, 0x8b44f7af);
    FF(c, d, a, b, x[10], 17, 0xffff5bb1);
    FF(b, c, d, a, x[11], 22, 0x895cd7be);
    FF(a, b, c, d, x[12], 7, 0x6b901122);
    FF(d, a, b, c, x[13], 12, 0xfd987193);
    FF(c, d, a, b, x[14], 17, 0xa679438e);
    FF(b, c, d, a, x[15], 22, 0x49b40821);

    // From here the word index advances by 5 modulo 16, then by 3 in the HH round and by 7 in the
    // II round, so each round uses all 16 words once.
    GG(a, b, c, d, x[1], 5, 0xf61e2562);
    GG(d, a, b, c, x[6], 9, 0xc040b340);
    GG(c, d, a, b, x[11], 14, 0x265e5a51);
    GG(b, c, d, a, x[0], 20, 0xe9b6c7aa);
    GG(a, b, c, d, x[5], 5, 0xd62f105d);
    GG(d, a, b, c, x[10], 9, 0x02441453);
    GG(c, d, a, b, x[15], 14, 0xd8a1e681);
    GG(b, c, d, a, x[4], 20, 0xe7d3fbc8);
    GG(a, b, c, d, x[9], 5, 0x21e1cde6);
    GG(d, a, b, c, x[14], 9, 0xc33707d6);
    GG(c, d, a, b, x[3], 14, 0xf4d50d87);
    GG(b, c, d, a, x[8], 20, 0x455a14ed);
    GG(a, b, c, d, x[13], 5, 0xa9e3e905);
    GG(d, a, b, c, x[2], 9, 0xfcefa3f8);
    GG(c, d, a, b, x[7], 14, 0x676f02d9);
    GG(b, c, d, a, x[12], 20, 0x8d2a4c8a);

    HH(a, b, c, d, x[5], 4, 0xfffa3942);
    HH(d, a, b, c, x[8], 11, 0x8771f681);
    HH(c, d, a, b, x[11], 16, 0x6d9d6122);
    HH(b, c, d, a, x[14], 23, 0xfde5380c);
    HH(a, b, c, d, x[1], 4, 0xa4beea44);
    HH(d, a, b, c, x[4], 11, 0x4bdecfa9);
    HH(c, d, a, b, x[7], 16, 0xf6bb4b60);
    HH(b, c, d, a, x[10], 23, 0xbebfbc70);
    HH(a, b, c, d, x[13], 4, 0x289b7ec6);
    HH(d, a, b, c, x[0], 11, 0xeaa127fa);
    HH(c, d, a, b, x[3], 16, 0xd4ef3085);
    HH(b, c, d, a, x[6], 23, 0x04881d05);
    HH(a, b, c, d, x[9], 4, 0xd9d4d039);
    HH(d, a, b, c, x[12], 11, 0xe6db99e5);
    HH(c, d, a, b, x[15], 16, 0x1fa27cf8);
    HH(b, c, d, a, x[2], 23, 0xc4ac5665);

    II(a, b, c, d, x[0], 6, 0xf4292244);
    II(d, a, b, c, x[7], 10, 0x432aff97);
    II(c, d, a, b, x[14], 15, 0xab9423a7);
    II(b, c, d, a, x[5], 21, 0xfc93a039);
    II(a, b, c, d, x[12], 6, 0x655b59c3);
    II(d, a, b, c, x[3], 10, 0x8f0ccc92);
    II(c, d, a, b, x[10], 15, 0xffeff47d);
    II(b, c, d, a, x[1], 21, 0x85845dd1);
    II(a, b, c, d, x[8], 6, 0x6fa87e4f);
    II(d, a, b, c, x[15], 10, 0xfe2ce6e0);
    II(c, d, a, b, x[6], 15, 0xa3014314);
    II(b, c, d, a, x[13], 21, 0x4e0811a1);
    II(a, b, c, d, x[4], 6, 0xf7537e82);
    II(d, a, b, c, x[11], 10, 0xbd3af235);
    II(c, d, a, b, x[2], 15, 0x2ad7d2bb);
    II(b, c, d, a, x[9], 21, 0xeb86d391);

    // Adding to the old state, not replacing it, chains each block to those before it.
    mState[0] += a;
    mState[1] += b;
    mState[2] += c;
    mState[3] += d;
}
