// Glyph tables of ".fnt" files, loaded once per file and shared while any font uses them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "core/str.h"

class CTVTexture;

// One glyph: page coordinates, size and offsets in pixels of the native size, and the advance
// with the font's horizontal spacing added.
struct CTVChar {
    float left = 0, top = 0, right = 0, bottom = 0;
    float width = 0, height = 0;
    float xOffset = 0, yOffset = 0;
    float xAdvance = 0;
};

struct CTVFontInfo {
    std::shared_ptr<CTVTexture> page;
    std::map<uint16_t, CTVChar> glyphs;
    uint32_t references = 0;
    // Kept with the table so every font sharing it scales from the same size.
    unsigned nativeSize = 32;
};

// The table of file with one more reference, read when no font holds it; null when the file
// cannot be read or lacks a required element.
CTVFontInfo* AcquireFontInfo(str const& file);
// Drops one reference; the last one deletes the table, so the file is read again when next asked for.
void ReleaseFontInfo(CTVFontInfo* info);
// How many files have a table loaded now.
unsigned LoadedFontCount();
