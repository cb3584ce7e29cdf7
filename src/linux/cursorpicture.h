// The built-in cursor picture, registered as a memory file by the first display set-up.
#pragma once

extern const unsigned char gCursor[];
extern const unsigned int gCursorSize;
