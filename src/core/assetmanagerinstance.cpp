// The platform's asset manager, looked up through the platform singleton.
#include "core/assetmanager.h"

#include "platform/platform.h"

TAssetManager* TAssetManager::GetInstance() {
    TPlatform* platform = TPlatform::GetInstance();
    return platform ? platform->GetAssetManager() : nullptr;
}
