// Files addressed by resource names: the resource map, exclusion lists, folders and TFile.
#pragma once

#include <map>
#include <memory>
#include <set>

#include "core/str.h"
#include "files/filedata.h"

class TFile {
public:
    TFile();
    ~TFile();
    TFile(TFile const&) = delete;
    TFile& operator=(TFile const&) = delete;

    bool Open(str name, eFileMode mode);
    void Close();
    unsigned long Read(void* buffer, unsigned long n);
    unsigned long Write(void const* buffer, unsigned long n);
    void Seek(long offset, eFileSeek whence);
    long Tell();
    unsigned Size();
    void Unget();
    bool AtEOF();
    bool IsOpen() const { return mData != nullptr; }
    bool Failed();

    // Resource names.
    static str TranslateResource(str name, bool check);
    static bool Exists(str name);
    static void ScanForResources();
    static void ScanFolderForResources(str folder, str prefix);
    static bool InternalAddFileMask(char const* text, bool add);
    static bool GetNextFile(str prefix, str* cursor, bool recurse);
    static void AddMemoryFile(str name, void const* data, unsigned int size);
    static void ShutDownFileSystem();

    // Lower-case resource name -> path, pack-entry name or memory-file name.
    static std::map<str, str> mResourceMap;
    static std::set<str> mIgnoredFiles;
    // Set by the platform at start-up; absolute, no trailing slash, empty when unset.
    static str mUserDir;
    static str mCommonDir;
    static str mDesktopDir;
    static bool mFirstPeek;
    // Development tools: a plain name missing from the map is looked up in this folder when
    // asked for, and entered then, in place of a scan; empty when unset.
    static str mLookupFolder;

private:
    static str LookUpOnDisk(str const& name);

    std::unique_ptr<TFileData> mData;
};
