// Text and emoji through FreeType: DejaVu outlines and Noto Color Emoji bitmaps.
#pragma once

#include <string>

#include "canvas.h"

// One rendered glyph as white with coverage alpha, placed from the pen on the baseline.
struct TGlyphImage {
    TCanvas image;
    int left = 0;     // pen to the image's left edge
    int top = 0;      // baseline up to the image's top edge
    float advance = 0;
    bool found = false;
};

struct TTextStyle {
    char const* face = "DejaVuSans-Bold.ttf";
    float size = 24;
    TColour top = Rgb(0xFFFFFF);
    TColour bottom = Rgb(0xFFFFFF);
    float outline = 0;  // pixels
    TColour outlineColour = Rgb(0x000000);
    float shadow = 0;   // offset down and right, pixels
    TColour shadowColour = Rgb(0x000000, 0.6f);
};

enum class EAlign { kLeft, kCentre, kRight };

class TTextPainter {
public:
    // FreeType libraries are not shared between threads: one painter per thread.
    static TTextPainter& ForThisThread();
    ~TTextPainter();

    TGlyphImage Glyph(char const* face, float size, unsigned codepoint);
    // Ascender and descender (positive) of a face at a size.
    void Metrics(char const* face, float size, float* ascender, float* descender);
    // The text as white coverage on a transparent canvas one line tall (ascender + descender).
    TCanvas TextMask(std::string const& utf8, char const* face, float size);
    // The first emoji of the text, scaled to fit a square of side size; empty when missing.
    TCanvas Emoji(std::string const& utf8, int size);

private:
    TTextPainter();
    void* FaceFor(char const* face);

    void* mLibrary = nullptr;
    struct TFaces;
    TFaces* mFaces;
};

std::u32string DecodeUtf8(std::string const& utf8);

// Paints a styled line of text with its box centred vertically on y and aligned on x.
void PaintText(TCanvas& canvas, std::string const& text, TTextStyle const& style, float x, float y,
               EAlign align = EAlign::kCentre);
// Shrinks the style until the text fits the width.
TTextStyle FitText(std::string const& text, TTextStyle style, float width);
// A line's width in pixels.
float TextWidth(std::string const& text, TTextStyle const& style);
