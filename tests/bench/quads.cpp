// Frames per second of 2,000 textured quads of one texture a frame, drawn indexed into the 800 x 600 frame
// and presented into windows of 800 x 600 and 1920 x 1080.
#include "gl/gldisplayhandler.h"
#include "gl/glframe.h"
#include "graphics/renderer.h"
#include "graphics/texture.h"
#include "linux/present.h"
#include "linux/syswindow.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Draws one prepared batch of quads over and over and reports the frames per second. The geometry
// and the texture are made once, before the loop, so an iteration covers only drawing and
// presenting. The window size comes from the benchmark's arguments while the drawn frame stays at
// 800 x 600, so the two runs differ in the presenting step. The display must be set before the
// texture is made and filled.
constexpr int kQuads = 2000;

struct TQuadBatch {
    std::vector<TTransformedLitVert> vertices;
    std::vector<unsigned short> indices;
};

// Quads of 16 x 16 pixels spread over the frame; four vertices and two triangles each. 16-bit indices
// reach 16,384 quads, so one batch of 2,000 fits.
TQuadBatch MakeBatch()
{
    TQuadBatch batch;
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // The two triangles share the diagonal from corner 0 to corner 2.
    const unsigned short order[6] = {0, 1, 2, 0, 2, 3};
    for (int q = 0; q < kQuads; ++q) {
        // The remainders leave room for the 16-pixel size: x + 16 is at most 799 and y + 16 at
        // most 599. Quad 100 lands at 3700 % 784 = 564 and 5300 % 584 = 44.
        float x = float((q * 37) % 784), y = float((q * 53) % 584);
        const float corners[4][2] = {{x, y}, {x + 16, y}, {x + 16, y + 16}, {x, y + 16}};
        for (int i = 0; i < 4; ++i) {
            TTransformedLitVert v;
            v.position = TVec3(corners[i][0], corners[i][1], 0.1f);
            v.diffuse = TColor32(255, 255, 255, 200);
            v.uv = TVec2(uv[i][0], uv[i][1]);
            batch.vertices.push_back(v);
        }
        // Quad 3 owns vertices 12 to 15 and adds the indices 12, 13, 14, 12, 14, 15.
        for (unsigned short i : order)
            batch.indices.push_back(static_cast<unsigned short>(4 * q + i));
    }
    return batch;
}

void Quads(benchmark::State& state)
{
    int windowWidth = int(state.range(0)), windowHeight = int(state.range(1));
    if (!SysWindowOpen(windowWidth, windowHeight, "quads", false)) {
        state.SkipWithError("no window");
        return;
    }
    TRenderer* renderer = TRenderer::GetInstance();
    TGLDisplayHandler* handler = TGLDisplayHandler::OfRenderer();
    handler->SetDisplay(800, 600, false, false, false, false);
    renderer->SetClippingRectangle(TURect(0, 0, 800, 600));
    std::shared_ptr<TTexture> texture = TTexture::Create(16, 16, true);
    renderer->FillRect(TURect(0, 0, 16, 16), TColor(1, 0.5f, 0.25f, 1), texture);
    TQuadBatch batch = MakeBatch();
    // The set is built from a pointer into the batch, so the vectors must stay unchanged until the
    // loop ends.
    TVertexSet set(batch.vertices.data(), unsigned(batch.vertices.size()));
    for (auto _ : state) {
        handler->BeginDraw(false);
        renderer->Begin2d();
        // Covers the whole frame, so nothing of the previous iteration shows through.
        renderer->FillRect(TURect(0, 0, 800, 600), TColor(0, 0, 0, 1), nullptr);
        renderer->SetTexture(texture);
        renderer->DrawIndexedVertices(TRenderer::kDrawTriangles, set, batch.indices.data(),
                                      unsigned(batch.indices.size()));
        renderer->End2d();
        handler->EndDraw(true);
        PresentFrame();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // The texture has to be released while the renderer still exists.
    texture.reset();
    TRenderer::ShutDown();
}

}  // namespace

// Real time also counts waiting outside this thread's own processor time, which the frame rate has
// to include.
BENCHMARK(Quads)->Args({800, 600})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime();
