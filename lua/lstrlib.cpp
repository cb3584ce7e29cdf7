// String library: the table "string", its pattern matcher, and the string type's metatable.
#include "lua/lstrlib.h"

#include <cctype>
#include <cstring>

#include "lua/lauxlib.h"
#include "lua/lualib.h"

typedef unsigned char uchar;

// A relative position: negative counts back from the end.
static long posrelat(long pos, size_t len) { return pos >= 0 ? pos : static_cast<long>(len) + pos + 1; }

static int str_len(lua_State* L) {
  size_t l;
  luaL_checklstring(L, 1, &l);
  lua_pushnumber(L, static_cast<lua_Number>(l));
  return 1;
}

static int str_sub(lua_State* L) {
  size_t l;
  const char* s = luaL_checklstring(L, 1, &l);
  long start = posrelat(luaL_checklong(L, 2), l);
  long end = posrelat(luaL_optlong(L, 3, -1), l);
  if (start < 1) start = 1;
  if (end > static_cast<long>(l)) end = static_cast<long>(l);
  if (start <= end) {
    lua_pushlstring(L, s + start - 1, static_cast<size_t>(end - start + 1));
  } else {
    lua_pushliteral(L, "");
  }
  return 1;
}

static int str_mapcase(lua_State* L, int (*map)(int)) {
  size_t l;
  const char* s = luaL_checklstring(L, 1, &l);
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  for (size_t i = 0; i < l; i++) luaL_putchar(&b, map(uchar(s[i])));
  luaL_pushresult(&b);
  return 1;
}

static int str_lower(lua_State* L) { return str_mapcase(L, tolower); }

static int str_upper(lua_State* L) { return str_mapcase(L, toupper); }

// Results longer than this are refused before any work is done.
#define MAXRESULT 0x7FFFFFFFu

static int str_rep(lua_State* L) {
  size_t l;
  const char* s = luaL_checklstring(L, 1, &l);
  int n = luaL_checkint(L, 2);
  if (n > 0 && l > 0 && l > MAXRESULT / static_cast<size_t>(n)) return luaL_error(L, "resulting string too large");
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  while (n-- > 0) luaL_addlstring(&b, s, l);
  luaL_pushresult(&b);
  return 1;
}

static int str_byte(lua_State* L) {
  size_t l;
  const char* s = luaL_checklstring(L, 1, &l);
  long pos = posrelat(luaL_optlong(L, 2, 1), l);
  if (pos <= 0 || static_cast<size_t>(pos) > l) return 0;
  lua_pushnumber(L, uchar(s[pos - 1]));
  return 1;
}

static int str_char(lua_State* L) {
  int n = lua_gettop(L);
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  for (int i = 1; i <= n; i++) {
    int c = luaL_checkint(L, i);
    luaL_argcheck(L, uchar(c) == c, i, "invalid value");
    luaL_putchar(&b, uchar(c));
  }
  luaL_pushresult(&b);
  return 1;
}

static int writer(lua_State*, const void* b, size_t size, void* B) {
  luaL_addlstring(static_cast<luaL_Buffer*>(B), static_cast<const char*>(b), size);
  return 0;
}

static int str_dump(lua_State* L) {
  luaL_Buffer b;
  luaL_checktype(L, 1, LUA_TFUNCTION);
  lua_settop(L, 1);
  luaL_buffinit(L, &b);
  if (!lua_dump(L, writer, &b)) luaL_error(L, "unable to dump given function");
  luaL_pushresult(&b);
  return 1;
}

// Pattern matching.

#define L_ESC '%'
#define SPECIALS "^$*+?.([%-"
#define MAX_CAPTURES 32
#define CAP_UNFINISHED (-1)
#define CAP_POSITION (-2)
// Nested matcher calls allowed before a pattern is refused, so no pattern can exhaust the C stack.
#define MAXMATCHDEPTH 200

struct MatchState {
  const char* src_init;
  const char* src_end;
  lua_State* L;
  int level;
  int depth;
  struct {
    const char* init;
    ptrdiff_t len;
  } capture[MAX_CAPTURES];
};

static const char* match(MatchState* ms, const char* s, const char* p);

