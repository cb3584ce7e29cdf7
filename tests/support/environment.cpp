// Environment variables set for the length of a test.
#include "environment.h"

#include <cstdlib>

// Sets an environment variable, or unsets it for a null value, and puts back the earlier state
// when the object is destroyed.
ScopedEnvironment::ScopedEnvironment(char const* name, char const* value) : mName(name)
{
    char const* previous = std::getenv(name);
    // Kept apart from the text, so an empty earlier value is restored as empty and not unset.
    mHadValue = previous != nullptr;
    if (previous)
        mPrevious = previous;
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

ScopedEnvironment::~ScopedEnvironment()
{
    if (mHadValue)
        setenv(mName.c_str(), mPrevious.c_str(), 1);
    else
        unsetenv(mName.c_str());
}
