// One whole user file written through the framework's atomic save.
#include "game/usersave.h"

#include "files/file.h"
#include "platform/platform.h"

void SaveUserFile(char const* name, void const* bytes, unsigned long size, eFileMode mode)
{
    TFile file;
    if (!file.Open(name, mode)) {
        WriteDbg("Could not save %s", name);
        return;
    }
    // A short write marks the file failed, and closing it then keeps the old one.
    file.Write(bytes, size);
    file.Close();
}
