// The XML reader's tokenizer: words split at white space and at < > =, references decoded.
#include "files/xmltoken.h"

#include <string>
#include <typeinfo>

#include "files/xmlescape.h"

namespace {

bool IsSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool IsMark(int c) { return c == '<' || c == '>' || c == '='; }

struct Unit {
    char bytes[4];
    int count;
};

// Reads one character: a lead byte brings the continuation bytes its value announces.
// Returns the first byte, or -1 at the end.
template <class Source>
int ReadUnit(Source* source, Unit& unit) {
    int const first = source->DoGetChar();
    unit.count = 0;
    if (first < 0) return -1;
    unit.bytes[unit.count++] = char(first);
    int const more = first >= 240 ? 3 : first >= 224 ? 2 : first >= 192 ? 1 : 0;
    for (int i = 0; i < more; ++i) {
        int const c = source->DoGetChar();
        unit.bytes[unit.count++] = char(c < 0 ? 255 : c);
    }
    return first;
}

// The three marks are most of the tokens in a document; they share one buffer each.
str MakeToken(std::string const& token, int length) {
    static str const marks[] = {str("<"), str(">"), str("=")};
    if (length == 1) {
        for (str const& mark : marks) {
            if (mark[0] == token[0]) return mark;
        }
    }
    return str(token.data(), (unsigned long)length);
}

// With apostrophes set, a token may also stand between apostrophes, as attribute values may.
template <class Source>
str GetToken(Source* source, bool apostrophes, bool* quoted, bool* leading, int* length) {
    static std::string token;
    Unit unit;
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
    int closingQuote = 0;
    if (IsMark(c)) {
        token.assign(unit.bytes, unit.count);
    } else {
        if (c == '"' || (apostrophes && c == '\'')) {
            *quoted = true;
            closingQuote = c;
        } else {
            token.assign(unit.bytes, unit.count);
        }
        for (;;) {
            c = ReadUnit(source, unit);
            if (c < 0) break;
            if (*quoted && c == closingQuote) break;
            if (!*quoted && (IsSpace(c) || IsMark(c))) {
                source->UngetChar(c);
                stoppedAtClose = c == '>';
                break;
            }
            if (unit.count == 1) {
                token.push_back(unit.bytes[0]);
            } else {
                token.append(unit.bytes, unit.count);
            }
        }
    }
    // b/> reads as b, then /, then >.
    if (stoppedAtClose && token.size() >= 2 && token.back() == '/') {
        source->UngetChar('/');
        token.pop_back();
    }
    *length = ksDecodeReferences(token.data(), int(token.size()), leading);
    return MakeToken(token, *length);
}

str GetAnyToken(TGetChar* source, bool apostrophes, bool* quoted, bool* leading, int* length) {
    // Documents are read from memory; calling that source directly saves a virtual call a byte.
    if (typeid(*source) == typeid(TGetCharString)) {
        return GetToken(static_cast<TGetCharString*>(source), apostrophes, quoted, leading, length);
    }
    return GetToken(source, apostrophes, quoted, leading, length);
}

}  // namespace

str ksGetToken(TGetChar* source, bool* quoted, bool* leading, int* length) {
    return GetAnyToken(source, false, quoted, leading, length);
}

str ksGetValueToken(TGetChar* source, bool* quoted, bool* leading, int* length) {
    return GetAnyToken(source, true, quoted, leading, length);
}
