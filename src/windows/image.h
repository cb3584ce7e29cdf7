// Image windows: one texture at the window's corner, scaled, mirrored or turned a quarter.
#pragma once

#include <cstdint>
#include <memory>

#include "windows/window.h"

class TTexture;

void* TImageDynamicCreate();

class TImage : public TWindow {
public:
    enum EDrawFlags : uint32_t { kHFlip = 1, kVFlip = 2 };

    explicit TImage(bool isStatic);

    static intptr_t ClassId();
    char const* GetTypeName() const override { return "TImage"; }
    bool IsKindOf(intptr_t classId) const override;
    void Init(TWindowStyle& style) override;
    void Draw() override;

    // With a texture, the window takes the size of the scaled (and turned) picture.
    void SetTexture(std::shared_ptr<TTexture> texture, float scale);
    std::shared_ptr<TTexture> const& GetTexture() const { return mTexture; }
    void SetDrawFlags(unsigned int flags);
    void SetRotate(bool rotate);

private:
    void SizeToPicture();

    std::shared_ptr<TTexture> mTexture;
    float mScale = 1.0f;
    float mAlpha = 1.0f;
    uint32_t mDrawFlags = 0;
    bool mRotate = false;
};
