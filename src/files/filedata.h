// The backend interface behind TFile: disk files, pack entries and memory files.
#pragma once

#include "core/str.h"

// Open modes; each pair differs only in text mode, which drops carriage returns
// from pack entries and memory files. Any other value reads.
enum eFileMode : unsigned {
    eFileReadBinary = 0,
    eFileReadText = 1,
    eFileWriteBinary = 2,
    eFileWriteText = 3,
    eFileAppendBinary = 4,
    eFileAppendText = 5,
};

// Seek origins (not the stdio codes).
enum eFileSeek : int {
    eFileSeekCurrent = 0,
    eFileSeekStart = 1,
    eFileSeekEnd = 2,
};

inline bool IsReadMode(eFileMode mode) { return mode < eFileWriteBinary || mode > eFileAppendText; }
inline bool IsTextMode(eFileMode mode) { return mode == eFileReadText; }

class TFileData {
public:
    virtual ~TFileData() = default;
    virtual bool Open(str name, eFileMode mode) = 0;
    virtual void Close() = 0;
    virtual void Unget() = 0;
    virtual void Seek(long offset, eFileSeek whence) = 0;
    virtual unsigned Size() = 0;
    virtual long Tell() = 0;
    virtual unsigned long Read(void* buffer, unsigned long n) = 0;
    virtual unsigned long Write(void const* buffer, unsigned long n) = 0;
    virtual bool AtEOF() = 0;
    // True after a read or write went wrong, so callers can tell a short file from a broken one.
    virtual bool Failed() { return false; }
};
