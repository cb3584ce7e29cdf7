// The game's texts, looked up in the platform's string table.
#pragma once

#include "core/str.h"

// The text under `label`; the label itself while no string table is loaded.
str GameString(str const& label);
