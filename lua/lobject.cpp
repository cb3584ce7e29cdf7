// Object helpers: number conversions, raw equality, formatted messages and chunk ids.
#include "lua/lobject.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lua/ldo.h"
#include "lua/lstate.h"
#include "lua/lstring.h"

// Converts between numbers and text, compares values without metamethods, and builds message
// strings on the Lua stack. Narrow numerals go straight to strtod, while wide ones are scanned
// first and copied into a char buffer. Message formatting gathers its pieces in a std::string,
// sends %d and %f through the shared number printer, and turns the whole into one string object at
// the end.
const TObject luaO_nilobject = {LUA_TNIL, {nullptr}};

// Floating-byte form eeeeexxx: (xxx) * 2^(eeeee), rounding up.
int luaO_int2fb(unsigned int x) {
  int m = 0;
  while (x >= 8) {
    // Adding 1 before halving rounds up: 9 becomes 5 with m at 1, giving 13, which fb2int reads
    // back as 10.
    x = (x + 1) >> 1;
    m++;
  }
  return (m << 3) | cast(int, x);
}

// Counts shifts to get the logarithm rounded down: 8 and 9 both give 3, and 0 gives -1.
int luaO_log2(unsigned int x) {
  int l = -1;
  while (x) {
    l++;
    x >>= 1;
  }
  return l;
}

int luaO_rawequalObj(const TObject* t1, const TObject* t2) {
  if (ttype(t1) != ttype(t2)) return 0;
  switch (ttype(t1)) {
    case LUA_TNIL:
      return 1;
    case LUA_TNUMBER:
      return nvalue(t1) == nvalue(t2);
    case LUA_TBOOLEAN:
      return bvalue(t1) == bvalue(t2);
    case LUA_TLIGHTUSERDATA:
      return pvalue(t1) == pvalue(t2);
    default:
      // Strings land here too, so equal text counts as equal only when both values point to the
      // same object.
      return gcvalue(t1) == gcvalue(t2);
  }
}

int luaO_str2d(const char* s, lua_Number* result) {
  char* endptr;
  lua_Number res = strtod(s, &endptr);
  // Nothing was consumed, as with an empty text; *result stays untouched on failure.
  if (endptr == s) return 0;
  while (isspace(cast(unsigned char, *endptr))) endptr++;
  if (*endptr != '\0') return 0;
  *result = res;
  return 1;
}

