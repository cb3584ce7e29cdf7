// The cache of live assets by name, holding weak references so unused assets die.
#pragma once

#include <map>
#include <memory>

#include "core/asset.h"
#include "core/str.h"

class TAssetManager {
public:
    // The asset manager the installed lookup finds; null when there is none.
    static TAssetManager* GetInstance();
    // Installed by the owner of the asset manager, the platform.
    static void SetInstanceLookup(TAssetManager* (*lookup)());

    TAssetManager() = default;
    TAssetManager(TAssetManager const&) = delete;
    TAssetManager& operator=(TAssetManager const&) = delete;
    virtual ~TAssetManager() = default;

    void AddAsset(str name, std::shared_ptr<TAsset> asset);
    // Empty when absent or dead; a name asked for is kept as an entry either way.
    std::shared_ptr<TAsset> GetAsset(str name);
    void RemoveAsset(str name);

    bool HasEntry(str name) const { return mAssets.count(name) != 0; }

private:
    std::map<str, std::weak_ptr<TAsset>> mAssets;
};
