// Textures: getters with their cache keys, sprite draws and pixel access.
#include "graphics/texture.h"

#include "core/assetmanager.h"
#include "graphics/displayhandler.h"

#include <algorithm>

// Each texture owns a storage object from the display handler, so the renderer and its handler
// must exist before the first texture. The getters build a key from the name and options, ask the
// asset manager for it, and load a new texture under that key on a miss. Drawing turns a sprite
// request into four transformed corners and texture coordinates, which the renderer draws as a fan
// while in 2-D mode. Size, lock, release and restore calls go to the storage object.
TTexture::TTexture() : mData(TRenderer::GetInstance()->GetDisplayHandler()->NewTextureData())
{
}

// The name stays empty until LoadFile succeeds, as with textures from Create. Those are cached
// under a key made from their address, which can be rebuilt here to remove the entry.
TTexture::~TTexture()
{
    if (mData->name.length() == 0)
        if (TAssetManager* manager = TAssetManager::GetInstance())
            manager->RemoveAsset(CreatedKey());
}

str TTexture::CreatedKey() const
{
    // An object at 0x1a20 gets "1a20:tex:r". The address is unique among live textures, so the key
    // needs no counter or stored copy.
    return str::getFormatted("%llx:tex:r", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(this)));
}

intptr_t TTexture::ClassId()
{
    // The function's own address serves as the class id, so no central list of ids is needed.
    return reinterpret_cast<intptr_t>(&TTexture::ClassId);
}

char const* TTexture::GetTypeName() const
{
    return "TTexture";
}

bool TTexture::IsKindOf(intptr_t id) const
{
    return id == ClassId() || TAsset::IsKindOf(id);
}

void TTexture::Release()
{
    mData->Release();
}

void TTexture::Restore()
{
    mData->Restore();
}

int TTexture::GetWidth()
{
    return int(mData->imageWidth);
}

int TTexture::GetHeight()
{
    return int(mData->imageHeight);
}

TPoint TTexture::GetInternalSize()
{
    // Padding counts on both sides, and rounding up to even restores the pixel lost when an odd
    // gap was halved. Width 101 with padX 13 gives 101 + 26 + 1 = 128, the width of the surface.
    return TPoint(int32_t((mData->imageWidth + 2 * mData->padX + 1) & ~1u),
                  int32_t((mData->imageHeight + 2 * mData->padY + 1) & ~1u));
}

bool TTexture::IsSimple() const
{
    return mData->Has(TTextureData::kSimple);
}

bool TTexture::HasAlpha() const
{
    return mData->Has(TTextureData::kAlpha);
}

bool TTexture::IsOpaque() const
{
    return mData->Has(TTextureData::kOpaque);
}

bool TTexture::Lock(TColor32** pixels, unsigned int* pitch)
{
    return mData->Lock(pixels, pitch);
}

void TTexture::Unlock()
{
    mData->Unlock();
}

std::shared_ptr<TTexture> TTexture::InternalNew(str key)
{
    // The constructor is private, which rules out make_shared. The object must also exist before
    // CreatedKey can use its address.
    std::shared_ptr<TTexture> texture(new TTexture);
    if (key.length() == 0)
        key = texture->CreatedKey();
    // Without an asset manager the texture is still returned, just not cached.
    if (TAssetManager* manager = TAssetManager::GetInstance())
        manager->AddAsset(key, texture);
    return texture;
}

std::shared_ptr<TTexture> TTexture::InternalGet(str key)
{
    TAssetManager* manager = TAssetManager::GetInstance();
    std::shared_ptr<TAsset> asset = manager ? manager->GetAsset(key) : nullptr;
    // An asset of another class under this key counts as a miss. The check is what makes the
    // static cast below valid.
    if (!asset || !asset->IsKindOf(ClassId()))
        return nullptr;
    return std::static_pointer_cast<TTexture>(asset);
}

namespace {

// A new texture under key with the given flags, loaded from name (and alphaName); empty on failure.
std::shared_ptr<TTexture> LoadNew(str key, uint8_t flags, str name, char const* alphaName)
{
    std::shared_ptr<TTexture> texture = TTexture::InternalNew(key);
    // The flags must be in place before LoadFile, which reads them to choose the alpha source, the
    // surface shape and the size limit.
    texture->GetTextureData()->flags = flags;
    if (!texture->GetTextureData()->LoadFile(name.c_str(), alphaName))
        return nullptr;
    return texture;
}

}  // namespace

std::shared_ptr<TTexture> TTexture::Get(str name, unsigned int flags)
{
    bool alpha = flags & kWithAlpha, mipmap = flags & kMipmapped;
    str key = TTextureData::TextureHandle(name, alpha, mipmap, false);
    if (std::shared_ptr<TTexture> cached = InternalGet(key))
        return cached;
    // kWithAlpha wins over kWithoutAlpha, and with neither the file decides. Flags 3 (kMipmapped
    // and kWithAlpha) become kAlpha | kMipmap, which is 10.
    uint8_t dataFlags = alpha ? TTextureData::kAlpha : (flags & kWithoutAlpha) ? 0 : TTextureData::kAlphaFromFile;
    if (mipmap)
        dataFlags |= TTextureData::kMipmap;
    return LoadNew(key, dataFlags, name, nullptr);
}

