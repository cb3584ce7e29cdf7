// The renderer's OpenGL 1.x backend: viewports, scissor, matrices, blend and filter state, draws, targets.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/color.h"
#include "core/mat.h"
#include "core/rect.h"
#include "core/str.h"
#include "core/vec.h"
#include "graphics/displayhandler.h"
#include "graphics/renderer.h"

class TTexture;
class TTextureData;

struct TGLViewport {
    int32_t x = 0, y = 0, width = 0, height = 0;
};

struct TMaterial {
    TColor diffuse, ambient, specular, emission;
    float shininess = 0;
};

struct TLight {
    uint32_t type = 0;  // 0 directional, 1 point, 2 spot
    TColor diffuse, specular, ambient;
    TVec3 position, direction;
    float unused[6] = {};
};

// A draw into the frame held back until the frame ends, with the handler state it reads; or a clear.
struct THeldDraw {
    TGLViewport viewport;
    TURect clip;
    TRenderer::EBlendMode blend = TRenderer::kBlendNormal;
    TRenderer::EFilteringMode filtering = TRenderer::kFilterLinear;
    uint32_t wrapS = 0, wrapT = 0;
    TMat4 worldView;
    TTextureData* surface = nullptr;
    TRenderer::EDrawType type = TRenderer::kDrawTriangles;
    uint32_t vertexType = 0;
    size_t firstVertex = 0;
    uint32_t vertexCount = 0;
    size_t firstIndex = 0;
    int indexCount = 0;
    bool indexed = false;
    bool overwrites = false;
    bool clear = false;
    // The frame pixels the draw or clear can change.
    TRect area;
    TColor color;
};

class TGLDisplayHandler : public TDisplayHandler {
public:
    static TGLDisplayHandler* CreateInstance();
    static TGLDisplayHandler* GetInstance();
    ~TGLDisplayHandler() override;
    // The renderer's display handler, which is this back end's.
    static TGLDisplayHandler* OfRenderer();

    TTextureData* NewTextureData() override;
    void GetDisplay(unsigned int* width, unsigned int* height, bool* fullscreen) override;
    bool IsFullscreen();
    void GetViewport(int* left, int* top, int* right, int* bottom) override;
    TPoint GetMouse() const override;
    bool GetTextureSquareFlag() const override { return mSquareOnly; }
    bool IsSquareOnly() const { return mSquareOnly; }
    bool RenderTargetIsScreen() const { return !mRenderTarget; }
    void RebuildDisplay() {}
    void SetOption(str key, str value) override;

    void SetBlendMode(TRenderer::EBlendMode mode) override { mBlendMode = mode; }
    TRenderer::EBlendMode GetBlendMode() const { return mBlendMode; }
    void SetFilteringMode(TRenderer::EFilteringMode mode) override { mFilteringMode = mode; }
    void SetTexture(std::shared_ptr<TTexture> texture) override;
    TTextureData* GetCurrentSurface() const { return mSurface; }
    void SetCurrentSurface(TTextureData* surface) { mSurface = surface; }
    void SetCursor(std::shared_ptr<TTexture> texture, TPoint hotSpot, bool flag) override;
    void SetCullMode(TRenderer::ECullMode mode);
    void SetMaterial(TMaterial* material);
    void SetWorldMatrix(TMat4* matrix);
    void SetViewMatrix(TMat4* matrix);
    void SetProjectionMatrix(TMat4* matrix);
    void SetPerspectiveProjection(float nearPlane, float farPlane, float fov, float aspect);

    void PushViewport(int left, int top, int right, int bottom) override;
    void PopViewport() override;
    void SetViewport(int left, int top, int right, int bottom) override;
    void SetClipRectangle(TURect const& rect) override;

    void SetDisplay(unsigned int width, unsigned int height, bool fullscreen, bool, bool, bool) override;
    bool BeginDraw(bool copyFront) override;
    void EndDraw(bool present) override;
    bool Begin2d() override;
    void End2d() override;
    bool Begin3d();
    void End3d();
    bool In3d() const { return m3dMatrices; }
    void DrawVertices(TRenderer::EDrawType type, TVertexSet const& vertices) override;
    void DrawIndexedVertices(TRenderer::EDrawType type, TVertexSet const& vertices, unsigned short* indices,
                             int count) override;
    void FillRect(int left, int top, int right, int bottom, TColor const& color,
                  std::shared_ptr<TTexture> texture) override;
    bool BeginRenderTarget(std::shared_ptr<TTexture> texture, TRenderer::ERenderTargetMode mode) override;
    void EndRenderTarget() override;
    void DrawCursor() const;

