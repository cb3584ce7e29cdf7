// Engine drawing: the drawing offset, draw areas, cached renderer state, the quad batch and sprites.
#pragma once

#include <memory>

#include "core/color.h"
#include "core/rect.h"
#include "core/vec.h"
#include "graphics/renderer.h"

class CTVTexture;

// Four vertices of one queued quad, first to fourth corner.
struct CTVQuad {
    TTransformedLitVert* v[4] = {};
};

// How DrawQuad lays the texture onto its corners: 0 for corners clockwise from the top-left,
// anything else for top-left, bottom-left, bottom-right, top-right.
typedef int UV_Spin;

void SetDrawingOffset(float x, float y);
float GetXOffset();
float GetYOffset();

// Draw areas clip and scale what is flushed under them; given in design units, kept in actual.
void PushDrawArea(TRect const& r);
void PopDrawArea();
void GetDrawArea(TRect& out);

void ChangeTexture(std::shared_ptr<CTVTexture> t);
void ChangeBlendMode(TRenderer::EBlendMode m);
void ChangeFiltering(TRenderer::EFilteringMode f);

// Queues one quad (two triangles) and hands out its vertices.
void GetNextQuad(CTVQuad& q);
// Queues n triangles: 2n vertices and 3n indices relative to v.
void DrawBatch(TTransformedLitVert* v, unsigned short* idx, unsigned n);
void Flush();
void ReleaseBatchData();

// What the batch holds now, for the statistics and tests.
unsigned GetBatchTriangleCount();
unsigned GetBatchCapacity();
TTransformedLitVert const* GetBatchVertices();
unsigned short const* GetBatchIndices();

void DrawSprite(TRect const& dst, TColor const& colour);
void DrawSprite(std::shared_ptr<CTVTexture> t, TRect const& src, TRect const& dst, TColor const& colour,
                float angle, bool flipX, bool flipY);
void DrawSprite(std::shared_ptr<CTVTexture> t, TRect const& dst, TColor const& colour, float angle,
                bool flipX, bool flipY);
void DrawQuad(TRect const& src, TVec2 const& p0, TVec2 const& p1, TVec2 const& p2, TVec2 const& p3,
              TColor const& colour, std::shared_ptr<CTVTexture> t, UV_Spin s);

// Ends the frame and begins the next in the middle of drawing, completing a pending capture.
void ForceRedraw();
