// One whole user file written through the framework's atomic save.
#pragma once

#include "files/filedata.h"

// The old file is replaced only once every byte is on the disk; a failed save is logged and
// leaves it whole.
void SaveUserFile(char const* name, void const* bytes, unsigned long size, eFileMode mode);
