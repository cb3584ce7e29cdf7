// Whole-file reads and writes for the tools.
#pragma once

#include <string>

// Writes bytes to a file; false when any of it could not be written.
bool WriteWholeFile(std::string const& path, std::string const& bytes);
bool ReadWholeFile(std::string const& path, std::string* bytes);
