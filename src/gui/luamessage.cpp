// Messages as script values: boxing, the metamethods and the wrapper of a script's message.
#include "gui/luamessage.h"

#include "lua/lua.h"
#include "script/lpcd.h"

namespace {

// Gives scripts a TMessage as a userdata box whose metatable, kept in the registry under one name,
// both marks it as a message and answers reads of "type" and "name". LPCD::Push makes a box and
// LPCD::Get opens one, but only after IsMessageObject has matched the metatable.
// CreateMessageMetatable has to run on a state before the first Push there, because Push attaches
// whatever the registry holds.
char const kMetatableName[] = "ksMessageMetatable";

void PushMetatable(lua_State* L)
{
    lua_pushstring(L, kMetatableName);
    lua_rawget(L, LUA_REGISTRYINDEX);
}

}  // namespace

// The comma expression duplicates the top value first, so mMessage takes the copy and the original
// stays on the stack for reading the fields.
TLuaMessageWrapper::TLuaMessageWrapper(lua_State* L)
    : TMessage(0, str()), mMessage((lua_pushvalue(L, -1), L))
{
    if (TMessage* boxed = LPCD::Get(L, -1)) {
        mType = boxed->mType;
        mText = boxed->mText;
        mTarget = boxed->mTarget;
    }
    lua_pop(L, 1);
}

intptr_t TLuaMessageWrapper::ClassId()
{
    return reinterpret_cast<intptr_t>(&TLuaMessageWrapper::ClassId);
}

bool TLuaMessageWrapper::IsKindOf(intptr_t classId) const
{
    return classId == ClassId() || TMessage::IsKindOf(classId);
}

// Falls back to the wrapper itself when the anchored value is no message box, so the result is not
// null.
TMessage* TLuaMessageWrapper::GetContent()
{
    lua_State* L = mMessage.GetState();
    mMessage.Push();
    TMessage* boxed = LPCD::Get(L, -1);
    lua_pop(L, 1);
    return boxed ? boxed : this;
}

void CreateMessageMetatable(lua_State* L)
{
    lua_pushstring(L, kMetatableName);
    lua_newtable(L);
    LPCD::RegisterField(L, "__gc", &DeleteMessage);
    lua_pushstring(L, "__index");
    lua_pushcfunction(L, IndexMessage);
    lua_rawset(L, -3);
    // Hidden from scripts, so that only the collector runs "__gc", once per box.
    lua_pushstring(L, "__metatable");
    lua_pushstring(L, "message");
    lua_rawset(L, -3);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

bool IsMessageObject(lua_State* L, int index)
{
    // A failed lua_getmetatable pushes nothing, so this early return leaves the stack balanced.
    if (lua_type(L, index) != LUA_TUSERDATA || !lua_getmetatable(L, index))
        return false;
    PushMetatable(L);
    bool message = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    return message;
}

void DeleteMessage(TMessage* message)
{
    delete message;
}

int IndexMessage(lua_State* L)
{
    TMessage* message = LPCD::Get(L, 1);
    if (!message)
        return 0;
    char const* key = lua_tostring(L, 2);
    str name(key ? key : "");
    if (name == str("type"))
        lua_pushnumber(L, message->mType);
    else if (name == str("name"))
        lua_pushlstring(L, message->mText.c_str(), message->mText.length());
    else
        lua_pushnil(L);
    return 1;
}

namespace LPCD {

TMessage* Get(lua_State* L, int index)
{
    return IsMessageObject(L, index) ? static_cast<TMessage*>(lua_touserdata(L, index)) : nullptr;
}

TMessage* Get(TypeWrapper<TMessage*>, lua_State* L, int index)
{
    return Get(L, index);
}

void Push(lua_State* L, TMessage* message)
{
    // From here the box owns the message, and the collector deletes it through "__gc".
    lua_newuserdatabox(L, message);
    PushMetatable(L);
    lua_setmetatable(L, -2);
}

}  // namespace LPCD
