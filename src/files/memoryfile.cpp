// A read-only TFile backend over a block of memory registered under a resource name.
#include "files/memoryfile.h"

#include <cstring>

namespace {

// Serves reads from memory blocks kept in one registry shared by the whole program. AddFile
// records a block and puts "&" plus its name in the caller's map; Open accepts just such names,
// finds the block and keeps a pointer into it, which Read and Seek then walk with a position held
// between 0 and the size.
struct Block {
    unsigned char const* data;
    uint32_t size;
};

// Names map to blocks here, so a file name never carries an address.
std::map<str, Block>& Registry() {
    // Built on the first call, so it is ready even for a registration made during static
    // initialisation.
    static std::map<str, Block> registry;
    return registry;
}

}  // namespace

void TMemoryFile::AddFile(std::map<str, str>& map, str name, void const* data, unsigned int size) {
    if (!data) {
        map.erase(name);
        Registry().erase(name);
        return;
    }
    name.downcase();
    Registry()[name] = Block{static_cast<unsigned char const*>(data), size};
    map[name] = str("&") + name;
}

void TMemoryFile::RemoveAll() { Registry().clear(); }

bool TMemoryFile::Open(str name, eFileMode mode) {
    Close();
    mMode = mode;
    if (!IsReadMode(mode) || name[0] != '&') return false;
    // The name is looked up as given, so it must have the lower-case form AddFile wrote to the
    // map.
    auto const found = Registry().find(name.substr(1));
    if (found == Registry().end()) return false;
    mBase = found->second.data;
    mSize = found->second.size;
    return true;
}

void TMemoryFile::Close() {
    mBase = nullptr;
    mPosition = 0;
    mSize = 0;
    mMode = eFileReadBinary;
}

void TMemoryFile::Unget() { Seek(-1, eFileSeekCurrent); }

void TMemoryFile::Seek(long offset, eFileSeek whence) { 
    mPosition = ksClampPosition(ksSeekTarget(mPosition, mSize, offset, whence), mSize);
}

unsigned long TMemoryFile::Read(void* buffer, unsigned long n) {
    if (!mBase) return 0;
    unsigned char* out = static_cast<unsigned char*>(buffer);
    unsigned long delivered = 0;
    // Text mode can drop bytes, so the loop goes on until the request is met: 4 bytes from
    // "a\r\nbc" take 4 and keep 3, then a second pass takes the "c".
    while (delivered < n && mPosition < mSize) {
        unsigned long const take = std::min<unsigned long>(n - delivered, mSize - mPosition);
        std::memcpy(out + delivered, mBase + mPosition, take);
        mPosition += uint32_t(take);
        delivered += IsTextMode(mMode) ? ksDropCarriageReturns(out + delivered, take) : take;
    }
    return delivered;
}

long long ksSeekTarget(uint32_t position, uint32_t size, long offset, eFileSeek whence) {
    switch (whence) {
        case eFileSeekStart: return offset;
        // Widened before the addition, so a size above the range of a 32-bit long is not cut.
        case eFileSeekEnd: return (long long)size + offset;
        case eFileSeekCurrent: return (long long)position + offset;
    }
    return position;
}

uint32_t ksClampPosition(long long target, uint32_t size) {
    if (target < 0) return 0;
    return target > size ? size : uint32_t(target);
}

unsigned long ksDropCarriageReturns(unsigned char* bytes, unsigned long n) {
    unsigned long kept = 0;
    for (unsigned long i = 0; i < n; ++i) {
        if (bytes[i] != 13) bytes[kept++] = bytes[i];
    }
    return kept;
}
