// Test fixture: a fresh interpreter state with minimal "print" (recording its output), "next" and "setmetatable".
#pragma once

#include <string>
#include <vector>

#include "lua/lua.h"

class Script {
 public:
  Script();
  ~Script();
  Script(const Script&) = delete;
  Script& operator=(const Script&) = delete;

  // Loads and runs text; returns the status of the load or of the call.
  int run(const std::string& text, const char* name = "=test");
  // Loads without running; the function or the message stays on the stack.
  int load(const std::string& text, const char* name = "=test");
  // The message on top of the stack after a failure.
  std::string message();
  // Output of "print" so far, cleared on read.
  std::string output();

  lua_State* L;

 private:
  static int print(lua_State* L);
  static int next(lua_State* L);
  static int setmetatable(lua_State* L);
  std::string out_;
};

// Wide text from ASCII, for comparisons with wide strings.
std::vector<lua_WChar> widen(const std::string& s);
