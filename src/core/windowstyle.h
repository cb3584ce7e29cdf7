// Window styles: the typed questions a window asks of its description by tag name.
#pragma once

#include "core/str.h"

class TWindowStyle {
public:
    virtual ~TWindowStyle() = default;

    // Each getter answers the default when the tag is missing.
    virtual double GetNumber(str const& tag, double fallback) = 0;
    virtual str GetString(str const& tag, str const& fallback) = 0;
    virtual bool GetBool(str const& tag, bool fallback) = 0;
};
