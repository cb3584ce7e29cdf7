// "pack" and "unpack": values to byte strings and back, by a format of type codes.
#include <cctype>
#include <cstring>
#include <vector>

#include "lua/lstrlib.h"
#include "lua/lualib.h"

typedef unsigned char uchar;

static bool machinebigendian() {
  const uint16_t probe = 1;
  uchar first;
  memcpy(&first, &probe, 1);
  return first == 0;
}

// Counts and field sizes above this are held there, so digits never overflow.
#define MAXCOUNT 0x7FFFFFFF
// "pack" refuses to build results longer than this.
#define MAXPACKED 0x7FFFFFFFu

struct FormatReader {
  const char* p;
  const char* end;
  bool bigendian;  // the selected byte order

  bool atend() const { return p >= end; }

  // Decimal digits at the cursor, or -1 when there are none.
  long long digits() {
    if (atend() || !isdigit(uchar(*p))) return -1;
    long long n = 0;
    while (!atend() && isdigit(uchar(*p))) {
      n = n * 10 + (*p++ - '0');
      if (n > MAXCOUNT) n = MAXCOUNT;
    }
    return n;
  }

  // The count after a code: none or 0 both mean 1.
  long long count() {
    long long n = digits();
    return n <= 0 ? 1 : n;
  }

  // Applies an order code; returns false for any other character.
  bool order(char c) {
    switch (c) {
      case '<': bigendian = false; return true;
      case '>': bigendian = true; return true;
      case '=': bigendian = machinebigendian(); return true;
      default: return false;
    }
  }

  bool swap() const { return bigendian != machinebigendian(); }
};

static void badcode(lua_State* L, char c) {
  luaL_argerror(L, 1, lua_pushfstring(L, "bad code `%c'", c));
}

static bool isnumbercode(char c) { return c != '\0' && strchr("bchHiIlLfdn", c) != nullptr; }

static bool istextcode(char c) { return c != '\0' && strchr("AzpPa", c) != nullptr; }

// Packing.

struct Packer {
  lua_State* L;
  luaL_Buffer b;
  FormatReader f;
  int arg;
  size_t length;  // bytes written so far

  void add(const void* p, size_t n, bool ordered) {
    if (n > MAXPACKED - length) luaL_error(L, "packed string too large");
    strlib_addbytes(&b, p, n, ordered && f.swap());
    length += n;
  }

  template <typename T>
  void addvalue(T v) {
    add(&v, sizeof(v), true);
  }

  void number(char c) {
    lua_Number n = luaL_checknumber(L, arg++);
    switch (c) {
      case 'b':
      case 'c': addvalue(static_cast<uint8_t>(strlib_truncate(n))); break;
      case 'h':
      case 'H': addvalue(static_cast<uint16_t>(strlib_truncate(n))); break;
      case 'i':
      case 'l': addvalue(static_cast<uint32_t>(strlib_truncate(n))); break;
      case 'I':
      case 'L': addvalue(strlib_touint32(n)); break;
      case 'f': addvalue(strlib_tofloat(n)); break;
      default: addvalue(n); break;
    }
  }

  void length_prefix(char c, size_t n) {
    if (c == 'p') addvalue(static_cast<uint8_t>(n));
    if (c == 'P') addvalue(static_cast<uint16_t>(n));
    if (c == 'a') addvalue(static_cast<uint32_t>(n));
  }

  void text(char c, bool wide) {
    size_t n;
    if (wide) {
      const lua_WChar* w = luaL_checklwstring(L, arg++, &n);
      length_prefix(c, n);
      for (size_t i = 0; i < n; i++) addvalue(w[i]);
      if (c == 'z') addvalue(static_cast<lua_WChar>(0));
    } else {
      const char* s = luaL_checklstring(L, arg++, &n);
      length_prefix(c, n);
      add(s, n, false);
      if (c == 'z') addvalue(static_cast<uint8_t>(0));
    }
  }

