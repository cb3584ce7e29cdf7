// The OpenGL surface of a texture: a GL texture, or a pixel array for pictures kept in memory.
#pragma once

#include "graphics/texture.h"

#include <memory>
#include <vector>

class TGLTextureData : public TTextureData {
public:
    ~TGLTextureData() override;
    void Release() override {}
    void Restore() override {}
    bool FillSurface(unsigned int width, unsigned int height, TColor32* pixels) override;
    bool CreateSurface(unsigned int width, unsigned int height, bool clear) override;
    void CopyPixels(int x, int y, TRect const* source, std::shared_ptr<TTexture> dest) override;
    void Clear() override;
    bool Lock(TColor32** pixels, unsigned int* pitch) override;
    void Unlock() override;

    void ProcessColor();
    void FillRect(int left, int top, int right, int bottom, TColor const& color);
    // Sets the alpha of every image pixel to 255 (a render target copied back opaque).
    void MakeOpaque();
    unsigned GetGLTexture() const { return mTexture; }

private:
    void Draw(int x, int y, TRect const* source, bool flip);
    void DrawVV(int x, int y, TRect const& source, TGLTextureData* dest);
    void DrawSV(int x, int y, TRect const& source, TGLTextureData* dest);
    void DrawSFB(int x, int y, TRect const& source);
    TColor32* Pixels() const;
    void SetImageAlpha(unsigned char alpha);

    unsigned mTexture = ~0u;
    int mLevel = 0;
    std::vector<TColor32> mLockBuffer;
    std::vector<TColor32> mMemoryPixels;
    bool mColorKeyed = false;
};