static int check_capture(MatchState* ms, int l) {
  l -= '1';
  if (l < 0 || l >= ms->level || ms->capture[l].len == CAP_UNFINISHED) {
    return luaL_error(ms->L, "invalid capture index");
  }
  return l;
}

static int capture_to_close(MatchState* ms) {
  for (int level = ms->level - 1; level >= 0; level--) {
    if (ms->capture[level].len == CAP_UNFINISHED) return level;
  }
  return luaL_error(ms->L, "invalid pattern capture");
}

static const char* class_end(MatchState* ms, const char* p) {
  switch (*p++) {
    case L_ESC:
      if (*p == '\0') luaL_error(ms->L, "malformed pattern (ends with `%%')");
      return p + 1;
    case '[':
      if (*p == '^') p++;
      do {  // look for a `]'
        if (*p == '\0') luaL_error(ms->L, "malformed pattern (missing `]')");
        if (*(p++) == L_ESC && *p != '\0') p++;
      } while (*p != ']');
      return p + 1;
    default:
      return p;
  }
}

// The classes of %a, %c, %d, %l, %p, %s, %u, %x and %z as bits; %w is %a or %d.
enum : unsigned short {
  CLASS_ALPHA = 1 << 0,
  CLASS_CNTRL = 1 << 1,
  CLASS_DIGIT = 1 << 2,
  CLASS_LOWER = 1 << 3,
  CLASS_PUNCT = 1 << 4,
  CLASS_SPACE = 1 << 5,
  CLASS_UPPER = 1 << 6,
  CLASS_XDIGIT = 1 << 7,
  CLASS_ZERO = 1 << 8,
};

