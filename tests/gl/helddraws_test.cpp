// Draws held until the frame ends and issued only where they can change it: every frame ends with the
// pixels the same draws give when issued at once.
#include "glfixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using HeldDrawsTest = GLTest;

// Reads whichever framebuffer is bound, bottom row first, after waiting for the issued draws to
// finish.
std::vector<uint32_t> FramePixels()
{
    std::vector<uint32_t> pixels(size_t(800) * 600);
    glFinish();
    glReadPixels(0, 0, 800, 600, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
    return pixels;
}

// Where two pictures of the frame differ first, or "" when they do not.
std::string FirstDifference(std::vector<uint32_t> const& a, std::vector<uint32_t> const& b)
{
    // Rows are stored from the bottom up, so the row is turned over for the message: index 800 is
    // reported as (0, 598). Both vectors must have the same length.
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return "at (" + std::to_string(i % 800) + ", " + std::to_string(599 - i / 800) + ")";
    return "";
}

void Fill(TColor const& color)
{
    TRenderer::GetInstance()->FillRect(TURect(0, 0, 800, 600), color, nullptr);
}

void Quad(TVec2 corner, TVec2 size, TColor32 color, std::shared_ptr<TTexture> const& picture = nullptr)
{
    TTransformedLitVert v[4];
    TVec2 corners[4] = {corner, TVec2(corner.x + size.x, corner.y), corner + size, TVec2(corner.x, corner.y + size.y)};
    float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        v[i].position = TVec3(corners[i].x, corners[i].y, 0.1f);
        v[i].diffuse = color;
        v[i].uv = TVec2(uv[i][0], uv[i][1]);
    }
    TRenderer* renderer = TRenderer::GetInstance();
    renderer->SetTexture(picture);
    renderer->DrawVertices(TRenderer::kDrawTriangleFan, TVertexSet(v, 4));
    // Lets go of the texture setting, so a caller's temporary picture can be destroyed before the
    // frame ends.
    renderer->SetTexture(nullptr);
}

// Draws a 30 by 30 square through the other vertex type and the indexed path. It sets no texture
// itself and relies on Quad() having left none set.
void PreScaledQuad(float left, float top, TColor32 color)
{
    TPreScaledTransformedLitVert v[4];
    float corners[4][2] = {{left, top}, {left + 30, top}, {left + 30, top + 30}, {left, top + 30}};
    for (int i = 0; i < 4; ++i) {
        v[i].position = TVec3(corners[i][0], corners[i][1], 0.1f);
        v[i].diffuse = color;
    }
    unsigned short indices[6] = {0, 1, 2, 0, 2, 3};
    TRenderer::GetInstance()->DrawIndexedVertices(TRenderer::kDrawTriangles, TVertexSet(v, 4), indices, 6);
}

uint32_t Checks(int x, int y)
{
    // Neighbouring pixels differ in colour and in alpha (0xFF against 0x80), so a shift by one
    // pixel or a lost blend shows up in the comparison.
    return (x + y) % 2 ? 0xFF3060C0u : 0x80E0A020u;
}

