// Messages as script values: the boxed message object of scripts with its metatable
// "ksMessageMetatable", and the window message that stands for one a script made.
#pragma once

#include "script/luawrapper.h"
#include "windows/message.h"

struct lua_State;

// A message object that a script posted. Its own fields are copies of the object's, which
// stays anchored as long as the wrapper lives.
class TLuaMessageWrapper : public TMessage {
public:
    // Anchors the message object on top of the stack (popped).
    explicit TLuaMessageWrapper(lua_State* L);

    static intptr_t ClassId();
    char const* GetTypeName() const override { return "TLuaMessageWrapper"; }
    bool IsKindOf(intptr_t classId) const override;
    // The boxed message of the script's object.
    TMessage* GetContent() override;

    // Pushes the script's message object.
    void PushObject() const { mMessage.Push(); }

private:
    TLuaMessage mMessage;
};

// Creates the message metatable in the registry of the state.
void CreateMessageMetatable(lua_State* L);
// True when the value at index is a message object: a box with the message metatable.
bool IsMessageObject(lua_State* L, int index);

void DeleteMessage(TMessage* message);
int IndexMessage(lua_State* L);
