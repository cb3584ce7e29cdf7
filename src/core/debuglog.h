// The debug log: printf-style lines on the standard error stream.
#pragma once

void WriteDbg(char const* format, ...) __attribute__((format(printf, 1, 2)));
// Called at start with the user folder; the log has no file to reset here.
void ResetDbg(char const* folder);
// Bytes allocated, for the statistics overlay; not tracked here.
unsigned long ksGetTotalAllocated();