    // State the texture surfaces apply at their own draws.
    void ApplyBlendMode();
    void ApplyFiltering(bool magnify, bool mipmap);
    void ApplyWrap();
    // True while a render target of mode 4 (coverage) is active.
    bool InCoverageTarget() const;
    // Adds a draw into the frame that can reach area to the frame's signature, with the state it reads;
    // more bytes may follow.
    void SignDraw(char const* kind, TRect const& area, bool covers) const;
    // The whole frame, for draws whose reach is not followed.
    TRect FrameArea() const { return DisplayRect(); }
    // Issues the draws held back since the frame began, whole; the rest of the frame is drawn as it
    // comes. Work that reads the frame, or changes a texture or buffer a held draw uses, calls it first.
    static void IssueHeldDraws();

private:
    TGLDisplayHandler();
    void ApplyOrthogonalProjection();
    void LoadOrtho(int width, int height, int ox, int oy);
    void LoadWorldView();
    void ApplyLighting();
    void ClearDepth();
    void Draw(TRenderer::EDrawType type, TVertexSet const& vertices, unsigned short const* indices, int count);
    void IssueDraw(TRenderer::EDrawType type, TVertexSet const& vertices, unsigned short const* indices, int count,
                   bool overwrites);
    bool Overwrites(TRenderer::EDrawType type, TVertexSet const& vertices) const;
    bool Textured(TRenderer::EDrawType type) const;
    bool OpaqueOverNormalBlend(TVertexSet const& vertices) const;
    bool CanHold(TVertexSet const& vertices) const;
    THeldDraw HeldState() const;
    void TakeState(THeldDraw const& state);
    void Hold(TRenderer::EDrawType type, TVertexSet const& vertices, unsigned short const* indices, int count,
              bool overwrites);
    void HoldClear(TRect const& area, TColor const& color);
    void IssueHeld(std::vector<TRect> const& parts);
    void IssueHeldInto(std::vector<TRect> const& parts);
    void IssueHeldDraw(THeldDraw const& draw);
    void IssueClear(TRect const& area, TColor const& color);
    void LoadScissor();
    void SignVertices(TRenderer::EDrawType type, TVertexSet const& vertices, unsigned short const* indices, int count,
                      bool overwrites) const;
    void SignLighting() const;
    bool VerticesAreFramePixels(TVertexSet const& vertices) const;
    bool CoversFrame(TRenderer::EDrawType type, TVertexSet const& vertices, unsigned short const* indices,
                     int count) const;
    TRect DrawArea(TVertexSet const& vertices, bool indexed) const;
    template <typename Issue>
    void DrawTransformed(bool preScaled, bool indexed, Issue const& issue);
    void ApplyScissor(TRect const& rect);
    void ClearRect(TRect const& rect, TColor const& color);
    void BindWhiteTexture();
    void CopyCoverageToAlpha(TTexture& target, int w, int h);
    TRect CurrentViewRect() const;
    TRect DisplayRect() const;
    TRect ClipRect() const;
    int TargetHeight() const;

    static TGLDisplayHandler* mTheHandler;

    int32_t mX = 0, mY = 0;
    std::vector<TGLViewport> mViewportStack;
    TGLViewport mViewport{0, 0, 320, 240};
    TGLViewport mDisplay{0, 0, 320, 240};
    TTextureData* mSurface = nullptr;
    std::shared_ptr<TTexture> mCursor;
    TPoint mCursorHotSpot;
    float mFar = -1.0f, mNear = 1.0f;
    TMaterial* mMaterial = nullptr;
    TRenderer::ECullMode mCullMode = TRenderer::kCullNone;
    TMat4 mWorld, mView, mProjection, mWorldView;
    bool mSquareOnly = true;
    TRenderer::EBlendMode mBlendMode = TRenderer::kBlendNormal;
    TRenderer::EFilteringMode mFilteringMode = TRenderer::kFilterLinear;
    uint32_t mWrapS = 0, mWrapT = 0;
    TLight* mLights[4] = {};
    TURect mClipRect;
    std::shared_ptr<TTexture> mRenderTarget;
    TRenderer::ERenderTargetMode mRenderTargetMode = TRenderer::kMergeOpaque;
    bool mProjectionDirty = true;
    bool m3dMatrices = true;
    bool mDepthWrites = false;
    bool mDepthTest = false;
    // Set once 3-D drawing may have written depth since the last clear; the frame starts clear.
    bool mDepthDirty = false;
    std::vector<unsigned char> mColorArray;
    unsigned mWhiteTexture = 0;
    // Draws into the frame between BeginDraw and EndDraw are held, with the state they read, until the
    // frame ends and the parts of it they can change are known; each is then issued into the parts it
    // reaches, clipped to them.
    bool mHolding = false;
    bool mIssuingHeld = false;
    TRect mIssueLimit;
    std::vector<THeldDraw> mHeld;
    std::vector<TTransformedLitVert> mHeldVertices;
    std::vector<TPreScaledTransformedLitVert> mHeldPreScaled;
    std::vector<unsigned short> mHeldIndices;
};

// count colours stride bytes apart (rounded down to a multiple of 4) as red, green, blue, alpha bytes;
// the array is reused from draw to draw so that building it allocates nothing in the steady state.
void MakeColorArray(TColor32 const* first, unsigned int stride, unsigned int count, std::vector<unsigned char>* out);
