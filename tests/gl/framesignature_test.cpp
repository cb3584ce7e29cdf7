// Presenting only what changed: a frame whose draws repeat those of the frame on screen is not scaled
// and presented again, every change that can alter a pixel of it is, and a part presented gives the
// window the pixels a whole present would.
#include "glfixture.h"

#include <functional>
#include <vector>

#include "gl/glframe.h"
#include "gl/glframesignature.h"
#include "gl/glfunctions.h"

namespace {

using FrameSignatureTest = GLTest;

// The window of the fixture, with the frame at 1:1, presented whole.
bool Present(int windowWidth = 800, int windowHeight = 600)
{
    // A whole and a partial present both count as true; the callers ask only whether the window
    // was touched.
    return GLFramePresent(windowWidth, windowHeight, 0, 0, 800, 600, false).kind != TGLPresent::kNothing;
}

void Fill(TColor const& color)
{
    // The rectangle is the whole frame and the callers pass an alpha of 1, so nothing drawn
    // earlier in the frame shows through.
    TRenderer::GetInstance()->FillRect(TURect(0, 0, 800, 600), color, nullptr);
}

// The picture stretched over the rectangle with blending off.
void DrawPicture(std::shared_ptr<TTexture> const& picture, float left, float top, float right, float bottom)
{
    TTransformedLitVert v[4];
    float corners[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        v[i].position = TVec3(corners[i][0], corners[i][1], 0.1f);
        // White leaves the picture's own colours unchanged.
        v[i].diffuse = TColor32(255, 255, 255, 255);
        v[i].uv = TVec2(uv[i][0], uv[i][1]);
    }
    TRenderer* renderer = TRenderer::GetInstance();
    renderer->SetTexture(picture);
    renderer->SetBlendMode(TRenderer::kBlendOpaque);
    renderer->DrawVertices(TRenderer::kDrawTriangleFan, TVertexSet(v, 4));
    // Blending and texture are put back, so draws that follow in the same frame do not inherit
    // this picture's state.
    renderer->SetBlendMode(TRenderer::kBlendNormal);
    renderer->SetTexture(nullptr);
}

// One step of a case: the draws of a frame, and whether presenting it must reach the window. A
// step is judged against the frames before it, so the order within a case matters.
struct TFrame {
    std::function<void()> draw;
    bool presented;
};

TEST_F(FrameSignatureTest, OnlyFramesThatCanDifferFromTheOneOnScreenArePresented)
{
    std::shared_ptr<TTexture> picture = MakeTexture(4, 4, false, [](int, int) { return 0xFF2040A0u; });
    ASSERT_TRUE(picture);
    TColor const grey(0.5f, 0.5f, 0.5f, 1), red(1, 0, 0, 1);
    auto quad = [](float left) { DrawQuad(left, 10, left + 20, 30, TColor32(0, 255, 0, 255)); };
    auto covered = [&](float left) {
        Fill(grey);
        quad(left);
    };
    // Some cases expect a present although no pixel changes: a quad repeated with no fill under
    // it, or one moved beneath a picture that stops at row 599. There the draws do not replace the
    // whole frame, so it may not be skipped. In the case repainted after its draw, frame 0 shows
    // the old colour, frame 1 makes the same calls but shows the new one and must be presented,
    // and frame 2 repeats frame 1 and must not.
    struct {
        char const* name;
        std::vector<TFrame> frames;
    } cases[] = {
        {"the same draws over a fill",
         {{[&] { covered(10); }, true}, {[&] { covered(10); }, false}, {[&] { covered(10); }, false}}},
        {"a quad moved by a pixel",
         {{[&] { covered(10); }, true}, {[&] { covered(11); }, true}, {[&] { covered(11); }, false}}},
        {"another fill colour", {{[&] { Fill(grey); }, true}, {[&] { Fill(red); }, true}}},
        {"nothing drawn", {{[&] { covered(10); }, true}, {[] {}, false}}},
        {"draws over what was there", {{[&] { quad(10); }, true}, {[&] { quad(10); }, true}}},
        {"a blended quad over the whole frame",
         {{[] { DrawQuad(0, 0, 800, 600, TColor32(0, 0, 255, 128)); }, true},
          {[] { DrawQuad(0, 0, 800, 600, TColor32(0, 0, 255, 128)); }, true}}},
        {"what lies under a later fill",
         {{[&] { quad(10), Fill(grey); }, true}, {[&] { quad(50), Fill(grey); }, false}}},
        {"what lies under an opaque picture over the whole frame",
         {{[&] { quad(10), DrawPicture(picture, 0, 0, 800, 600); }, true},
          {[&] { quad(50), DrawPicture(picture, 0, 0, 800, 600); }, false}}},
        {"a picture a row short of the frame",
         {{[&] { quad(10), DrawPicture(picture, 0, 0, 800, 599); }, true},
          {[&] { quad(50), DrawPicture(picture, 0, 0, 800, 599); }, true}}},
        {"a picture repainted before its draw",
         {{[&] { Fill(grey), DrawPicture(picture, 0, 0, 8, 8); }, true},
          {[&] { Repaint(*picture, 0xFF00FF00u), Fill(grey), DrawPicture(picture, 0, 0, 8, 8); }, true},
          {[&] { Fill(grey), DrawPicture(picture, 0, 0, 8, 8); }, false}}},
        {"a picture repainted after its draw",
         {{[&] { Fill(grey), DrawPicture(picture, 0, 0, 8, 8), Repaint(*picture, 0xFFFF0000u); }, true},
          {[&] { Fill(grey), DrawPicture(picture, 0, 0, 8, 8); }, true},
          {[&] { Fill(grey), DrawPicture(picture, 0, 0, 8, 8); }, false}}},
        {"a window that lost its pixels",
         {{[&] { covered(10); }, true}, {[&] { GLSignatureWindowLost(), covered(10); }, true}}},
    };
    renderer->Begin2d();
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets what the previous case left on screen, so the first frame of each case has to be
        // presented whatever it draws.
        GLSignatureWindowLost();
        for (size_t i = 0; i < c.frames.size(); ++i) {
            c.frames[i].draw();
            EXPECT_EQ(Present(), c.frames[i].presented) << "frame " << i;
        }
    }
}

