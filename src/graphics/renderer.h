// The drawing facade: frames, 2-D mode, viewports, clipping, render targets and vertex draws.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/color.h"
#include "core/mat.h"
#include "core/rect.h"
#include "core/str.h"
#include "core/vec.h"

class TDisplayHandler;
class TOverlayText;
class TTexture;

// A clipping rectangle in window pixels; right and bottom lie just outside.
struct TURect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;

    TURect() = default;
    TURect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}
    void Check() {}

    bool operator==(TURect const& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

// A screen-space vertex: pixels relative to the current viewport. 32 bytes, read by offset.
struct TTransformedLitVert {
    TVec3 position;
    float rhw = 0;
    TColor32 diffuse;
    TColor32 specular;
    TVec2 uv;
};
static_assert(sizeof(TTransformedLitVert) == 32, "vertex records are 32 bytes");

// The same layout, in pixels of the whole window (or render target).
struct TPreScaledTransformedLitVert : TTransformedLitVert {};
static_assert(sizeof(TPreScaledTransformedLitVert) == 32, "vertex records are 32 bytes");

// A non-owning view of a caller's vertex array.
class TVertexSet {
public:
    enum EVertexType : uint32_t { kLit = 0, kColored = 1, kTransformedLit = 2, kPreScaledTransformedLit = 3 };

    TVertexSet(TTransformedLitVert* vertices, unsigned int count);
    TVertexSet(TPreScaledTransformedLitVert* vertices, unsigned int count);
    TVertexSet(TVertexSet const&) = delete;
    TVertexSet& operator=(TVertexSet const&) = delete;

    void SetCount(unsigned int count) { mCount = count; }
    uint32_t GetType() const { return mType; }
    void const* GetVertices() const { return mVertices; }
    uint32_t GetCount() const { return mCount; }

private:
    uint32_t mType;
    void const* mVertices;
    uint32_t mCount;
};

class TRendererData;

class TRenderer {
public:
    enum EBlendMode : uint32_t {
        kBlendNormal = 0,
        kBlendOpaque = 1,
        kBlendAdditive = 2,
        kBlendSubtractive = 3,
        kBlendMultiplicative = 4,
        kBlendNoChange = ~0u,
    };
    enum EFilteringMode : uint32_t { kFilterPoint = 0, kFilterLinear = 1 };
    enum ERenderTargetMode : uint32_t {
        kMergeOpaque = 0,
        kMergeAlpha = 1,
        kOverwriteOpaque = 2,
        kOverwriteAlpha = 3,
        kCoverage = 4,
    };
    enum ECullMode : uint32_t { kCullNone = 1, kCullClockwise = 2, kCullCounterClockwise = 3 };
    enum EDrawType : uint32_t {
        kDrawPoints = 0,
        kDrawPointList = 1,
        kDrawLines = 2,
        kDrawLineStrip = 3,
        kDrawTriangles = 4,
        kDrawTriangleStrip = 5,
        kDrawTriangleFan = 6,
    };

    static TRenderer* GetInstance();
    // Installed by the back end: makes the display handler each new renderer draws through.
    static void SetDisplayFactory(TDisplayHandler* (*factory)());
    static void ShutDown();

    // Frame.
    bool BeginDraw(bool copyFront);
    void EndDraw(bool present);
    bool ToggleHUD();
    bool In2d() const;
    bool In3d() const;
    bool InDraw() const;
    bool Begin2d();
    void End2d();

    // Viewports.
    void PushViewport(TRect const& rect);
    void PopViewport();
    void SetViewport(TRect const& rect);
    void GetViewport(TRect* rect);

    // Clipping.
    void PushClippingRectangle(TURect const& rect);
    void PopClippingRectangle();
    void SetClippingRectangle(TURect const& rect);
    TURect GetClippingRectangle();

    // Capture of the next finished frame.
    void SetCaptureTexture(std::shared_ptr<TTexture> texture);
    std::shared_ptr<TTexture> GetCaptureTexture();
    bool IsCapturePending();

    // Render targets, drawn outside frames.
    bool BeginRenderTarget(std::shared_ptr<TTexture> texture, ERenderTargetMode mode);
    void EndRenderTarget();

    // Drawing state.
    void SetTexture(std::shared_ptr<TTexture> texture);
    void SetBlendMode(EBlendMode mode);
    void SetFilteringMode(EFilteringMode mode);
    bool GetTextureSquareFlag();
    void SetOption(str key, str value);

    // Drawing.
    void FillRect(TURect const& rect, TColor const& color, std::shared_ptr<TTexture> texture);
    void DrawVertices(EDrawType type, TVertexSet const& vertices);
    void DrawIndexedVertices(EDrawType type, TVertexSet const& vertices, unsigned short* indices,
                             unsigned int count);

    // The measured frame rate (frames per second, every 15th frame).
    float GetFrameRate() const;
    TDisplayHandler* GetDisplayHandler() const { return mDisplay.get(); }

private:
    TRenderer();
    ~TRenderer();
    void DrawHUD();

    static TRenderer* mInstance;
    // Declared in this order so the handler goes first at destruction.
    std::unique_ptr<TRendererData> mData;
    std::unique_ptr<TDisplayHandler> mDisplay;
};


class TRendererData {
public:
    TRendererData() = default;
    ~TRendererData();
    TRendererData(TRendererData const&) = delete;
    TRendererData& operator=(TRendererData const&) = delete;

    uint32_t frameIndex = 0;
    float frameRate = 0;
    uint32_t frameTimes[15] = {};
    bool hudShown = false;
    std::shared_ptr<TTexture> currentTexture;
    std::shared_ptr<TTexture> captureTexture;
    std::vector<TURect> clippingStack;
    bool in2d = false;
    bool in3d = false;
    bool inFrame = false;
    bool inRenderTarget = false;
    bool frameRateFlag = true;
    // The statistics overlay's text, made on first use while there is a host.
    std::unique_ptr<TOverlayText> hudText;
};

// Called first by EndDraw when set.
extern void (*gPostDrawFunc)();

// Fills four vertices of a quad from its corners (top-left, top-right, bottom-right, bottom-left, each
// transformed by m in place) and the texture coordinates of its top-left and bottom-right corners.
void CreateVertsFromRect(TVec2 const& pos, TTransformedLitVert* verts, TVec2* corners, TVec2 const* uv,
                         TMat3 const& m, float alpha, TColor const& color);
