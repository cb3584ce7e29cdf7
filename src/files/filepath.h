// Paths on disk for the file layer: safe names, case-insensitive matching, folder creation.
#pragma once

#include "core/str.h"

// True for a non-empty relative path with no ".." part.
bool ksIsSafeRelativePath(str const& rest);

// base + "/" + rest, where each part of rest takes the case of an existing entry
// that matches it without regard to case; parts that match nothing keep their own case.
// An empty base means the working directory; then rest may be absolute.
str ksMatchCase(str const& base, str const& rest);

// Makes the folders of path (all but its last part) that lie below base and are missing.
void ksMakeFolders(str const& base, str const& path);

bool ksIsReadable(str const& path);
bool ksIsReadWrite(str const& path);
