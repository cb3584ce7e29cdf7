// Sets an environment variable while it lives, and puts back what was there.
#pragma once

#include <string>

class ScopedEnvironment {
public:
    // A null value unsets the variable.
    ScopedEnvironment(char const* name, char const* value);
    ~ScopedEnvironment();
    ScopedEnvironment(ScopedEnvironment const&) = delete;
    ScopedEnvironment& operator=(ScopedEnvironment const&) = delete;

private:
    std::string mName;
    std::string mPrevious;
    bool mHadValue;
};
