// A temporary folder for tests, removed with its contents at the end, and file helpers in it.
#pragma once

#include <string>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(TempFolder const&) = delete;
    TempFolder& operator=(TempFolder const&) = delete;

    std::string const& Path() const { return mPath; }
    // Writes bytes to a path below the folder, making its folders; returns the full path.
    std::string Write(std::string const& relative, std::string const& bytes) const;
    // The bytes of a path below the folder, or an empty text when it cannot be read.
    std::string Read(std::string const& relative) const;
    bool Exists(std::string const& relative) const;

private:
    std::string mPath;
};

// Makes a folder the working directory while it lives.
class ScopedWorkingDirectory {
public:
    explicit ScopedWorkingDirectory(std::string const& folder);
    ~ScopedWorkingDirectory();
    ScopedWorkingDirectory(ScopedWorkingDirectory const&) = delete;
    ScopedWorkingDirectory& operator=(ScopedWorkingDirectory const&) = delete;

private:
    std::string mPrevious;
};
