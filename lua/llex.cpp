// Lexer: byte or UTF-16LE source, hex numerals, \x escapes, wide literals, shifts.
#include "lua/llex.h"

#include <cstring>

#include "lua/ldo.h"
#include "lua/lobject.h"
#include "lua/lparser.h"
#include "lua/lstate.h"
#include "lua/lstring.h"

// Turns a character stream into tokens, one per luaX_lex call. ls->current holds one character of
// look-ahead, advanced by next, and luaX_setinput must load it before the first call. Token text
// gathers in the shared buffer ls->buff, which each new token overwrites, and names, strings and
// numbers are handed over through SemInfo. Errors format a message on the stack and throw, so they
// do not return. The order of this table must match the token codes that start at FIRST_RESERVED.
static const char* const token2string[] = {
    "and",   "break", "continue", "do",  "else",     "elseif", "end",      "false", "for",
    "function", "if", "in",       "local", "nil",    "not",    "or",       "repeat", "return",
    "then",  "true",  "until",    "while", "*name",  "..",     "...",      "==",    ">=",
    "<=",    "~=",    "*number",  "*string", "*wstring", "<<", ">>",       "<eof>"};

#define MAXSRC 80

// Extra room when the token buffer grows, and characters written between checks.
#define EXTRABUFF 32
// After one checkbuffer at most this many characters may be written before the next check.
#define MAXNOCHECK 5

