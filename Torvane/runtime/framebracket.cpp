// Frame opener and closer, the game cursor and its press animation.
#include "Torvane/runtime/framebracket.h"

#include <cmath>

#include "Torvane/runtime/ctvanimation.h"
#include "Torvane/runtime/ctvtexture.h"
#include "Torvane/runtime/ctvwindow.h"
#include "Torvane/runtime/drawing.h"
#include "Torvane/runtime/engine.h"
#include "Torvane/runtime/screen.h"
#include "files/xmlnode.h"
#include "graphics/renderer.h"
#include "windows/windowmanager.h"

namespace {

// Opens and closes 2-D drawing around the other windows and draws an animated cursor on top of
// them. Mouse moves store the position here in design units, and CTVEnd::Draw reads it together
// with the anchor on the next frame. Button handlers only set the current and target frames;
// OnTaskAnimate then steps from one to the other.
TPoint CursorPosition;
TPoint CursorAnchor(5, 5);
bool ShowGameCursor = true;

void InvalidateScreen()
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->InvalidateScreen();
}

// The right and bottom edges are outside, so a point on the border of two adjoining rectangles
// belongs to just one.
bool Contains(TRect const& r, TPoint const& p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace

bool GetShowGameCursor() { return ShowGameCursor; }

void SetShowGameCursor(bool show) { ShowGameCursor = show; }

TPoint GetCursorPosition() { return CursorPosition; }

TPoint GetCursorAnchor() { return CursorAnchor; }

// Cast to TWindow* before the type is lost in void*, so that casting back to TWindow* is valid.
void* CTVBeginDynamicCreate() { return static_cast<TWindow*>(new CTVBegin); }

intptr_t CTVBegin::ClassId()
{
    // Registration happens once, on the first call; later calls return the same id.
    static intptr_t const id = RegisterFactory(&CTVBeginDynamicCreate);
    return id;
}

bool CTVBegin::IsKindOf(intptr_t id) const { return id == ClassId() || id == TWindow::ClassId(); }

void CTVBegin::Draw() { TRenderer::GetInstance()->Begin2d(); }

void* CTVEndDynamicCreate() { return static_cast<TWindow*>(new CTVEnd); }

intptr_t CTVEnd::ClassId()
{
    static intptr_t const id = RegisterFactory(&CTVEndDynamicCreate);
    return id;
}

bool CTVEnd::IsKindOf(intptr_t id) const { return id == ClassId() || id == TWindow::ClassId(); }

CTVEnd::CTVEnd() : mCursor(new CTVAnimation)
{
    // The anchor outlives this window, so it is reset here in case the settings are missing.
    CursorAnchor = TPoint(5, 5);
    TXmlNode document;
    document.ParseFile("graphics/cursor.xml");
    TXmlNode* settings = document.GetChild("settings");
    if (!settings)
        return;
    mCursor->SetImage(CTVTexture::Get(settings->GetAttribute("image")));
    mCursor->SetPatternWidth(float(settings->GetAttribute("width").to_int()));
    mCursor->SetPatternHeight(float(settings->GetAttribute("height").to_int()));
    CursorAnchor = TPoint(settings->GetAttribute("x").to_int(), settings->GetAttribute("y").to_int());
}

CTVEnd::~CTVEnd() = default;

unsigned CTVEnd::GetPatternCount() const { return mCursor->GetPatternCount(); }

// The cursor joins the quad batch last, so it lies over everything queued before it. Flush must
// come before End2d, while 2-D drawing is still open, and the state is then reset for the next
// frame.
void CTVEnd::Draw()
{
    SetDrawingOffset(float(CursorPosition.x - CursorAnchor.x), float(CursorPosition.y - CursorAnchor.y));
    ChangeBlendMode(TRenderer::kBlendNormal);
    if (ShowGameCursor)
        mCursor->Paint(0, 0, 50, 59, mCurrentFrame, 0, 0, 0, false, false);
    Flush();
    ChangeTexture(nullptr);
    ChangeBlendMode(TRenderer::kBlendNormal);
    ChangeFiltering(TRenderer::kFilterLinear);
    TRenderer::GetInstance()->End2d();
}

bool CTVEnd::OnTaskAnimate()
{
    const unsigned count = GetPatternCount();
    // A sheet of fewer than two patterns has nothing to play.
    if (count < 2 || std::trunc(mCurrentFrame) == std::trunc(mTargetFrame))
        return true;
    // A step below 1 can't skip a whole frame, so the target is always met. With 8 patterns a
    // press runs 1, 1.75 and on to 7; release goes on through 7.75 and 8.5, which wraps to 0.5 and
    // stops as frame 0.
    mCurrentFrame += 0.75f;
    mCurrentFrame -= float(count) * std::trunc(mCurrentFrame / float(count));
    return true;
}

bool CTVEnd::OnMouseDown(TPoint const&)
{
    const unsigned count = GetPatternCount();
    mCurrentFrame = 1.0f;
    // The count is unsigned, so count - 1 would wrap to a huge target for an empty sheet.
    mTargetFrame = count > 0 ? float(count - 1) : 0.0f;
    InvalidateScreen();
    return false;
}

bool CTVEnd::OnMouseUp(TPoint const&)
{
    mTargetFrame = 0;
    InvalidateScreen();
    return false;
}

bool CTVEnd::OnMouseMove(TPoint const& p)
{
    CursorPosition = TPoint(ToDesignX(p.x), ToDesignY(p.y));
    // Leave handlers may unregister listeners, themselves or others: walk a copy and skip
    // the windows no longer listed.
    const std::vector<CTVWindow*> listeners = GetMouseListeners();
    // Listeners are tested against the raw point p, not the design position. OnMouseLeave is
    // called on every move while the pointer is outside, not just on crossing the edge, so
    // handlers must bear repeated calls.
    for (CTVWindow* listener : listeners) {
        if (!IsMouseListener(listener))
            continue;
        TRect r;
        listener->GetWindowRect(&r);
        if (!Contains(r, p))
            listener->OnMouseLeave();
    }
    InvalidateScreen();
    return false;
}
