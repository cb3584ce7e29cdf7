// The off-screen frame every draw goes to, the scratch buffer of the copies, and presenting to the window.
#pragma once

#include <vector>

#include "core/rect.h"

// Makes the frame (width x height, colour and depth) and the scratch buffer (at least 1024 x 1024) for
// the current context and binds the frame; false when the context cannot hold them.
bool GLFrameCreate(int width, int height);
void GLFrameDestroy();
bool GLFrameExists();

// The frame is where drawing and reading go (the back buffer, and the front one for reads).
void GLFrameBind();
// The frame's depth buffer is attached only while 3-D drawing can test it: 2-D frames are drawn
// faster without one. The bindings stay as they were.
void GLFrameAttachDepth(bool attach);
bool GLFrameDepthAttached();
// True while draws go to the frame rather than the scratch buffer.
bool GLFrameIsDrawTarget();
// The scratch buffer as the target of draws or the source of reads and copies.
void GLScratchDraw();
void GLScratchRead();
void GLScratchSize(int* width, int* height);

// Keeps the frame's pixels in the scratch buffer and puts them back, around work that draws over the frame.
void GLFrameSave();
void GLFrameRestore();

// What a present put into the window's back buffer: nothing, parts of it, or the whole window to show.
struct TGLPresent {
    enum EKind { kNothing, kPart, kWhole } kind = kNothing;
    // The parts to show, for kPart (window pixels, top-left origin).
    std::vector<TRect> parts;
};

// Scales the frame into the rectangle (window pixels, top-left origin) with one blit and clears the bars
// around it black; the frame stays bound. Nothing is done when the window already shows this frame in this
// rectangle. Where the window can show parts of the back buffer (parts), only the parts of the window that
// the frame's changes reach are blitted.
TGLPresent GLFramePresent(int windowWidth, int windowHeight, int left, int top, int width, int height, bool parts);
