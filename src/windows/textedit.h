// Text-edit windows: one line of editable text with a blinking cursor, typing filters and Tab order.
#pragma once

#include <memory>
#include <vector>

#include "core/clock.h"
#include "windows/text.h"

void* TTextEditDynamicCreate();

class TTextEdit : public TText {
public:
    // What an edit asks KeyHit to approve; kRefused only reports a key that was turned down.
    enum eKeyType { kCharacter = 0, kMove = 1, kEnter = 2, kTab = 3, kPaste = 4, kRefused = 5 };
    // The text-edit windows of one modal window, in Tab order.
    typedef std::vector<TTextEdit*> Ring;

    TTextEdit();
    ~TTextEdit() override;

    static intptr_t ClassId();
    char const* GetTypeName() const override { return "TTextEdit"; }
    bool IsKindOf(intptr_t classId) const override;
    void Init(TWindowStyle& style) override;
    void Draw() override;
    bool OnTaskAnimate() override;
    bool OnChar(char ch) override;
    bool OnKeyDown(char key, unsigned int modifiers) override;
    void SetText(str text) override;
    str GetText() override { return mText; }
    // Approves an edit; overridden to filter what may be typed.
    virtual bool KeyHit(eKeyType type, char ch);

    void SetMaxLength(int length) { mMaxLength = length; }
    void SetPassword(bool password);
    void SetIgnored(str const& characters) { mIgnore = characters; }
    void SetActive(bool active) { mActive = active; }
    int GetCursor() const { return mCursor; }
    // Leaves the Tab ring and stops the cursor blinking.
    void Unregister();

private:
    void Register();
    void UpdateText();
    // The text as the markup shows it: stars for a password, markup characters escaped.
    str Shown(int from, int to) const;
    bool IsIgnored(char ch) const;
    bool Edited();
    void FocusNext();
    void Paste();

    int mMaxLength = 10;
    std::shared_ptr<Ring> mRing;
    str mText;
    int mCursor = 0;
    bool mActive = true;
    bool mPassword = false;
    bool mCursorVisible = false;
    str mIgnore;
    TClock mClock;
};
