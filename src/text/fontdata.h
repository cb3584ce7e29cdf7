// The vector-font cache: fonts by face name, with the fallbacks for missing faces.
#pragma once

#include <map>

#include "core/str.h"

class TMvecFont;

class TFontData {
public:
    TFontData() = default;
    ~TFontData();
    TFontData(TFontData const&) = delete;
    TFontData& operator=(TFontData const&) = delete;

    // The font cached under `name`; loaded on the first request.
    TMvecFont* GetMvec(str name);

private:
    std::map<str, TMvecFont*> mFonts;
};
