// Fuzz target: random bytes through the precompiled-chunk loader.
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The loader is chosen by the first byte; keep every input on the binary path.
  std::string chunk(reinterpret_cast<const char*>(data), size);
  chunk[0] = '\x1b';
  lua_State* L = lua_open();
  Bytes b{&chunk, false};
  lua_load(L, readBytes, &b, "=fuzz");
  lua_close(L);
  return 0;
}
