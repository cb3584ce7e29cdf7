// Engine pictures: rectangles of framework textures, from the atlas or from files, with linked pieces.
#pragma once

#include <cstdint>
#include <memory>

#include "core/str.h"
#include "core/vec.h"

class TTexture;

class CTVTexture {
public:
    // The atlas entry of that name, else the picture file; empty when neither exists.
    static std::shared_ptr<CTVTexture> Get(str name);
    static std::shared_ptr<CTVTexture> Create(unsigned w, unsigned h, bool flag);
    // A texture of the actual screen size whose design units address its pixels, for captures.
    static std::shared_ptr<CTVTexture> CreateBuffer();
    // Reads name + "_links.xml" into the chain of further pieces behind t.
    static void GetLinkedTextures(str name, std::shared_ptr<CTVTexture>& t);

    void GetInternalSize(unsigned& width, unsigned& height) const;
    void CalculateInternalSize();

    // The picture's rectangle in the framework texture, and its size, in design units.
    unsigned GetLeft() const;
    unsigned GetTop() const;
    unsigned GetRight() const;
    unsigned GetBottom() const;
    unsigned GetWidth() const;
    unsigned GetHeight() const;

    uint32_t internalWidth = 0, internalHeight = 0;
    int8_t page = -1;
    std::shared_ptr<TTexture> texture;
    float left = 0, top = 0, right = 1, bottom = 1;
    // Place of this piece in the joined picture and its right and bottom there, texture pixels.
    int32_t xOffset = 0, yOffset = 0;
    int32_t rightEdge = 0, bottomEdge = 0;
    TVec2 scale;  // texture pixels per design unit
    std::shared_ptr<CTVTexture> next;

private:
    float PixelWidth() const;
    float PixelHeight() const;
};

// Reads the atlas index; a missing file or element leaves the atlas empty.
void LoadAtlas(char const* file);
// Starts decoding the atlas pages on threads of their own, for their first fetch to take.
void DecodeAtlasAhead();
// Fetches every atlas entry not fetched yet, calling progress about 1 / step times in all.
void PreloadAtlasContent(float step, void (*progress)());
// Drops every entry; the names and page names stay.
void ReleaseAtlas();
