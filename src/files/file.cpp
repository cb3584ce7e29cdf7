// Files addressed by resource names: the resource map, exclusion lists, folders and TFile.
#include "files/file.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "core/config.h"
#include "files/directorysearch.h"
#include "files/diskfile.h"
#include "files/filepath.h"
#include "files/flatfile.h"
#include "files/memoryfile.h"

// Turns lower-case resource names into disk paths, pack entries marked @ or memory files marked &,
// and hands each open file to the backend that mark selects. One static map is shared throughout:
// scans, lookups on demand and memory files fill it, and TranslateResource consults it first. The
// exclusion list has to be read before the folders are scanned, since the scan skips the names it
// holds. The folder strings must be set before names such as user:x can resolve.
std::map<str, str> TFile::mResourceMap;
std::set<str> TFile::mIgnoredFiles;
str TFile::mUserDir;
str TFile::mCommonDir;
str TFile::mDesktopDir;
bool TFile::mFirstPeek = false;
str TFile::mLookupFolder;

namespace {

constexpr unsigned kMaxMaskSize = 99999;
// Deeper folders are not entered, so a link that points back up cannot recurse for ever.
constexpr int kMaxScanDepth = 32;

// Holds the address of the folder string, not its value, so a folder set after static
// initialisation is still seen.
struct FolderRoute {
    char const* prefix;
    str* folder;
};

FolderRoute const kFolderRoutes[] = {
        {"user:", &TFile::mUserDir}, {"common:", &TFile::mCommonDir}, {"desktop:", &TFile::mDesktopDir}};

bool StartsWith(str const& text, char const* prefix) {
    return std::strncmp(text.c_str(), prefix, std::strlen(prefix)) == 0;
}

// The folder route a lower-case name takes, or null when it has none.
FolderRoute const* FindRoute(str const& name) {
    for (FolderRoute const& route : kFolderRoutes) {
        if (StartsWith(name, route.prefix)) return &route;
    }
    return nullptr;
}

void ScanFolder(str const& folder, str const& prefix, int depth);

}  // namespace

TFile::TFile() = default;

TFile::~TFile() = default;

str TFile::TranslateResource(str name, bool check) {
    name.downcase();
    // An exclusion read after a scan still hides what that scan entered.
    auto const known = mResourceMap.find(name);
    if (known != mResourceMap.end() && !mIgnoredFiles.count(name)) return known->second;

    if (StartsWith(name, "::")) {
        // Resolved on disk at each call and not entered in the map, so ::final.txt opens before
        // any scan. The lower-cased name regains its real case from ksMatchCase.
        str const rest = name.substr(2);
        if (rest.length() == 0) return str();
        str const path = ksMatchCase(str(), rest);
        if (!ksIsReadable(path)) return str();
        // A path must never be taken for a pack entry or a memory file.
        return (path[0] == '@' || path[0] == '&') ? str("./") + path : path;
    }
    if (check && mIgnoredFiles.count(name)) return str();

    if (FolderRoute const* route = FindRoute(name)) {
        str const rest = name.substr(unsigned(std::strlen(route->prefix)));
        if (route->folder->length() == 0 || !ksIsSafeRelativePath(rest)) return str();
        str const path = ksMatchCase(*route->folder, rest);
        // Reads need a file that is both readable and writable; writes pass check as false, since
        // the target may not exist yet.
        if (check && !ksIsReadWrite(path)) return str();
        mResourceMap[name] = path;
        return path;
    }
    if (StartsWith(name, "assets/") || StartsWith(name, "assets\\")) {
        return TranslateResource(name.substr(7), false);
    }
    if (mLookupFolder.length() == 0 || !ksIsSafeRelativePath(name)) return str();
    return LookUpOnDisk(name);
}

// A name that is not there is no failure of the system: errno stays as it was.
str TFile::LookUpOnDisk(str const& name) {
    int const savedErrno = errno;
    str const path = ksMatchCase(mLookupFolder, name);
    bool const found = ksIsReadable(path);
    errno = savedErrno;
    if (!found) return str();
    mResourceMap[name] = path;
    return path;
}

bool TFile::Exists(str name) { return TranslateResource(name, true).length() != 0; }

void TFile::ScanForResources() {
    TFile list;
    if (list.Open(mFirstPeek ? "::firstpeek.txt" : "::final.txt", eFileReadBinary)) {
        unsigned const size = list.Size();
        if (size <= kMaxMaskSize) {
            // The extra zero byte ends the text for the mask parser, which runs until it meets
            // one. An oversized or short-read list is ignored whole.
            std::vector<char> text(size + 1, 0);
            if (list.Read(text.data(), size) == size) InternalAddFileMask(text.data(), true);
        }
        list.Close();
    }
    ScanFolderForResources("assets", "");
    // Skipping these scans leaves user: and common: names unlisted until their first use;
    // TranslateResource still resolves each on demand and enters it then.
    if (TConfig::GetConfig("activex", "") == str("1")) return;
    if (mUserDir.length() != 0) ScanFolderForResources(mUserDir, "user:");
    if (mCommonDir.length() != 0) ScanFolderForResources(mCommonDir, "common:");
}

void TFile::ScanFolderForResources(str folder, str prefix) { ScanFolder(folder, prefix, 0); }

