// Character references in XML text: escaping for the writer, decoding for the reader.
#pragma once

#include "core/str.h"

// The text with bytes below 32 or above 127 written as "&#n;" and & < > " ' as entities.
str xmlSafeString(char const* text);

// Decodes references in the first length bytes in place and returns the new length.
// A numeric reference gives its value modulo 256; a zero byte ends the text there.
// leading (when not null) is set when a reference stood at the very start.
int ksDecodeReferences(char* text, int length, bool* leading);

// The same on a str; length is the byte count in and out.
void removeXMLEscapeChars(str& text, int* length, bool* leading);