// The classes of a byte, as the C locale has them: bytes from 128 are in none.
static constexpr unsigned short classesOf(int c) {
  bool lower = c >= 'a' && c <= 'z';
  bool upper = c >= 'A' && c <= 'Z';
  bool digit = c >= '0' && c <= '9';
  bool printable = c > ' ' && c < 127;
  return (lower || upper ? CLASS_ALPHA : 0) | (c < ' ' || c == 127 ? CLASS_CNTRL : 0) | (digit ? CLASS_DIGIT : 0) |
         (lower ? CLASS_LOWER : 0) | (printable && !lower && !upper && !digit ? CLASS_PUNCT : 0) |
         (c == ' ' || (c >= '\t' && c <= '\r') ? CLASS_SPACE : 0) | (upper ? CLASS_UPPER : 0) |
         (digit || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') ? CLASS_XDIGIT : 0) |
         (c == 0 ? CLASS_ZERO : 0);
}

struct ByteClasses {
  unsigned short of[256];
  constexpr ByteClasses() : of() {
    for (int c = 0; c < 256; c++) of[c] = classesOf(c);
  }
};
static constexpr ByteClasses byteClasses;

// The classes a lower-case class letter stands for, or 0 when it names none.
static constexpr unsigned short classesNamed(int letter) {
  switch (letter) {
    case 'a': return CLASS_ALPHA;
    case 'c': return CLASS_CNTRL;
    case 'd': return CLASS_DIGIT;
    case 'l': return CLASS_LOWER;
    case 'p': return CLASS_PUNCT;
    case 's': return CLASS_SPACE;
    case 'u': return CLASS_UPPER;
    case 'w': return CLASS_ALPHA | CLASS_DIGIT;
    case 'x': return CLASS_XDIGIT;
    case 'z': return CLASS_ZERO;
    default: return 0;
  }
}

// Marks the classes of a capital class letter: it stands for their complement.
#define CLASS_COMPLEMENT (1 << 15)

// What each byte after a `%' names as a class: the letters are ASCII, a capital one the complement.
struct ClassLetters {
  unsigned short of[256];
  constexpr ClassLetters() : of() {
    for (int c = 'a'; c <= 'z'; c++) of[c] = classesNamed(c);
    for (int c = 'A'; c <= 'Z'; c++) of[c] = of[c - 'A' + 'a'] ? of[c - 'A' + 'a'] | CLASS_COMPLEMENT : 0;
  }
};
static constexpr ClassLetters classLetters;

static int match_class(int c, int cl) {
  unsigned short named = classLetters.of[cl];
  if (named == 0) return cl == c;
  bool res = (byteClasses.of[c] & named) != 0;
  return (named & CLASS_COMPLEMENT) ? !res : res;
}

// A set [...] from p (its `[') to ec (its `]').
static int matchbracketclass(int c, const char* p, const char* ec) {
  int sig = 1;
  if (*(p + 1) == '^') {
    sig = 0;
    p++;
  }
  while (++p < ec) {
    if (*p == L_ESC) {
      p++;
      if (match_class(c, uchar(*p))) return sig;
    } else if (*(p + 1) == '-' && p + 2 < ec) {
      p += 2;
      if (uchar(*(p - 2)) <= c && c <= uchar(*p)) return sig;
    } else if (uchar(*p) == c) {
      return sig;
    }
  }
  return !sig;
}

static int singlematch(int c, const char* p, const char* ep) {
  switch (*p) {
    case '.': return 1;
    case L_ESC: return match_class(c, uchar(*(p + 1)));
    case '[': return matchbracketclass(c, p, ep - 1);
    default: return uchar(*p) == c;
  }
}

// The byte at s, or 0 at the end of the subject.
static int byteat(MatchState* ms, const char* s) { return s < ms->src_end ? uchar(*s) : 0; }

static const char* matchbalance(MatchState* ms, const char* s, const char* p) {
  if (*p == 0 || *(p + 1) == 0) luaL_error(ms->L, "unbalanced pattern");
  if (s >= ms->src_end || *s != *p) return nullptr;
  int b = *p, e = *(p + 1), cont = 1;
  while (++s < ms->src_end) {
    if (*s == e) {
      if (--cont == 0) return s + 1;
    } else if (*s == b) {
      cont++;
    }
  }
  return nullptr;
}

// The byte every match of p starts with, when p starts with a byte that stands for itself and
// must be there; -1 otherwise.
static int leading_byte(const char* p) {
  switch (*p) {
    case '\0': case '^': case '$': case '*': case '+': case '?': case '.': case '(': case ')': case '[': case '%':
    case '-':
      return -1;
  }
  if (p[1] == '*' || p[1] == '?' || p[1] == '-') return -1;
  return uchar(*p);
}

// The first place from s on where a match of a pattern that starts with byte lead can begin:
// the subject's end when there is none.
static const char* next_candidate(MatchState* ms, const char* s, int lead) {
  const char* at = static_cast<const char*>(memchr(s, lead, static_cast<size_t>(ms->src_end - s)));
  return at ? at : ms->src_end;
}

// The byte a match of p from this state starts with: that of what follows the captures p closes
// first, when they are open and the depth limit is not near. -1 when it is not plain to see.
static int byte_after_closes(MatchState* ms, const char* p) {
  int closes = 0;
  while (p[closes] == ')') closes++;
  int open = 0;
  for (int level = 0; level < ms->level; level++) open += ms->capture[level].len == CAP_UNFINISHED;
  if (closes > open || ms->depth + closes + 1 > MAXMATCHDEPTH) return -1;
  return leading_byte(p + closes);
}

static const char* max_expand(MatchState* ms, const char* s, const char* p, const char* ep) {
  ptrdiff_t i = 0;
  while (s + i < ms->src_end && singlematch(uchar(*(s + i)), p, ep)) i++;
  int next = byte_after_closes(ms, ep + 1);
  for (; i >= 0; i--) {  // try with the longest run first
    if (next >= 0 && (s + i == ms->src_end || uchar(s[i]) != next)) continue;  // would fail at once
    const char* res = match(ms, s + i, ep + 1);
    if (res) return res;
  }
  return nullptr;
}

static const char* min_expand(MatchState* ms, const char* s, const char* p, const char* ep) {
  for (;;) {
    const char* res = match(ms, s, ep + 1);
    if (res != nullptr) return res;
    if (s < ms->src_end && singlematch(uchar(*s), p, ep)) {
      s++;
    } else {
      return nullptr;
    }
  }
}

static const char* start_capture(MatchState* ms, const char* s, const char* p, ptrdiff_t what) {
  int level = ms->level;
  if (level >= MAX_CAPTURES) luaL_error(ms->L, "too many captures");
  ms->capture[level].init = s;
  ms->capture[level].len = what;
  ms->level = level + 1;
  const char* res = match(ms, s, p);
  if (res == nullptr) ms->level--;
  return res;
}

static const char* end_capture(MatchState* ms, const char* s, const char* p) {
  int l = capture_to_close(ms);
  ms->capture[l].len = s - ms->capture[l].init;
  const char* res = match(ms, s, p);
  if (res == nullptr) ms->capture[l].len = CAP_UNFINISHED;
  return res;
}

static const char* match_capture(MatchState* ms, const char* s, int l) {
  l = check_capture(ms, l);
  size_t len = static_cast<size_t>(ms->capture[l].len);
  if (static_cast<size_t>(ms->src_end - s) >= len && memcmp(ms->capture[l].init, s, len) == 0) return s + len;
  return nullptr;
}

// The frontier %f[set]: the previous byte is outside the set and the current one inside.
static const char* match_frontier(MatchState* ms, const char* s, const char** pp) {
  const char* p = *pp + 2;
  if (*p != '[') luaL_error(ms->L, "missing `[' after `%%f' in pattern");
  const char* ep = class_end(ms, p);
  int previous = (s == ms->src_init) ? '\0' : uchar(*(s - 1));
  if (matchbracketclass(previous, p, ep - 1) || !matchbracketclass(byteat(ms, s), p, ep - 1)) return nullptr;
  *pp = ep;
  return s;
}

// One single-character class, possibly with a repetition suffix. Sets *pp to the rest of the
// pattern, or to null when the result already covers the whole pattern.
static const char* match_item(MatchState* ms, const char* s, const char** pp) {
  const char* p = *pp;
  const char* ep = class_end(ms, p);
  int m = s < ms->src_end && singlematch(uchar(*s), p, ep);
  switch (*ep) {
    case '?': {
      const char* res;
      if (m && (res = match(ms, s + 1, ep + 1)) != nullptr) {
        *pp = nullptr;
        return res;
      }
      *pp = ep + 1;
      return s;
    }
    case '*':
      *pp = nullptr;
      return max_expand(ms, s, p, ep);
    case '+':
      *pp = nullptr;
      return m ? max_expand(ms, s + 1, p, ep) : nullptr;
    case '-':
      *pp = nullptr;
      return min_expand(ms, s, p, ep);
    default:
      if (!m) return nullptr;
      *pp = ep;
      return s + 1;
  }
}

// Matches p against s; the result is the end of the match, or null. Steps that continue the pattern
// loop here; only captures, optional items and repetitions recurse.
static const char* do_match(MatchState* ms, const char* s, const char* p) {
  for (;;) {
    switch (*p) {
      case '(':
        if (*(p + 1) == ')') return start_capture(ms, s, p + 2, CAP_POSITION);
        return start_capture(ms, s, p + 1, CAP_UNFINISHED);
      case ')':
        return end_capture(ms, s, p + 1);
      case '\0':
        return s;
      case L_ESC:
        if (*(p + 1) == 'b') {
          s = matchbalance(ms, s, p + 2);
          if (s == nullptr) return nullptr;
          p += 4;
          continue;
        }
        if (*(p + 1) == 'f') {
          s = match_frontier(ms, s, &p);
          if (s == nullptr) return nullptr;
          continue;
        }
        if (isdigit(uchar(*(p + 1)))) {
          s = match_capture(ms, s, uchar(*(p + 1)));
          if (s == nullptr) return nullptr;
          p += 2;
          continue;
        }
        break;
      case '$':
        if (*(p + 1) == '\0') return (s == ms->src_end) ? s : nullptr;
        break;
      default:
        break;
    }
    const char* next = p;
    s = match_item(ms, s, &next);
    if (s == nullptr || next == nullptr) return s;
    p = next;
  }
}

static const char* match(MatchState* ms, const char* s, const char* p) {
  if (++ms->depth > MAXMATCHDEPTH) luaL_error(ms->L, "pattern too complex");
  const char* res = do_match(ms, s, p);
  ms->depth--;
  return res;
}

static void push_onecapture(MatchState* ms, int i) {
  ptrdiff_t l = ms->capture[i].len;
  if (l == CAP_UNFINISHED) luaL_error(ms->L, "unfinished capture");
  if (l == CAP_POSITION) {
    lua_pushnumber(ms->L, static_cast<lua_Number>(ms->capture[i].init - ms->src_init + 1));
  } else {
    lua_pushlstring(ms->L, ms->capture[i].init, static_cast<size_t>(l));
  }
}

// Pushes the captures, or the whole match [s, e) when there are none and s is given.
static int push_captures(MatchState* ms, const char* s, const char* e) {
  luaL_checkstack(ms->L, ms->level, "too many captures");
  if (ms->level == 0 && s) {
    lua_pushlstring(ms->L, s, static_cast<size_t>(e - s));
    return 1;
  }
  for (int i = 0; i < ms->level; i++) push_onecapture(ms, i);
  return ms->level;
}

static void initmatch(MatchState* ms, lua_State* L, const char* s, size_t l) {
  ms->L = L;
  ms->src_init = s;
  ms->src_end = s + l;
  ms->level = 0;
  ms->depth = 0;
}

static const char* lmemfind(const char* s1, size_t l1, const char* s2, size_t l2) {
  if (l2 == 0) return s1;
  if (l2 > l1) return nullptr;
  const char* init;
  l2--;  // the first byte is found by memchr
  l1 = l1 - l2;
  while (l1 > 0 && (init = static_cast<const char*>(memchr(s1, *s2, l1))) != nullptr) {
    init++;
    if (memcmp(init, s2 + 1, l2) == 0) return init - 1;
    l1 -= static_cast<size_t>(init - s1);
    s1 = init;
  }
  return nullptr;
}

static int str_find(lua_State* L) {
  size_t l1, l2;
  const char* s = luaL_checklstring(L, 1, &l1);
  const char* p = luaL_checklstring(L, 2, &l2);
  long init = posrelat(luaL_optlong(L, 3, 1), l1) - 1;
  if (init < 0) {
    init = 0;
  } else if (static_cast<size_t>(init) > l1) {
    init = static_cast<long>(l1);
  }
  if (lua_toboolean(L, 4) || strpbrk(p, SPECIALS) == nullptr) {
    const char* s2 = lmemfind(s + init, l1 - static_cast<size_t>(init), p, l2);
    if (s2) {
      lua_pushnumber(L, static_cast<lua_Number>(s2 - s + 1));
      lua_pushnumber(L, static_cast<lua_Number>(s2 - s + l2));
      return 2;
    }
  } else {
    MatchState ms;
    int anchor = (*p == '^') ? (p++, 1) : 0;
    int lead = anchor ? -1 : leading_byte(p);
    const char* s1 = s + init;
    initmatch(&ms, L, s, l1);
    do {
      if (lead >= 0) s1 = next_candidate(&ms, s1, lead);
      ms.level = 0;
      const char* res = match(&ms, s1, p);
      if (res != nullptr) {
        lua_pushnumber(L, static_cast<lua_Number>(s1 - s + 1));
        lua_pushnumber(L, static_cast<lua_Number>(res - s));
        return push_captures(&ms, nullptr, nullptr) + 2;
      }
    } while (s1++ < ms.src_end && !anchor);
  }
  lua_pushnil(L);
  return 1;
}

static int gfind_aux(lua_State* L) {
  MatchState ms;
  const char* s = lua_tostring(L, lua_upvalueindex(1));
  size_t ls = lua_strlen(L, lua_upvalueindex(1));
  const char* p = lua_tostring(L, lua_upvalueindex(2));
  initmatch(&ms, L, s, ls);
  size_t start = static_cast<size_t>(lua_tonumber(L, lua_upvalueindex(3)));
  int lead = leading_byte(p);
  for (const char* src = s + start; src <= ms.src_end; src++) {
    if (lead >= 0) src = next_candidate(&ms, src, lead);
    ms.level = 0;
    const char* e = match(&ms, src, p);
    if (e != nullptr) {
      size_t newstart = static_cast<size_t>(e - s);
      if (e == src) newstart++;  // an empty match moves on by one
      lua_pushnumber(L, static_cast<lua_Number>(newstart));
      lua_replace(L, lua_upvalueindex(3));
      return push_captures(&ms, src, e);
    }
  }
  return 0;
}

static int gfind(lua_State* L) {
  luaL_checkstring(L, 1);
  luaL_checkstring(L, 2);
  lua_settop(L, 2);
  lua_pushnumber(L, 0);
  lua_pushcclosure(L, gfind_aux, 3);
  return 1;
}

// Appends the replacement for the match [s, e): the string at 3 with %1..%9, or the function's result.
// Appends capture l to b: a string capture's bytes straight from the subject, a position as a number.
static void add_onecapture(MatchState* ms, luaL_Buffer* b, int l) {
  if (ms->capture[l].len == CAP_POSITION) {
    push_onecapture(ms, l);
    luaL_addvalue(b);
  } else {
    luaL_addlstring(b, ms->capture[l].init, static_cast<size_t>(ms->capture[l].len));
  }
}

static void add_s(MatchState* ms, luaL_Buffer* b, const char* s, const char* e) {
  lua_State* L = ms->L;
  if (lua_isstring(L, 3)) {
    const char* news = lua_tostring(L, 3);
    size_t l = lua_strlen(L, 3);
    for (size_t i = 0; i < l; i++) {
      if (news[i] != L_ESC) {
        luaL_putchar(b, news[i]);
        continue;
      }
      i++;  // the byte after the escape; a final `%' gives the string's zero terminator
      if (!isdigit(uchar(news[i]))) {
        luaL_putchar(b, news[i]);
      } else {
        add_onecapture(ms, b, check_capture(ms, news[i]));
      }
    }
  } else {
    lua_pushvalue(L, 3);
    int n = push_captures(ms, s, e);
    lua_call(L, n, 1);
    if (lua_isstring(L, -1)) {
      luaL_addvalue(b);
    } else {
      lua_pop(L, 1);  // not a string: the match stays out of the result
    }
  }
}

static int str_gsub(lua_State* L) {
  size_t srcl;
  const char* src = luaL_checklstring(L, 1, &srcl);
  const char* p = luaL_checkstring(L, 2);
  int max_s = luaL_optint(L, 4, srcl < static_cast<size_t>(INT_MAX) ? static_cast<int>(srcl) + 1 : INT_MAX);
  int anchor = (*p == '^') ? (p++, 1) : 0;
  int n = 0;
  luaL_argcheck(L, lua_gettop(L) >= 3 && (lua_isstring(L, 3) || lua_isfunction(L, 3)), 3,
                "string or function expected");
  if (lua_type(L, 3) == LUA_TWSTRING) {  // a wide replacement is used in its narrow form
    luaL_pushnarrow(L, 3);
    lua_replace(L, 3);
  }
  MatchState ms;
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  initmatch(&ms, L, src, srcl);
  const char* kept = src;  // the bytes from here to src stay as they are
  int lead = anchor ? -1 : leading_byte(p);
  while (n < max_s) {
    if (lead >= 0) src = next_candidate(&ms, src, lead);
    ms.level = 0;
    const char* e = match(&ms, src, p);
    if (e) {
      n++;
      luaL_addlstring(&b, kept, static_cast<size_t>(src - kept));
      add_s(&ms, &b, src, e);
      kept = e;
    }
    if (e && e > src) {
      src = e;
    } else if (src < ms.src_end) {
      src++;
    } else {
      break;
    }
    if (anchor) break;
  }
  luaL_addlstring(&b, kept, static_cast<size_t>(ms.src_end - kept));
  luaL_pushresult(&b);
  lua_pushnumber(L, n);
  return 2;
}

static const luaL_reg strlib[] = {
    {"len", str_len},       {"sub", str_sub},       {"lower", str_lower}, {"upper", str_upper},
    {"char", str_char},     {"rep", str_rep},       {"byte", str_byte},   {"format", str_format},
    {"dump", str_dump},     {"find", str_find},     {"gfind", gfind},     {"gsub", str_gsub},
    {"lualex", str_lualex}, {nullptr, nullptr},
};

int luaopen_string(lua_State* L) {
  luaL_openlib(L, LUA_STRLIBNAME, strlib, 0);
  lua_pushliteral(L, LUA_STRLIBNAME);
  lua_gettable(L, LUA_GLOBALSINDEX);
  lua_setdefaultmetatable(L, LUA_TSTRING);
  lua_pop(L, 1);
  luaopen_pack(L);
  return 1;
}
