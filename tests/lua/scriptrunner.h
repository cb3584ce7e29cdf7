// Runs scripts through the canopy-lua tool in a temporary folder and collects what they print.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "support/tempfolder.h"

struct ScriptResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// One case: statements run as a chunk named "t", and what they print; an error shows as
// "error: MESSAGE" after anything printed before it.
struct ScriptCase {
  std::string source;
  std::string out;
};

class ScriptRunner {
public:
  // Writes a file the scripts can load, below the folder the tool runs in.
  void AddFile(std::string const& name, std::string const& bytes) { mFolder.Write(name, bytes); }
  // Sets an environment variable for the runs ("LUA_PATH").
  void SetEnv(std::string const& name, std::string const& value) { mEnv.emplace_back(name, value); }
  // The folder the tool runs in, absolute.
  std::string const& Folder() const { return mFolder.Path(); }

  ScriptResult RunFile(std::string const& name, std::vector<std::string> const& args = {}) const;
  // Writes the source as "main.lua" and runs it.
  ScriptResult Run(std::string const& source);

  // Runs every case in one state, after the prelude, and checks each one's output.
  void ExpectCases(std::vector<ScriptCase> const& cases, std::string const& prelude = "");

private:
  TempFolder mFolder;
  std::vector<std::pair<std::string, std::string>> mEnv;
};
