// The glyph rasteriser: scan-converts MVC4 glyph programs on a quarter-pixel grid into anti-aliased
// one-pixel-high lines, drawn through the renderer or written into a locked texture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/color.h"

class TTexture;

class TKsMiniVecDraw {
public:
    TKsMiniVecDraw();
    virtual ~TKsMiniVecDraw();
    TKsMiniVecDraw(TKsMiniVecDraw const&) = delete;
    TKsMiniVecDraw& operator=(TKsMiniVecDraw const&) = delete;

    bool Start(float x, float y, std::shared_ptr<TTexture> target);
    void Stop();
    void SetColor(int index, TColor const& colour, float alpha);
    // Draws a program of at most `size` bytes with its origin (qx, qy) quarter pixels from the start.
    void Draw(unsigned char const* program, std::size_t size, int qx, int qy);
    void Flush();
    bool GetPixelAccess(std::shared_ptr<TTexture> texture);
    static void DrawBox(TKsMiniVecDraw* draw, int x0, int y0, int x1, int y1, int qx, int qy);
    void Calibrate();

    // Run records in the span cache, for tests of the replay.
    std::size_t GetCachedRunCount() const { return mRuns.size(); }

    float mScaleX = 1.0f, mScaleY = 1.0f;
    float mRotCos = 1.0f, mRotSin = 0.0f;
    float mOutlineWidth[2] = {0, 0};
    uint8_t mItalic = 0;
    uint8_t mCopyPixels = 0;
    uint8_t mAccumulateAlpha = 0;

private:
    struct Edge {
        float topX, topY, bottomX, bottomY;
        int32_t nextInRow;
        float x, step;
        uint8_t colour;
        uint8_t group;
    };
    struct Line {
        float x0, x1, y;
        TColor32 colour;
    };
    struct Run {
        int16_t first, end, row;
        uint8_t level, slot;
    };
    struct Key {
        unsigned char const* program;
        uint8_t phaseX, phaseY;
        float scaleX, scaleY, outline0, outline1;
        uint8_t italic;
        float rotCos, rotSin;
        std::size_t firstRun;
        bool operator==(Key const& o) const;
    };
    struct Pen {
        float x, y;
    };

    void Draw(unsigned char const* program, std::size_t size, int qx, int qy, bool cache);
    void Replay(std::size_t firstRun);
    void Execute(unsigned char const* program, std::size_t size);
    void ResetGlyph();
    void Segment(Pen from, Pen to);
    void SetEdge(float x0, float y0, float x1, float y1, uint8_t fill0, uint8_t fill1, uint8_t group);
    void SetEdgeOutline(float x0, float y0, float x1, float y1, int i);
    void ScanConvert();
    void ScanRow(int y);
    void EmitSpan(int a, int b, uint8_t colour);
    void HLineBatchFlush();
    void AddLine(float x0, float x1, float y, TColor32 colour);
    void FlushToPixelBuffer();
    void FlushToRenderer();
    void BlendPixel(TColor32* pixel, TColor32 colour) const;
    void HLine(int x0, int x1, int y);
    bool CalibrateOnce(int* blank);
    void DrawCalibrationLines();
    void SetTrialOffsets(int k);
    int Slot(uint8_t colour) const;

    // Origin and quarter phase of the Start position.
    int mOriginX = 0, mOriginY = 0;
    int mPhaseX = 0, mPhaseY = 0;
    // The glyph being drawn: pixel position, quarter phase, current pixel row relative to it.
    int mGlyphX = 0, mGlyphY = 0;
    int mGlyphPhaseX = 0, mGlyphPhaseY = 0;
    int mPixelRow = 0;
    bool mRecording = false;

    TColor32 mDirect[256][4];
    TColor32 mSlotColours[4][32];

    std::vector<Edge> mEdges;
    std::vector<int32_t> mRowTable;
    int mLowRow = 99999, mHighRow = -99999;
    std::vector<int32_t> mActiveList;
    int mMaxGroup = 0;

    std::vector<uint8_t> mCoverage[4];
    int mLowColumn = 3199, mHighColumn = 0;
    bool mSlotUsed[4] = {false, false, false, false};

    std::vector<Line> mBatch;
    std::size_t mBatchCapacity = 128;
    TColor32 const* mDirectColours = nullptr;
    float mStartOffset = 0.25f, mEndOffset = 0.25f, mYOffset = 0.25f;
    bool mDirectLines = false;

    std::vector<std::vector<Key>> mBuckets;
    std::vector<Run> mRuns;

    std::shared_ptr<TTexture> mTarget;
    TColor32* mPixels = nullptr;
    unsigned mTargetWidth = 0, mTargetHeight = 0, mPitch = 0;

    // Program state: fill colours, colour numbering and the group of the edges that follow.
    uint8_t mFill[2] = {0, 0};
    uint8_t mColourCount = 0, mColourBase = 0, mGroup = 2;
};
