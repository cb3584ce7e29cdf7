// The debug log: formatted lines on the standard error stream.
#include "core/debuglog.h"

#include <cstdarg>
#include <cstdio>

#include "core/str.h"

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