// These tests take an int and cover ASCII alone, so they do not depend on the locale and can be
// given wide characters or EOZ.
static bool isdigitc(int c) { return c >= '0' && c <= '9'; }
static bool isalphac(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
static bool isxdigitc(int c) { return isdigitc(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
static bool isspacec(int c) { return c == ' ' || (c >= 9 && c <= 13); }
// The argument must be a hexadecimal digit. Setting bit 0x20 folds letters to lower case, so both
// B and b give 1 + 10 = 11.
static int hexvalue(int c) { return isdigitc(c) ? c - '0' : (c | 0x20) - 'a' + 10; }

void luaX_init(lua_State* L) {
  for (int i = 0; i < NUM_RESERVED; i++) {
    TString* ts = luaS_new(L, token2string[i]);
    // Keywords must stay in memory, because the reserved number is stored in the string object
    // itself.
    luaS_fix(ts);
    // The number is one-based, since 0 marks an ordinary name; luaX_lex subtracts the one again.
    ts->reserved = cast(lu_byte, i + 1);
  }
}

void luaX_checklimit(LexState* ls, int val, int limit, const char* msg) {
  // A value equal to the limit is still accepted.
  if (val > limit) {
    msg = luaO_pushfstring(ls->L, "too many %s (limit=%d)", msg, limit);
    luaX_syntaxerror(ls, msg);
  }
}

void luaX_errorline(LexState* ls, const char* s, const char* token, int line) {
  char buff[MAXSRC];
  luaO_chunkid(buff, getstr(ls->source), MAXSRC);
  // The formatted message is left on the stack for whoever catches the error.
  luaO_pushfstring(ls->L, "%s:%d: %s near `%s'", buff, line, s, token);
  luaD_throw(ls->L, LUA_ERRSYNTAX);
}

[[noreturn]] static void lexerror_text(LexState* ls, const char* s, const char* token) {
  luaX_errorline(ls, s, token, ls->linenumber);
}

void luaX_syntaxerror(LexState* ls, const char* msg) {
  const char* lasttoken;
  switch (ls->t.token) {
    case TK_NAME:
      lasttoken = getstr(ls->t.seminfo.ts);
      break;
    case TK_STRING:
    case TK_NUMBER:
      lasttoken = luaZ_buffer(ls->buff);
      break;
    // A wide string also lands here, because its buffer holds 16-bit units and cannot be printed
    // as a byte string.
    default:
      lasttoken = luaX_token2str(ls, ls->t.token);
      break;
  }
  lexerror_text(ls, msg, lasttoken);
}

const char* luaX_token2str(LexState* ls, int token) {
  // Codes below FIRST_RESERVED are single characters that stand for themselves.
  if (token < FIRST_RESERVED) return luaO_pushfstring(ls->L, "%c", token);
  return token2string[token - FIRST_RESERVED];
}

// The token buffer must hold its text as a terminated byte string here.
[[noreturn]] static void luaX_lexerror(LexState* ls, const char* s, int token) {
  // At the end of input the name of the end token is reported instead of the buffered text.
  if (token == TK_EOS) lexerror_text(ls, s, luaX_token2str(ls, token));
  lexerror_text(ls, s, luaZ_buffer(ls->buff));
}

// The one character step: a byte, or two bytes low first in wide mode.
static inline void next(LexState* ls) {
  ZIO* z = ls->z;
  int c = zgetc(z);
  if (z->wide && c != EOZ) {
    int hi = zgetc(z);
    // An odd last byte cannot form a unit and is treated as the end of input.
    c = (hi == EOZ) ? EOZ : (c | (hi << 8));
  }
  ls->current = c;
}

// Code that consumes a newline has to go through here, or the line numbers in later errors drift.
static void inclinenumber(LexState* ls) {
  next(ls);
  ++ls->linenumber;
  luaX_checklimit(ls, ls->linenumber, MAX_INT, "lines in a chunk");
}

void luaX_setinput(lua_State* L, LexState* ls, ZIO* z, TString* source) {
  ls->L = L;
  ls->lookahead.token = TK_EOS;
  ls->z = z;
  ls->fs = nullptr;
  ls->linenumber = 1;
  ls->lastline = 1;
  ls->source = source;
  ls->nestlevel = 0;
  next(ls);
  // A first line starting with # is skipped. Its newline stays current, so luaX_lex still counts
  // the line.
  if (ls->current == '#') {
    do {
      next(ls);
    } while (ls->current != '\n' && ls->current != EOZ);
  }
}

// Room is tested for MAXNOCHECK more characters, which lets callers do a few saves after a single
// check.
#define checkbuffer(ls, len) \
  if (((len) + MAXNOCHECK) > luaZ_sizebuffer((ls)->buff)) luaZ_openspace((ls)->L, (ls)->buff, (len) + EXTRABUFF)

#define save(ls, c, l) (luaZ_buffer((ls)->buff)[l++] = cast(char, c))
#define save_and_next(ls, l) (save(ls, ls->current, l), next(ls))

// l is passed by value, so the caller's length does not include the zero.
static void terminate(LexState* ls, size_t l) {
  checkbuffer(ls, l);
  save(ls, '\0', l);
}

static size_t readname(LexState* ls, size_t l) {
  while (isalphac(ls->current) || isdigitc(ls->current) || ls->current == '_') {
    checkbuffer(ls, l);
    save_and_next(ls, l);
  }
  terminate(ls, l);
  return l;
}

// 0x and up to 8 hexadecimal digits, as an unsigned 32-bit value.
static void read_hexnumeral(LexState* ls, size_t l, SemInfo* seminfo) {
  save_and_next(ls, l);  // the x
  lu_int32 value = 0;
  int digits = 0;
  // A ninth digit is not consumed and starts the next token. Eight digits fill 32 bits exactly, so
  // value cannot overflow.
  while (digits < 8 && isxdigitc(ls->current)) {
    value = value * 16 + cast(lu_int32, hexvalue(ls->current));
    checkbuffer(ls, l);
    save_and_next(ls, l);
    digits++;
  }
  terminate(ls, l);
  if (digits == 0) luaX_lexerror(ls, "malformed number", TK_NUMBER);
  seminfo->r = cast(lua_Number, value);
}

static void read_numeral(LexState* ls, int point, SemInfo* seminfo) {
  size_t l = 0;
  // This check also covers the leading zero and the x that read_hexnumeral stores without a check
  // of its own.
  checkbuffer(ls, l);
  if (point) save(ls, '.', l);
  if (ls->current == '0') {
    save_and_next(ls, l);
    if (ls->current == 'x') {
      read_hexnumeral(ls, l, seminfo);
      return;
    }
  }
  // plain affects nothing but the wording of the error: it is dropped once a point or an exponent
  // is seen.
  bool plain = !point;
  while (isdigitc(ls->current)) {
    checkbuffer(ls, l);
    save_and_next(ls, l);
  }
  if (ls->current == '.') {
    plain = false;
    checkbuffer(ls, l);
    save_and_next(ls, l);
    // Input such as 1..2 could mean a number or a concatenation, so it is rejected; a space before
    // the dots avoids this.
    if (ls->current == '.') {
      save_and_next(ls, l);
      terminate(ls, l);
      luaX_lexerror(ls, "ambiguous syntax (decimal point x string concatenation)", TK_NUMBER);
    }
  }
  while (isdigitc(ls->current)) {
    checkbuffer(ls, l);
    save_and_next(ls, l);
  }
  if (ls->current == 'e' || ls->current == 'E') {
    plain = false;
    checkbuffer(ls, l);
    save_and_next(ls, l);
    // The sign is covered by the check made before the exponent letter.
    if (ls->current == '+' || ls->current == '-') save_and_next(ls, l);
    while (isdigitc(ls->current)) {
      checkbuffer(ls, l);
      save_and_next(ls, l);
    }
  }
  terminate(ls, l);
  // The loops above gather characters loosely; luaO_str2d decides whether they form a number.
  if (!luaO_str2d(luaZ_buffer(ls->buff), &seminfo->r))
    luaX_lexerror(ls, plain ? "malformed integer" : "malformed number", TK_NUMBER);
}

// Reads a bracketed string, or a comment when seminfo is null. cont counts inner pairs that are
// still open, so [[a[[b]]c]] yields a[[b]]c: the inner brackets raise it to 1 and back to 0, and
// the last pair ends the text.
static void read_long_string(LexState* ls, SemInfo* seminfo) {
  int cont = 0;
  size_t l = 0;
  checkbuffer(ls, l);
  save(ls, '[', l);
  save_and_next(ls, l);
  // A newline right after the opening brackets is counted but not stored.
  if (ls->current == '\n') inclinenumber(ls);
  for (;;) {
    checkbuffer(ls, l);
    switch (ls->current) {
      case EOZ:
        save(ls, '\0', l);
        luaX_lexerror(ls, seminfo ? "unfinished long string" : "unfinished long comment", TK_EOS);
      case '[':
        save_and_next(ls, l);
        if (ls->current == '[') {
          cont++;
          save_and_next(ls, l);
        }
        continue;
      case ']':
        save_and_next(ls, l);
        if (ls->current == ']') {
          if (cont == 0) goto endloop;
          cont--;
          save_and_next(ls, l);
        }
        continue;
      case '\n':
        save(ls, '\n', l);
        inclinenumber(ls);
        // A comment's text is not needed, so the buffer restarts at each line instead of growing
        // with the comment.
        if (!seminfo) l = 0;
        continue;
      default:
        save_and_next(ls, l);
    }
  }
endloop:
  save_and_next(ls, l);
  save(ls, '\0', l);
  // The 5 extra characters are two opening brackets, two closing ones and the zero.
  if (seminfo) seminfo->ts = luaS_newlstr(ls->L, luaZ_buffer(ls->buff) + 2, l - 5);
}

// Stores one character of a string: a byte, or a 16-bit unit for a wide literal.
static void savechar(LexState* ls, size_t& l, int c, bool wide) {
  if (wide) {
    checkbuffer(ls, l + 2);
    lua_WChar u = cast(lua_WChar, c);
    memcpy(luaZ_buffer(ls->buff) + l, &u, sizeof(u));
    l += sizeof(u);
  } else {
    checkbuffer(ls, l);
    save(ls, c, l);
  }
}

[[noreturn]] static void stringerror(LexState* ls, size_t l, const char* msg, int token, bool wide) {
  savechar(ls, l, 0, wide);
  luaX_lexerror(ls, msg, token);
}

// Reads a quoted string; the current character is the opening delimiter. Returns the text length in bytes.
static size_t read_quoted(LexState* ls, int del, bool wide) {
  size_t l = 0;
  // The opening delimiter is stored too, so the returned length includes it and callers must skip
  // it.
  savechar(ls, l, ls->current, wide);
  next(ls);
  while (ls->current != del) {
    switch (ls->current) {
      case EOZ:
        stringerror(ls, l, "unfinished string", TK_EOS, wide);
      case '\n':
        stringerror(ls, l, "unfinished string", TK_STRING, wide);
      case '\\': {
        next(ls);
        int c = ls->current;
        switch (c) {
          case 'a': savechar(ls, l, '\a', wide); next(ls); break;
          case 'b': savechar(ls, l, '\b', wide); next(ls); break;
          case 'f': savechar(ls, l, '\f', wide); next(ls); break;
          case 'n': savechar(ls, l, '\n', wide); next(ls); break;
          case 'r': savechar(ls, l, '\r', wide); next(ls); break;
          case 't': savechar(ls, l, '\t', wide); next(ls); break;
          case 'v': savechar(ls, l, '\v', wide); next(ls); break;
          // An escaped newline becomes part of the string and still counts as a line.
          case '\n': savechar(ls, l, '\n', wide); inclinenumber(ls); break;
          // Nothing is stored; the outer loop then meets EOZ and reports the unfinished string.
          case EOZ: break;
          case 'x': {
            next(ls);
            // Without a hexadecimal digit after it, the escape gives a plain x, and the current
            // character is read as ordinary text.
            if (!isxdigitc(ls->current)) {
              savechar(ls, l, 'x', wide);
              break;
            }
            // Up to 2 digits fill a byte and up to 4 a 16-bit unit, so \x41 gives 4 * 16 + 1 = 65.
            int maxdigits = wide ? 4 : 2;
            int value = 0;
            for (int i = 0; i < maxdigits && isxdigitc(ls->current); i++) {
              value = value * 16 + hexvalue(ls->current);
              next(ls);
            }
            savechar(ls, l, value, wide);
            break;
          }
          default: {
            // An escaped character with no meaning of its own stands for itself, which is how
            // quotes and backslashes are written.
            if (!isdigitc(c)) {
              savechar(ls, l, wide ? c : (c & 0xFF), wide);
              next(ls);
              break;
            }
            int value = 0;
            int i = 0;
            // One to three decimal digits are taken: \65 gives 65, while \300 exceeds 255 and
            // raises an error, in wide literals as well.
            do {
              value = 10 * value + (ls->current - '0');
              next(ls);
            } while (++i < 3 && isdigitc(ls->current));
            if (value > 255) stringerror(ls, l, "escape sequence too large", TK_STRING, wide);
            savechar(ls, l, value, wide);
          }
        }
        break;
      }
      default:
        // A byte string read from wide source keeps the low 8 bits of a character, so 0x141 is
        // stored as 0x41.
        savechar(ls, l, wide ? ls->current : (ls->current & 0xFF), wide);
        next(ls);
    }
  }
  next(ls);
  return l;
}

static void read_string(LexState* ls, int del, SemInfo* seminfo) {
  size_t l = read_quoted(ls, del, false);
  checkbuffer(ls, l);
  save(ls, del, l);
  save(ls, '\0', l);
  // l now counts both delimiters and the zero, hence the 3; the text starts after the opening
  // delimiter.
  seminfo->ts = luaS_newlstr(ls->L, luaZ_buffer(ls->buff) + 1, l - 3);
}

static void read_wstring(LexState* ls, SemInfo* seminfo) {
  size_t l = read_quoted(ls, '"', true);
  // The first unit is the opening quote. L"hi" stores 3 units or 6 bytes, so n is 6 / 2 - 1 = 2.
  size_t n = l / sizeof(lua_WChar) - 1;
  const lua_WChar* units = reinterpret_cast<const lua_WChar*>(luaZ_buffer(ls->buff)) + 1;
  seminfo->ts = luaS_newlwstr(ls->L, units, n);
}

[[noreturn]] static void charerror(LexState* ls, const char* msg, int c) {
  lexerror_text(ls, msg, luaO_pushfstring(ls->L, "char(%d)", c));
}

// Each case leaves current on the first character after its token. Blanks and comments continue
// the loop, so they are not returned as tokens.
int luaX_lex(LexState* ls, SemInfo* seminfo) {
  for (;;) {
    switch (ls->current) {
      case '\n':
        inclinenumber(ls);
        continue;
      case '-':
        next(ls);
        if (ls->current != '-') return '-';
        next(ls);
        // The comma expression steps past the first bracket. A comment that starts with a single
        // bracket falls through to the line comment below.
        if (ls->current == '[' && (next(ls), ls->current == '[')) {
          read_long_string(ls, nullptr);
        } else {
          while (ls->current != '\n' && ls->current != EOZ) next(ls);
        }
        continue;
      case '[':
        next(ls);
        if (ls->current != '[') return '[';
        read_long_string(ls, seminfo);
        return TK_STRING;
      case '=':
        next(ls);
        if (ls->current != '=') return '=';
        next(ls);
        return TK_EQ;
      case '<':
        next(ls);
        if (ls->current == '<') {
          next(ls);
          return TK_SHL;
        }
        if (ls->current != '=') return '<';
        next(ls);
        return TK_LE;
      case '>':
        next(ls);
        if (ls->current == '>') {
          next(ls);
          return TK_SHR;
        }
        if (ls->current != '=') return '>';
        next(ls);
        return TK_GE;
      case '~':
        next(ls);
        if (ls->current != '=') return '~';
        next(ls);
        return TK_NE;
      case '"':
      case '\'':
        read_string(ls, ls->current, seminfo);
        return TK_STRING;
      case '.':
        next(ls);
        if (ls->current == '.') {
          next(ls);
          if (ls->current == '.') {
            next(ls);
            return TK_DOTS;
          }
          return TK_CONCAT;
        }
        // A dot before a digit starts a number such as .5; the dot is already consumed, so
        // read_numeral is told to store it.
        if (!isdigitc(ls->current)) return '.';
        read_numeral(ls, 1, seminfo);
        return TK_NUMBER;
      case EOZ:
        // The input is not advanced, so further calls keep returning TK_EOS.
        return TK_EOS;
      default: {
        int c = ls->current;
        // Newlines were handled above, so the line count is not bypassed here.
        if (isspacec(c)) {
          next(ls);
          continue;
        }
        if (isdigitc(c)) {
          read_numeral(ls, 0, seminfo);
          return TK_NUMBER;
        }
        if (isalphac(c) || c == '_') {
          size_t l = 0;
          checkbuffer(ls, l);
          save_and_next(ls, l);
          // An L directly before a double quote opens a wide string, and read_wstring overwrites
          // the stored L. Before any other character, L is simply the start of a name.
          if (c == 'L' && ls->current == '"') {
            read_wstring(ls, seminfo);
            return TK_WSTRING;
          }
          l = readname(ls, l);
          TString* ts = luaS_newlstr(ls->L, luaZ_buffer(ls->buff), l);
          if (ts->reserved > 0) return ts->reserved - 1 + FIRST_RESERVED;
          seminfo->ts = ts;
          return TK_NAME;
        }
        // What remains is a one-character token whose code is the character itself, limited to 32
        // to 126 and 128 to 254. The parser has to reject the ones it has no use for.
        if (c > 254) charerror(ls, "invalid wide char", c);
        if (c < 32 || c == 127) charerror(ls, "invalid control char", c);
        next(ls);
        return c;
      }
    }
  }
}