TEST_F(FrameSignatureTest, ARepeatedFrameIsPresentedIntoAnotherLetterbox)
{
    renderer->Begin2d();
    GLSignatureWindowLost();
    Fill(TColor(0.5f, 0.5f, 0.5f, 1));
    EXPECT_TRUE(Present());
    Fill(TColor(0.5f, 0.5f, 0.5f, 1));
    // The draws repeat, but the window is now 900 wide, so the earlier present no longer matches
    // it. The call after it draws nothing and keeps that size, so it has nothing to present.
    EXPECT_TRUE(Present(900, 600));
    EXPECT_FALSE(Present(900, 600));
}

// The window's back buffer, bottom row first.
std::vector<uint32_t> WindowPixels()
{
    std::vector<uint32_t> pixels(size_t(800) * 600);
    // Framebuffer 0 is the window itself; without this bind the read would take the offscreen
    // frame, before scaling.
    GLFunctions()->BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glFinish();
    // This format and type pack each pixel into one word as 0xAARRGGBB.
    glReadPixels(0, 0, 800, 600, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
    // Makes the frame current again, so that the draws after this read do not go to the window.
    GLFrameBind();
    return pixels;
}

TEST_F(FrameSignatureTest, APartPresentedGivesTheWindowThePixelsOfAWholePresent)
{
    // The frame at full size, at exactly three quarters, and at about 0.68 from an odd origin. In
    // the last one the edges of a changed area fall between window pixels, where a part scaled on
    // its own could differ from the whole.
    struct {
        int left, top, width, height;
    } boxes[] = {{0, 0, 800, 600}, {100, 75, 600, 450}, {37, 21, 547, 410}};
    // Grey with a block of small quads of every colour, and one more quad over it at (left, top).
    auto DrawDetailedFrame = [](float left, float top, TColor32 color) {
        Fill(TColor(0.5f, 0.5f, 0.5f, 1));
        // The block covers (100, 100) to (180, 180) in 4 by 4 quads. With so much fine detail, a
        // sample taken slightly off its place changes the colour. The channels stay in range: at x
        // = y = 19 they are 228, 228 and 27.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                DrawQuad(float(100 + 4 * x), float(100 + 4 * y), float(104 + 4 * x), float(104 + 4 * y),
                         TColor32(uint8_t(12 * x), uint8_t(12 * y), uint8_t(255 - 6 * x - 6 * y), 255));
        DrawQuad(left, top, left + 10, top + 10, color);
    };
    // The quad moves a little, or across the frame, where its old and new places present apart.
    TVec2 const moves[] = {TVec2(150, 125), TVec2(600, 420)};
    renderer->Begin2d();
    for (auto& box : boxes)
        for (TVec2 to : moves) {
            SCOPED_TRACE(box.width);
            SCOPED_TRACE(to.x);
            auto present = [&] { return GLFramePresent(800, 600, box.left, box.top, box.width, box.height, true); };
            // With the window's content forgotten, the first frame is presented whole and becomes
            // the base that the second one is compared with.
            GLSignatureWindowLost();
            DrawDetailedFrame(120, 120, TColor32(255, 0, 0, 255));
            EXPECT_EQ(present().kind, TGLPresent::kWhole);
            // The moved quad is translucent, so its pixels also depend on the detail beneath it
            // being redrawn correctly.
            DrawDetailedFrame(to.x, to.y, TColor32(0, 0, 255, 160));
            TGLPresent part = present();
            ASSERT_EQ(part.kind, TGLPresent::kPart);
            for (TRect const& shown : part.parts) {
                // For the far move, one box around both places would span 120 to 610, or 490 of
                // the frame's 800 columns, well above a quarter. The two places therefore have to
                // come out as separate parts.
                EXPECT_LT(shown.right - shown.left, box.width / 4);
                EXPECT_LT(shown.bottom - shown.top, box.height / 4);
            }
            // Copied before the window is declared lost and the same frame is presented whole,
            // since that present overwrites these pixels.
            std::vector<uint32_t> afterPart = WindowPixels();
            GLSignatureWindowLost();
            DrawDetailedFrame(to.x, to.y, TColor32(0, 0, 255, 160));
            EXPECT_EQ(present().kind, TGLPresent::kWhole);
            std::vector<uint32_t> afterWhole = WindowPixels();
            size_t differing = 0;
            // Counts mismatches over the whole window, so stale pixels outside the presented parts
            // are caught as well as wrong ones inside them.
            for (size_t i = 0; i < afterWhole.size(); ++i)
                differing += afterPart[i] != afterWhole[i];
            EXPECT_EQ(differing, 0u);
        }
}

}  // namespace
