// A temporary folder for tests, removed with its contents at the end, and file helpers in it.
#include "tempfolder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

// Ties a fresh directory and the process-wide working directory to the lifetime of two objects.
// Where both are used, declare the folder first, so the working directory moves out before the
// folder is deleted.
TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "canopy-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern afterwards holds the real path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    mPath = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(mPath, ignored);
}

std::string TempFolder::Write(std::string const& relative, std::string const& bytes) const {
    std::filesystem::path const path = std::filesystem::path(mPath) / relative;
    std::filesystem::create_directories(path.parent_path());
    // The unnamed stream closes at the end of this statement, so the bytes are written out before
    // the path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

std::string TempFolder::Read(std::string const& relative) const {
    std::ifstream in(std::filesystem::path(mPath) / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempFolder::Exists(std::string const& relative) const {
    return std::filesystem::exists(std::filesystem::path(mPath) / relative);
}

ScopedWorkingDirectory::ScopedWorkingDirectory(std::string const& folder)
    : mPrevious(std::filesystem::current_path().string()) {
    std::filesystem::current_path(folder);
}

ScopedWorkingDirectory::~ScopedWorkingDirectory() { std::filesystem::current_path(mPrevious); }
