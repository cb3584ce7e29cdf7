// Test fixture: a fresh interpreter state with minimal "print" (recording its output), "next" and "setmetatable".
#include "script.h"

#include <cstdio>

namespace {

// Runs Lua text inside the test process and records what it prints. The constructor opens a state
// and registers the three library functions that scripts get; run loads the text through the
// readtext callback and then calls it. The print function finds its Script through an upvalue and
// appends to a buffer, which output hands over and empties. After a failure the message stays on
// the Lua stack for message to read.
struct Text {
  const std::string* text;
  bool done;
};

const char* readtext(lua_State*, void* data, size_t* size) {
  Text* t = static_cast<Text*>(data);
  // The whole text goes out in one piece. The null on the second call ends the chunk; without the
  // flag the loader would receive the same text forever.
  if (t->done) return nullptr;
  t->done = true;
  *size = t->text->size();
  return t->text->data();
}

// Wide text as UTF-8, the way the real "print" writes it.
void appendwide(std::string& out, const lua_WChar* s, size_t n) {
  for (size_t i = 0; i < n; i++) {
    unsigned c = s[i];
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      // For example 0x141 gives C5 81: 0x141 >> 6 is 5, and the low six bits are 1.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
}

}  // namespace

Script::Script() : L(lua_open()) {
  // print is static, so the object travels as the closure's upvalue. The address must stay valid
  // as long as the state does.
  lua_pushlightuserdata(L, this);
  lua_pushcclosure(L, print, 1);
  lua_pushstring(L, "print");
  // lua_settable expects the key below the value, so the name is moved under the closure.
  lua_insert(L, -2);
  lua_settable(L, LUA_GLOBALSINDEX);
  lua_register(L, "next", next);
  lua_register(L, "setmetatable", setmetatable);
}

int Script::setmetatable(lua_State* L) {
  // A missing second argument becomes nil, which removes the metatable. The call below pops it,
  // leaving the table on top as the result.
  lua_settop(L, 2);
  lua_setmetatable(L, 1);
  return 1;
}

int Script::next(lua_State* L) {
  // A missing key becomes nil, which starts the traversal.
  lua_settop(L, 2);
  if (lua_next(L, 1)) return 2;
  // At the end lua_next pops the key and pushes nothing, so the closing nil must be pushed here.
  lua_pushnil(L);
  return 1;
}

Script::~Script() { lua_close(L); }

int Script::print(lua_State* L) {
  Script* self = static_cast<Script*>(lua_touserdata(L, lua_upvalueindex(1)));
  int n = lua_gettop(L);
  for (int i = 1; i <= n; i++) {
    if (i > 1) self->out_ += '\t';
    switch (lua_type(L, i)) {
      case LUA_TNIL:
        self->out_ += "nil";
        break;
      case LUA_TBOOLEAN:
        self->out_ += lua_toboolean(L, i) ? "true" : "false";
        break;
      case LUA_TNUMBER:
      case LUA_TSTRING: {
        // lua_tostring turns a number into a string in place, so it works on a copy and leaves the
        // argument alone.
        lua_pushvalue(L, i);
        self->out_.append(lua_tostring(L, -1), lua_strlen(L, -1));
        lua_pop(L, 1);
        break;
      }
      case LUA_TWSTRING:
        appendwide(self->out_, lua_towstring(L, i), lua_strlen(L, i));
        break;
      default: {
        char buff[64];
        snprintf(buff, sizeof(buff), "%s: %p", lua_typename(L, lua_type(L, i)), lua_topointer(L, i));
        self->out_ += buff;
      }
    }
  }
  self->out_ += '\n';
  return 0;
}

int Script::load(const std::string& text, const char* name) {
  Text t{&text, false};
  return lua_load(L, readtext, &t, name);
}

int Script::run(const std::string& text, const char* name) {
  int status = load(text, name);
  // Load and call failures both leave their message on the stack.
  if (status != 0) return status;
  return lua_pcall(L, 0, 0, 0);
}

std::string Script::message() {
  const char* s = lua_tostring(L, -1);
  return s ? std::string(s, lua_strlen(L, -1)) : std::string("(no text)");
}

std::string Script::output() {
  std::string out = out_;
  out_.clear();
  return out;
}

std::vector<lua_WChar> widen(const std::string& s) { return std::vector<lua_WChar>(s.begin(), s.end()); }
