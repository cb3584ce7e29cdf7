// The two windows that bracket every frame of the root's children, and the game cursor.
#pragma once

#include <memory>

#include "core/rect.h"
#include "windows/window.h"

class CTVAnimation;

// Kept at the back of the root: opens the 2-D drawing state.
class CTVBegin : public TWindow {
public:
    static intptr_t ClassId();
    char const* GetTypeName() const override { return "CTVBegin"; }
    bool IsKindOf(intptr_t id) const override;
    void Draw() override;
};

// Kept in front of the root: draws the game cursor, flushes the quad batch, closes 2-D drawing.
class CTVEnd : public TWindow {
public:
    CTVEnd();
    ~CTVEnd() override;

    static intptr_t ClassId();
    char const* GetTypeName() const override { return "CTVEnd"; }
    bool IsKindOf(intptr_t id) const override;
    void Draw() override;
    bool OnTaskAnimate() override;
    bool OnMouseDown(TPoint const&) override;
    bool OnMouseUp(TPoint const&) override;
    bool OnMouseMove(TPoint const& p) override;

    float GetCurrentFrame() const { return mCurrentFrame; }
    unsigned GetPatternCount() const;

private:
    std::unique_ptr<CTVAnimation> mCursor;
    float mTargetFrame = 0;
    float mCurrentFrame = 0;
};

void* CTVBeginDynamicCreate();
void* CTVEndDynamicCreate();

// Whether CTVEnd draws the cursor, and where: the last mouse position in design units.
bool GetShowGameCursor();
void SetShowGameCursor(bool show);
TPoint GetCursorPosition();
TPoint GetCursorAnchor();
