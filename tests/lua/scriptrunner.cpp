// Runs scripts through the canopy-lua tool in a temporary folder and collects what they print.
#include "scriptrunner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

// Runs each script in a separate canopy-lua process, so a crash or exit there can't end the test
// program. RunFile starts the tool inside the temporary folder, with output and errors redirected
// to files that are read back once it ends. ExpectCases packs many snippets into one generated
// script, separates their outputs with a marker line, and cuts the result apart again in the same
// order.
static std::string const kTool = CANOPY_BINARY_DIR "/tools/canopy-lua/canopy-lua";

ScriptResult ScriptRunner::RunFile(std::string const& name, std::vector<std::string> const& args) const {
  std::string const outPath = mFolder.Path() + "/.stdout";
  std::string const errPath = mFolder.Path() + "/.stderr";
  std::vector<std::string> argv = {kTool, name};
  argv.insert(argv.end(), args.begin(), args.end());
  pid_t pid = fork();
  if (pid == 0) {
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Status 127 marks a failed setup or a failed execv, as shells do for a command they can't
    // start.
    if (out < 0 || err < 0 || chdir(mFolder.Path().c_str()) != 0) _exit(127);
    dup2(out, 1);
    dup2(err, 2);
    // The caller's LUA_PATH is dropped first, so only a value given through SetEnv reaches the
    // tool.
    unsetenv("LUA_PATH");
    for (auto const& [key, value] : mEnv) setenv(key.c_str(), value.c_str(), 1);
    std::vector<char*> raw;
    for (std::string const& a : argv) raw.push_back(const_cast<char*>(a.c_str()));
    raw.push_back(nullptr);
    execv(kTool.c_str(), raw.data());
    // _exit skips the exit handlers and the stdio buffers copied from the test process, which
    // would otherwise be flushed twice.
    _exit(127);
  }
  ScriptResult result;
  int status = 0;
  // If the fork fails or a signal ends the tool, exitCode keeps its initial -1.
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  result.out = mFolder.Read(".stdout");
  result.err = mFolder.Read(".stderr");
  return result;
}

ScriptResult ScriptRunner::Run(std::string const& source) {
  AddFile("main.lua", source);
  return RunFile("main.lua");
}

static std::string const kCaseEnd = "--8<--\n";

// The source as a Lua string literal.
static std::string Quote(std::string const& text) {
  std::string q = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      q += '\\';
      q += static_cast<char>(c);
    } else if (c < 32 || c > 126) {
      char escape[8];
      // Three digits keep a following digit apart: a newline before '1' becomes \0101, which Lua
      // reads as \010 and then 1.
      snprintf(escape, sizeof(escape), "\\%03u", c);
      q += escape;
    } else {
      q += static_cast<char>(c);
    }
  }
  return q + "\"";
}

void ScriptRunner::ExpectCases(std::vector<ScriptCase> const& cases, std::string const& prelude) {
  // The cases are separate chunks, so the prelude must define globals; its locals would be
  // invisible to them.
  std::string script = prelude + "\nlocal cases = {\n";
  for (ScriptCase const& c : cases) script += Quote(c.source) + ",\n";
  // On success e takes the chunk's first return value, so a case must print its results and not
  // return them.
  script +=
      "}\n"
      "for i = 1, table.getn(cases) do\n"
      "  local f, e = loadstring(cases[i], '=t')\n"
      "  if f then\n"
      "    local ok\n"
      "    ok, e = pcall(f)\n"
      "  end\n"
      "  if e then print('error: ' .. tostring(e)) end\n"
      "  print('--8<--')\n"
      "end\n";
  ScriptResult const result = Run(script);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  std::string const& out = result.out;
  size_t at = 0;
  for (ScriptCase const& c : cases) {
    // A marker counts only at the start of a line, so a case may print the same characters within
    // a line.
    size_t end = out.find(kCaseEnd, at);
    while (end != std::string::npos && end != at && out[end - 1] != '\n') end = out.find(kCaseEnd, end + 1);
    ASSERT_NE(end, std::string::npos) << "no output for: " << c.source;
    std::string got = out.substr(at, end - at);
    if (!got.empty() && got.back() == '\n') got.pop_back();
    EXPECT_EQ(got, c.out) << "case: " << c.source;
    at = end + kCaseEnd.size();
  }
}
