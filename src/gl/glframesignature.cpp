// The frame's signature: the draws since the last cover of the whole frame, each with the count of
// texture changes made before it, hashed.
#include "gl/glframesignature.h"

#include <cstring>

namespace {

constexpr uint64_t kHashStart = 14695981039346656037ull;

struct TSignature {
    uint64_t hash = kHashStart;
    bool drawn = false;
    bool covered = false;
};

struct TPresented {
    bool known = false;
    uint64_t hash = 0;
    int letterbox[6] = {};
};

TSignature sFrame;
TPresented sPresented;
uint64_t sTextureChanges = 0;

// 64-bit FNV-1a.
uint64_t Mix(uint64_t hash, void const* bytes, size_t size)
{
    auto const* p = static_cast<unsigned char const*>(bytes);
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ p[i]) * 1099511628211ull;
    return hash;
}

bool SameLetterbox(int const (&letterbox)[6])
{
    return std::memcmp(sPresented.letterbox, letterbox, sizeof letterbox) == 0;
}

// The frame is the presented picture again: nothing was drawn, or the draws since a cover repeat those
// of the presented frame.
bool Repeats(int const (&letterbox)[6])
{
    if (!sPresented.known || !SameLetterbox(letterbox))
        return false;
    if (!sFrame.drawn)
        return true;
    return sFrame.covered && sFrame.hash == sPresented.hash;
}

}  // namespace

void GLSignatureDraw(void const* bytes, size_t size, bool covers)
{
    if (covers) {
        sFrame.hash = kHashStart;
        sFrame.covered = true;
    }
    sFrame.drawn = true;
    sFrame.hash = Mix(sFrame.hash, &sTextureChanges, sizeof sTextureChanges);
    sFrame.hash = Mix(sFrame.hash, bytes, size);
}

void GLSignatureTexturesChanged()
{
    ++sTextureChanges;
}

void GLSignatureWindowLost()
{
    sPresented.known = false;
}

bool GLSignatureRepeatsPresented(int const (&letterbox)[6])
{
    bool repeats = Repeats(letterbox);
    if (!repeats) {
        sPresented.known = sFrame.covered;
        sPresented.hash = sFrame.hash;
        std::memcpy(sPresented.letterbox, letterbox, sizeof letterbox);
    }
    sFrame.drawn = sFrame.covered = false;
    return repeats;
}
