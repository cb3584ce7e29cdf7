// Shared pieces of the game's look: jungle backdrops, panels, glossy pill buttons, tiles, suits.
#pragma once

#include <string>

#include "canvas.h"
#include "game/assetmanifest.h"
#include "textpainter.h"

namespace palette {
inline TColour const kGold = Rgb(0xFFC94A);
inline TColour const kDeepGold = Rgb(0xC8861C);
inline TColour const kSunset = Rgb(0xF28C38);
inline TColour const kRed = Rgb(0xC8202C);
inline TColour const kBlack = Rgb(0x1C1C22);
inline TColour const kGreen = Rgb(0x1E9A48);
}  // namespace palette

// The canopy: sky, sun, layers of leaves and hanging vines. Night is the free games' look.
void PaintJungle(TCanvas& canvas, uint32_t seed, bool night);
// A rounded panel with a gradient, a gold rim and a shadow.
void PaintPanel(TCanvas& canvas, manifest::Rect r, float radius, TColour top, TColour bottom, TColour rim,
                float rimWidth = 3.0f, float shadow = 6.0f);
// A glossy pill button with a label; pressed ones sit lower and darker, lit ones glow.
enum class EButtonState { kNormal, kPressed, kLit };
void PaintPill(TCanvas& canvas, manifest::Rect r, std::string const& label, TColour base, EButtonState state,
               float textSize = 0);
// A rounded gradient tile with a rim, a gloss and a soft shadow, filling most of the box.
void PaintTile(TCanvas& canvas, float left, float top, float width, float height, TColour light, TColour dark,
               TColour rim);
// A card suit (1 hearts, 2 diamonds, 3 clubs, 4 spades) centred on (cx, cy), size its height.
void PaintSuit(TCanvas& canvas, int suit, float cx, float cy, float size, TColour colour);
float SuitDistance(int suit, float x, float y, float cx, float cy, float size);
// A glow: a soft disc of colour.
void PaintGlow(TCanvas& canvas, float cx, float cy, float radius, TColour colour);
// A four-pointed sparkle.
void PaintSparkle(TCanvas& canvas, float cx, float cy, float radius, TColour colour);
// A card with a jungle-green face, a gold rim and a title (none when empty).
TCanvas CardPicture(int width, int height, std::string const& title);
// The game's name as a logo, centred on (cx, cy).
void PaintTitle(TCanvas& canvas, float cx, float cy, float size);
// Big gold lettering with a dark rim and shadow.
TTextStyle GoldStyle(float size);
TTextStyle PlainStyle(float size, TColour colour = Rgb(0xFFFFFF));
