// The base of shared assets (textures, sounds): class identity and device-resource hooks.
#pragma once

#include <cstdint>
#include <memory>

class TAsset : public std::enable_shared_from_this<TAsset> {
public:
    // A number unique to the class: the address of this very function.
    static intptr_t ClassId();

    virtual char const* GetTypeName() const;
    // A derived class answers for its own id and passes other ids to its base.
    virtual bool IsKindOf(intptr_t id) const;
    virtual ~TAsset() = default;
    // Derived assets release and rebuild their device resources here.
    virtual void Release();
    virtual void Restore();
};
