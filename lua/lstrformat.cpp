// String library: "format" with its extended conversions, "lualex", and the raw number forms.
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "lua/lstrlib.h"

typedef unsigned char uchar;

int64_t strlib_truncate(lua_Number n) {
  return static_cast<int64_t>(luaL_numbertointeger(n, INT64_MIN, INT64_MAX));
}

uint32_t strlib_touint32(lua_Number n) { return static_cast<uint32_t>(luaL_numbertointeger(n, 0, UINT32_MAX)); }

float strlib_tofloat(lua_Number n) {
  if (n > FLT_MAX) return HUGE_VALF;
  if (n < -FLT_MAX) return -HUGE_VALF;
  return static_cast<float>(n);
}

void strlib_addbytes(luaL_Buffer* B, const void* p, size_t n, bool swap) {
  const char* bytes = static_cast<const char*>(p);
  for (size_t i = 0; i < n; i++) luaL_putchar(B, bytes[swap ? n - 1 - i : i]);
}

// Conversion items.

#define MAX_ITEM 512
#define MAX_FORMAT 20
#define FLAGS "-+ #0"

static const char* const escapes = "abtnvfr";  // for the bytes 7 to 13

static void addquoted(lua_State* L, luaL_Buffer* b, int arg) {
  size_t l;
  const char* s = luaL_checklstring(L, arg, &l);
  luaL_putchar(b, '"');
  for (size_t i = 0; i < l; i++) {
    switch (s[i]) {
      case '"':
      case '\\':
      case '\n':
        luaL_putchar(b, '\\');
        luaL_putchar(b, s[i]);
        break;
      case '\0':
        luaL_addlstring(b, "\\000", 4);
        break;
      default:
        luaL_putchar(b, s[i]);
        break;
    }
  }
  luaL_putchar(b, '"');
}

// The escape for c when it is one of the control bytes 7 to 13, a quote or a backslash.
static bool addescape(luaL_Buffer* b, unsigned c) {
  if (c >= 7 && c <= 13) {
    luaL_putchar(b, '\\');
    luaL_putchar(b, escapes[c - 7]);
    return true;
  }
  if (c == '"' || c == '\\') {
    luaL_putchar(b, '\\');
    luaL_putchar(b, static_cast<char>(c));
    return true;
  }
  return false;
}

// "%Q": a literal the lexer reads back, narrow or wide.
static void addliteral(lua_State* L, luaL_Buffer* b, int arg) {
  char hex[8];
  if (lua_type(L, arg) == LUA_TWSTRING) {
    const lua_WChar* w = lua_towstring(L, arg);
    size_t n = lua_strlen(L, arg);
    luaL_addlstring(b, "L\"", 2);
    for (size_t i = 0; i < n; i++) {
      unsigned u = w[i];
      if (addescape(b, u)) continue;
      if (u <= 255 && isprint(static_cast<int>(u))) {
        luaL_putchar(b, static_cast<char>(u));
      } else {
        snprintf(hex, sizeof(hex), "\\x%04x", u);
        luaL_addstring(b, hex);
      }
    }
  } else {
    size_t l;
    const char* s = luaL_checklstring(L, arg, &l);
    luaL_putchar(b, '"');
    for (size_t i = 0; i < l; i++) {
      unsigned c = uchar(s[i]);
      if (addescape(b, c)) continue;
      if (isprint(static_cast<int>(c))) {
        luaL_putchar(b, static_cast<char>(c));
      } else {
        snprintf(hex, sizeof(hex), "\\x%02x", c);
        luaL_addstring(b, hex);
      }
    }
  }
  luaL_putchar(b, '"');
}

