// The window script in the form that runs no script.
#include "core/windowscript.h"

TWindowScript::TWindowScript(lua_State* state) : mState(state)
{
}

bool TWindowScript::EnableStringTable(bool enable)
{
    bool previous = mStringTable;
    mStringTable = enable;
    return previous;
}
