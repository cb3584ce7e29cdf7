// Layered windows: filing children under layers and switching the layer shown.
#include "windows/layeredwindow.h"

#include <algorithm>

#include "windows/windowmanager.h"

namespace {

// Hides each direct child.
class TWindowClearFlags : public TWindowSpider {
public:
    bool Process(TWindow* window) override
    {
        window->SetFlags(window->GetFlags() & ~TWindow::kWindowShown);
        return true;
    }
};

}  // namespace

TLayeredWindow::TLayeredWindow(unsigned int layerCount) : mLayerCount(layerCount), mLayers(layerCount)
{
}

intptr_t TLayeredWindow::ClassId()
{
    // The function's address serves as an id that is unique within the program, with no factory
    // registered.
    return reinterpret_cast<intptr_t>(&TLayeredWindow::ClassId);
}

bool TLayeredWindow::IsKindOf(intptr_t classId) const
{
    return classId == ClassId() || TWindow::IsKindOf(classId);
}

bool TLayeredWindow::AdoptChild(TWindow* child, bool notify)
{
    // The base class decides first; a refused child is not filed under a layer.
    if (!TWindow::AdoptChild(child, notify))
        return false;
    if (mCurrentLayer == kAllLayers) {
        for (unsigned int layer = 0; layer < mLayerCount; ++layer)
            File(child, layer);
    } else {
        File(child, unsigned(mCurrentLayer));
    }
    return true;
}

void TLayeredWindow::File(TWindow* child, unsigned int layer)
{
    ChildList& list = mLayers[layer];
    // A child is filed once per layer at most. OrphanChild relies on this, since it erases a
    // single entry from each list.
    if (std::find(list.begin(), list.end(), child) == list.end())
        list.push_back(child);
}

void TLayeredWindow::OrphanChild(TWindow* child)
{
    TWindow::OrphanChild(child);
    for (ChildList& list : mLayers) {
        auto found = std::find(list.begin(), list.end(), child);
        if (found != list.end())
            list.erase(found);
    }
}

void TLayeredWindow::SetCurrentLayer(int layer)
{
    // The count is cast to int because kAllLayers is -1, which an unsigned comparison would turn
    // into a huge number and reject. With 3 layers, -1 to 2 pass.
    if (layer == mCurrentLayer || layer < kAllLayers || layer >= int(mLayerCount))
        return;
    mCurrentLayer = layer;
    TWindowClearFlags hide;
    // Hiding comes before showing, since a child may be filed under both the old and the new layer
    // and must end up shown.
    ForEachChild(&hide);
    if (mLayerCount > 0) {
        for (TWindow* child : mLayers[layer == kAllLayers ? 0 : unsigned(layer)])
            child->SetFlags(child->GetFlags() | kWindowShown);
    }
    InvalidateWindowScreen();
}
