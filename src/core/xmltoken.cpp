// The XML reader's tokenizer: words split at white space and at < > =, references decoded.
#include "core/xmltoken.h"

#include <string>

#include "core/xmlescape.h"

namespace {

bool IsSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool IsMark(int c) { return c == '<' || c == '>' || c == '='; }

// Reads one character: a lead byte brings the continuation bytes its value announces.
// Returns the first byte (-1 at the end) and appends all of them to unit.
int ReadUnit(TGetChar* source, std::string& unit) {
    unit.clear();
    int const first = source->DoGetChar();
    if (first < 0) return -1;
    unit += char(first);
    int const more = first >= 240 ? 3 : first >= 224 ? 2 : first >= 192 ? 1 : 0;
    for (int i = 0; i < more; ++i) {
        int const c = source->DoGetChar();
        unit += char(c < 0 ? 255 : c);
    }
    return first;
}

}  // namespace

str ksGetToken(TGetChar* source, bool* quoted, bool* leading, int* length) {
    static std::string token;
    std::string unit;
    token.clear();
    *quoted = false;
    *leading = false;
    int c;
    do {
        c = ReadUnit(source, unit);
    } while (c >= 0 && IsSpace(c));
    if (c < 0) {
        *length = 0;
        return str();
    }
    bool stoppedAtClose = false;
    if (IsMark(c)) {
        token = unit;
    } else {
        if (c == '"') {
            *quoted = true;
        } else {
            token = unit;
        }
        for (;;) {
            c = ReadUnit(source, unit);
            if (c < 0) break;
            if (*quoted && c == '"') break;
            if (!*quoted && (IsSpace(c) || IsMark(c))) {
                source->UngetChar(c);
                stoppedAtClose = c == '>';
                break;
            }
            token += unit;
        }
    }
    // b/> reads as b, then /, then >.
    if (stoppedAtClose && token.size() >= 2 && token.back() == '/') {
        source->UngetChar('/');
        token.pop_back();
    }
    *length = ksDecodeReferences(token.data(), int(token.size()), leading);
    return str(token.data(), (unsigned long)*length);
}
