// The disk backend of TFile; writes go to a temporary file that replaces the target on Close.
#pragma once

#include <cstdio>

#include "files/filedata.h"

class TDiskFileData : public TFileData {
public:
    ~TDiskFileData() override;
    bool Open(str path, eFileMode mode) override;
    void Close() override;
    void Unget() override;
    void Seek(long offset, eFileSeek whence) override;
    unsigned Size() override;
    long Tell() override;
    unsigned long Read(void* buffer, unsigned long n) override;
    unsigned long Write(void const* buffer, unsigned long n) override;
    bool AtEOF() override;
    bool Failed() override;

    // Whether a file name is that of a save's temporary file.
    static bool IsTemporaryName(str const& name);
    // Removes the temporary files that unfinished saves left in a folder.
    static void RemoveTemporaries(str const& folder);

private:
    bool OpenTemporary(str const& path, bool append);
    bool Commit();

    std::FILE* mStream = nullptr;
    int mLastByte = -1;
    str mTarget;     // the file a write replaces; empty when reading
    str mTemporary;  // where the new contents are written
    bool mWriteFailed = false;
};
