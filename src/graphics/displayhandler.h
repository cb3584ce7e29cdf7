// The renderer's back end: what the renderer, the textures and the platform ask of the system's
// drawing interface. The OpenGL back end implements it and installs its factory.
#pragma once

#include <memory>

#include "core/color.h"
#include "core/rect.h"
#include "core/str.h"
#include "graphics/renderer.h"

// Declares the abstract calls through which TRenderer reaches the drawing system; TRenderer holds
// one handler, made by the installed factory. TRenderer checks the 2-D state and refuses nested
// render targets before it forwards a call, and an implementation supplies the drawing. Begin2d
// and BeginRenderTarget return whether the state was entered, and TRenderer sets its flags by that
// answer.
class TTexture;
class TTextureData;

class TDisplayHandler {
public:
    virtual ~TDisplayHandler() = default;

    virtual TTextureData* NewTextureData() = 0;
    // Callers pass null for the values they do not need, so an implementation has to accept null
    // pointers.
    virtual void GetDisplay(unsigned int* width, unsigned int* height, bool* fullscreen) = 0;
    virtual void GetViewport(int* left, int* top, int* right, int* bottom) = 0;
    virtual TPoint GetMouse() const = 0;
    virtual bool GetTextureSquareFlag() const = 0;
    virtual void SetOption(str key, str value) = 0;

    virtual void SetBlendMode(TRenderer::EBlendMode mode) = 0;
    virtual void SetFilteringMode(TRenderer::EFilteringMode mode) = 0;
    virtual void SetTexture(std::shared_ptr<TTexture> texture) = 0;
    virtual void SetCursor(std::shared_ptr<TTexture> texture, TPoint hotSpot, bool flag) = 0;

    virtual void PushViewport(int left, int top, int right, int bottom) = 0;
    virtual void PopViewport() = 0;
    virtual void SetViewport(int left, int top, int right, int bottom) = 0;
    // Replaces the current clip; the stack of clips is TRenderer's, while viewports are stacked
    // behind this interface.
    virtual void SetClipRectangle(TURect const& rect) = 0;

    virtual void SetDisplay(unsigned int width, unsigned int height, bool fullscreen, bool, bool, bool) = 0;
    virtual bool BeginDraw(bool copyFront) = 0;
    virtual void EndDraw(bool present) = 0;
    virtual bool Begin2d() = 0;
    virtual void End2d() = 0;
    virtual void DrawVertices(TRenderer::EDrawType type, TVertexSet const& vertices) = 0;
    virtual void DrawIndexedVertices(TRenderer::EDrawType type, TVertexSet const& vertices,
                                     unsigned short* indices, int count) = 0;
    // Without a texture TRenderer passes edges already moved and clipped to the viewport; with one
    // it passes them as given.
    virtual void FillRect(int left, int top, int right, int bottom, TColor const& color,
                          std::shared_ptr<TTexture> texture) = 0;
    virtual bool BeginRenderTarget(std::shared_ptr<TTexture> texture, TRenderer::ERenderTargetMode mode) = 0;
    virtual void EndRenderTarget() = 0;
};
