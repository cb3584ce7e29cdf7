// Text-edit windows: typing, cursor moves, paste, the Tab ring and the blinking cursor.
#include "windows/textedit.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "windows/message.h"
#include "windows/modalwindow.h"
#include "windows/stylevalue.h"
#include "windows/windowhost.h"
#include "windows/windowmanager.h"
#include "windows/windowstyle.h"

namespace {

// Holds the raw text and a cursor index, and rebuilds the displayed markup from both whenever
// either changes. Typed characters are filtered, put to KeyHit for approval, written into mText,
// then shown through UpdateText and announced by Edited. A repeating window animation calls
// UpdateText again so that the cursor blinks. Edits under one modal window share a Ring for Tab
// order. They join it on Init, Draw or a key press, whichever first finds a modal parent.
constexpr int kBlinkPeriod = 800;
// In each cycle of 800 the cursor is hidden for clock values 0 to 400 and shown for 401 to 799.
constexpr int kBlinkHidden = 401;
constexpr int kRefreshDelay = 200;
constexpr char kBackspace = 8;
constexpr char kTabKey = 9;
constexpr char kReturn = 13;
constexpr char kLeft = 28;
constexpr char kRight = 29;
constexpr char kDelete = 127;
constexpr unsigned int kControl = 2;

// Finds the first text-edit window of a modal window other than the one asking, depth first.
class TextSpider : public TWindowSpider {
public:
    explicit TextSpider(TTextEdit* self) : mSelf(self) {}

    bool Process(TWindow* window) override
    {
        TTextEdit* edit = window->GetCast<TTextEdit>();
        if (edit && edit != mSelf) {
            mFound = edit;
            return false;
        }
        window->ForEachChild(this);
        // ForEachChild returns nothing, so a find in the nested walk is passed up here. Otherwise
        // the outer walk would go on and could replace mFound.
        return mFound == nullptr;
    }

    TTextEdit* mSelf;
    TTextEdit* mFound = nullptr;
};

}  // namespace

void* TTextEditDynamicCreate()
{
    // CreateFromId casts the void pointer back to TWindow*, so it must be made from exactly that
    // type.
    return static_cast<TWindow*>(new TTextEdit);
}

TTextEdit::TTextEdit() : TText(false)
{
    // This bit lies in the low byte, which SetFlags preserves.
    mFlags |= kWindowFocusable;
    mClock.Start();
}

TTextEdit::~TTextEdit()
{
    // The ring holds plain pointers, so the edit must leave it before it dies.
    Unregister();
}

intptr_t TTextEdit::ClassId()
{
    static intptr_t const id = RegisterFactory(&TTextEditDynamicCreate);
    return id;
}

bool TTextEdit::IsKindOf(intptr_t classId) const
{
    return classId == ClassId() || TText::IsKindOf(classId);
}

void TTextEdit::Register()
{
    // Repeated calls cost nothing once the edit is in a ring. Without a modal parent nothing is
    // set up, and a later call tries again.
    if (mRing)
        return;
    TModalWindow* modal = FindParentModal();
    if (!modal)
        return;
    StartWindowAnimation(kRefreshDelay, true, true, false);
    TextSpider spider(this);
    modal->ForEachChild(&spider);
    // The first edit starts a ring [A]. A second one finds A and joins it, giving [A, B], so Tab
    // order is the order of registration.
    mRing = spider.mFound && spider.mFound->mRing ? spider.mFound->mRing : std::make_shared<Ring>();
    mRing->push_back(this);
}

void TTextEdit::Unregister()
{
    if (mRing) {
        mRing->erase(std::remove(mRing->begin(), mRing->end(), this), mRing->end());
        mRing.reset();
    }
    StopWindowAnimation();
}

void TTextEdit::Init(TWindowStyle& style)
{
    Register();
    mPassword = style.GetBool("password", false);
    mMaxLength = StyleInt(style, "length", 10);
    mIgnore = style.GetString("ignore", "");
    TWindowManager* manager = TWindowManager::GetInstance();
    // Look-up is off while the base class initialises, so the field's text is not taken for a
    // string table key. The earlier setting is put back afterwards for other windows.
    bool lookUp = manager->EnableStringTable(false);
    TText::Init(style);
    manager->EnableStringTable(lookUp);
    if (mPassword)
        UpdateText();
}

void TTextEdit::SetPassword(bool password)
{
    mPassword = password;
    UpdateText();
}

void TTextEdit::SetText(str text)
{
    mText = text;
    // Neither mMaxLength nor mIgnore is applied here. Paste applies both before it calls this.
    mCursor = int(mText.length());
    UpdateText();
}

str TTextEdit::Shown(int from, int to) const
{
    std::string shown;
    char const* text = mText.c_str();
    for (int i = from; i < to; ++i) {
        // Positions count raw characters, while the result may be longer: "a<b" gives "a\<b", or
        // "***" for a password.
        char ch = mPassword ? '*' : text[i];
        if (ch == '\\' || ch == '<')
            shown += '\\';
        shown += ch;
    }
    return str(shown.c_str());
}

