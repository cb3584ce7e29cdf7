// The window script in the form that runs no script.
#include "core/windowscript.h"

#include "core/message.h"

TWindowScript::TWindowScript(lua_State* state) : mState(state)
{
}

bool TWindowScript::EnableStringTable(bool enable)
{
    bool previous = mStringTable;
    mStringTable = enable;
    return previous;
}

bool TWindowScript::OnMessage(TMessage* message, TLuaFunction*)
{
    delete message;
    return true;
}
