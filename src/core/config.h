// The configuration map: every setting as a key text and a value text.
#pragma once

#include <map>

#include "core/str.h"

// Only class statics: TPlatform::GetConfig and SetConfig hand their calls to it.
class TConfig {
public:
    // The stored value, also when it is empty; the fallback when the key is absent.
    static str GetConfig(str key, str fallback);
    // Stores the value, then re-runs the cheat-mode check when the key is "cheatcode" or
    // "encryptionkey".
    static void SetConfig(str key, str value);
    // Empties the map at shutdown.
    static void Clear();

private:
    static void CheckCheatCode();

    static std::map<str, str> mConfigMap;
};
