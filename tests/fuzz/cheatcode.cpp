// Fuzz target: any text as a cheat code, and any bytes through Base64 and Blowfish directly.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/base64.h"
#include "core/blowfish.h"
#include "core/encrypt.h"

// Runs each input through a TEncrypt, then through Base64Decode and a TBlowfish on their own,
// trapping on impossible output lengths. Both ciphers are static, so one setup serves all inputs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TEncrypt cipher("Zm9vYmFyQCn1");
    str code(reinterpret_cast<const char*>(data), size);
    cipher.DecryptStr(code);
    cipher.DecryptBinary(data, unsigned(size), nullptr, 0, false);

    std::vector<unsigned char> decoded(Base64DecodeGetLength(size));
    unsigned long count = Base64Decode(decoded.data(), data, size);
    if (count > decoded.size())
        __builtin_trap();

    static TBlowfish blowfish;
    // Starts negative, so a DecryptString that never sets the length also trips the check.
    int length = -1;
    blowfish.DecryptString(reinterpret_cast<const char*>(data), int(size), &length);
    if (length < 0 || size_t(length) > size)
        __builtin_trap();
    return 0;
}
