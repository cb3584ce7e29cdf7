// The cheat-code cipher: the key rule, Base64 decoding, then Blowfish ECB decryption.
#include "core/encrypt.h"

#include <cstring>
#include <vector>

#include "core/base64.h"
#include "core/blowfish.h"
#include "core/config.h"

namespace {

// Turns a key text into a Blowfish key once, at construction, then decrypts any number of texts
// with it. KeyText shapes the key from two settings, so changing those settings later leaves an
// existing cipher as it was. DecryptStr runs DecryptBinary twice, first for the size and then for
// the bytes.
const unsigned kKeyTextLength = 12;
// Must equal the length of kDefaultTail, since KeyPart admits only tails of that length.
const unsigned kTailLength = 3;
const char* const kDefaultFiller = "A";
const char* const kDefaultTail = "Cn1";

// A setting of the wrong length would break the rule's shape, so the default stands in.
str KeyPart(const char* settingKey, const char* fallback)
{
    str value = TConfig::GetConfig(settingKey, fallback);
    return value.length() == std::strlen(fallback) ? value : str(fallback);
}

}  // namespace

str TEncrypt::KeyText(str key)
{
    str filler = KeyPart(kCheatKeyFillerKey, kDefaultFiller);
    str tail = KeyPart(kCheatKeyTailKey, kDefaultTail);
    if (key.length() != kKeyTextLength) {
        // Twelve fillers suffice even for an empty key. "abc" grows to 15 characters, is cut to
        // 12, and ends as abc, six fillers and the tail.
        for (unsigned i = 0; i < kKeyTextLength; ++i)
            key += filler;
        key = key.substr(0, kKeyTextLength);
    }
    const unsigned tailStart = kKeyTextLength - kTailLength;
    if (key.substr(tailStart) != tail)
        key = key.substr(0, tailStart) + tail;
    return key;
}

TEncrypt::TEncrypt(str key) : mCipher(std::make_unique<TBlowfish>())
{
    str text = KeyText(key);
    std::vector<unsigned char> bytes(Base64DecodeGetLength(text.length()), 0);
    Base64Decode(bytes.data(), text.c_str(), text.length());
    // The whole zero-initialised buffer is the key, not just the count the decoder reports.
    mCipher->Init(bytes.data(), int(bytes.size()));
}

// Defined here because unique_ptr needs the complete TBlowfish, which the header only declares.
TEncrypt::~TEncrypt() = default;

unsigned TEncrypt::DecryptBinary(const void* data, unsigned length, void* out, unsigned outSize,
                                 bool base64)
{
    std::vector<char> decoded;
    const char* bytes = static_cast<const char*>(data);
    if (base64) {
        decoded.resize(Base64DecodeGetLength(length));
        length = unsigned(Base64Decode(decoded.data(), data, length));
        bytes = decoded.data();
    }
    int n = 0;
    std::unique_ptr<char[]> plain = mCipher->DecryptString(bytes, int(length), &n);
    if (out != nullptr && outSize >= unsigned(n)) {
        std::memcpy(out, plain.get(), size_t(n));
        return 0;
    }
    // Nothing was copied; the caller can retry with a buffer of this size.
    return unsigned(n);
}

str TEncrypt::DecryptStr(str text)
{
    unsigned n = DecryptBinary(text.c_str(), text.length(), nullptr, 0, true);
    if (n < 1)
        return str("");
    std::vector<char> plain(n);
    DecryptBinary(text.c_str(), text.length(), plain.data(), n, true);
    const void* zero = std::memchr(plain.data(), 0, n);
    unsigned length = zero ? unsigned(static_cast<const char*>(zero) - plain.data()) : n;
    return str(plain.data(), length);
}
