// The debug log: formatted lines on the standard error stream.
#include "platform/platform.h"

#include <cstdarg>
#include <cstdio>

void WriteDbg(char const* format, ...)
{
    va_list args;
    va_start(args, format);
    str line = str::getFormattedV(format, args);
    va_end(args);
    std::fprintf(stderr, "%s\n", line.c_str());
}

void ResetDbg(char const*)
{
}

unsigned long ksGetTotalAllocated()
{
    return 0;
}
