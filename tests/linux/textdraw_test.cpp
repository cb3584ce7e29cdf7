// Text drawn on a real window's frame and into textures: the statistics overlay and a styled test page.
#include "platformfixture.h"

#include <fstream>
#include <memory>

#include "graphics/renderer.h"
#include "graphics/texture.h"
#include "support/imagefiles.h"
#include "text/textgraphic.h"

namespace {

// Draws text through the real renderer and judges it by counting pixels of a certain colour inside
// rectangles. Frame runs one complete frame into a capture texture and calls the test's own
// function to fill it; Count then reads the finished pixels, and WriteScreenshot saves them as a
// PNG in the build folder. Each test calls SetDisplay before it creates text or textures. Graphic
// owns a TTextGraphic and ends it through Destroy, not delete.
struct GraphicDeleter {
    void operator()(TTextGraphic* g) const { g->Destroy(); }
};
using Graphic = std::unique_ptr<TTextGraphic, GraphicDeleter>;

class TextDrawTest : public PlatformDisplayTest {
protected:
    // Runs one frame that `draw` fills, and returns the finished frame.
    template <typename F>
    std::shared_ptr<TTexture> Frame(F draw)
    {
        TRenderer* renderer = TRenderer::GetInstance();
        std::shared_ptr<TTexture> capture = TTexture::Create(800, 600, false);
        // Set before BeginDraw so that the capture covers the frame from its start; the pixels are
        // read after EndDraw.
        renderer->SetCaptureTexture(capture);
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this
        // function must return a texture.
        EXPECT_TRUE(renderer->BeginDraw(false));
        EXPECT_TRUE(renderer->Begin2d());
        draw(renderer);
        renderer->End2d();
        renderer->EndDraw(false);
        return capture;
    }

    static TColor32 At(TTexture& frame, int x, int y)
    {
        TColor32* pixels = nullptr;
        unsigned pitch = 0;
        frame.Lock(&pixels, &pitch);
        // The pitch counts pixels, not bytes, and the colour is copied before the texture is
        // unlocked.
        TColor32 c = pixels[size_t(y) * pitch + x];
        frame.Unlock();
        return c;
    }

    // Pixels in a rectangle that pass a test of their colour.
    template <typename P>
    static int Count(TTexture& frame, int left, int top, int right, int bottom, P pass)
    {
        TColor32* pixels = nullptr;
        unsigned pitch = 0;
        frame.Lock(&pixels, &pitch);
        int n = 0;
        // The right and bottom edges are left out, so rectangles that share an edge count no pixel
        // twice. Nothing is clipped: the rectangle must lie inside the texture.
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                n += pass(pixels[size_t(y) * pitch + x]);
        frame.Unlock();
        return n;
    }

    static void WriteScreenshot(TTexture& frame, char const* name)
    {
        TPngSpec spec;
        spec.width = 800;
        spec.height = 600;
        // PNG colour type 2 is RGB without alpha, so each pixel adds three bytes to the rows.
        spec.colorType = 2;
        TColor32* pixels = nullptr;
        unsigned pitch = 0;
        frame.Lock(&pixels, &pitch);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                TColor32 c = pixels[size_t(y) * pitch + x];
                spec.rows.insert(spec.rows.end(), {c.Red(), c.Green(), c.Blue()});
            }
        frame.Unlock();
        TBytes png = WritePng(spec);
        std::ofstream(std::string(CANOPY_BINARY_DIR) + "/" + name, std::ios::binary)
            .write(reinterpret_cast<char const*>(png.data()), std::streamsize(png.size()));
    }
};

// White fails on its green and blue, black on its red, and so do faint glyph edges blended into
// the black box.
bool IsRed(TColor32 c) { return c.Red() > 128 && c.Green() < 60 && c.Blue() < 60; }
bool IsBlack(TColor32 c) { return c.Red() < 8 && c.Green() < 8 && c.Blue() < 8; }