// "%b" and a size letter: the number's raw bytes, little-endian for the integer forms.
static void addraw(lua_State* L, luaL_Buffer* b, int arg, char size) {
  lua_Number n;
  switch (size) {
    case 'b': {
      uint8_t v = static_cast<uint8_t>(strlib_truncate(luaL_checknumber(L, arg)));
      luaL_putchar(b, static_cast<char>(v));
      break;
    }
    case 'w': {
      uint16_t v = static_cast<uint16_t>(strlib_truncate(luaL_checknumber(L, arg)));
      luaL_putchar(b, static_cast<char>(v & 0xFF));
      luaL_putchar(b, static_cast<char>(v >> 8));
      break;
    }
    case 'd': {
      uint32_t v = static_cast<uint32_t>(strlib_truncate(luaL_checknumber(L, arg)));
      for (int i = 0; i < 4; i++) luaL_putchar(b, static_cast<char>((v >> (8 * i)) & 0xFF));
      break;
    }
    case 'f': {
      float f = strlib_tofloat(luaL_checknumber(L, arg));
      strlib_addbytes(b, &f, sizeof(f), false);
      break;
    }
    case 'F':
      n = luaL_checknumber(L, arg);
      strlib_addbytes(b, &n, sizeof(n), false);
      break;
    default:
      break;  // any other letter is skipped and its argument left unread
  }
}

static void addboolean(lua_State* L, luaL_Buffer* b, int arg) {
  int t = lua_type(L, arg);
  if (t != LUA_TBOOLEAN && t != LUA_TNIL) luaL_typerror(L, arg, "boolean");
  luaL_addstring(b, lua_toboolean(L, arg) ? "true" : "false");
}

// Reads flags, width and precision after a `%' into form ("%...", without the letter).
static const char* scanformat(lua_State* L, const char* p, const char* end, char* form, int* hasprecision) {
  const char* start = p;
  while (p < end && *p != '\0' && strchr(FLAGS, *p) != nullptr) p++;
  if (p < end && isdigit(uchar(*p))) p++;  // width: two digits at most
  if (p < end && isdigit(uchar(*p))) p++;
  if (p < end && *p == '.') {
    p++;
    *hasprecision = 1;
    if (p < end && isdigit(uchar(*p))) p++;
    if (p < end && isdigit(uchar(*p))) p++;
  }
  if (p < end && isdigit(uchar(*p))) luaL_error(L, "invalid format (width or precision too long)");
  // form takes the `%', the flags, width and precision, the letter and a terminator.
  if (p - start + 3 > MAX_FORMAT) luaL_error(L, "invalid format (too long)");
  if (p >= end) luaL_error(L, "invalid option to `format'");
  form[0] = '%';
  memcpy(form + 1, start, static_cast<size_t>(p - start) + 1);  // the letter too
  form[p - start + 2] = '\0';
  return p;
}

// One conversion of the published set, formatted into buff; returns false for an unknown letter.
static bool formatitem(lua_State* L, int arg, const char* form, char letter, char* buff) {
  switch (letter) {
    case 'c':
    case 'd':
    case 'i':
      snprintf(buff, MAX_ITEM, form, luaL_checkint(L, arg));
      return true;
    case 'o':
    case 'u':
    case 'x':
    case 'X':
      snprintf(buff, MAX_ITEM, form, static_cast<unsigned>(strlib_touint32(luaL_checknumber(L, arg))));
      return true;
    case 'e':
    case 'E':
    case 'f':
    case 'g':
    case 'G':
      snprintf(buff, MAX_ITEM, form, static_cast<double>(luaL_checknumber(L, arg)));
      return true;
    default:
      return false;
  }
}

