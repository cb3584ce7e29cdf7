// What went into the frame since it was last presented, as a running hash of its draws, so that a frame
// that repeats the picture on screen is not scaled and presented again.
#pragma once

#include <cstddef>
#include <cstdint>

// A draw or clear into the frame, as the bytes that decide its pixels. One that writes every pixel of
// the frame whatever was there before (covers) starts the hash afresh, since nothing before it shows.
void GLSignatureDraw(void const* bytes, size_t size, bool covers);
// A texture's pixels changed: draws from here on differ from the same draws before.
void GLSignatureTexturesChanged();
// The window lost what it showed (exposed, resized, made anew), so the next frame is presented in full.
void GLSignatureWindowLost();
// Whether the frame presented with this letterbox would repeat what the window shows; either way the
// next frame's draws are counted from here.
bool GLSignatureRepeatsPresented(int const (&letterbox)[6]);
