// Base library: the global functions every script sees, and the table "coroutine".
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lua/lauxlib.h"
#include "lua/lualib.h"

// The lookup goes through lua_gettable, so a metatable on the globals table takes part. The value,
// or nil, ends on top of the stack.
static void getglobal(lua_State* L, const char* name) {
  lua_pushstring(L, name);
  lua_gettable(L, LUA_GLOBALSINDEX);
}

// The value is taken from the top of the stack. The key is slipped in below it because
// lua_settable wants key, then value, and pops both.
static void setglobal(lua_State* L, const char* name) {
  lua_pushstring(L, name);
  lua_insert(L, -2);
  lua_settable(L, LUA_GLOBALSINDEX);
}

// Output of "print": narrow text as it is, wide text as UTF-8, both on the standard output.

static void pututf8(unsigned long c, FILE* out) {
  // Four bytes hold the longest form written here. For U+20AC the third branch gives 0xE0|0x02,
  // 0x80|0x02 and 0x80|0x2C, which is E2 82 AC.
  char b[4];
  size_t n;
  if (c < 0x80) {
    b[0] = static_cast<char>(c);
    n = 1;
  } else if (c < 0x800) {
    b[0] = static_cast<char>(0xC0 | (c >> 6));
    b[1] = static_cast<char>(0x80 | (c & 0x3F));
    n = 2;
  } else if (c < 0x10000) {
    b[0] = static_cast<char>(0xE0 | (c >> 12));
    b[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    b[2] = static_cast<char>(0x80 | (c & 0x3F));
    n = 3;
  } else {
    b[0] = static_cast<char>(0xF0 | (c >> 18));
    b[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    b[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    b[3] = static_cast<char>(0x80 | (c & 0x3F));
    n = 4;
  }
  fwrite(b, 1, n, out);
}

// A surrogate pair is one character; a lone surrogate has no UTF-8 form and prints as U+FFFD.
static void writewide(const lua_WChar* w, size_t n, FILE* out) {
  for (size_t i = 0; i < n; i++) {
    unsigned long c = w[i];
    // The bound i + 1 < n is tested before w[i + 1] is read, so a high surrogate at the very end
    // falls through to the lone case.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && w[i + 1] >= 0xDC00 && w[i + 1] <= 0xDFFF) {
      // Both halves carry ten bits: D83D DE00 becomes 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      // The extra i++ then skips the low half.
      c = 0x10000 + ((c - 0xD800) << 10) + (w[i + 1] - 0xDC00);
      i++;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    pututf8(c, out);
  }
}

// Arguments are converted through the global functions as they stand at the call, so a script that
// replaces tostring changes what print shows. Output goes out argument by argument: those before a
// failing one are already written when the error is raised.
static int luaB_print(lua_State* L) {
  int n = lua_gettop(L);
  getglobal(L, "towstring");
  getglobal(L, "tostring");
  // The two converters sit just above the arguments and stay there through the loop; with n = 3
  // they are at 4 and 5.
  int towstring = n + 1, tostring = n + 2;
  for (int i = 1; i <= n; i++) {
    bool wide = lua_type(L, i) == LUA_TWSTRING;
    lua_pushvalue(L, wide ? towstring : tostring);
    lua_pushvalue(L, i);
    lua_call(L, 1, 1);
    const void* text = wide ? static_cast<const void*>(lua_towstring(L, -1)) : lua_tostring(L, -1);
    if (text == nullptr) return luaL_error(L, "`tostring' must return a string to `print'");
    if (i > 1) fputc('\t', stdout);
    if (wide) {
      writewide(static_cast<const lua_WChar*>(text), lua_strlen(L, -1), stdout);
    } else {
      fwrite(text, 1, lua_strlen(L, -1), stdout);
    }
    // The text is dropped after it is written, since the pointer is into the string on the stack;
    // the stack is then back to its state before this round.
    lua_pop(L, 1);
  }
  fputc('\n', stdout);
  return 0;
}

// Conversions.

// A wide numeral in another base: at most 99 units, read through their low bytes.
static int widebase(lua_State* L) {
  const lua_WChar* w = lua_towstring(L, 1);
  size_t n = 0;
  while (w[n] != 0) n++;
  // The buffer holds 99 characters and a terminator. A longer numeral returns 0 with argument 1
  // untouched, and luaB_tonumber then answers nil.
  if (n > 99) return 0;
  char text[100];
  // The loop includes i = n so that the terminating zero is copied as well.
  for (size_t i = 0; i <= n; i++) text[i] = static_cast<char>(w[i] & 0xFF);
  lua_pushstring(L, text);
  // The narrow copy takes the place of argument 1, where luaB_tonumber reads it next.
  lua_replace(L, 1);
  return 1;
}

// Base 10 takes whatever lua_isnumber accepts, fractions included. Other bases go through strtoul
// and so read integers: "ff" in base 16 gives 255. Text that is not a numeral gives nil, not an
// error.
static int luaB_tonumber(lua_State* L) {
  int base = luaL_optint(L, 2, 10);
  if (base == 10) {
    luaL_checkany(L, 1);
    if (lua_isnumber(L, 1)) {
      lua_pushnumber(L, lua_tonumber(L, 1));
      return 1;
    }
  } else {
    if (lua_type(L, 1) == LUA_TWSTRING) {
      // The base is tested before the conversion, so that a bad base is an argument error even
      // when the wide numeral is too long and would give nil.
      luaL_argcheck(L, 2 <= base && base <= 36, 2, "base out of range");
      if (!widebase(L)) {
        lua_pushnil(L);
        return 1;
      }
    }
    const char* s1 = luaL_checkstring(L, 1);
    luaL_argcheck(L, 2 <= base && base <= 36, 2, "base out of range");
    char* s2;
    unsigned long n = strtoul(s1, &s2, base);
    // strtoul leaves s2 at s1 when it finds no digit, as for "9" in base 8. After the digits just
    // white space may follow: in base 8 "17 " gives 15 and "17x" gives nil.
    if (s1 != s2) {
      while (isspace(static_cast<unsigned char>(*s2))) s2++;
      if (*s2 == '\0') {
        lua_pushnumber(L, static_cast<lua_Number>(n));
        return 1;
      }
    }
  }
  lua_pushnil(L);
  return 1;
}

// "type: address" for tables, functions, userdata and threads.
static void pushaddress(lua_State* L, int idx) {
  char buff[64];
  snprintf(buff, sizeof(buff), "%s: %p", lua_typename(L, lua_type(L, idx)), lua_topointer(L, idx));
  lua_pushstring(L, buff);
}

// A __tostring metamethod goes first, and its result is returned as it is, whatever its type; this
// is why luaB_print tests for a null text.
static int luaB_tostring(lua_State* L) {
  luaL_checkany(L, 1);
  if (luaL_callmeta(L, 1, "__tostring")) return 1;
  switch (lua_type(L, 1)) {
    case LUA_TNUMBER:
      lua_pushstring(L, lua_tostring(L, 1));
      break;
    case LUA_TSTRING:
      lua_pushvalue(L, 1);
      break;
    case LUA_TWSTRING:
      luaL_pushnarrow(L, 1);
      break;
    case LUA_TBOOLEAN:
      lua_pushstring(L, lua_toboolean(L, 1) ? "true" : "false");
      break;
    case LUA_TNIL:
      lua_pushliteral(L, "nil");
      break;
    default:
      pushaddress(L, 1);
      break;
  }
  return 1;
}

// Widens each byte of the narrow text on top by sign extension, as a char converts to a unit.
static void widentop(lua_State* L) {
  // s points into the string on the stack, so that string must stay below the buffer until the
  // loop is done. It is removed last.
  const char* s = lua_tostring(L, -1);
  size_t n = lua_strlen(L, -1);
  luaL_Buffer b;
  luaL_wbuffinit(L, &b);
  for (size_t i = 0; i < n; i++) {
    // Going through signed char gives the same unit whether or not plain char is signed: 0x41
    // stays 0x41, while a byte from 0x80 up gets its upper bits set.
    lua_WChar u = static_cast<lua_WChar>(static_cast<signed char>(s[i]));
    luaL_addlwstring(&b, &u, 1);
  }
  luaL_pushresult(&b);
  if (n == 0) {  // an empty buffer ends as the empty narrow string
    static const lua_WChar none = 0;
    lua_pop(L, 1);
    lua_pushlwstring(L, &none, 0);
  }
  lua_remove(L, -2);
}

// No metamethod is looked up here, unlike in luaB_tostring, so a table with __tostring still comes
// out as type and address. Cases that leave narrow text on top break out to widentop; the other
// two return early.
static int luaB_towstring(lua_State* L) {
  luaL_checkany(L, 1);
  switch (lua_type(L, 1)) {
    case LUA_TWSTRING:
      lua_pushvalue(L, 1);
      return 1;
    case LUA_TNUMBER:
      // The conversion works on a copy, so that argument 1 keeps its number type.
      lua_pushvalue(L, 1);
      lua_towstring(L, -1);
      return 1;
    case LUA_TSTRING:
      lua_pushvalue(L, 1);
      break;
    case LUA_TNIL:
      lua_pushliteral(L, "nil");
      break;
    case LUA_TBOOLEAN:
      lua_pushstring(L, lua_toboolean(L, 1) ? "true" : "false");
      break;
    default:
      pushaddress(L, 1);
      break;
  }
  widentop(L);
  return 1;
}

static int luaB_type(lua_State* L) {
  // An absent argument is an error, while an explicit nil has a type name like other values.
  luaL_checkany(L, 1);
  lua_pushstring(L, lua_typename(L, lua_type(L, 1)));
  return 1;
}

// Errors and protected calls.

static int luaB_error(lua_State* L) {
  int level = luaL_optint(L, 2, 1);
  luaL_checkany(L, 1);
  // A position is put before text, and lua_isstring holds for numbers too; other values are raised
  // unchanged, so the catcher gets the same object. Level 1, the default, blames the caller of
  // error, and level 0 adds no position.
  if (lua_isstring(L, 1) && level > 0) {
    luaL_where(L, level);
    lua_pushvalue(L, 1);
    lua_concat(L, 2);
  } else {
    lua_pushvalue(L, 1);
  }
  return lua_error(L);
}

static int luaB_assert(lua_State* L) {
  luaL_checkany(L, 1);
  // The message passes through "%s" so that percent signs in it are not read as formats.
  if (!lua_toboolean(L, 1)) return luaL_error(L, "%s", luaL_optstring(L, 2, "assertion failed!"));
  // Later arguments, the message among them, are dropped: the result is the tested value alone.
  lua_settop(L, 1);
  return 1;
}

static int luaB_pcall(lua_State* L) {
  luaL_checkany(L, 1);
  // Whatever lies above the function is an argument. Afterwards the stack holds just the results
  // or just the error message, so with the status put in at slot 1, lua_gettop counts the full
  // result list.
  int status = lua_pcall(L, lua_gettop(L) - 1, LUA_MULTRET, 0);
  lua_pushboolean(L, status == 0);
  lua_insert(L, 1);
  return lua_gettop(L);
}

static int luaB_xpcall(lua_State* L) {
  luaL_checkany(L, 2);
  // Extra arguments are cut off here, so the function is called without arguments.
  lua_settop(L, 2);
  lua_insert(L, 1);  // the handler goes below the function
  int status = lua_pcall(L, 0, LUA_MULTRET, 1);
  lua_pushboolean(L, status == 0);
  // Slot 1 still holds the handler. Overwriting it puts the status ahead of the results without
  // shifting them.
  lua_replace(L, 1);
  return lua_gettop(L);
}

// Metatables and environments.

static int luaB_getmetatable(lua_State* L) {
  luaL_checkany(L, 1);
  if (!lua_getmetatable(L, 1)) {
    lua_pushnil(L);
    return 1;
  }
  // When the field exists it is pushed above the metatable, else nothing is pushed. Either way the
  // top is the answer, so __metatable hides the real metatable.
  luaL_getmetafield(L, 1, "__metatable");
  return 1;
}

static int luaB_setmetatable(lua_State* L) {
  int t = lua_type(L, 2);
  luaL_checktype(L, 1, LUA_TTABLE);
  // An absent second argument has type LUA_TNONE and fails here, so clearing a metatable takes an
  // explicit nil.
  luaL_argcheck(L, t == LUA_TNIL || t == LUA_TTABLE, 2, "nil or table expected");
  if (luaL_getmetafield(L, 1, "__metatable")) luaL_error(L, "cannot change a protected metatable");
  // This leaves the new metatable on top for lua_setmetatable, which pops it; the table in slot 1
  // is then the result.
  lua_settop(L, 2);
  lua_setmetatable(L, 1);
  return 1;
}

// Pushes the function that argument 1 names: itself, or the function running at that level.
static void getfunc(lua_State* L) {
  if (lua_isfunction(L, 1)) {
    lua_pushvalue(L, 1);
    return;
  }
  lua_Debug ar;
  // Level 0 is the library function that is running, and level 1, the default, is its caller.
  int level = luaL_optint(L, 1, 1);
  luaL_argcheck(L, level >= 0, 1, "level must be non-negative");
  if (lua_getstack(L, level, &ar) == 0) luaL_argerror(L, 1, "invalid level");
  lua_getinfo(L, "f", &ar);
  // A frame lost to a tail call has no function any more, and lua_getinfo pushes nil for it.
  if (lua_isnil(L, -1)) luaL_error(L, "no function environment for tail call at level %d", level);
}

static int luaB_getfenv(lua_State* L) {
  getfunc(L);
  lua_getfenv(L, -1);
  // If the environment's metatable has __fenv, that value lands on top and is returned instead of
  // the environment.
  luaL_getmetafield(L, -1, "__fenv");
  return 1;
}

static int luaB_setfenv(lua_State* L) {
  luaL_checktype(L, 2, LUA_TTABLE);
  getfunc(L);
  // The current environment is fetched just for the protection test, then popped so that the
  // function is on top again.
  lua_getfenv(L, -1);
  if (luaL_getmetafield(L, -1, "__fenv")) luaL_error(L, "`setfenv' cannot change a protected environment");
  lua_pop(L, 1);
  lua_pushvalue(L, 2);
  // Level 0 replaces the globals table of the running thread and leaves the environments of
  // existing functions as they are.
  if (lua_isnumber(L, 1) && lua_tonumber(L, 1) == 0) {
    lua_replace(L, LUA_GLOBALSINDEX);
  } else if (lua_setfenv(L, -2) == 0) {
    luaL_error(L, "`setfenv' cannot change environment of given function");
  }
  return 0;
}

// Raw access and traversal.

static int luaB_rawequal(lua_State* L) {
  luaL_checkany(L, 1);
  luaL_checkany(L, 2);
  lua_pushboolean(L, lua_rawequal(L, 1, 2));
  return 1;
}

static int luaB_rawget(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  luaL_checkany(L, 2);
  lua_rawget(L, 1);
  return 1;
}

static int luaB_rawset(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  luaL_checkany(L, 2);
  luaL_checkany(L, 3);
  lua_rawset(L, 1);
  return 1;
}

static int luaB_next(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  // A missing key is padded to nil, which starts the traversal. The key must be on top for
  // lua_next.
  lua_settop(L, 2);
  if (lua_next(L, 1)) return 2;
  lua_pushnil(L);
  return 1;
}

static int luaB_pairs(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  // The global next is read at call time, so a script's replacement is what the loop runs. The nil
  // at the end is the starting key.
  lua_pushliteral(L, "next");
  lua_rawget(L, LUA_GLOBALSINDEX);
  lua_pushvalue(L, 1);
  lua_pushnil(L);
  return 3;
}

static int luaB_ipairs(lua_State* L) {
  lua_Number i = lua_tonumber(L, 2);
  luaL_checktype(L, 1, LUA_TTABLE);
  // One function plays both parts. lua_tonumber also gives 0 for an absent argument, so lua_isnone
  // separates the opening call ipairs(t) from the first step ipairs(t, 0).
  if (i == 0 && lua_isnone(L, 2)) {  // the loop's start: generator, state, control
    lua_pushliteral(L, "ipairs");
    lua_rawget(L, LUA_GLOBALSINDEX);
    lua_pushvalue(L, 1);
    lua_pushnumber(L, 0);
    return 3;
  }
  // The upper bound INT_MAX - 1 leaves room for the + 1. The first step has i = 0 and fetches
  // t[1].
  int next = static_cast<int>(luaL_numbertointeger(i, INT_MIN, INT_MAX - 1)) + 1;
  lua_pushnumber(L, next);
  lua_rawgeti(L, 1, next);
  // Returning nothing makes the loop variable nil, so the loop ends at the first index that holds
  // nil.
  return lua_isnil(L, -1) ? 0 : 2;
}

static int luaB_unpack(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  int n = luaL_getn(L, 1);
  // Room is reserved before the loop because the pushes do not grow the stack themselves.
  luaL_checkstack(L, n, "table too big to unpack");
  for (int i = 1; i <= n; i++) lua_rawgeti(L, 1, i);
  return n;
}

// Memory.

static int luaB_collectgarbage(lua_State* L) {
  // The limit counts Kbytes. The default of 0 is below what is in use and so brings on a
  // collection.
  lua_setgcthreshold(L, luaL_optint(L, 1, 0));
  return 0;
}

static int luaB_gcinfo(lua_State* L) {
  lua_pushnumber(L, lua_getgccount(L));
  lua_pushnumber(L, lua_getgcthreshold(L));
  return 2;
}

// Loading chunks.

static int load_aux(lua_State* L, int status) {
  if (status == 0) return 1;
  lua_pushnil(L);
  lua_insert(L, -2);  // nil, then the message
  return 2;
}

static int luaB_loadstring(lua_State* L) {
  size_t l;
  const char* s = luaL_checklstring(L, 1, &l);
  // Without a name the source text itself names the chunk in messages.
  const char* chunkname = luaL_optstring(L, 2, s);
  if (l > 0 && s[0] == '\033') {  // precompiled chunks are trusted only from the assets
    lua_pushnil(L);
    lua_pushliteral(L, "cannot load a precompiled chunk from a string");
    return 2;
  }
  return load_aux(L, luaL_loadbuffer(L, s, l, chunkname));
}

static int luaB_loadfile(lua_State* L) {
  const char* fname = luaL_optstring(L, 1, nullptr);
  return load_aux(L, luaL_loadfile(L, fname));
}

static int luaB_dofile(lua_State* L) {
  const char* fname = luaL_optstring(L, 1, nullptr);
  // The arguments are counted before loading, so the difference at the end is just what the chunk
  // returned. A load failure is raised here, where luaB_loadfile returns nil and the message.
  int n = lua_gettop(L);
  if (luaL_loadfile(L, fname) != 0) lua_error(L);
  lua_call(L, 0, LUA_MULTRET);
  return lua_gettop(L) - n;
}

// "require": the search path is the global LUA_PATH, else the environment's, else "?;?.lua".

#define LUA_PATH "LUA_PATH"
#define LUA_PATH_SEP ';'
#define LUA_PATH_MARK '?'
#define LUA_PATH_DEFAULT "?;?.lua"
#define REQTAB "_LOADED"

// One string is left on the stack and keeps the returned pointer valid; luaB_require counts on
// finding it in slot 3.
static const char* getpath(lua_State* L) {
  getglobal(L, LUA_PATH);
  if (lua_isstring(L, -1) && lua_type(L, -1) != LUA_TWSTRING) return lua_tostring(L, -1);
  lua_pop(L, 1);
  const char* path = getenv(LUA_PATH);
  if (path == nullptr) path = LUA_PATH_DEFAULT;
  lua_pushstring(L, path);
  return lua_tostring(L, -1);
}

// Pushes the next template and returns where it stopped, or null at the end. "?;?.lua" gives "?"
// with the rest at ";?.lua", then "?.lua" with the rest empty, then null.
static const char* pushnextpath(lua_State* L, const char* path) {
  if (*path == '\0') return nullptr;
  if (*path == LUA_PATH_SEP) path++;
  const char* l = strchr(path, LUA_PATH_SEP);
  if (l == nullptr) l = path + strlen(path);
  lua_pushlstring(L, path, static_cast<size_t>(l - path));
  return l;
}

// Replaces every mark of the template on top with the package name (argument 1).
static void pushcomposename(lua_State* L) {
  // The template stays on the stack below the pieces, since path points into it. "lib/?.lua" with
  // the name "util" pushes "lib/", "util" and ".lua", so n = 3; without a mark n stays 1.
  const char* path = lua_tostring(L, -1);
  const char* wild;
  int n = 1;
  while ((wild = strchr(path, LUA_PATH_MARK)) != nullptr) {
    luaL_checkstack(L, 3, "too many marks in a path component");
    lua_pushlstring(L, path, static_cast<size_t>(wild - path));
    lua_pushvalue(L, 1);
    path = wild + 1;
    n += 2;
  }
  lua_pushstring(L, path);
  lua_concat(L, n);
}

static int runpackage(lua_State* L) {
  getglobal(L, "_REQUIREDNAME");
  lua_insert(L, -2);  // the previous name goes below the chunk
  lua_pushvalue(L, 1);
  setglobal(L, "_REQUIREDNAME");
  lua_call(L, 0, 1);
  // Result and previous name change places, so setglobal pops the name and leaves the result.
  // After a nested require the outer package thus sees its own _REQUIREDNAME again.
  lua_insert(L, -2);
  setglobal(L, "_REQUIREDNAME");
  // A chunk that returns nothing is recorded as true, because a nil entry would make the next
  // require load it again.
  if (lua_isnil(L, -1)) {
    lua_pushboolean(L, 1);
    lua_replace(L, -2);
  }
  lua_pushvalue(L, 1);
  lua_pushvalue(L, -2);
  lua_rawset(L, 2);  // _LOADED[name] = result
  return 1;
}

static int luaB_require(lua_State* L) {
  // This starting value lets the loop begin, and makes an empty path end in the "could not load"
  // error.
  int status = LUA_ERRFILE;
  luaL_checkstring(L, 1);
  lua_settop(L, 1);
  lua_pushliteral(L, REQTAB);
  lua_rawget(L, LUA_GLOBALSINDEX);
  if (!lua_istable(L, 2)) return luaL_error(L, "`" REQTAB "' is not a table");
  // The path is fetched before the lookup in _LOADED so that it takes slot 3, which the lua_settop
  // in the loop keeps.
  const char* path = getpath(L);
  lua_pushvalue(L, 1);
  lua_rawget(L, 2);
  if (lua_toboolean(L, -1)) return 1;
  // The search goes on while a file cannot be read. A file that is found but fails to compile
  // stops it, and its own message is reported.
  while (status == LUA_ERRFILE) {
    lua_settop(L, 3);
    if ((path = pushnextpath(L, path)) == nullptr) break;
    pushcomposename(L);
    status = luaL_loadfile(L, lua_tostring(L, -1));
  }
  if (status == 0) return runpackage(L);
  if (status == LUA_ERRFILE) {
    return luaL_error(L, "could not load package `%s' from path `%s'", lua_tostring(L, 1), getpath(L));
  }
  const char* msg = lua_tostring(L, -1);
  return luaL_error(L, "error loading package `%s' (%s)", lua_tostring(L, 1), msg ? msg : "?");
}

// Proxies: userdata without a payload, sharing metatables made by newproxy(true).

static int luaB_newproxy(lua_State* L) {
  lua_settop(L, 1);
  lua_newuserdata(L, 0);
  if (lua_toboolean(L, 1) == 0) return 1;
  // The model table in the upvalue is keyed by metatable. Passing true makes a fresh metatable and
  // enters it there; false or nil has already returned a bare userdata.
  if (lua_isboolean(L, 1)) {
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_pushboolean(L, 1);
    lua_rawset(L, lua_upvalueindex(1));  // a valid model from now on
  } else {
    int validproxy = 0;
    // lua_rawget swaps the metatable for its entry in the model table, so a userdata from
    // elsewhere is refused. The metatable is fetched again below to be shared.
    if (lua_getmetatable(L, 1)) {
      lua_rawget(L, lua_upvalueindex(1));
      validproxy = lua_toboolean(L, -1);
      lua_pop(L, 1);
    }
    luaL_argcheck(L, validproxy, 1, "boolean or proxy expected");
    lua_getmetatable(L, 1);
  }
  lua_setmetatable(L, 2);
  return 1;
}

// Coroutines.

static int auxresume(lua_State* L, lua_State* co, int narg) {
  // Returns the number of values moved to L, or -1 with the message on top of L. Moving the values
  // off co matters: its empty stack is how luaB_costatus knows a dead coroutine.
  if (!lua_xmovechecked(L, co, narg)) luaL_error(L, "too many arguments to resume");
  int status = lua_resume(co, narg);
  if (status == 0) {
    int nres = lua_gettop(co);
    if (!lua_xmovechecked(co, L, nres)) luaL_error(L, "too many results to resume");
    return nres;
  }
  lua_xmove(co, L, 1);  // the error message
  return -1;
}

static int luaB_coresume(lua_State* L) {
  lua_State* co = lua_tothread(L, 1);
  luaL_argcheck(L, co, 1, "coroutine expected");
  int r = auxresume(L, co, lua_gettop(L) - 1);
  if (r < 0) {
    lua_pushboolean(L, 0);
    lua_insert(L, -2);
    return 2;
  }
  lua_pushboolean(L, 1);
  // The true goes below the r results: with r = 2 it is inserted at -3.
  lua_insert(L, -(r + 1));
  return r + 1;
}

static int auxwrap(lua_State* L) {
  lua_State* co = lua_tothread(L, lua_upvalueindex(1));
  int r = auxresume(L, co, lua_gettop(L));
  if (r < 0) {
    // Unlike resume, a wrapped coroutine passes its error on to the caller. The prefix is added to
    // text alone; other error values keep their identity.
    if (lua_isstring(L, -1)) {  // add the position
      luaL_where(L, 1);
      lua_insert(L, -2);
      lua_concat(L, 2);
    }
    lua_error(L);
  }
  return r;
}

static int luaB_cocreate(lua_State* L) {
  lua_State* NL = lua_newthread(L);
  // The new thread is already on L's stack here, where it is the result; the function is copied
  // and then moved to NL as its body.
  luaL_argcheck(L, lua_isfunction(L, 1) && !lua_iscfunction(L, 1), 1, "Lua function expected");
  lua_pushvalue(L, 1);
  lua_xmove(L, NL, 1);
  return 1;
}

static int luaB_cowrap(lua_State* L) {
  // The thread that luaB_cocreate leaves on top becomes the upvalue that auxwrap resumes.
  luaB_cocreate(L);
  lua_pushcclosure(L, auxwrap, 1);
  return 1;
}

static int luaB_yield(lua_State* L) { return lua_yield(L, lua_gettop(L)); }

static int luaB_costatus(lua_State* L) {
  lua_State* co = lua_tothread(L, 1);
  luaL_argcheck(L, co, 1, "coroutine expected");
  if (L == co) {
    lua_pushliteral(L, "running");
  } else {
    lua_Debug ar;
    // No active call is not enough: a coroutine that has not started has none either, but its body
    // is still on its stack.
    if (lua_getstack(co, 0, &ar) == 0 && lua_gettop(co) == 0) {
      lua_pushliteral(L, "dead");
    } else {
      lua_pushliteral(L, "suspended");
    }
  }
  return 1;
}

static const luaL_reg co_funcs[] = {
    {"create", luaB_cocreate}, {"wrap", luaB_cowrap},     {"resume", luaB_coresume},
    {"yield", luaB_yield},     {"status", luaB_costatus}, {nullptr, nullptr},
};

static const luaL_reg base_funcs[] = {
    {"error", luaB_error},
    {"getmetatable", luaB_getmetatable},
    {"setmetatable", luaB_setmetatable},
    {"getfenv", luaB_getfenv},
    {"setfenv", luaB_setfenv},
    {"next", luaB_next},
    {"ipairs", luaB_ipairs},
    {"pairs", luaB_pairs},
    {"print", luaB_print},
    {"tonumber", luaB_tonumber},
    {"tostring", luaB_tostring},
    {"towstring", luaB_towstring},
    {"type", luaB_type},
    {"assert", luaB_assert},
    {"unpack", luaB_unpack},
    {"rawequal", luaB_rawequal},
    {"rawget", luaB_rawget},
    {"rawset", luaB_rawset},
    {"pcall", luaB_pcall},
    {"xpcall", luaB_xpcall},
    {"collectgarbage", luaB_collectgarbage},
    {"gcinfo", luaB_gcinfo},
    {"loadfile", luaB_loadfile},
    {"dofile", luaB_dofile},
    {"loadstring", luaB_loadstring},
    {"require", luaB_require},
    {nullptr, nullptr},
};

// Registry names of the per-type default metatables, for tags 1 to 9.
static const char* const typemeta_names[] = {
    "_boolean", "_lightuserdata", "_number", "_string", "_table",
    "_function", "_userdata", "_thread", "_wstring",
};

static void publishtypemetas(lua_State* L) {
  for (int tag = LUA_TBOOLEAN; tag <= LUA_TWSTRING; tag++) {
    // Tags start at 1 and the array at 0, so the order of the names must follow the type tags.
    lua_pushstring(L, typemeta_names[tag - 1]);
    lua_getdefaultmetatable(L, tag);
    lua_rawset(L, LUA_REGISTRYINDEX);
  }
}

static void setfield(lua_State* L, const char* key) {
  lua_pushstring(L, key);
  lua_insert(L, -2);
  lua_rawset(L, -3);
}

static void base_open(lua_State* L) {
  // The globals table stays on top while the fields are set, as setfield expects its table just
  // below the value. The last pop balances this push.
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  luaL_openlib(L, nullptr, base_funcs, 0);
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  setfield(L, "_G");
  lua_pushliteral(L, LUA_VERSION);
  setfield(L, "_VERSION");
  // Weak keys let a metatable's entry go once no proxy uses it. newproxy is registered apart from
  // base_funcs because it needs this table as its upvalue.
  lua_newtable(L);  // newproxy's valid models: its own metatable, with weak keys
  lua_pushvalue(L, -1);
  lua_setmetatable(L, -2);
  lua_pushliteral(L, "__mode");
  lua_pushliteral(L, "k");
  lua_rawset(L, -3);
  lua_pushcclosure(L, luaB_newproxy, 1);
  setfield(L, "newproxy");
  lua_pop(L, 1);
}

int luaopen_base(lua_State* L) {
  base_open(L);
  luaL_openlib(L, LUA_COLIBNAME, co_funcs, 0);
  lua_pop(L, 1);
  lua_newtable(L);
  setglobal(L, REQTAB);
  publishtypemetas(L);
  return 0;
}