  void boolean() {
    if (lua_type(L, arg) != LUA_TBOOLEAN) luaL_error(L, "expected a boolean");
    addvalue(static_cast<uint8_t>(lua_toboolean(L, arg++) ? 1 : 0));
  }
};

// "@N[:F]" opens a field of N bytes; the next "@" fills it up to N with the fill byte.
struct Field {
  bool open = false;
  size_t start = 0;
  size_t size = 0;
  uchar fill = 0;
};

static void packfield(Packer& pk, Field& field) {
  if (field.open) {
    field.open = false;
    uchar fill = field.fill;
    while (pk.length - field.start < field.size) pk.add(&fill, 1, false);
    return;
  }
  long long n = pk.f.digits();
  if (!pk.f.atend() && *pk.f.p == ':') {
    pk.f.p++;
    long long fill = pk.f.digits();
    field.fill = static_cast<uchar>(fill > 0 ? fill % 256 : 0);
  }
  if (n > 0) {
    field.open = true;
    field.start = pk.length;
    field.size = static_cast<size_t>(n);
  }
}

static int l_pack(lua_State* L) {
  size_t fl;
  const char* fmt = luaL_checklstring(L, 1, &fl);
  Packer pk{L, {}, {fmt, fmt + fl, machinebigendian()}, 2, 0};
  Field field;
  luaL_buffinit(L, &pk.b);
  while (!pk.f.atend()) {
    char c = *pk.f.p++;
    bool wide = false;
    if (c == 'w') {
      if (pk.f.atend()) break;
      c = *pk.f.p++;
      wide = true;
      if (c == '@') badcode(L, c);
    }
    if (c == '@') {
      packfield(pk, field);
      continue;
    }
    long long count = pk.f.count();
    if (c == ' ' || c == ',' || pk.f.order(c)) continue;
    for (long long i = 0; i < count; i++) {
      if (isnumbercode(c)) {
        pk.number(c);
      } else if (istextcode(c)) {
        pk.text(c, wide);
      } else if (c == 'B') {
        pk.boolean();
      } else {
        badcode(L, c);
      }
    }
  }
  luaL_pushresult(&pk.b);
  return 1;
}

// Unpacking: every item checks that the data holds it before reading; a short item stops the call.

struct Unpacker {
  lua_State* L;
  const uchar* data;
  size_t size;
  size_t pos;  // 0-based; one past a missing "z" terminator may lie past the end
  FormatReader f;
  std::vector<lua_WChar> units;  // scratch for wide texts
  int pushed = 0;

  size_t remaining() const { return pos < size ? size - pos : 0; }
  bool fits(size_t n) const { return pos <= size && n <= size - pos; }

