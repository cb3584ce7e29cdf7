// The configuration map: every setting as a key text and a value text.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "core/str.h"

// Only class statics: TPlatform::GetConfig and SetConfig hand their calls to it.
class TConfig {
public:
    // The stored value, also when it is empty; the fallback when the key is absent.
    static str GetConfig(str key, str fallback);
    // Stores the value, then re-runs the cheat-mode check when the key is "cheatcode" or
    // "encryptionkey".
    static void SetConfig(str key, str value);
    // True when the key's value reads as a non-zero number.
    static bool IsEnabled(str key);
    // Empties the map at shutdown; the watchers stay.
    static void Clear();
    // Runs the action with the new value each time the key is set: how a layer above learns
    // of the settings it keeps in its own form.
    static void Watch(str key, std::function<void(str const& value)> action);

private:
    using TWatchers = std::map<str, std::vector<std::function<void(str const&)>>>;

    static void CheckCheatCode();
    static TWatchers& Watchers();

    static std::map<str, str> mConfigMap;
};
