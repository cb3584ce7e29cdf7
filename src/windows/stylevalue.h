// Values read from window styles: whole numbers and tables.
#pragma once

#include "core/str.h"

class TLuaTable;
class TWindowStyle;

// Truncates toward zero, held inside the int range; NaN gives 0.
int ToWhole(double value);
// The tag's number as ToWhole makes it.
int StyleInt(TWindowStyle& style, str const& tag, int fallback);
// The tag's value when it is a table, owned by the caller; null for any other value.
TLuaTable* StyleTable(TWindowStyle& style, str const& tag);
