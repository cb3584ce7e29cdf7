// The disk backend of TFile; writes go to a temporary file that replaces the target on Close.
#include "files/diskfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/debuglog.h"
#include "files/directorysearch.h"

namespace {

// mkstemp replaces the six X's with letters and digits.
char const kTemporaryStem[] = ".save-";
char const kTemporarySuffix[] = "XXXXXX";

str FolderOf(str const& path) {
    unsigned const slash = path.find('/', str::kBackward);
    if (slash == str::npos) return str(".");
    return slash == 0 ? str("/") : path.substr(0, int(slash));
}

// Flushes a folder's entries so a rename in it survives a power cut.
void SyncFolder(str const& folder) {
    int const fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

bool CopyInto(std::FILE* to, str const& fromPath) {
    std::FILE* from = std::fopen(fromPath.c_str(), "rb");
    if (!from) return errno == ENOENT;
    char block[65536];
    bool ok = true;
    while (size_t const n = std::fread(block, 1, sizeof block, from)) {
        if (std::fwrite(block, 1, n, to) != n) ok = false;
    }
    ok = ok && !std::ferror(from);
    std::fclose(from);
    return ok;
}

}  // namespace

TDiskFileData::~TDiskFileData() { Close(); }

bool TDiskFileData::IsTemporaryName(str const& name) {
    size_t const stem = sizeof kTemporaryStem - 1;
    size_t const suffix = sizeof kTemporarySuffix - 1;
    char const* text = name.c_str();
    if (name.length() != stem + suffix || std::strncmp(text, kTemporaryStem, stem) != 0) return false;
    for (size_t i = stem; i < stem + suffix; ++i) {
        if (!std::isalnum(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

// A save killed before its rename leaves its temporary behind; the next start removes it.
void TDiskFileData::RemoveTemporaries(str const& folder) {
    if (folder.length() == 0) return;
    TDirectorySearch search(folder.c_str());
    str name;
    while (search.GetNextFile(&name, nullptr)) {
        if (IsTemporaryName(name)) unlink((folder + '/' + name).c_str());
    }
}

bool TDiskFileData::Open(str path, eFileMode mode) {
    Close();
    if (path.length() == 0) return false;
    if (IsReadMode(mode)) {
        mStream = std::fopen(path.c_str(), "r");
        // A folder or a device has no size to read it by; only plain files open.
        struct stat info;
        if (mStream && (fstat(fileno(mStream), &info) != 0 || !S_ISREG(info.st_mode))) {
            std::fclose(mStream);
            mStream = nullptr;
        }
        return mStream != nullptr;
    }
    return OpenTemporary(path, mode >= eFileAppendBinary);
}

// The temporary file lies in the target's folder so the final rename cannot cross file systems.
bool TDiskFileData::OpenTemporary(str const& path, bool append) {
    str const folder = FolderOf(path);
    str pattern = folder + "/" + kTemporaryStem + kTemporarySuffix;
    std::string name = pattern.c_str();
    int const fd = mkstemp(name.data());
    if (fd < 0) return false;
    struct stat info;
    if (stat(path.c_str(), &info) == 0) fchmod(fd, info.st_mode & 07777);
    mStream = fdopen(fd, "w");
    if (!mStream) {
        close(fd);
        unlink(name.c_str());
        return false;
    }
    mTarget = path;
    mTemporary = str(name.c_str());
    mWriteFailed = append && !CopyInto(mStream, path);
    return true;
}

void TDiskFileData::Close() {
    if (!mStream) return;
    if (mTarget.length() != 0) {
        if (!Commit()) WriteDbg("Could not save %s", mTarget.c_str());
    } else {
        std::fclose(mStream);
    }
    mStream = nullptr;
    mLastByte = -1;
    mTarget = str();
    mTemporary = str();
    mWriteFailed = false;
}

// Replaces the target only when every byte reached the disk; otherwise the old file stays whole.
bool TDiskFileData::Commit() {
    bool ok = !mWriteFailed && std::fflush(mStream) == 0 && !std::ferror(mStream);
    ok = ok && fsync(fileno(mStream)) == 0;
    ok = (std::fclose(mStream) == 0) && ok;
    ok = ok && std::rename(mTemporary.c_str(), mTarget.c_str()) == 0;
    if (!ok) {
        unlink(mTemporary.c_str());
        return false;
    }
    SyncFolder(FolderOf(mTarget));
    return true;
}

void TDiskFileData::Unget() {
    if (!mStream || mLastByte < 0) return;
    std::ungetc(mLastByte, mStream);
    mLastByte = -1;
}

void TDiskFileData::Seek(long offset, eFileSeek whence) {
    if (!mStream) return;
    int origin;
    switch (whence) {
        case eFileSeekCurrent: origin = SEEK_CUR; break;
        case eFileSeekStart: origin = SEEK_SET; break;
        case eFileSeekEnd: origin = SEEK_END; break;
        default: return;
    }
    std::fseek(mStream, offset, origin);
    mLastByte = -1;
}

unsigned TDiskFileData::Size() {
    if (!mStream) return 0;
    long const here = std::ftell(mStream);
    std::fseek(mStream, 0, SEEK_END);
    long const size = std::ftell(mStream);
    std::fseek(mStream, here, SEEK_SET);
    return size < 0 ? 0 : unsigned(size);
}

long TDiskFileData::Tell() { return mStream ? std::ftell(mStream) : 0; }

unsigned long TDiskFileData::Read(void* buffer, unsigned long n) {
    if (!mStream) return 0;
    size_t const count = std::fread(buffer, 1, n, mStream);
    if (count > 0) mLastByte = static_cast<unsigned char*>(buffer)[count - 1];
    return count;
}

unsigned long TDiskFileData::Write(void const* buffer, unsigned long n) {
    if (!mStream) return 0;
    size_t const count = std::fwrite(buffer, 1, n, mStream);
    if (count != n) mWriteFailed = true;
    return count;
}

bool TDiskFileData::AtEOF() { return !mStream || std::feof(mStream); }

bool TDiskFileData::Failed() { return mStream && (mWriteFailed || std::ferror(mStream)); }
