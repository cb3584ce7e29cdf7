// Makes cheat codes the way a developer would, for tests of the cheat-mode check.
#pragma once

#include <string>

#include "core/str.h"

class TBlowfish;

// Encrypts every whole 8-byte block of `plain` (big-endian word pairs, as they are decrypted).
std::string EncryptBlocks(const TBlowfish& cipher, std::string plain);

// Base64 of `plain`, padded with its pad count, Blowfish-encrypted under the key text `key`.
str MakeCheatCode(str key, const std::string& plain);
