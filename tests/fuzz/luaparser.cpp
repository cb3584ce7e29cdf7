// Fuzz target: random text through the lexer and parser; what compiles is dumped and reloaded.
#include <cstddef>
#include <cstdint>
#include <string>

#include "lua/lua.h"

namespace {

struct Bytes {
  const std::string* data;
  bool done;
};

const char* readBytes(lua_State*, void* ud, size_t* size) {
  Bytes* b = static_cast<Bytes*>(ud);
  if (b->done) return nullptr;
  b->done = true;
  *size = b->data->size();
  return b->data->data();
}

int appendChunk(lua_State*, const void* p, size_t size, void* ud) {
  static_cast<std::string*>(ud)->append(static_cast<const char*>(p), size);
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  // Text only: a leading escape byte would select the chunk loader.
  if (!text.empty() && text[0] == '\x1b') text[0] = ' ';
  lua_State* L = lua_open();
  Bytes b{&text, false};
  if (lua_load(L, readBytes, &b, "=fuzz") == 0) {
    std::string chunk;
    if (lua_dump(L, appendChunk, &chunk)) {
      Bytes c{&chunk, false};
      if (lua_load(L, readBytes, &c, "=fuzz") != 0) __builtin_trap();
    }
  }
  lua_close(L);
  return 0;
}
