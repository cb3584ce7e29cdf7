// The stdio-like file functions over TFile handles; a null handle acts as a closed file.
#pragma once

#include "files/file.h"

TFile* ks_open(char const* name, unsigned mode);
void ks_close(TFile* file);
unsigned long ks_read(TFile* file, void* buffer, unsigned long n);
unsigned long ks_write(TFile* file, void const* buffer, unsigned long n);
void ks_seek(TFile* file, long offset, int whence);
long ks_tell(TFile* file);
int ks_getc(TFile* file);
void ks_ungetc(TFile* file);
bool ks_eof(TFile* file);
// True when the handle has no open file or a read or write on it failed.
bool ks_error(TFile* file);
