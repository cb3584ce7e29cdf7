// The configuration map and the cheat-mode check that two of its keys trigger.
#include "core/config.h"

#include "core/encrypt.h"

std::map<str, str> TConfig::mConfigMap;

namespace {

const char* const kCheatCodeKey = "cheatcode";
const char* const kEncryptionKeyKey = "encryptionkey";
const char* const kComputerIdKey = "computerid";
const char* const kCheatModeKey = "cheatmode";

}  // namespace

str TConfig::GetConfig(str key, str fallback)
{
    auto found = mConfigMap.find(key);
    return found != mConfigMap.end() ? found->second : fallback;
}

void TConfig::SetConfig(str key, str value)
{
    mConfigMap[key] = value;
    if (key == kCheatCodeKey || key == kEncryptionKeyKey)
        CheckCheatCode();
    auto watched = Watchers().find(key);
    if (watched == Watchers().end())
        return;
    for (std::function<void(str const&)> const& action : watched->second)
        action(value);
}

void TConfig::Watch(str key, std::function<void(str const& value)> action)
{
    Watchers()[key].push_back(std::move(action));
}

// Made on first use: layers above register their watchers while static objects are built.
TConfig::TWatchers& TConfig::Watchers()
{
    static TWatchers watchers;
    return watchers;
}

bool TConfig::IsEnabled(str key)
{
    return GetConfig(key, "").to_int() != 0;
}

void TConfig::Clear()
{
    mConfigMap.clear();
}

// A developer switch only: "cheatmode" authorises nothing in the game. Reading the inputs
// with [] leaves an absent one present and empty, which later readers see. A code that
// decrypts to nothing never matches, even an empty id.
void TConfig::CheckCheatCode()
{
    str code = mConfigMap[kCheatCodeKey];
    str key = mConfigMap[kEncryptionKeyKey];
    if (code.length() == 0 || key.length() == 0)
        return;
    str plain = TEncrypt(key).DecryptStr(code);
    str id = mConfigMap[kComputerIdKey];
    bool matches = plain.length() > 0 && plain == id;
    mConfigMap[kCheatModeKey] = matches ? "1" : "0";
}
