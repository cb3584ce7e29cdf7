// Builds small MVC4 font images and glyph programs by hand for the font, rasteriser and text tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "text/mvecfont.h"

struct GlyphSpec {
    uint32_t code;
    int16_t minX, maxX, minY, maxY, advance;
    std::vector<uint8_t> program;
};

// A glyph program: a fill colour, then contours of straight edges given in whole font units.
class ProgramBuilder {
public:
    ProgramBuilder() { mBytes = {2, 1}; }
    ProgramBuilder& Move(float x, float y) { return Op(4, {x, y}); }
    ProgramBuilder& Line(float x, float y) { return Op(5, {x, y}); }
    ProgramBuilder& Curve(float cx, float cy, float x, float y) { return Op(6, {cx, cy, x, y}); }
    ProgramBuilder& Rect(float x0, float y0, float x1, float y1) {
        return Move(x0, y0).Line(x1, y0).Line(x1, y1).Line(x0, y1).Line(x0, y0);
    }
    std::vector<uint8_t> End() {
        mBytes.push_back(8);
        return mBytes;
    }

private:
    ProgramBuilder& Op(uint8_t op, std::initializer_list<float> values) {
        mBytes.push_back(op);
        for (float v : values) {
            auto stored = uint16_t(int16_t(v * 128));
            mBytes.push_back(uint8_t(stored & 0xFF));
            mBytes.push_back(uint8_t(stored >> 8));
        }
        return *this;
    }
    std::vector<uint8_t> mBytes;
};

inline void PutLittle(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// The bytes of an MVC4 file with the glyphs in the given order.
inline std::vector<uint8_t> BuildMvec(std::vector<GlyphSpec> const& glyphs) {
    std::vector<uint8_t> out = {'M', 'V', 'C', '4'};
    PutLittle(out, uint32_t(glyphs.size()), 2);
    out.resize(12, 0);
    uint32_t offset = uint32_t(12 + 18 * glyphs.size());
    for (GlyphSpec const& g : glyphs) {
        PutLittle(out, g.code, 4);
        for (int16_t v : {g.minX, g.maxX, g.minY, g.maxY, g.advance}) PutLittle(out, uint16_t(v), 2);
        PutLittle(out, offset, 4);
        offset += uint32_t(g.program.size());
    }
    for (GlyphSpec const& g : glyphs) out.insert(out.end(), g.program.begin(), g.program.end());
    return out;
}

// A font that owns a copy of the bytes, as TMvecFont requires.
inline TMvecFont* MakeFont(std::vector<uint8_t> const& bytes) {
    auto* copy = new unsigned char[bytes.size() + 1];
    if (!bytes.empty()) std::memcpy(copy, bytes.data(), bytes.size());
    return new TMvecFont(copy, bytes.size());
}

// A glyph whose record claims a box in font units; the program draws that box.
inline GlyphSpec BoxGlyph(uint32_t code, float minX, float maxX, float minY, float maxY, float advance) {
    return GlyphSpec{code,
                     int16_t(minX * 128),
                     int16_t(maxX * 128),
                     int16_t(minY * 128),
                     int16_t(maxY * 128),
                     int16_t(advance * 128),
                     ProgramBuilder().Rect(minX, minY, maxX, maxY).End()};
}
