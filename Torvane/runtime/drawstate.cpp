// The engine's drawing offset, draw-area stack and the renderer state it last set.
#include "Torvane/runtime/drawing.h"

#include <vector>

#include "Torvane/runtime/ctvtexture.h"
#include "Torvane/runtime/screen.h"
#include "graphics/texture.h"

namespace {

// Remembers the drawing offset, a stack of draw areas and the texture, blend mode and filtering
// last given to the renderer. Queued quads are drawn with whatever state is current at the flush,
// so a change of area or renderer state flushes first. Setting a value that is already current
// does neither, which keeps batches together.
TVec2 drawOffset;
std::vector<TRect> Viewports;
std::shared_ptr<CTVTexture> oldTexture;
TRenderer::EBlendMode oldMode = TRenderer::kBlendNormal;
TRenderer::EFilteringMode oldFiltering = TRenderer::kFilterLinear;

std::shared_ptr<TTexture> FrameworkTexture(std::shared_ptr<CTVTexture> const& t)
{
    return t ? t->texture : nullptr;
}

}  // namespace

void SetDrawingOffset(float x, float y) { drawOffset = TVec2(x, y); }

float GetXOffset() { return drawOffset.x; }

float GetYOffset() { return drawOffset.y; }

void PushDrawArea(TRect const& r)
{
    Flush();
    const TVec2 scale = GetScreenResize();
    // Edges are cut to whole pixels: 5 at a scale of 1.5 becomes 7. The new area is not clipped to
    // the one below it.
    Viewports.push_back(TRect(int(float(r.left) * scale.x), int(float(r.top) * scale.y),
                              int(float(r.right) * scale.x), int(float(r.bottom) * scale.y)));
}

void PopDrawArea()
{
    Flush();
    if (!Viewports.empty())
        Viewports.pop_back();
}

void GetDrawArea(TRect& out)
{
    if (!Viewports.empty()) {
        out = Viewports.back();
        return;
    }
    const TVec2 scale = GetScreenResize();
    out = TRect(0, 0, int(float(GetWindowWidth()) / scale.x), int(float(GetWindowHeight()) / scale.y));
}

void ChangeTexture(std::shared_ptr<CTVTexture> t)
{
    // Compares the framework textures, so two wrappers around the same one share a batch.
    if (FrameworkTexture(t) == FrameworkTexture(oldTexture))
        return;
    Flush();
    TRenderer::GetInstance()->SetTexture(FrameworkTexture(t));
    oldTexture = std::move(t);
}

void ChangeBlendMode(TRenderer::EBlendMode m)
{
    if (m == oldMode)
        return;
    Flush();
    oldMode = m;
    TRenderer::GetInstance()->SetBlendMode(m);
}

void ChangeFiltering(TRenderer::EFilteringMode f)
{
    if (f == oldFiltering)
        return;
    Flush();
    oldFiltering = f;
    TRenderer::GetInstance()->SetFilteringMode(f);
}

void ForceRedraw()
{
    // Needed on its own, since the three calls below flush only when they change something.
    Flush();
    ChangeTexture(nullptr);
    ChangeBlendMode(TRenderer::kBlendNormal);
    ChangeFiltering(TRenderer::kFilterLinear);
    TRenderer* renderer = TRenderer::GetInstance();
    renderer->End2d();
    renderer->EndDraw(false);
    // The capture texture stays set until EndDraw has finished the frame, and is cleared before
    // the next one begins.
    if (renderer->IsCapturePending())
        renderer->SetCaptureTexture(nullptr);
    renderer->BeginDraw(false);
    renderer->Begin2d();
}
