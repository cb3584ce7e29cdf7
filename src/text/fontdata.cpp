// The vector-font cache: a missing face falls back to "fonts/default.mvec", then to the built-in font.
#include "text/fontdata.h"

#include <cstring>

#include "files/ksfile.h"
#include "text/mvecfont.h"

namespace {

TMvecFont* BuiltInFont()
{
    // Gives the font a new[] array of its own, as ReadFont does.
    auto* copy = new unsigned char[kDefaultFontSize];
    std::memcpy(copy, kDefaultFont, kDefaultFontSize);
    return new TMvecFont(copy, kDefaultFontSize);
}

TMvecFont* ReadFont(TFile* file)
{
    ks_seek(file, 0, 2);
    long size = ks_tell(file);
    ks_seek(file, 0, 1);
    // A failed tell becomes an empty read instead of a huge allocation.
    if (size < 0)
        size = 0;
    auto* bytes = new unsigned char[std::size_t(size)];
    std::size_t got = ks_read(file, bytes, (unsigned long)size);
    ks_close(file);
    // Passes the count really read, so a short read leaves out the unfilled tail.
    return new TMvecFont(bytes, got);
}

} // namespace

TFontData::~TFontData()
{
    // The cache owns its fonts; pointers from GetMvec die with it.
    for (auto& entry : mFonts)
        delete entry.second;
}

TMvecFont* TFontData::GetMvec(str name)
{
    auto found = mFonts.find(name);
    if (found != mFonts.end())
        return found->second;
    TMvecFont* font = nullptr;
    if (name != "__DEFAULT") {
        TFile* file = ks_open(name.c_str(), 0);
        if (!file)
            file = ks_open("fonts/default.mvec", 0);
        if (file)
            font = ReadFont(file);
    }
    if (!font)
        font = BuiltInFont();
    // Fallbacks are stored under the requested name too, each as a separate object, so a missing
    // face is looked for once.
    mFonts[name] = font;
    return font;
}
