// Text windows: building from a style, drawing, scrolling and links that press buttons.
#include "windows/text.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/debuglog.h"
#include "files/stringtable.h"
#include "graphics/renderer.h"
#include "script/luawrapper.h"
#include "text/textgraphic.h"
#include "windows/button.h"
#include "windows/modalwindow.h"
#include "windows/stylevalue.h"
#include "windows/windowhost.h"
#include "windows/windowmanager.h"
#include "windows/windowstyle.h"

namespace {

bool IsNumberText(str const& text)
{
    // Digits and dots in any order pass, so "1.2.3" counts as a number but "-5" does not. An empty
    // text passes too; TranslateLabel returns before asking about one.
    return std::strspn(text.c_str(), "0123456789.") == text.length();
}

}  // namespace

void* TTextDynamicCreate()
{
    return static_cast<TWindow*>(new TText(false));
}

TText::TText(bool isStatic)
{
    if (isStatic)
        mFlags |= kWindowStatic;
}

TText::~TText()
{
    if (mGraphic)
        mGraphic->Destroy();
}

intptr_t TText::ClassId()
{
    static intptr_t const id = RegisterFactory(&TTextDynamicCreate);
    return id;
}

bool TText::IsKindOf(intptr_t classId) const
{
    return classId == ClassId() || TWindow::IsKindOf(classId);
}

void TText::Create(str text, unsigned int width, unsigned int height, unsigned int flags, char const* face,
                   unsigned int size, TColor const& colour)
{
    // An empty size is refused before the old graphic is destroyed, so the current text stays as
    // it was.
    if (width == 0 || height == 0)
        return;
    if (mGraphic)
        mGraphic->Destroy();
    mGraphic = TTextGraphic::Create(text, width, height, flags, face, size, colour);
    SetWindowSize(width, height);
    SetText(text);
}

void TText::SetText(str text)
{
    // Without a graphic the text is dropped, not kept for a later Create.
    if (!mGraphic || mGraphic->GetText() == text)
        return;
    if (mGraphic->GetText().length() > 0)
        InvalidateWindowScreen();
    mGraphic->SetText(text);
}

str TText::GetText()
{
    return mGraphic ? mGraphic->GetText() : str();
}

str TText::TranslateLabel(str const& label)
{
    if (label.length() == 0)
        return label;
    TWindowManager* manager = TWindowManager::GetInstance();
    if (!manager || !manager->StringTableEnabled())
        return label;
    // A leading # marks a literal label: "#Start" gives "Start" with no lookup. It is stripped
    // only while the string table is enabled.
    if (label.c_str()[0] == '#')
        return str(label.c_str() + 1);
    if (IsNumberText(label))
        return label;
    TWindowHost* host = TWindowHost::GetInstance();
    TStringTable* table = host ? host->GetStringTable() : nullptr;
    // Without a host or a table the label itself is shown.
    return table ? table->GetString(label) : label;
}

void TText::Init(TWindowStyle& style)
{
    str face = "__DEFAULT";
    unsigned int size = 16;
    TColor colour(0, 0, 0, 1);
    // StyleTable hands over ownership, so the table is deleted once face, size and colour have
    // been read from entries 1, 2 and 3.
    if (TLuaTable* font = StyleTable(style, "font")) {
        face = font->GetString(1, face);
        // A negative size is held at 0 before the unsigned conversion, and 0 becomes 12 below. So
        // -5 gives 12, while a missing size gives 16.
        size = unsigned(std::max(ToWhole(font->GetNumber(2, size)), 0));
        colour = font->GetColor(3, colour);
        delete font;
    }
    if (size == 0)
        size = 12;
    str name = style.GetString("name", "");
    str label = TranslateLabel(style.GetString("label", ""));
    unsigned int defaultFlags = unsigned(StyleInt(style, "defflags", 0));
    // A style's own flags replace defflags as a whole; the two are not combined.
    unsigned int flags = unsigned(StyleInt(style, "flags", defaultFlags));
    int padding = StyleInt(style, "padding", 0);
    float rotation = float(style.GetNumber("rotation", 0));
    int originX = StyleInt(style, "rotationOriginX", 0);
    int originY = StyleInt(style, "rotationOriginY", 0);
    unsigned int align = unsigned(StyleInt(style, "rotationAlign", 0));
    // The base class must run first, since the window's size is read right after it and decides
    // whether a graphic can be made.
    TWindow::Init(style);
    if (GetWindowWidth() == 0 || GetWindowHeight() == 0) {
        WriteDbg("ERROR: Attempting to create text window of size(0,0): named '%s', label '%s'", name.c_str(),
                 label.c_str());
        // mGraphic stays null here, which is why the other methods test it before use.
        return;
    }
    mLineSpacing = padding;
    Create(label, GetWindowWidth(), GetWindowHeight(), flags, face.c_str(), size, colour);
    // Rotation comes after Create because it is set on the graphic.
    if (rotation != 0)
        ApplyRotation(rotation, originX, originY, align);
}