int str_format_helper(luaL_Buffer* B, lua_State* L, int arg) {
  size_t sfl;
  const char* strfrmt = luaL_checklstring(L, arg, &sfl);
  const char* end = strfrmt + sfl;
  luaL_buffinit(L, B);
  while (strfrmt < end) {
    if (*strfrmt != '%') {
      luaL_putchar(B, *strfrmt++);
      continue;
    }
    strfrmt++;
    if (strfrmt < end && *strfrmt == '%') {
      luaL_putchar(B, *strfrmt++);
      continue;
    }
    char form[MAX_FORMAT];
    char buff[MAX_ITEM];
    int hasprecision = 0;
    if (strfrmt + 1 < end && isdigit(uchar(*strfrmt)) && strfrmt[1] == '$') {
      return luaL_error(L, "obsolete option (d$) to `format'");
    }
    arg++;
    strfrmt = scanformat(L, strfrmt, end, form, &hasprecision);
    char letter = *strfrmt++;
    switch (letter) {
      case 'q':
        addquoted(L, B, arg);
        continue;
      case 'Q':
        addliteral(L, B, arg);
        continue;
      case 'B':
        addboolean(L, B, arg);
        continue;
      case 'b':
        if (strfrmt < end) addraw(L, B, arg, *strfrmt++);
        continue;
      case 's': {
        size_t l;
        const char* s = luaL_checklstring(L, arg, &l);
        if (!hasprecision && l >= 100) {  // long strings are copied whole, unformatted
          lua_pushvalue(L, arg);
          luaL_addvalue(B);
          continue;
        }
        snprintf(buff, MAX_ITEM, form, s);
        break;
      }
      default:
        if (!formatitem(L, arg, form, letter, buff)) return luaL_error(L, "invalid option to `format'");
        break;
    }
    luaL_addlstring(B, buff, strlen(buff));
  }
  return 1;
}

int str_format(lua_State* L) {
  luaL_Buffer b;
  str_format_helper(&b, L, 1);
  luaL_pushresult(&b);
  return 1;
}

// "lualex": backslash escapes resolved. In the wide mode every resolved byte is followed by a zero
// byte, and "\x" takes up to four digits written as two bytes, low first.

static const char* const lexescapes = "a\ab\bf\fn\nr\rt\tv\v";

static int hexvalue(int c) { return isdigit(c) ? c - '0' : tolower(c) - 'a' + 10; }

static void addresolved(luaL_Buffer* b, unsigned value, bool wide) {
  luaL_putchar(b, static_cast<char>(value & 0xFF));
  if (wide) luaL_putchar(b, static_cast<char>((value >> 8) & 0xFF));
}

// Resolves the escape whose letter is at s[i] (after the backslash); returns the index after it.
static size_t lexescape(luaL_Buffer* b, const char* s, size_t n, size_t i, bool wide) {
  int c = uchar(s[i]);
  const char* e = (c != 0) ? strchr(lexescapes, c) : nullptr;
  if (e != nullptr && (e - lexescapes) % 2 == 0) {
    addresolved(b, uchar(e[1]), wide);
    return i + 1;
  }
  if (c == 'x') {
    size_t maxdigits = wide ? 4 : 2;
    size_t j = i + 1;
    unsigned value = 0;
    while (j < n && j - (i + 1) < maxdigits && isxdigit(uchar(s[j]))) value = value * 16 + hexvalue(uchar(s[j++]));
    if (j == i + 1) {
      addresolved(b, 'x', wide);
    } else {
      addresolved(b, value, wide);
    }
    return j;
  }
  if (isdigit(c)) {
    size_t j = i;
    unsigned value = 0;
    while (j < n && j - i < 3 && isdigit(uchar(s[j]))) value = value * 10 + (uchar(s[j++]) - '0');
    addresolved(b, value & 0xFF, wide);
    return j;
  }
  addresolved(b, uchar(c), wide);
  return i + 1;
}

int str_lualex(lua_State* L) {
  size_t n;
  const char* s = luaL_checklstring(L, 1, &n);
  bool wide = luaL_checknumber(L, 2) != 0;
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  size_t i = 0;
  while (i < n) {
    if (s[i] != '\\') {
      addresolved(&b, uchar(s[i++]), wide);
    } else if (i + 1 == n) {
      addresolved(&b, 0, wide);  // a final backslash
      i++;
    } else {
      i = lexescape(&b, s, n, i + 1, wide);
    }
  }
  luaL_pushresult(&b);
  return 1;
}
