// The glyph rasteriser's output: start positions, texture targets, line batches and calibration.
#include "text/minivecdraw.h"

#include <algorithm>
#include <cmath>

#include "graphics/renderer.h"
#include "graphics/texture.h"
#include "text/texthost.h"

namespace {

// Carries the rasteriser's finished lines to their destination. Start fixes the origin and
// destination, and switching away from a texture first runs Stop, which flushes and unlocks it.
// Flush then writes the shared batch into the locked pixels, or sends it to the renderer when
// there is no target. Calibrate uses the same path to draw test lines into an 800 by 512 texture,
// reads them back and keeps the line-end offsets that lit exactly the wanted pixels.
const int kCalibrationTrials = 128;

// The clamp keeps the float-to-int conversion defined for huge values; NaN comes out as
// 1000000000. The fraction is cut toward zero.
int WholePart(float v)
{
    return int(std::fmax(-1.0e9f, std::fmin(1.0e9f, v)));
}

} // namespace

bool TKsMiniVecDraw::Start(float x, float y, std::shared_ptr<TTexture> target)
{
    mOriginX = WholePart(x);
    mOriginY = WholePart(y);
    // The remainder is the quarter-pixel phase: x = 10.75 gives origin 10 and 43 % 4 = 3. For
    // negative positions both parts are cut toward zero, so -1.5 gives -1 and -2, which still add
    // up.
    mPhaseX = WholePart(4 * x) % 4;
    mPhaseY = WholePart(4 * y) % 4;
    if (target != mTarget) {
        if (mTarget)
            Stop();
        mTarget = target;
        if (target)
            GetPixelAccess(target);
    }
    if (!target)
        TRenderer::GetInstance()->SetTexture(nullptr);
    return true;
}

void TKsMiniVecDraw::Stop()
{
    // Must come before the unlock, because the batch is written through mPixels.
    Flush();
    if (!mTarget)
        return;
    if (mPixels) {
        mTarget->Unlock();
        if (TTextHost* host = TTextHost::GetInstance())
            host->InvalidateScreen();
    }
    mTarget.reset();
    mPixels = nullptr;
}

bool TKsMiniVecDraw::GetPixelAccess(std::shared_ptr<TTexture> texture)
{
    mTargetWidth = unsigned(std::max(0, texture->GetWidth()));
    mTargetHeight = unsigned(std::max(0, texture->GetHeight()));
    unsigned pitch = 0;
    if (!texture->Lock(&mPixels, &pitch))
        mPixels = nullptr;
    // Lock reports the pitch in pixels; mPitch holds it in bytes.
    mPitch = pitch * unsigned(sizeof(TColor32));
    return mPixels != nullptr;
}

void TKsMiniVecDraw::Flush()
{
    // A target whose lock failed has no pixels, so its batch is dropped instead of landing on the
    // screen.
    if (mPixels)
        FlushToPixelBuffer();
    else if (!mTarget)
        FlushToRenderer();
    mBatch.clear();
}

void TKsMiniVecDraw::FlushToRenderer()
{
    if (mBatch.empty())
        return;
    std::vector<TTransformedLitVert> vertices(mBatch.size() * 2);
    for (std::size_t i = 0; i < mBatch.size(); ++i) {
        Line const& line = mBatch[i];
        for (int end = 0; end < 2; ++end) {
            TTransformedLitVert& v = vertices[2 * i + std::size_t(end)];
            v.position = TVec3(end == 0 ? line.x0 : line.x1, line.y, 0.1f);
            v.rhw = 0.5f;
            v.diffuse = line.colour;
            v.specular = line.colour;
        }
    }
    TRenderer::GetInstance()->DrawVertices(TRenderer::kDrawLines, TVertexSet(vertices.data(), unsigned(vertices.size())));
}

// Lines straight from the direct colour set, for measuring where the renderer puts line ends.
void TKsMiniVecDraw::HLine(int x0, int x1, int y)
{
    // Coordinates are quarter pixels with both ends included, and the colour entry is the number
    // of covered quarters less one. From 5 to 9, column 1 covers 5 to 7 (entry 2) and column 2
    // covers 8 and 9 (entry 1).
    if (!mDirectLines || !mDirectColours)
        return;
    float row = float((y >> 2) + mOriginY) + mYOffset;
    int first = x0 >> 2, last = x1 >> 2;
    auto pixel = [&](int column, int entry) {
        AddLine(float(column + mOriginX) + mStartOffset, float(column + 1 + mOriginX) + mEndOffset, row,
                mDirectColours[entry]);
    };
    if (first == last) {
        pixel(first, (x1 & 3) - (x0 & 3));
        return;
    }
    pixel(first, 3 - (x0 & 3));
    if (last > first + 1)
        AddLine(float(first + 1 + mOriginX) + mStartOffset, float(last + mOriginX) + mEndOffset, row,
                mDirectColours[3]);
    pixel(last, x1 & 3);
}

