// The asset manager's instance, found through the lookup its owner installs.
#include "core/assetmanager.h"

namespace {

TAssetManager* (*sLookup)() = nullptr;

}  // namespace

TAssetManager* TAssetManager::GetInstance() {
    return sLookup ? sLookup() : nullptr;
}

void TAssetManager::SetInstanceLookup(TAssetManager* (*lookup)()) {
    sLookup = lookup;
}