TEST_F(HeldDrawsTest, AFrameEndsWithThePixelsOfItsDrawsIssuedAtOnce)
{
    std::shared_ptr<TTexture> picture = MakeTexture(8, 8, true, Checks);
    std::shared_ptr<TTexture> target = MakeTexture(64, 64, true, Checks);
    ASSERT_TRUE(picture && target);
    TColor const grey(0.5f, 0.5f, 0.5f, 1);
    TColor32 const halfRed(255, 0, 0, 128), green(0, 255, 0, 255);
    // The argument is the frame's number, which the cases use to move, show or recolour things:
    // the first sprite stands at x 100, 130 and 160 in frames 0, 1 and 2. Each draw function is
    // run through the same sequence twice, so it has to depend on this number and not on how often
    // it has been called.
    struct {
        char const* name;
        std::function<void(float frame)> draw;
    } cases[] = {
        {"a sprite moving over a picture",
         [&](float f) { Fill(grey), Quad({0, 0}, {800, 600}, green, picture), Quad({100 + 30 * f, 50}, {20, 20}, halfRed); }},
        {"two sprites far apart, one still",
         [&](float f) { Fill(grey), Quad({10 + 25 * f, 10}, {20, 20}, halfRed), Quad({700, 500}, {20, 20}, green); }},
        {"more sprites moving apart than the frame keeps parts for",
         [&](float f) {
             Fill(grey), Quad({0, 0}, {800, 600}, green, picture);
             // The sprites run down a diagonal from (0, 0) to (660, 495), each moving 20 pixels a
             // frame, so there are twelve separate changed places at a time.
             for (int i = 0; i < 12; ++i)
                 Quad({float(60 * i) + 20 * f, float(45 * i)}, {16, 16}, halfRed);
         }},
        {"a sprite that comes and goes",
         [&](float f) {
             Fill(grey);
             // Frame 2 draws less than frame 1, so the area the sprite has left must be restored
             // though no sprite is drawn there any more.
             if (f == 1)
                 Quad({300, 300}, {40, 40}, halfRed);
         }},
        {"blended draws with no cover, over what the frame held", [&](float) { Quad({200, 200}, {50, 50}, halfRed); }},
        {"a picture repainted between two of its draws",
         [&](float f) {
             // The first quad must show the picture as it is at this point, even though its pixel
             // is recoloured before the frame ends. A held draw that read the picture late would
             // show the second colour in both quads.
             Repaint(*picture, 0xFF102030u);
             Fill(grey), Quad({0, 0}, {16, 16}, green, picture);
             Repaint(*picture, f == 1 ? 0xFF0000FFu : 0xFF00FF00u);
             Quad({400, 0}, {16, 16}, green, picture);
         }},
        {"a picture made, drawn and let go within the frame",
         [&](float f) {
             Fill(grey);
             // The last reference to this picture may go at the end of the statement, before the
             // frame is over, yet the quad must still appear.
             Quad({50, 60}, {30, 30}, green, MakeTexture(4, 4, false, Checks));
             Quad({60 + f, 70}, {30, 30}, halfRed);
         }},
        {"viewports and clips",
         [&](float f) {
             TRenderer* r = TRenderer::GetInstance();
             Fill(grey);
             // The quad inside is placed relative to the viewport and cut by the clip. The one
             // after the pops uses frame coordinates again and overlaps that area, so a held draw
             // needs the viewport and clip of its own moment.
             r->PushViewport(TRect(100, 100, 300, 300));
             r->PushClippingRectangle(TURect(120, 120, 200, 200));
             Quad({f, 0}, {150, 150}, halfRed);
             r->PopClippingRectangle();
             r->PopViewport();
             Quad({150 + f, 150}, {20, 20}, green);
         }},
        {"pre-scaled, indexed and cleared", [&](float f) {
             Fill(grey);
             PreScaledQuad(500 + f, 400, halfRed);
             // This opaque fill overlaps the translucent square above and moves with the frame, so
             // swapping the two would change the result.
             TRenderer::GetInstance()->FillRect(TURect(510, 405 + int(f), 540, 420), TColor(0, 0, 1, 1), nullptr);
         }},
        {"a render target drawn into within the frame",
         [&](float f) {
             TRenderer* r = TRenderer::GetInstance();
             Fill(grey), Quad({5, 5}, {10, 10}, halfRed);
             // The target is drawn into and then used as a picture in the same frame, so its own
             // draws have to be finished before the last quad samples it.
             ASSERT_TRUE(r->BeginRenderTarget(target, TRenderer::kMergeAlpha));
             Quad({f * 8, 0}, {16, 16}, green);
             r->EndRenderTarget();
             Quad({200, 100}, {64, 64}, TColor32(255, 255, 255, 255), target);
         }},
    };
    renderer->Begin2d();
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<uint32_t>> atOnce;
        // Both passes start from black. The case without a cover needs this, because its blended
        // quad builds up over the frames: red is about 128 after the first and 192 after the
        // second.
        Fill(TColor(0, 0, 0, 1));
        // Frame 2 comes twice, so the last frame repeats the one before it and has nothing new to
        // issue.
        for (float frame : {0.0f, 1.0f, 2.0f, 2.0f}) {
            c.draw(frame);
            // No BeginDraw is open in this pass, so the draws go straight into the frame and give
            // the reference pixels.
            atOnce.push_back(FramePixels());
        }
        Fill(TColor(0, 0, 0, 1));
        int frame = 0;
        for (float f : {0.0f, 1.0f, 2.0f, 2.0f}) {
            // Between BeginDraw and EndDraw the draws may be held back, so the pixels are read
            // after EndDraw has issued what is needed.
            ASSERT_TRUE(handler->BeginDraw(false));
            c.draw(f);
            handler->EndDraw(false);
            EXPECT_EQ(FirstDifference(FramePixels(), atOnce[size_t(frame)]), "") << "frame " << frame;
            ++frame;
        }
    }
}

}  // namespace
