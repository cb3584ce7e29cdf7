// Window messages: a type, a text and an optional target window.
#pragma once

#include <cstdint>

#include "core/str.h"

class TWindow;

class TMessage {
public:
    enum EType {
        kCloseWindow = 1,
        kDefaultAction = 2,
        kButtonPress = 3,
        kPressAnyKey = 4,
        kQuitNow = 5,
        kModalClosed = 6,
        kTextEdited = 7,
        kLuaAction = 8,
    };

    TMessage(int type, str const& text, TWindow* target = nullptr);
    TMessage(TMessage const&) = delete;
    TMessage& operator=(TMessage const&) = delete;
    virtual ~TMessage() = default;

    static intptr_t ClassId();
    virtual char const* GetTypeName() const { return "TMessage"; }
    virtual bool IsKindOf(intptr_t classId) const { return classId == ClassId(); }
    // The message that counts: a message kept as a script value answers with the one it holds.
    virtual TMessage* GetContent() { return this; }

    int mType;
    str mText;
    TWindow* mTarget;
};