std::shared_ptr<TTexture> TTexture::GetSimple(str name)
{
    // The simple mark in the key keeps this texture apart from one that Get loads from the same
    // name, since DrawSprite refuses simple textures.
    str key = TTextureData::TextureHandle(name, false, false, true);
    if (std::shared_ptr<TTexture> cached = InternalGet(key))
        return cached;
    return LoadNew(key, TTextureData::kSimple | TTextureData::kAlphaFromFile, name, nullptr);
}

std::shared_ptr<TTexture> TTexture::GetMerged(str colorName, str alphaName, unsigned int flags)
{
    bool mipmap = flags & kMipmapped;
    str key = TTextureData::TextureHandle(colorName, alphaName, mipmap, false);
    if (std::shared_ptr<TTexture> cached = InternalGet(key))
        return cached;
    // Alpha is set outright, without kAlphaFromFile, because it comes from the second picture and
    // not from the colour file's own channel.
    uint8_t dataFlags = TTextureData::kAlpha | (mipmap ? TTextureData::kMipmap : 0);
    return LoadNew(key, dataFlags, colorName, alphaName.c_str());
}

std::shared_ptr<TTexture> TTexture::Create(unsigned int width, unsigned int height, bool alpha)
{
    // The empty key makes InternalNew use the address key, so each call yields a separate texture.
    std::shared_ptr<TTexture> texture = InternalNew(str());
    texture->mData->Set(TTextureData::kAlpha, alpha);
    if (!texture->mData->CreateSurface(width, height, true))
        return nullptr;
    return texture;
}

void TTexture::CopyPixels(int x, int y, TRect const* source, std::shared_ptr<TTexture> dest)
{
    // Nothing is copied while the renderer reports that it is drawing.
    if (TRenderer::GetInstance()->InDraw())
        return;
    if (!source) {
        mData->CopyPixels(x, y, nullptr, std::move(dest));
        return;
    }
    // The source is cut to the image: (-5, 0, 300, 100) on a 256 by 64 picture becomes (0, 0, 256,
    // 64).
    TRect clamped(std::max(source->left, 0), std::max(source->top, 0),
                  std::min(source->right, int32_t(mData->imageWidth)),
                  std::min(source->bottom, int32_t(mData->imageHeight)));
    mData->CopyPixels(x, y, &clamped, std::move(dest));
}

void TTexture::DrawSprite(float x, float y, float alpha, float scale, float angle, unsigned int flags)
{
    if (!TRenderer::GetInstance()->In2d())
        return;
    TDrawSpec spec;
    if (scale != 1)
        spec.matrix.Scale(scale);
    // The translation sits in the third row and is written after scaling, so the scale cannot
    // change x and y.
    spec.matrix.m[2][0] = x;
    spec.matrix.m[2][1] = y;
    spec.matrix.m[2][2] = 1;
    spec.matrix.Rotate(angle);
    spec.alpha = alpha;
    spec.flags = flags;
    DrawSprite(spec);
}

void TTexture::DrawSprite(TDrawSpec const& spec)
{
    TRenderer* renderer = TRenderer::GetInstance();
    if (!renderer->In2d() || IsSimple())
        return;
    TRect s = (spec.flags & TDrawSpec::kUseSourceRect)
                  ? spec.sourceRect
                  : TRect(0, 0, int32_t(mData->imageWidth), int32_t(mData->imageHeight));
    // This is the top-left corner relative to the matrix origin. A 64 by 32 source without a
    // centre starts at (-32, -16) and so turns about its middle; a centre of (10, 5) starts it at
    // (-10, -5).
    TVec2 p = (spec.flags & TDrawSpec::kUseCenter)
                  ? -spec.center
                  : TVec2((s.left - s.right) * 0.5f, (s.top - s.bottom) * 0.5f);
    float w = float(s.right - s.left), h = float(s.bottom - s.top);
    // The order is top-left, top-right, bottom-right, bottom-left, as CreateVertsFromRect expects.
    TVec2 corners[4] = {p, p + TVec2(w, 0), p + TVec2(w, h), p + TVec2(0, h)};
    // Mirroring swaps corner positions and leaves the texture coordinates alone. It happens before
    // the matrix is applied, so the picture flips along its own axes, within the same rectangle,
    // whatever its rotation.
    if (spec.flags & TDrawSpec::kMirrorY) {
        std::swap(corners[0].y, corners[2].y);
        std::swap(corners[1].y, corners[3].y);
    }
    if (spec.flags & TDrawSpec::kMirrorX) {
        std::swap(corners[0].x, corners[1].x);
        std::swap(corners[2].x, corners[3].x);
    }
    float sw = float(mData->surfaceWidth), sh = float(mData->surfaceHeight);
    // Coordinates are fractions of the surface, which can be larger than the image: a right edge
    // at 100 on a 128-pixel surface gives 0.78125.
    TVec2 uv[2] = {TVec2(s.left / sw, s.top / sh), TVec2(s.right / sw, s.bottom / sh)};
    TTransformedLitVert vertices[4];
    CreateVertsFromRect(TVec2(0, 0), vertices, corners, uv, spec.matrix, spec.alpha, spec.color);
    // shared_from_this needs a shared_ptr owner, which InternalNew sets up for every texture.
    renderer->SetTexture(std::static_pointer_cast<TTexture>(shared_from_this()));
    if (spec.blendMode != TRenderer::kBlendNoChange)
        renderer->SetBlendMode(spec.blendMode);
    // Four fan vertices make two triangles, 0-1-2 and 0-2-3, which together cover the quad.
    renderer->DrawVertices(TRenderer::kDrawTriangleFan, TVertexSet(vertices, 4));
}
