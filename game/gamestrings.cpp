// The game's texts, looked up in the platform's string table.
#include "game/gamestrings.h"

#include "files/stringtable.h"
#include "platform/platform.h"

str GameString(str const& label)
{
    TPlatform* platform = TPlatform::GetInstance();
    TStringTable* table = platform ? platform->GetStringTable() : nullptr;
    return table ? table->GetString(label) : label;
}