// Start offsets from -0.5 to 0.25: a renderer that lights the pixel a long line starts in from its
// diamond needs a start at or after the pixel's left edge.
void TKsMiniVecDraw::SetTrialOffsets(int k)
{
    // The trial number packs three choices: eight end offsets, four start offsets and four row
    // offsets. Trial 45 gives start -0.25, end 0.25 and row 0.25.
    mStartOffset = float((k % 32) / 8) * 0.25f - 0.5f;
    mEndOffset = float(k % 8) * 0.25f - 1;
    mYOffset = float(k / 32) * 0.25f;
}

void TKsMiniVecDraw::DrawCalibrationLines()
{
    // Each trial owns four columns from 4 * k: a single pixel at column 1 of row 1, another at
    // column 2 of row 2, and a three-pixel run on row 9.
    for (int k = 0; k < kCalibrationTrials; ++k) {
        SetTrialOffsets(k);
        HLine(4 + 16 * k, 7 + 16 * k, 4);
        HLine(8 + 16 * k, 11 + 16 * k, 8);
        AddLine(float(4 * k) + mStartOffset, float(4 * k + 3) + mEndOffset, 9 + mYOffset, mDirectColours[3]);
        Flush();
    }
}

// One measurement; true when a trial lit exactly its two pixels. Counts the blank trials.
bool TKsMiniVecDraw::CalibrateOnce(int* blank)
{
    *blank = 0;
    mDirectLines = true;
    TRenderer* renderer = TRenderer::GetInstance();
    std::shared_ptr<TTexture> texture = TTexture::Create(800, 512, true);
    if (!texture || !renderer->BeginRenderTarget(texture, TRenderer::kMergeOpaque))
        return false;
    renderer->FillRect(TURect(0, 0, 800, 512), TColor(0, 0, 0, 1), nullptr);
    bool in2d = renderer->Begin2d();
    SetColor(0, TColor(1, 1, 1, 1), 1.0f);
    Start(0, 0, nullptr);
    DrawCalibrationLines();
    Stop();
    if (in2d)
        renderer->End2d();
    renderer->EndRenderTarget();

    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    if (!texture->Lock(&pixels, &pitch))
        return false;
    // Reads outside the texture count as dark, which the first trial needs for its left neighbour.
    // The mask drops the top byte, so the opaque black background reads as zero.
    auto lit = [&](int x, int y) -> uint32_t {
        if (x < 0 || y < 0 || x >= texture->GetWidth() || y >= texture->GetHeight())
            return 0;
        return pixels[std::size_t(y) * pitch + std::size_t(x)].Word() & 0xFFFFFF;
    };
    int best = -1;
    uint32_t bestScore = 0;
    for (int k = 0; k < kCalibrationTrials; ++k) {
        int x = 4 * k;
        uint32_t wanted[2] = {lit(x + 1, 1), lit(x + 2, 2)};
        uint32_t others[6] = {lit(x, 1), lit(x + 2, 1), lit(x + 1, 0), lit(x + 1, 2), lit(x + 3, 2), lit(x + 2, 3)};
        bool othersDark = std::all_of(others, others + 6, [](uint32_t c) { return c == 0; });
        // Runs are drawn as long lines, whose ends some renderers place apart from single pixels.
        bool runExact = lit(x, 9) && lit(x + 1, 9) && lit(x + 2, 9) && !lit(x + 3, 9) && !lit(x - 1, 9) &&
                        !lit(x + 1, 8) && !lit(x + 1, 10);
        if (othersDark && wanted[0] == 0 && wanted[1] == 0)
            ++*blank;
        uint32_t score = wanted[0] + wanted[1];
        // Brightest trial wins; on a tie the later one replaces the earlier.
        if (othersDark && runExact && wanted[0] != 0 && wanted[1] != 0 && score >= bestScore) {
            best = k;
            bestScore = score;
        }
    }
    texture->Unlock();
    if (best < 0)
        return false;
    SetTrialOffsets(best);
    return true;
}

void TKsMiniVecDraw::Calibrate()
{
    int blank = 0;
    while (!CalibrateOnce(&blank)) {
        mStartOffset = -0.75f;
        mEndOffset = -0.75f;
        mYOffset = 0.25f;
        // A retry with the smaller batch happens only when more than 75 of the 128 trials stayed
        // blank. The capacity test ends the loop after that retry, leaving the fallback offsets
        // set above.
        if (blank <= 75 || mBatchCapacity == 32)
            break;
        mBatchCapacity = 32;
    }
    TRenderer::GetInstance()->FillRect(TURect(0, 0, 800, 4), TColor(0, 0, 0, 0), nullptr);
}
