// The quad batch: triangles collected in design units and sent to the renderer in one call.
#include <algorithm>
#include <cstring>
#include <vector>

#include "Torvane/runtime/drawing.h"
#include "Torvane/runtime/screen.h"

namespace {

// Collects triangles in one vertex and one index array and draws them together on Flush. Storage
// allows two vertices and three indices per triangle, so a quad counts as two triangles.
// GetNextQuad hands out pointers for the caller to fill, while DrawBatch copies finished triangles
// in; both flush first when 16-bit indices would run out and grow the arrays when they are full.
// Flush scales the positions, draws, and empties the batch but keeps its storage.
constexpr unsigned kInitialTriangles = 2000;
constexpr unsigned kGrowth = 1000;
// Indices are 16-bit, so one call can address this many vertices.
constexpr unsigned kMaxVertices = 65536;

std::vector<TTransformedLitVert> BatchVertices(2 * kInitialTriangles);
std::vector<unsigned short> BatchIndices(3 * kInitialTriangles);
unsigned BatchTriangleCount = 0;
unsigned MaxTriangleCount = kInitialTriangles;
bool DrawPending = false;

void Grow(unsigned triangles)
{
    MaxTriangleCount += triangles;
    BatchVertices.resize(2 * size_t(MaxTriangleCount));
    BatchIndices.resize(3 * size_t(MaxTriangleCount));
}

}  // namespace

void GetNextQuad(CTVQuad& q)
{
    // The index range holds 32768 triangles: with 32766 stored, the new corners are 65532 to 65535
    // and still fit.
    if (2 * (BatchTriangleCount + 2) > kMaxVertices)
        Flush();
    // Set after the possible Flush, which clears it; the other way round the new triangles would
    // not count as pending.
    DrawPending = true;
    if (BatchTriangleCount + 2 > MaxTriangleCount)
        Grow(kGrowth);
    const unsigned b = 2 * BatchTriangleCount;
    // These pointers hold only until the arrays next grow or the batch is flushed.
    for (unsigned i = 0; i < 4; ++i)
        q.v[i] = &BatchVertices[b + i];
    unsigned short* index = &BatchIndices[3 * size_t(BatchTriangleCount)];
    const unsigned short order[6] = {0, 1, 2, 0, 2, 3};
    for (unsigned i = 0; i < 6; ++i)
        index[i] = static_cast<unsigned short>(b + order[i]);
    BatchTriangleCount += 2;
}

void DrawBatch(TTransformedLitVert* v, unsigned short* idx, unsigned n)
{
    // A batch that no 16-bit index can address whole is not drawn.
    if (n == 0 || 2 * size_t(n) > kMaxVertices)
        return;
    if (2 * (size_t(BatchTriangleCount) + n) > kMaxVertices)
        Flush();
    DrawPending = true;
    // Growing by at least n makes room in one step, even for a batch larger than kGrowth.
    if (BatchTriangleCount + n > MaxTriangleCount)
        Grow(std::max(n, kGrowth));
    const unsigned base = 2 * BatchTriangleCount;
    std::memcpy(&BatchVertices[base], v, 2 * size_t(n) * sizeof(TTransformedLitVert));
    unsigned short* index = &BatchIndices[3 * size_t(BatchTriangleCount)];
    // Incoming indices count from the caller's own first vertex, so they are shifted: with 50
    // triangles stored, index 2 becomes 102.
    for (unsigned i = 0; i < 3 * n; ++i)
        index[i] = static_cast<unsigned short>(idx[i] + base);
    BatchTriangleCount += n;
}

void Flush()
{
    if (!DrawPending)
        return;
    const TVec2 scale = GetScreenResize();
    const float designWidth = float(GetWindowWidth()) / scale.x;
    const float designHeight = float(GetWindowHeight()) / scale.y;
    const TRect screen(0, 0, int(designWidth), int(designHeight));
    TRect area;
    GetDrawArea(area);
    const TVec2 k(float(area.right - area.left) / designWidth, float(area.bottom - area.top) / designHeight);
    const unsigned vertexCount = 2 * BatchTriangleCount;
    // Positions are scaled in place, which works because the batch is emptied below; with every
    // factor at 1 the loop would change nothing.
    if (!(scale.x == 1 && scale.y == 1 && k.x == 1 && k.y == 1)) {
        for (unsigned i = 0; i < vertexCount; ++i) {
            BatchVertices[i].position.x *= scale.x * k.x;
            BatchVertices[i].position.y *= scale.y * k.y;
        }
    }
    TRenderer* renderer = TRenderer::GetInstance();
    renderer->SetViewport(screen);
    renderer->SetClippingRectangle(TURect(area.left, area.top, area.right, area.bottom));
    TVertexSet vertices(BatchVertices.data(), vertexCount);
    renderer->DrawIndexedVertices(TRenderer::kDrawTriangles, vertices, BatchIndices.data(),
                                  3 * BatchTriangleCount);
    BatchTriangleCount = 0;
    DrawPending = false;
}

void ReleaseBatchData()
{
    // Pending triangles are dropped undrawn. The capacity falls to 0, so the next quad grows the
    // arrays to 1000 triangles.
    BatchVertices.clear();
    BatchVertices.shrink_to_fit();
    BatchIndices.clear();
    BatchIndices.shrink_to_fit();
    BatchTriangleCount = 0;
    MaxTriangleCount = 0;
    DrawPending = false;
}

unsigned GetBatchTriangleCount() { return BatchTriangleCount; }

unsigned GetBatchCapacity() { return MaxTriangleCount; }

TTransformedLitVert const* GetBatchVertices() { return BatchVertices.data(); }

unsigned short const* GetBatchIndices() { return BatchIndices.data(); }