void TTextEdit::UpdateText()
{
    int length = int(mText.length());
    TWindowManager* manager = TWindowManager::GetInstance();
    if (!manager || manager->GetFocus() != this) {
        TText::SetText(Shown(0, length));
        return;
    }
    bool visible = mClock.GetTime() % kBlinkPeriod >= kBlinkHidden;
    // The screen is invalidated only when the blink phase flips, not on each animation step.
    if (visible != mCursorVisible) {
        mCursorVisible = visible;
        InvalidateWindowScreen();
    }
    if (!visible) {
        TText::SetText(Shown(0, length));
        return;
    }
    // Splitting at the cursor keeps the tag itself unescaped: "abc" with the cursor at 1 becomes
    // "a<cursor>bc".
    str shown = Shown(0, mCursor);
    if (mActive)
        shown += "<cursor>";
    shown += Shown(mCursor, length);
    TText::SetText(shown);
}

bool TTextEdit::OnTaskAnimate()
{
    UpdateText();
    // True keeps the animation task running.
    return true;
}

void TTextEdit::Draw()
{
    Register();
    TText::Draw();
}

bool TTextEdit::KeyHit(eKeyType type, char ch)
{
    switch (type) {
    case kMove:
    case kPaste:
        return true;
    case kCharacter:
        if (int(mText.length()) < mMaxLength)
            return true;
        // Goes through the virtual call again, so an override also hears of characters refused for
        // length.
        KeyHit(kRefused, ch);
        return false;
    // Enter and Tab are turned down by default, which is what lets Tab move the focus in OnChar.
    default:
        return false;
    }
}

bool TTextEdit::IsIgnored(char ch) const
{
    // strchr also matches the terminating zero, but both callers drop codes below 32 first.
    return std::strchr(mIgnore.c_str(), ch) != nullptr;
}

bool TTextEdit::Edited()
{
    TWindowManager::GetInstance()->PostWindowMessage(new TMessage(TMessage::kTextEdited, mName));
    return true;
}

void TTextEdit::FocusNext()
{
    if (!mRing || mRing->empty())
        return;
    auto self = std::find(mRing->begin(), mRing->end(), this);
    // The last edit wraps to the first, and a lone edit gets the focus itself.
    auto next = self == mRing->end() || self + 1 == mRing->end() ? mRing->begin() : self + 1;
    TWindowManager::GetInstance()->SetFocus(*next);
}

bool TTextEdit::OnChar(char ch)
{
    if (!mActive)
        return false;
    unsigned char code = static_cast<unsigned char>(ch);
    if (ch == kTabKey) {
        if (KeyHit(kTab, ch))
            return Edited();
        FocusNext();
        return false;
    }
    if (ch == kReturn)
        return KeyHit(kEnter, ch) && Edited();
    if (ch == kBackspace) {
        if (mCursor == 0) {
            KeyHit(kRefused, ch);
            return false;
        }
        if (!KeyHit(kMove, ch))
            return false;
        // With "abc" and the cursor at 2, index 1 goes, leaving "ac" and the cursor at 1.
        mText = str(std::string(mText.c_str()).erase(size_t(mCursor - 1), 1).c_str());
        --mCursor;
        UpdateText();
        return Edited();
    }
    // The unsigned code keeps characters above 127 from comparing as negative. They are accepted
    // only in password fields.
    if (code < 32 || (code >= 128 && !mPassword))
        return false;
    if (IsIgnored(ch))
        return Edited();
    if (!KeyHit(kCharacter, ch))
        return false;
    mText = str(std::string(mText.c_str()).insert(size_t(mCursor), 1, ch).c_str());
    ++mCursor;
    UpdateText();
    return Edited();
}

bool TTextEdit::OnKeyDown(char key, unsigned int modifiers)
{
    Register();
    int length = int(mText.length());
    if (key == kLeft || key == kRight) {
        bool atEdge = key == kLeft ? mCursor == 0 : mCursor >= length;
        if (atEdge) {
            KeyHit(kRefused, key);
        } else if (KeyHit(kMove, key)) {
            mCursor += key == kLeft ? -1 : 1;
            UpdateText();
        }
        return true;
    }
    // Code 127 must be handled before the cut-off at 90 below. The cursor stays put while the rest
    // of the text closes up.
    if (key == kDelete) {
        if (mCursor >= length) {
            KeyHit(kRefused, key);
        } else {
            mText = str(std::string(mText.c_str()).erase(size_t(mCursor), 1).c_str());
            UpdateText();
        }
        return true;
    }
    if (static_cast<unsigned char>(key) > 90)
        return false;
    if (key == 'V' && (modifiers & kControl))
        Paste();
    return true;
}

void TTextEdit::Paste()
{
    if (!KeyHit(kPaste, 0))
        return;
    std::string clip = TWindowHost::GetInstance()->StringFromClipboard().c_str();
    // An empty clipboard must not wipe the field.
    if (clip.empty())
        return;
    // The cut comes before the filter, so dropped characters use up length: with a limit of 5 and
    // "-" ignored, "12-345" yields "1234". A negative limit counts as 0.
    clip.resize(std::min(clip.size(), size_t(std::max(mMaxLength, 0))));
    std::string kept;
    for (char ch : clip) {
        if (static_cast<unsigned char>(ch) >= 32 && !IsIgnored(ch))
            kept += ch;
    }
    SetText(str(kept.c_str()));
}
