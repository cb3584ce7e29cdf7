// Layered windows: children filed in numbered layers, the children of one layer shown at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "windows/window.h"

class TLayeredWindow : public TWindow {
public:
    // As the current layer, files new children under every layer.
    static constexpr int kAllLayers = -1;

    explicit TLayeredWindow(unsigned int layerCount);

    static intptr_t ClassId();
    char const* GetTypeName() const override { return "TLayeredWindow"; }
    bool IsKindOf(intptr_t classId) const override;
    bool AdoptChild(TWindow* child, bool notify) override;
    void OrphanChild(TWindow* child) override;

    // The layer must be below the layer count, or kAllLayers (which shows layer 0).
    void SetCurrentLayer(int layer);
    int GetCurrentLayer() const { return mCurrentLayer; }
    unsigned int GetLayerCount() const { return mLayerCount; }
    ChildList const& GetLayer(unsigned int layer) const { return mLayers[layer]; }

private:
    void File(TWindow* child, unsigned int layer);

    int mCurrentLayer = 0;
    uint32_t mLayerCount;
    std::vector<ChildList> mLayers;
};
