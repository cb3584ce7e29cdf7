// What went into the frame since the window last showed it, as a hash for each draw with the pixels it
// can reach, so that a frame presents only the part of it that can differ from what the window shows.
#pragma once

#include <cstddef>
#include <vector>

#include "core/rect.h"

// Begins a draw or clear that can change the pixels of area (frame pixels). One that writes every
// pixel of the frame whatever was there before (covers) starts the list afresh, since nothing drawn
// before it shows.
void GLSignatureDraw(TRect const& area, bool covers);
// The bytes that decide the pixels of the draw begun last.
void GLSignatureAdd(void const* bytes, size_t size);
// A texture's pixels changed: draws from here on differ from the same draws before.
void GLSignatureTexturesChanged();
// The draws so far are what the frame buffer holds now: draws held back from here on are compared with them.
void GLSignatureRemember();
// The parts of the frame (frame pixels, no two overlapping) where the draws since the last
// GLSignatureRemember can change what the buffer held then: none when nothing can, the whole frame when
// that is not known.
std::vector<TRect> GLSignatureChangedSinceRemembered(TRect const& frame);
// The window lost what it showed (exposed, resized, made anew), so the next frame is presented whole.
void GLSignatureWindowLost();
// The parts of the frame (frame pixels, no two overlapping) that can differ from what the window shows
// with this letterbox: none when nothing can, the whole frame when that is not known. The window shows
// the frame from here on.
std::vector<TRect> GLSignatureDamage(int const (&letterbox)[6], TRect const& frame);
