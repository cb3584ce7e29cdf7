// Byte sources for the XML reader.
#include "core/getchar.h"

int TGetCharString::UngetChar(int c) {
    if (mPosition == 0) return -1;
    --mPosition;
    return c;
}
