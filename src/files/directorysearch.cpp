// Lists the entries of one folder for the resource scans.
#include "files/directorysearch.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

struct TDirectorySearch::Listing {
    DIR* stream = nullptr;
    std::string folder;
};

namespace {

// Links and file systems without entry types are asked directly; a link to a folder is a folder.
bool IsFolder(std::string const& folder, dirent const* entry) {
    if (entry->d_type == DT_DIR) return true;
    if (entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK) return false;
    struct stat info;
    std::string const path = folder + "/" + entry->d_name;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

TDirectorySearch::TDirectorySearch(char const* folder) : mListing(new Listing) {
    mListing->folder = folder ? folder : "";
    mListing->stream = opendir(mListing->folder.c_str());
}

TDirectorySearch::~TDirectorySearch() {
    if (mListing->stream) closedir(mListing->stream);
}

bool TDirectorySearch::GetNextFile(str* name, bool* isFolder) {
    while (mListing->stream) {
        dirent const* entry = readdir(mListing->stream);
        if (!entry) {
            closedir(mListing->stream);
            mListing->stream = nullptr;
            break;
        }
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        bool const folder = IsFolder(mListing->folder, entry);
        if (!isFolder && folder) continue;
        if (isFolder) *isFolder = folder;
        *name = str(entry->d_name);
        return true;
    }
    return false;
}
