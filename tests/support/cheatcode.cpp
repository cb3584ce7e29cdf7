// Cheat-code maker for tests: pad, encrypt, Base64-encode.
#include "cheatcode.h"

#include <vector>

#include "core/base64.h"
#include "core/blowfish.h"
#include "core/encrypt.h"

namespace {

// Builds a Base64 code from a key and a plain string. MakeCheatCode() has TEncrypt turn the key
// into Base64 text, decodes that into the cipher's key bytes, pads the plain string, and passes it
// through EncryptBlocks() and Base64Encode().
std::string Base64Encode(const std::string& bytes)
{
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        unsigned group = 0;
        size_t count = std::min<size_t>(3, bytes.size() - i);
        for (size_t k = 0; k < 3; ++k)
            group = (group << 8) | (k < count ? static_cast<unsigned char>(bytes[i + k]) : 0);
        // One leftover byte gives two letters and two signs: "A" (0x41) becomes "QQ==".
        for (size_t k = 0; k < 4; ++k)
            text += k <= count ? kAlphabet[(group >> (18 - 6 * k)) & 63] : '=';
    }
    return text;
}

}  // namespace

std::string EncryptBlocks(const TBlowfish& cipher, std::string plain)
{
    // Bytes after the last whole block stay unencrypted, so callers pad first.
    for (size_t block = 0; block + 8 <= plain.size(); block += 8) {
        uint32_t words[2] = {0, 0};
        for (int i = 0; i < 8; ++i)
            words[i / 4] = (words[i / 4] << 8) | static_cast<unsigned char>(plain[block + i]);
        cipher.EncryptBlock(words[0], words[1]);
        for (int i = 0; i < 8; ++i)
            plain[block + i] = char(words[i / 4] >> (24 - 8 * (i % 4)));
    }
    return plain;
}

str MakeCheatCode(str key, const std::string& plain)
{
    str text = TEncrypt::KeyText(key);
    std::vector<unsigned char> keyBytes(Base64DecodeGetLength(text.length()), 0);
    Base64Decode(keyBytes.data(), text.c_str(), text.length());
    TBlowfish cipher;
    cipher.Init(keyBytes.data(), int(keyBytes.size()));
    // The pad is 1 to 8 bytes: 5 bytes get three of value 3, and 8 bytes get a full extra block.
    size_t pad = 8 - plain.size() % 8;
    std::string padded = plain + std::string(pad, char(pad));
    return str(Base64Encode(EncryptBlocks(cipher, padded)).c_str());
}
