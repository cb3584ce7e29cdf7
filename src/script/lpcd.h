// Call dispatch: framework member and free functions bound as script globals, with the
// script arguments converted to framework types and the result converted back.
#pragma once

#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

#include "core/str.h"
#include "lua/lua.h"
#include "script/luawrapper.h"

class TMessage;

namespace LPCD {

template <typename T>
struct TypeWrapper {};

// Argument conversions; a missing argument converts like nil.
str Get(TypeWrapper<str>, lua_State* L, int index);
int Get(TypeWrapper<int>, lua_State* L, int index);
float Get(TypeWrapper<float>, lua_State* L, int index);
bool Get(TypeWrapper<bool>, lua_State* L, int index);
// A copy of the argument, anchored and handed to deferred deletion, whatever its type.
TLuaTable* Get(TypeWrapper<TLuaTable*>, lua_State* L, int index);
// Null for nil and for any value that is not a message object.
TMessage* Get(TypeWrapper<TMessage*>, lua_State* L, int index);
TMessage* Get(lua_State* L, int index);

// Result conversions.
void Push(lua_State* L, bool value);
void Push(lua_State* L, int value);
void Push(lua_State* L, unsigned int value);
void Push(lua_State* L, str const& value);
// A new message object that owns the message.
void Push(lua_State* L, TMessage* message);

// Converts arguments first, first + 1, ... in order, calls, and pushes the result.
template <typename R, typename... A, std::size_t... I, typename F>
int CallWith(lua_State* L, int first, F&& call, std::index_sequence<I...>)
{
    std::tuple<std::decay_t<A>...> args{Get(TypeWrapper<std::decay_t<A>>(), L, first + int(I))...};
    if constexpr (std::is_void_v<R>) {
        std::apply(call, std::move(args));
        return 0;
    } else {
        Push(L, std::apply(call, std::move(args)));
        return 1;
    }
}

template <class Class, typename R, typename... A>
int Call(lua_State* L, Class* object, R (Class::*member)(A...), int first)
{
    auto call = [object, member](auto&&... args) { return (object->*member)(args...); };
    return CallWith<R, A...>(L, first, call, std::index_sequence_for<A...>());
}

template <typename R, typename... A>
int Call(lua_State* L, R (*function)(A...), int first)
{
    auto call = [function](auto&&... args) { return function(args...); };
    return CallWith<R, A...>(L, first, call, std::index_sequence_for<A...>());
}

template <class Class, typename Member>
struct MemberTarget {
    Class* object;
    Member member;
};

template <typename Target>
Target& UpvalueTarget(lua_State* L)
{
    return *static_cast<Target*>(lua_touserdata(L, lua_upvalueindex(1)));
}

// A member that reads its own arguments; its result is the number of results.
template <class Class>
int lua_StateMemberDispatcher(lua_State* L)
{
    auto& target = UpvalueTarget<MemberTarget<Class, int (Class::*)(lua_State*)>>(L);
    return (target.object->*target.member)(L);
}

// Stores the dispatcher, closed over a copy of target, under name in the table at index
// (counted after the name and the closure are pushed).
void RegisterClosure(lua_State* L, int table, char const* name, lua_CFunction dispatcher, void const* target,
                     std::size_t size);

}  // namespace LPCD

template <class Class, typename Member>
struct DirectCallMemberDispatcherHelper {
    static int DirectCallMemberDispatcher(lua_State* L)
    {
        auto& target = LPCD::UpvalueTarget<LPCD::MemberTarget<Class, Member>>(L);
        return LPCD::Call(L, target.object, target.member, 1);
    }
};

template <typename Function>
struct DirectCallFunctionDispatchHelper {
    static int DirectCallFunctionDispatcher(lua_State* L)
    {
        return LPCD::Call(L, LPCD::UpvalueTarget<Function>(L), 1);
    }
};

namespace LPCD {

// Binds the global name to the member, called on object.
template <class Class, typename Member>
void Register(lua_State* L, char const* name, Class* object, Member member)
{
    MemberTarget<Class, Member> target{object, member};
    lua_CFunction dispatcher;
    if constexpr (std::is_same_v<Member, int (Class::*)(lua_State*)>)
        dispatcher = &lua_StateMemberDispatcher<Class>;
    else
        dispatcher = &DirectCallMemberDispatcherHelper<Class, Member>::DirectCallMemberDispatcher;
    RegisterClosure(L, LUA_GLOBALSINDEX, name, dispatcher, &target, sizeof(target));
}

// Binds the global name to a free function.
template <typename R, typename... A>
void Register(lua_State* L, char const* name, R (*function)(A...))
{
    RegisterClosure(L, LUA_GLOBALSINDEX, name,
                    &DirectCallFunctionDispatchHelper<R (*)(A...)>::DirectCallFunctionDispatcher, &function,
                    sizeof(function));
}

// Binds the field name of the table on top of the stack to a free function.
template <typename R, typename... A>
void RegisterField(lua_State* L, char const* name, R (*function)(A...))
{
    RegisterClosure(L, -3, name, &DirectCallFunctionDispatchHelper<R (*)(A...)>::DirectCallFunctionDispatcher,
                    &function, sizeof(function));
}

}  // namespace LPCD
