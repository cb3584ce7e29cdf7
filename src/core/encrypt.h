// The cheat-code cipher: Base64 text decrypted with Blowfish under a key from the settings.
#pragma once

#include <memory>

#include "core/str.h"

class TBlowfish;

// Settings that hold the key rule's filler character and three-character tail; read only by
// TEncrypt::KeyText and never logged.
constexpr const char* kCheatKeyFillerKey = "cheatkeyfiller";
constexpr const char* kCheatKeyTailKey = "cheatkeytail";

class TEncrypt {
public:
    explicit TEncrypt(str key);
    ~TEncrypt();
    TEncrypt(const TEncrypt&) = delete;
    TEncrypt& operator=(const TEncrypt&) = delete;

    // Decrypts `length` bytes (Base64 text when `base64`) into `out` and returns 0 when `out`
    // holds the n decrypted bytes; otherwise, also without `out`, returns n.
    unsigned DecryptBinary(const void* data, unsigned length, void* out, unsigned outSize,
                           bool base64);
    // The decrypted text of Base64 `text`, up to its first zero byte; empty when nothing decrypts.
    str DecryptStr(str text);

    // The 12 characters a key text is used as: filled up and cut to 12 when it has another
    // length, and always ending in the tail.
    static str KeyText(str key);

private:
    std::unique_ptr<TBlowfish> mCipher;
};
