// The stdio-like file functions over TFile handles; a null handle acts as a closed file.
#include "files/ksfile.h"

// Forwards C-style calls to the TFile behind a handle. The handle ks_open returns belongs to the
// caller, who gives it up through ks_close, and the calls in between answer a null handle
// themselves.
TFile* ks_open(char const* name, unsigned mode) {
    if (!name) return nullptr;
    TFile* file = new TFile;
    if (!file->Open(str(name), eFileMode(mode))) {
        delete file;
        return nullptr;
    }
    return file;
}

void ks_close(TFile* file) { delete file; }

unsigned long ks_read(TFile* file, void* buffer, unsigned long n) { return file ? file->Read(buffer, n) : 0; }

unsigned long ks_write(TFile* file, void const* buffer, unsigned long n) {
    return file ? file->Write(buffer, n) : 0;
}

void ks_seek(TFile* file, long offset, int whence) {
    if (file) file->Seek(offset, eFileSeek(whence));
}

long ks_tell(TFile* file) { return file ? file->Tell() : -1; }

int ks_getc(TFile* file) {
    if (!file || !file->IsOpen() || file->AtEOF()) return -1;
    // Unsigned, so a byte of 255 is returned as 255 and stays distinct from the -1 that means no
    // byte.
    unsigned char byte;
    return file->Read(&byte, 1) == 1 ? byte : -1;
}

void ks_ungetc(TFile* file) {
    if (file) file->Unget();
}

bool ks_eof(TFile* file) { return !file || file->AtEOF(); }

bool ks_error(TFile* file) { return !file || !file->IsOpen() || file->Failed(); }