void TText::ApplyRotation(float degrees, int originX, int originY, unsigned int align)
{
    // The origin is resolved as the position of an empty child of this window.
    TWindow origin;
    // The origin is a local variable, so it must be orphaned before this method returns, or the
    // window would keep a pointer to a dead child.
    TWindow::AdoptChild(&origin, false);
    int zero = 0;
    origin.FixSize(&originX, &zero, &TWindow::GetWindowWidth, align & kHAlignCenter, align & kHAlignRight, false);
    // FixSize gets the address of zero and may change it, so it is reset before the vertical pass.
    zero = 0;
    origin.FixSize(&originY, &zero, &TWindow::GetWindowHeight, align & kVAlignCenter, align & kVAlignBottom,
                   false);
    TWindow::OrphanChild(&origin);
    mGraphic->SetRotation(degrees, originX, originY);
}

void TText::Draw()
{
    if (!mGraphic)
        return;
    TRenderer* renderer = TRenderer::GetInstance();
    bool began = renderer->Begin2d();
    TRect box;
    GetClientRect(&box);
    mGraphic->Draw(box, mScale, mLineSpacing, mAlpha, nullptr);
    // Only the call that began 2D drawing ends it, so a caller already in 2D mode stays in it.
    if (began)
        renderer->End2d();
}

void TText::SetScroll(float fraction, float)
{
    if (!mGraphic)
        return;
    // The fraction covers the longest scroll plus the margin: with 300 and 20, a fraction of 0.5
    // scrolls to 160. The second argument is ignored.
    mGraphic->SetScroll((float(mGraphic->GetMaxScroll(mScale, mLineSpacing)) + mScrollMargin) * fraction);
    InvalidateWindowScreen();
}

bool TText::OnMouseDown(TPoint const& point)
{
    mPressedLink = mGraphic ? mGraphic->Pick(point, mLineSpacing) : str();
    // A press is taken only on a link; elsewhere it is reported as not handled.
    return mPressedLink.length() > 0;
}

bool TText::OnMouseUp(TPoint const& point)
{
    if (mPressedLink.length() == 0 || !mGraphic)
        return false;
    // The link is copied and the member cleared first, so each press is used up by one release,
    // whatever follows.
    str link = mPressedLink;
    mPressedLink = str();
    // Releasing away from the pressed link cancels the click.
    if (mGraphic->Pick(point, mLineSpacing) != link)
        return false;
    // The link's text names the button, which is looked up from the modal window, so it need not
    // be a child of this text.
    TWindow* modal = FindParentModal();
    TWindow* found = modal ? modal->GetChildWindow(link, -1) : nullptr;
    if (!found) {
        WriteDbg("ERROR: Command window %s not found", link.c_str());
    } else if (TButton* button = found->GetCast<TButton>()) {
        // The command may take windows away, so no member is used after this call.
        button->DoCommand();
    } else {
        WriteDbg("ERROR: Command window %s not a derived class of TButton", link.c_str());
    }
    // The release counts as handled even when no button was found for the link.
    return true;
}

bool TText::OnMouseMove(TPoint const& point)
{
    if (mGraphic && mGraphic->Rollover(&point, mLineSpacing)) {
        InvalidateWindowScreen();
        // The listener added here is removed in OnMouseLeave.
        TWindowManager::GetInstance()->AddMouseListener(this);
    }
    return false;
}

bool TText::OnMouseLeave()
{
    // A null point stands for no position, so no link stays highlighted once the mouse has left.
    if (mGraphic)
        mGraphic->Rollover(nullptr, mLineSpacing);
    InvalidateWindowScreen();
    TWindowManager::GetInstance()->RemoveMouseListener(this);
    return true;
}
