// Asset lookup by name through weak references.
#include "core/assetmanager.h"

void TAssetManager::AddAsset(str name, std::shared_ptr<TAsset> asset) { mAssets[name] = asset; }

std::shared_ptr<TAsset> TAssetManager::GetAsset(str name) { return mAssets[name].lock(); }

void TAssetManager::RemoveAsset(str name) { mAssets.erase(name); }