static bool wisdigit(lua_WChar c) { return c >= '0' && c <= '9'; }
static bool wisxdigit(lua_WChar c) { return wisdigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
static bool wisspace(lua_WChar c) { return c == ' ' || (c >= 9 && c <= 13); }

// Longest numeral text passed on to strtod; longer texts hold no useful digits.
static const size_t MAXNUMERAL = 400;

// Checks the wide numeral syntax, then converts the validated text through strtod.
int luaO_wstr2d(const lua_WChar* s, lua_Number* result) {
  const lua_WChar* p = s;
  bool hex = p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
  bool (*digit)(lua_WChar) = hex ? wisxdigit : wisdigit;
  if (hex) {
    p += 2;
  } else if (*p == '+' || *p == '-') {
    p++;
  }
  while (digit(*p)) p++;
  bool point = *p == '.';
  if (point) {
    p++;
    while (digit(*p)) p++;
  }
  // A hex exponent is taken only after a point: "0x1.8p1" converts to 3, while "0x1p4" stops at
  // the p and is refused below.
  if ((hex && point && (*p == 'p' || *p == 'P')) || (!hex && (*p == 'e' || *p == 'E'))) {
    p++;
    if (*p == '+' || *p == '-') p++;
    while (wisdigit(*p)) p++;
  }
  const lua_WChar* end = p;
  if (end == s || cast(size_t, end - s) > MAXNUMERAL) return 0;
  while (wisspace(*p)) p++;
  if (*p != 0) return 0;
  char text[MAXNUMERAL + 1];
  size_t n = cast(size_t, end - s);
  for (size_t i = 0; i < n; i++) text[i] = cast(char, s[i]);
  text[n] = '\0';
  char* stop;
  lua_Number res = strtod(text, &stop);
  // Catches what the scan lets through, such as "1e" or "0x", where strtod stops before the end.
  if (stop != text + n) return 0;
  *result = res;
  return 1;
}

// Whole numbers of up to 14 digits print as LUA_NUMBER_FMT prints them, without the
// library's floating-point conversion; negative zero keeps its sign through it.
int luaO_number2str(char* out, size_t size, lua_Number n) {
  const lua_Number kLargestPlain = 99999999999999.0;
  // The range tests come first because they keep NaN, infinities and huge values away from the
  // integer cast.
  if (n >= -kLargestPlain && n <= kLargestPlain && n != 0 && n == cast(lua_Number, cast(long long, n))) {
    char digits[16];
    unsigned long long u = n < 0 ? cast(unsigned long long, -n) : cast(unsigned long long, n);
    int count = 0;
    // Digits come out lowest first, 42 as '2' then '4', so the copy into out runs backwards.
    for (; u != 0; u /= 10) digits[count++] = cast(char, '0' + u % 10);
    int len = 0;
    if (n < 0) out[len++] = '-';
    while (count > 0) out[len++] = digits[--count];
    out[len] = '\0';
    return len;
  }
  return snprintf(out, size, LUA_NUMBER_FMT, n);
}

static void appendnumber(std::string& out, lua_Number n) {
  char buff[32];
  luaO_number2str(buff, sizeof(buff), n);
  out += buff;
}

const char* luaO_pushvfstring(lua_State* L, const char* fmt, va_list argp) {
  std::string out;
  for (const char* e; (e = strchr(fmt, '%')) != nullptr; fmt = e + 2) {
    out.append(fmt, cast(size_t, e - fmt));
    switch (*(e + 1)) {
      case 's': {
        const char* s = va_arg(argp, const char*);
        out += s ? s : "(null)";
        break;
      }
      case 'c':
        out += cast(char, va_arg(argp, int));
        break;
      case 'd':
        appendnumber(out, cast(lua_Number, va_arg(argp, int)));
        break;
      case 'f':
        appendnumber(out, cast(lua_Number, va_arg(argp, double)));
        break;
      case '%':
        out += '%';
        break;
      case '\0':
        out += '%';
        // After a lone '%' at the end, stepping back makes e + 2 land on the terminator instead of
        // past it.
        e--;
        break;
      default:
        out += '%';
        out += *(e + 1);
        break;
    }
  }
  out += fmt;
  TString* ts = luaS_newlstr(L, out.data(), out.size());
  setsvalue(L->top, ts);
  incr_top(L);
  // The pointer aims into the string just pushed, so it holds only while that string stays
  // reachable.
  return getstr(ts);
}

const char* luaO_pushfstring(lua_State* L, const char* fmt, ...) {
  va_list argp;
  va_start(argp, fmt);
  const char* msg = luaO_pushvfstring(L, fmt, argp);
  va_end(argp);
  return msg;
}

// Short printable name of a chunk: "=name" as is, "@file" by its tail, text as [string "..."].
void luaO_chunkid(char* out, const char* source, int bufflen) {
  if (*source == '=') {
    strncpy(out, source + 1, cast(size_t, bufflen));
    // strncpy writes no terminator when the name fills the buffer.
    out[bufflen - 1] = '\0';
  } else if (*source == '@') {
    source++;
    int room = bufflen - cast(int, sizeof(" `...' "));
    int l = cast(int, strlen(source));
    out[0] = '\0';
    if (l > room) {
      // Drops the front so that the end of the path survives: with bufflen 60, room is 52 and a
      // 60-character path loses its first 8.
      source += l - room;
      strcat(out, "...");
    }
    strcat(out, source);
  } else {
    int len = cast(int, strcspn(source, "\n"));
    int room = bufflen - cast(int, sizeof(" [string \"...\"] "));
    if (len > room) len = room;
    strcpy(out, "[string \"");
    // True when either a newline or the lack of room cut the text, so a source of two lines shows
    // its first line and "...".
    if (source[len] != '\0') {
      strncat(out, source, cast(size_t, len));
      strcat(out, "...");
    } else {
      strcat(out, source);
    }
    strcat(out, "\"]");
  }
}
