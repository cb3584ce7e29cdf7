// The XML reader's tokenizer: words split at white space and at < > =, references decoded.
#pragma once

#include "core/getchar.h"
#include "core/str.h"

// The next token. quoted tells it stood between double quotes, leading that it began with a
// reference; length (0 on entry) is its byte count, and 0 with quoted false means the input ended.
str ksGetToken(TGetChar* source, bool* quoted, bool* leading, int* length);
// The same for an attribute value, which may also stand between apostrophes.
str ksGetValueToken(TGetChar* source, bool* quoted, bool* leading, int* length);
