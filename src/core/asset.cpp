// The asset base class.
#include "core/asset.h"

// Root of the asset identity chain: only its own id matches, and both hooks do nothing.
intptr_t TAsset::ClassId() { return reinterpret_cast<intptr_t>(&TAsset::ClassId); }

char const* TAsset::GetTypeName() const { return "TAsset"; }

bool TAsset::IsKindOf(intptr_t id) const { return id == ClassId(); }

void TAsset::Release() {}

void TAsset::Restore() {}
