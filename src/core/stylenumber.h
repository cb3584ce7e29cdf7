// Whole numbers read from window styles.
#pragma once

#include "core/str.h"

class TWindowStyle;

// The tag's number truncated toward zero and held inside the int range; NaN reads as 0.
int StyleInt(TWindowStyle& style, str const& tag, int fallback);