TEST_F(TextDrawTest, OptionF1ShowsTheStatisticsOverlayInRedOnItsBox)
{
    SetDisplay();
    // Set before KeyEvent runs, since that copies the modifier state into the event.
    SDL_SetModState(KMOD_LALT);
    // Fetched for its effect alone: the key press switches the overlay on, and the frame drawn
    // afterwards shows it.
    Fetch({KeyEvent(SDL_KEYDOWN, SDLK_F1)});
    std::shared_ptr<TTexture> frame =
        Frame([](TRenderer* r) { r->FillRect(TURect(0, 0, 800, 600), TColor(1, 1, 1, 1), nullptr); });
    WriteScreenshot(*frame, "overlay.png");
    // Three lines of 16 pixels inside the 300 x 60 box, the rest of the box black, the frame white around it.
    for (int line = 0; line < 3; ++line)
        EXPECT_GT(Count(*frame, 0, line * 16, 300, line * 16 + 16, IsRed), 60) << line;
    // More than half of the box's 18000 pixels must be black, which leaves room for the glyphs and
    // their edges.
    EXPECT_GT(Count(*frame, 0, 0, 300, 60, IsBlack), 300 * 60 / 2);
    EXPECT_EQ(Count(*frame, 300, 0, 800, 600, IsRed), 0);
    EXPECT_EQ(Count(*frame, 0, 60, 800, 600, IsRed), 0);
    // The Alt state is still set, so the same key press switches the overlay off again.
    Fetch({KeyEvent(SDL_KEYDOWN, SDLK_F1)});
    frame = Frame([](TRenderer* r) { r->FillRect(TURect(0, 0, 800, 600), TColor(1, 1, 1, 1), nullptr); });
    EXPECT_EQ(Count(*frame, 0, 0, 800, 600, IsRed), 0);
}

TEST_F(TextDrawTest, AStyledTestPageDraws)
{
    SetDisplay();
    // The markup covers colours with and without the hash sign, an eight-digit colour whose last
    // pair is its alpha, an escaped bracket that must show as text, and accents given as UTF-8
    // bytes.
    Graphic page(TTextGraphic::Create(
        "<center><font size=\"40\" color=\"#202080\">Canopy Cash</font></center>"
        "<br>Plain text at size twenty, <b>bold words</b>, <i>italic words</i> and <u>underlined</u> ones."
        "<br><font color=\"C00000\">Red</font>, <font color=\"00A000\">green</font> and "
        "<font color=\"0000FF80\">half-clear blue</font>; an escaped \\<tag> shows."
        "<br><outline color=\"FFD000\" size=\"3\"><font color=\"000000\">Outlined text</font></outline>"
        " and a <a id=\"more\" color=\"0060FF\">link to more</a><cursor>."
        "<br>Accents: \xc3\xa9\xc3\xa8\xc3\xaa \xc3\xa7\xc3\x87 \xc3\xb1 \xc3\xbc \xe2\x82\xac 100 \xc2\xa9 2026"
        "<br><right>Right aligned</right><br>A long line that wraps inside the box when it reaches the edge of "
        "the page, so it goes on below.",
        760, 560, 0, nullptr, 20, TColor(0, 0, 0, 1)));
    std::shared_ptr<TTexture> frame = Frame([&](TRenderer* r) {
        // The white ground matters to the checks below, which tell ink by how dark or coloured it
        // is.
        r->FillRect(TURect(0, 0, 800, 600), TColor(1, 1, 1, 1), nullptr);
        page->Draw(TRect(20, 20, 780, 580), 1.0f, 4, 1.0f, nullptr);
    });
    WriteScreenshot(*frame, "textpage.png");
    // Six breaks make seven lines, so a higher count takes a line that wrapped.
    EXPECT_GT(page->GetLineCount(), 7);
    // The title (32, 32, 128) and the link (0, 96, 255) pass this test. The half-clear blue does
    // not: over white its red comes to about 127.
    EXPECT_GT(Count(*frame, 0, 0, 800, 600, [](TColor32 c) { return c.Blue() > 100 && c.Red() < 80; }), 50);
    EXPECT_GT(Count(*frame, 0, 0, 800, 600, IsBlack), 1000);
    // The outline colour (255, 208, 0) passes; the red word has a red of 192 and no green, so it
    // does not.
    EXPECT_GT(Count(*frame, 0, 0, 800, 600, [](TColor32 c) { return c.Red() > 200 && c.Green() > 150 && c.Blue() < 60; }),
              50);
    // The title is centred: as much ink left of the middle as right of it.
    auto dark = [](TColor32 c) { return c.Red() < 128; };
    // x 400 is the middle of the box from 20 to 780, so a centred title is split into halves.
    int left = Count(*frame, 0, 20, 400, 70, dark), right = Count(*frame, 400, 20, 800, 70, dark);
    EXPECT_GT(left, 100);
    EXPECT_NEAR(double(left) / right, 1.0, 0.25);
}