  template <typename T>
  T read() {
    T v;
    uchar bytes[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); i++) bytes[i] = data[pos + (f.swap() ? sizeof(T) - 1 - i : i)];
    memcpy(&v, bytes, sizeof(T));
    pos += sizeof(T);
    return v;
  }

  void push(lua_Number n) {
    lua_pushnumber(L, n);
    pushed++;
  }

  bool number(char c) {
    static const char widths[] = "b1c1h2H2i4I4l4L4f4d8n8";
    size_t width = static_cast<size_t>(strchr(widths, c)[1] - '0');
    if (!fits(width)) return false;
    switch (c) {
      case 'b': push(read<uint8_t>()); break;
      case 'c': push(read<int8_t>()); break;
      case 'h': push(read<int16_t>()); break;
      case 'H': push(read<uint16_t>()); break;
      case 'i':
      case 'l': push(read<int32_t>()); break;
      case 'I':
      case 'L': push(read<uint32_t>()); break;
      case 'f': push(read<float>()); break;
      default: push(read<double>()); break;
    }
    return true;
  }

  // The length announced by a prefix, or false when the prefix itself does not fit.
  bool prefix(char c, size_t* n) {
    size_t width = c == 'p' ? 1 : c == 'P' ? 2 : 4;
    if (!fits(width)) return false;
    if (c == 'p') *n = read<uint8_t>();
    if (c == 'P') *n = read<uint16_t>();
    if (c == 'a') *n = read<uint32_t>();
    return true;
  }

  void pushtext(size_t start, size_t n, bool wide) {
    if (wide) {
      units.resize(n < 16 ? 16 : n);
      size_t saved = pos;
      pos = start;
      for (size_t i = 0; i < n; i++) units[i] = read<lua_WChar>();
      pos = saved;
      lua_pushlwstring(L, units.data(), n);
    } else {
      lua_pushlstring(L, reinterpret_cast<const char*>(data + start), n);
    }
    pushed++;
  }

  // A "z" text runs to its terminator, or to the end of the data when it has none.
  bool zerotext(bool wide) {
    size_t unit = wide ? 2 : 1;
    if (pos > size) return false;
    size_t start = pos, n = 0;
    bool terminated = false;
    for (size_t at = start; at + unit <= size; at += unit, n++) {
      if (data[at] == 0 && (!wide || data[at + 1] == 0)) {
        terminated = true;
        break;
      }
    }
    if (!terminated) n = remaining() / unit;
    pushtext(start, n, wide);
    pos = start + (n + 1) * unit;
    return true;
  }

  // A text item; for "A" the count is its length.
  bool text(char c, bool wide, long long count) {
    if (c == 'z') return zerotext(wide);
    size_t unit = wide ? 2 : 1;
    size_t saved = pos;
    size_t n = static_cast<size_t>(count);
    if (c != 'A' && !prefix(c, &n)) return false;
    if (!fits(n * unit)) {
      pos = saved;
      return false;
    }
    pushtext(pos, n, wide);
    pos += n * unit;
    return true;
  }

  bool boolean() {
    if (!fits(1)) return false;
    lua_pushboolean(L, read<uint8_t>() != 0);
    pushed++;
    return true;
  }

  // Reads one item; false when it does not fit.
  bool item(char c, bool wide, long long count) {
    if (isnumbercode(c)) return number(c);
    if (istextcode(c)) return text(c, wide, count);
    if (c == 'B') return boolean();
    badcode(L, c);
    return false;
  }
};

static int l_unpack(lua_State* L) {
  size_t dl, fl;
  const char* data = luaL_checklstring(L, 1, &dl);
  const char* fmt = luaL_checklstring(L, 2, &fl);
  lua_Number init = luaL_optnumber(L, 3, 1);
  luaL_argcheck(L, init >= 1, 3, "initial position out of range");
  size_t start = static_cast<size_t>(luaL_numbertointeger(init, 1, 1LL << 53)) - 1;
  Unpacker up{L, reinterpret_cast<const uchar*>(data), dl, start, {fmt, fmt + fl, machinebigendian()}, {}};
  lua_settop(L, 2);
  lua_pushnil(L);  // the place of the final position
  bool fits = true;
  while (fits && !up.f.atend()) {
    char c = *up.f.p++;
    bool wide = false;
    if (c == 'w') {
      if (up.f.atend()) break;
      c = *up.f.p++;
      wide = true;
    }
    if (c == '@') badcode(L, c);
    long long count = up.f.count();
    if (c == ' ' || c == ',' || up.f.order(c)) continue;
    long long repeat = (c == 'A') ? 1 : count;  // for "A" the count is the length
    for (long long i = 0; fits && i < repeat; i++) fits = up.item(c, wide, count);
  }
  lua_pushnumber(L, static_cast<lua_Number>(up.pos + 1));
  lua_replace(L, 3);
  return up.pushed + 1;
}

static const luaL_reg packlib[] = {
    {"pack", l_pack},
    {"unpack", l_unpack},
    {nullptr, nullptr},
};

void luaopen_pack(lua_State* L) { luaL_openlib(L, LUA_STRLIBNAME, packlib, 0); }