namespace {

// Keys are lower-case; the paths entered keep the case the listing gives.
str KeyStem(str const& folder, str prefix) {
    if (prefix == str(".")) return str();
    if (prefix.length() != 0) {
        prefix.downcase();
        return prefix;
    }
    // Without a prefix the key comes from the path below assets: assets/Images gives the stem
    // images/, so Logo.png is entered as images/logo.png.
    str stem = StartsWith(folder, "assets") ? folder.substr(7) : folder;
    stem.downcase();
    return stem.length() ? stem + '/' : stem;
}

void ScanFolder(str const& folder, str const& prefix, int depth) {
    // Pack entries go in first, so a loose file of this folder with the same key replaces one.
    TFlatFile::InitFlatFiles(folder, TFile::mResourceMap);
    str const stem = KeyStem(folder, prefix);
    TDirectorySearch search(folder.c_str());
    str name;
    bool isFolder = false;
    while (search.GetNextFile(&name, &isFolder)) {
        str lowerName = name;
        lowerName.downcase();
        str const key = stem + lowerName;
        // The key has no trailing slash, so excluding images keeps the scan out of that whole
        // folder.
        if (TFile::mIgnoredFiles.count(key) || TDiskFileData::IsTemporaryName(name)) continue;
        str const path = folder + '/' + name;
        if (!isFolder) {
            TFile::mResourceMap[key] = path;
        } else if (depth < kMaxScanDepth) {
            // A prefix grows with depth, from user: to user:saves/, while an empty one stays empty
            // so that KeyStem uses the path.
            str const inner = prefix.length() ? prefix + lowerName + '/' : str();
            ScanFolder(path, inner, depth + 1);
        }
    }
}

}  // namespace

// Applies names separated by white space in order, and -* empties the set at that point. With add
// true, "a.png -* B.png" leaves only b.png of these and returns true, because the set was cleared.
bool TFile::InternalAddFileMask(char const* text, bool add) {
    bool cleared = false;
    char const* p = text;
    while (*p) {
        while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
        char const* start = p;
        while (*p && *p != ' ' && *p != '\t' && *p != '\n' && *p != '\r') ++p;
        if (p == start) continue;
        str token(start, (unsigned long)(p - start));
        token.downcase();
        if (token == str("-*")) {
            mIgnoredFiles.clear();
            cleared = true;
        } else if (add) {
            mIgnoredFiles.insert(token);
        } else {
            mIgnoredFiles.erase(token);
        }
    }
    return cleared;
}

// Walks the sorted map one name per call: an empty cursor starts, and the name returned is the
// next cursor. As a key rather than an iterator, it stays usable when the map changes between
// calls.
bool TFile::GetNextFile(str prefix, str* cursor, bool recurse) {
    prefix.downcase();
    unsigned const prefixLength = prefix.length();
    auto at = mResourceMap.upper_bound(cursor->length() ? *cursor : prefix);
    for (; at != mResourceMap.end(); ++at) {
        str const& name = at->first;
        if (name.substr(0, int(prefixLength)) != prefix) return false;
        // The character after the prefix is skipped because it may be the separating slash: for
        // images, images/a.png is listed but images/sub/b.png is not.
        if (recurse || name.substr(prefixLength + 1).find('/') == str::npos) {
            *cursor = name;
            return true;
        }
    }
    return false;
}

void TFile::AddMemoryFile(str name, void const* data, unsigned int size) {
    TMemoryFile::AddFile(mResourceMap, name, data, size);
}

void TFile::ShutDownFileSystem() {
    mResourceMap.clear();
    TMemoryFile::RemoveAll();
}

// The previous backend is dropped first, so any failure, even a refused write, leaves the file
// closed.
bool TFile::Open(str name, eFileMode mode) {
    Close();
    bool const reading = IsReadMode(mode);
    str lowerName = name;
    lowerName.downcase();
    FolderRoute const* route = FindRoute(lowerName);
    // Only the user, common and desktop folders are ever written.
    if (!reading && !route) return false;
    str const path = TranslateResource(name, reading);
    if (path.length() == 0) return false;
    if (path[0] == '@') {
        mData.reset(new TFlatFile);
    } else if (path[0] == '&') {
        mData.reset(new TMemoryFile);
    } else {
        // A write has passed the route test above, so route is not null here; a read may have
        // none.
        if (!reading) ksMakeFolders(*route->folder, path);
        mData.reset(new TDiskFileData);
    }
    if (!mData->Open(path, mode)) {
        mData.reset();
        return false;
    }
    return true;
}

void TFile::Close() { mData.reset(); }

unsigned long TFile::Read(void* buffer, unsigned long n) { return mData ? mData->Read(buffer, n) : 0; }

unsigned long TFile::Write(void const* buffer, unsigned long n) { return mData ? mData->Write(buffer, n) : 0; }

void TFile::Seek(long offset, eFileSeek whence) {
    if (mData) mData->Seek(offset, whence);
}

long TFile::Tell() { return mData ? mData->Tell() : -1; }

unsigned TFile::Size() { return mData ? mData->Size() : 0; }

void TFile::Unget() {
    if (mData) mData->Unget();
}

bool TFile::AtEOF() { return !mData || mData->AtEOF(); }

// Ask before Close, which drops the backend and with it the failure state.
bool TFile::Failed() { return mData && mData->Failed(); }
