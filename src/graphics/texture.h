// Textures: shared pictures loaded from PNG or JPEG files or made empty, with their surfaces and sprite draws.
#pragma once

#include <cstdint>
#include <memory>

#include "core/asset.h"
#include "core/color.h"
#include "core/mat.h"
#include "core/rect.h"
#include "core/str.h"
#include "core/vec.h"
#include "graphics/renderer.h"

// These types split a texture into a shared, cached asset and the storage behind it. TTexture is
// what callers hold; it is made through static getters and owns one TTextureData, whose pixel
// operations a back end implements. The storage class itself does the file loading and key
// building, calling CreateSurface and then FillSurface on the back end. TDrawSpec carries the
// settings of one sprite draw.
class TTexture;

// A sprite draw request.
struct TDrawSpec {
    // sourceRect and center are ignored unless their flags are set; the defaults are the whole
    // image and its middle.
    enum EFlags : uint32_t { kMirrorX = 1, kMirrorY = 2, kUseSourceRect = 4, kUseCenter = 8 };

    TMat3 matrix;
    // Measured in pixels from the source rectangle's top-left corner; this point lands on the
    // matrix origin.
    TVec2 center;
    TColor color = TColor(1, 1, 1, 1);
    float alpha = 1;
    TRect sourceRect;
    uint32_t flags = 0;
    TRenderer::EBlendMode blendMode = TRenderer::kBlendNoChange;
};

// The storage of a texture's pixels; the OpenGL realisation is TGLTextureData.
class TTextureData {
public:
    // kOpaque: every image pixel has alpha 255, as loaded from a file without alpha; lost on any change.
    enum EFlags : uint8_t {
        kAlpha = 2,
        // For a PNG, LoadFile then sets or clears kAlpha by the file's own channel. A JPEG leaves
        // kAlpha as it was.
        kAlphaFromFile = 4,
        kMipmap = 8,
        kSimple = 0x10,
        // Lifts the 1024-pixel limit on surface sides in LoadFile.
        kInMemory = 0x20,
        kOpaque = 0x40
    };

    virtual ~TTextureData() = default;
    virtual void Release() = 0;
    virtual void Restore() = 0;
    // LoadFile sets the image size and padding before this call, so an implementation can use them
    // to place the picture.
    virtual bool FillSurface(unsigned int width, unsigned int height, TColor32* pixels) = 0;
    // Implementations must record surfaceWidth and surfaceHeight: LoadFile does not, and
    // DrawSprite divides by them.
    virtual bool CreateSurface(unsigned int width, unsigned int height, bool clear) = 0;
    virtual void CopyPixels(int x, int y, TRect const* source, std::shared_ptr<TTexture> dest) = 0;
    virtual void Clear() = 0;
    virtual bool Lock(TColor32** pixels, unsigned int* pitch) = 0;
    virtual void Unlock() = 0;

    bool LoadFile(char const* name, char const* alphaName);
    static str TextureHandle(str name, bool alpha, bool mipmap, bool simple);
    static str TextureHandle(str colorName, str alphaName, bool mipmap, bool simple);

    bool Has(uint8_t flag) const { return (flags & flag) != 0; }
    void Set(uint8_t flag, bool on) { flags = on ? uint8_t(flags | flag) : uint8_t(flags & ~flag); }

    // Set only at the end of a successful load; ~TTexture takes an empty name to mean an address
    // key.
    str name;
    str alphaName;
    uint32_t imageWidth = 0, imageHeight = 0;
    uint32_t surfaceWidth = 0, surfaceHeight = 0;
    // The gap left of and above the image, half the spare surface space rounded down.
    uint32_t padX = 0, padY = 0;
    uint8_t flags = 0;
};

class TTexture : public TAsset {
public:
    enum EGetFlags : unsigned { kMipmapped = 1, kWithAlpha = 2, kWithoutAlpha = 4 };

    ~TTexture() override;
    static intptr_t ClassId();
    char const* GetTypeName() const override;
    bool IsKindOf(intptr_t id) const override;
    void Release() override;
    void Restore() override;
    virtual void DrawSprite(float x, float y, float alpha, float scale, float angle, unsigned int flags);
    virtual void DrawSprite(TDrawSpec const& spec);
    virtual void CopyPixels(int x, int y, TRect const* source, std::shared_ptr<TTexture> dest);
    virtual int GetWidth();
    virtual int GetHeight();

    static std::shared_ptr<TTexture> Get(str name, unsigned int flags = 0);
    static std::shared_ptr<TTexture> GetSimple(str name);
    static std::shared_ptr<TTexture> GetMerged(str colorName, str alphaName, unsigned int flags = 0);
    static std::shared_ptr<TTexture> Create(unsigned int width, unsigned int height, bool alpha);
    // Public because the file-local loader in texture.cpp calls it; an empty key asks for an
    // address key.
    static std::shared_ptr<TTexture> InternalNew(str key);
    static std::shared_ptr<TTexture> InternalGet(str key);

    TPoint GetInternalSize();
    bool IsSimple() const;
    bool HasAlpha() const;
    bool IsOpaque() const;
    bool Lock(TColor32** pixels, unsigned int* pitch);
    void Unlock();
    TTextureData* GetTextureData() const { return mData.get(); }

private:
    // Private, so textures come from InternalNew and always have a shared_ptr owner.
    TTexture();
    str CreatedKey() const;

    std::unique_ptr<TTextureData> mData;
};
