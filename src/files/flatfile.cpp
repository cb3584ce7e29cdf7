// Pack files (".ksp", "KSPK"): reading their tables and one entry as a read-only TFile backend.
#include "files/flatfile.h"

#include <cstdlib>
#include <cstring>

#include "files/directorysearch.h"
#include "files/memoryfile.h"

std::vector<str> TFlatFile::mFlatFiles;

namespace {

bool ReadInt32(TFile& file, int32_t* value) {
    unsigned char bytes[4];
    if (file.Read(bytes, 4) != 4) return false;
    *value = int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                     uint32_t(bytes[3]) << 24);
    return true;
}

// Reads a decimal number that must be followed by the given character (0 for the end).
bool ReadNumber(char const*& text, char end, unsigned long long* value) {
    if (*text < '0' || *text > '9') return false;
    char* after = nullptr;
    *value = std::strtoull(text, &after, 10);
    if (*after != end) return false;
    text = after + (end ? 1 : 0);
    return true;
}

}  // namespace

void TFlatFile::InitFlatFiles(str folder, std::map<str, str>& map) {
    TDirectorySearch search(folder.c_str());
    str name;
    while (search.GetNextFile(&name, nullptr)) {
        if (name.find(str(".ksp")) != str::npos) ReadFlatFile(map, str("::assets/") + name);
    }
}

// The table is trusted only as far as the file goes: it stops at the first short read,
// and entries whose data would lie outside the file are left out.
void TFlatFile::ReadFlatFile(std::map<str, str>& map, str packName) {
    TFile pack;
    if (!pack.Open(packName, eFileReadBinary)) return;
    char signature[4];
    if (pack.Read(signature, 4) != 4 || std::memcmp(signature, "KSPK", 4) != 0) return;
    long long const packSize = pack.Size();
    int const number = int(mFlatFiles.size());
    mFlatFiles.push_back(packName);
    int32_t count = 0;
    if (!ReadInt32(pack, &count)) return;
    for (int32_t i = 0; i < count; ++i) {
        unsigned char length = 0;
        char name[256];
        int32_t offset = 0;
        int32_t size = 0;
        if (pack.Read(&length, 1) != 1 || pack.Read(name, length) != length) return;
        if (!ReadInt32(pack, &offset) || !ReadInt32(pack, &size)) return;
        if (offset < 0 || size < 0 || (long long)offset + size > packSize) continue;
        str key(name, length);
        key.downcase();
        map[key] = str::getFormatted("@%d:%ld,%ld", number, long(offset), long(size));
    }
}

bool TFlatFile::Open(str entryName, eFileMode mode) {
    Close();
    unsigned long long number, offset, size;
    char const* text = entryName.c_str();
    if (!IsReadMode(mode) || *text++ != '@') return false;
    if (!ReadNumber(text, ':', &number) || !ReadNumber(text, ',', &offset) || !ReadNumber(text, 0, &size)) {
        return false;
    }
    if (number >= mFlatFiles.size() || !mPack.Open(mFlatFiles[number], eFileReadBinary)) return false;
    if (offset + size > mPack.Size()) {
        mPack.Close();
        return false;
    }
    mMode = mode;
    mOffset = uint32_t(offset);
    mSize = uint32_t(size);
    mPosition = 0;
    mEnd = false;
    mPack.Seek(long(mOffset), eFileSeekStart);
    return true;
}

void TFlatFile::Close() {
    mPack.Close();
    mSize = 0;
    mPosition = 0;
    mEnd = true;
}

void TFlatFile::Unget() {
    if (mPosition == 0) return;
    --mPosition;
    mPack.Unget();
    mEnd = false;
}

// A seek past the end stops at the end and leaves the end flag as it was.
void TFlatFile::Seek(long offset, eFileSeek whence) {
    long long const target = ksSeekTarget(mPosition, mSize, offset, whence);
    if (target <= mSize) mEnd = false;
    mPosition = ksClampPosition(target, mSize);
    mPack.Seek(long(mOffset + mPosition), eFileSeekStart);
}

// Delivers the real count: a pack cut short after its table was read gives fewer bytes.
unsigned long TFlatFile::Read(void* buffer, unsigned long n) {
    if (!mPack.IsOpen()) return 0;
    if (n > mSize - mPosition) {
        n = mSize - mPosition;
        mEnd = true;
    }
    unsigned char* out = static_cast<unsigned char*>(buffer);
    unsigned long delivered = 0;
    while (delivered < n && mPosition < mSize) {
        unsigned long const take = std::min<unsigned long>(n - delivered, mSize - mPosition);
        unsigned long const got = mPack.Read(out + delivered, take);
        if (got == 0) {
            mEnd = true;
            break;
        }
        mPosition += uint32_t(got);
        delivered += IsTextMode(mMode) ? ksDropCarriageReturns(out + delivered, got) : got;
    }
    return delivered;
}
