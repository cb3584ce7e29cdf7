// Text costs: laying out a paragraph, and rasterising its glyphs into a texture by scan conversion
// and by replay from the span cache.
#include "gl/gldisplayhandler.h"
#include "graphics/renderer.h"
#include "graphics/texture.h"
#include "linux/syswindow.h"
#include "text/minivecdraw.h"
#include "text/mvecfont.h"
#include "text/textgraphic.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace {

// Times text layout and glyph drawing as two separate benchmarks. Layout creates and destroys a
// whole text graphic in each iteration, so both ends of its life are part of the cost. Glyph
// drawing needs an open window and a display mode before it can make its texture. Its argument
// decides whether one rasteriser lives through all iterations or each iteration starts with a new
// one.
const char kParagraph[] =
    "The quick brown fox jumps over the lazy dog. <b>Bold</b>, <i>italic</i> and <u>underlined</u> words "
    "wrap at the box edge, <font size=\"28\" color=\"#ff8000\">bigger text</font> joins in, and the line goes "
    "on until the paragraph ends with a few more words to fill the last line.";

void LayoutParagraph(benchmark::State& state)
{
    for (auto _ : state) {
        TTextGraphic* graphic = TTextGraphic::Create(kParagraph, 400, 400, 0, nullptr, 20, TColor(1, 1, 1, 1));
        benchmark::DoNotOptimize(graphic->GetLineCount());
        graphic->Destroy();
    }
}
BENCHMARK(LayoutParagraph);

// Draws the printable ASCII glyphs at size 20 into a texture; a fresh rasteriser converts every glyph.
void RasteriseGlyphs(benchmark::State& state)
{
    bool cached = state.range(0) != 0;
    if (!SysWindowOpen(800, 600, "glyphs", false)) {
        state.SkipWithError("no window");
        return;
    }
    TRenderer::GetInstance()->GetDisplayHandler()->SetDisplay(800, 600, false, false, false, false);
    auto* bytes = new unsigned char[kDefaultFontSize];
    std::memcpy(bytes, kDefaultFont, kDefaultFontSize);
    TMvecFont font(bytes, kDefaultFontSize);
    std::shared_ptr<TTexture> target = TTexture::Create(1024, 64, true);
    auto keep = std::make_unique<TKsMiniVecDraw>();
    for (auto _ : state) {
        // Without the cache the rasteriser is made and destroyed inside the timed loop, so that
        // cost counts too.
        std::unique_ptr<TKsMiniVecDraw> fresh = cached ? nullptr : std::make_unique<TKsMiniVecDraw>();
        TKsMiniVecDraw* draw = cached ? keep.get() : fresh.get();
        // 0.8 * 20 * 4 is 64, so a font whose two heights add up to 1000 gets a scale of 0.064.
        draw->mScaleX = draw->mScaleY = 0.8f * 20 * 4 / (font.GetAscent() + font.GetDescent());
        draw->Start(0, 40, target);
        draw->SetColor(1, TColor(1, 1, 1, 1), 1.0f);
        for (unsigned long code = 33; code < 127; ++code) {
            int index = font.GetGlyphIndex(code);
            // The offset grows by 40 per code, from 0 for code 33 to 3720 for code 126.
            draw->Draw(font.GetGlyphData(index), font.GetGlyphDataSize(index), int(code - 33) * 40, 0);
        }
        draw->Stop();
    }
    state.SetItemsProcessed(state.iterations() * 94);
    // Left to the end of the function, the texture and the rasteriser would outlive the renderer.
    target.reset();
    keep.reset();
    TRenderer::ShutDown();
}
BENCHMARK(RasteriseGlyphs)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
