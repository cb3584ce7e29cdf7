// Paths on disk for the file layer: safe names, case-insensitive matching, folder creation.
#include "files/filepath.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Restores the case of lower-cased resource names by walking a path part by part and comparing
// each with the folder's entries, and creates the folders a save needs. Splitting drops empty
// parts, so a//b gives a and b, and joining puts one slash between them. No state is kept between
// calls.
std::vector<std::string> SplitParts(char const* path) {
    std::vector<std::string> parts;
    std::string part;
    for (char const* p = path;; ++p) {
        if (*p == '/' || *p == 0) {
            if (!part.empty()) parts.push_back(part);
            part.clear();
            if (*p == 0) break;
        } else {
            part += *p;
        }
    }
    return parts;
}

// lstat does not follow links, so a link with a missing target still counts as an entry.
bool EntryExists(std::string const& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

std::string Join(std::string const& folder, std::string const& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The entry of folder whose name equals part without regard to case, or part itself.
std::string FindEntry(std::string const& folder, std::string const& part) {
    // An exact match wins over entries that differ only in case; otherwise the first one listed is
    // taken.
    if (EntryExists(Join(folder, part))) return part;
    DIR* listing = opendir(folder.empty() ? "." : folder.c_str());
    if (!listing) return part;
    std::string found = part;
    while (dirent* entry = readdir(listing)) {
        if (strcasecmp(entry->d_name, part.c_str()) == 0) {
            found = entry->d_name;
            break;
        }
    }
    closedir(listing);
    return found;
}

}  // namespace

bool ksIsSafeRelativePath(str const& rest) {
    if (rest.length() == 0 || rest[0] == '/') return false;
    for (std::string const& part : SplitParts(rest.c_str())) {
        if (part == "..") return false;
    }
    return true;
}

str ksMatchCase(str const& base, str const& rest) {
    std::string path = (base.length() == 0 && rest[0] == '/') ? "/" : base.c_str();
    // After the first missing part nothing below it can exist, so the rest is joined unchanged:
    // with only Saves on disk, saves/new/a.txt becomes Saves/new/a.txt.
    bool matching = true;
    for (std::string const& part : SplitParts(rest.c_str())) {
        path = Join(path, matching ? FindEntry(path, part) : part);
        matching = matching && EntryExists(path);
    }
    return str(path.c_str());
}

void ksMakeFolders(str const& base, str const& path) {
    std::string const root = base.c_str();
    std::string const full = path.c_str();
    // The slash test keeps /u/database from counting as below /u/data.
    if (root.empty() || full.compare(0, root.size(), root) != 0 || full[root.size()] != '/') return;
    if (!EntryExists(root)) mkdir(root.c_str(), 0700);
    std::vector<std::string> parts = SplitParts(full.c_str() + root.size());
    if (parts.empty()) return;
    parts.pop_back();
    std::string folder = root;
    // mkdir makes one level at a time, so parents come first; a failure is left for opening the
    // file to report.
    for (std::string const& part : parts) {
        folder = Join(folder, part);
        if (!ksIsReadWrite(str(folder.c_str()))) mkdir(folder.c_str(), 0777);
    }
}

bool ksIsReadable(str const& path) { return access(path.c_str(), R_OK) == 0; }

bool ksIsReadWrite(str const& path) { return access(path.c_str(), R_OK | W_OK) == 0; }