TEST_F(TextDrawTest, TextDrawsIntoATextureAsOnTheFrame)
{
    SetDisplay();
    Graphic text(TTextGraphic::Create("Texture text", 200, 40, 0, nullptr, 24, TColor(1, 1, 1, 1)));
    std::shared_ptr<TTexture> target = TTexture::Create(256, 64, true);
    text->SetCopyPixels(true);
    // With a target texture the text is drawn outside any frame; no BeginDraw is called here.
    text->Draw(TRect(0, 0, 200, 40), 1.0f, 0, 1.0f, target);
    // Counts soft glyph edges as well, while the next count takes just solid pixels of full red.
    int covered = Count(*target, 0, 0, 256, 64, [](TColor32 c) { return c.Alpha() > 0; });
    int full = Count(*target, 0, 0, 256, 64, [](TColor32 c) { return c.Alpha() == 255 && c.Red() == 255; });
    EXPECT_GT(covered, 200);
    EXPECT_GT(full, 100);
    EXPECT_EQ(Count(*target, 200, 0, 256, 64, [](TColor32 c) { return c.Alpha() > 0; }), 0);
}

}  // namespace

namespace {

TEST_F(TextDrawTest, RotationAndScrollMoveTheInk)
{
    SetDisplay();
    auto dark = [](TColor32 c) { return c.Red() < 128; };
    auto white = [](TRenderer* r) { r->FillRect(TURect(0, 0, 800, 600), TColor(1, 1, 1, 1), nullptr); };
    Graphic turned(TTextGraphic::Create("Sideways text", 300, 300, 0, nullptr, 24, TColor(0, 0, 0, 1)));
    // With y pointing down, a quarter turn takes (x, y) from the corner to (-y, x): ink 50 along
    // the line and 10 below its top lands 10 left of the corner and 50 under it, at (390, 150).
    turned->SetRotation(90, 0, 0);
    std::shared_ptr<TTexture> frame = Frame([&](TRenderer* r) {
        white(r);
        turned->Draw(TRect(400, 100, 700, 400), 1.0f, 0, 1.0f, nullptr);
    });
    // Turned a quarter clockwise about the box corner: the line runs down, left of the corner.
    EXPECT_GT(Count(*frame, 350, 100, 400, 300, dark), 200);
    EXPECT_EQ(Count(*frame, 400, 0, 800, 600, dark), 0);

    Graphic lines(TTextGraphic::Create("First<br>Second<br>Third", 300, 100, 0, nullptr, 24, TColor(0, 0, 0, 1)));
    // Three lines of about 24 pixels fit into 100, so there is nothing to scroll; SetScroll below
    // still moves the text by a line.
    ASSERT_EQ(lines->GetMaxScroll(1.0f, 0), 0);
    lines->SetScroll(1);
    frame = Frame([&](TRenderer* r) {
        white(r);
        lines->Draw(TRect(0, 0, 300, 100), 1.0f, 0, 1.0f, nullptr);
    });
    // Scrolled by a line: two lines of ink from the top, nothing in the third line's place.
    EXPECT_GT(Count(*frame, 0, 0, 300, 24, dark), 50);
    EXPECT_GT(Count(*frame, 0, 24, 300, 48, dark), 50);
    // Starts at 52 and not 48, which leaves a few pixels for ink that hangs below the second line.
    EXPECT_EQ(Count(*frame, 0, 52, 300, 100, dark), 0);
}

}  // namespace
