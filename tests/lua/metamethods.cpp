// Metamethods and the per-type default metatables, as scripts see them.
#include <gtest/gtest.h>

#include "script.h"

namespace {

// Checks how metatables steer indexing, assignment, arithmetic, comparison, concatenation and
// calls, both for single objects and for the table shared by a whole type. Rows of the case table
// run through one parameterised test that first registers two helper functions, then runs the
// script and compares its printed output. The helpers give scripts the default metatable of a type
// and a fresh userdata. The tests after the table cover the failing side: handler loops, runaway
// recursion, operands whose handler is not consulted, and userdata that cannot be assigned to.
struct Case {
  const char* name;
  const char* script;
  const char* output;
};

class Metamethods : public ::testing::TestWithParam<Case> {};

// Declared ahead because the parameterised test calls it before its definition further down.
void registerHelpers(Script& s);

TEST_P(Metamethods, PrintExpectedOutput) {
  const Case& c = GetParam();
  Script s;
  // Must come before run(), since scripts look up getdefault and newud as globals while they
  // execute.
  registerHelpers(s);
  ASSERT_EQ(0, s.run(c.script)) << s.message();
  EXPECT_EQ(c.output, s.output());
}

// In NewindexOnClearedSlots the handler is added only after t[2] has been refilled. Then t[3] =
// nil is a plain store because the slot still holds 3, t[3] = 'c' and t.x = 'y' find empty slots
// and go to the handler, and t[1] = 'a' overwrites directly, so the log is "3=c x=y ".
// LeFallsBackToLt evaluates a <= b as not (b < a): not (2 < 1) is true. For numbers the type table
// is read directly, so size gives 8 while the __index function in it is not called.
const Case cases[] = {
    {"IndexFunctionAndTable",
     "local base = {a = 1} local t = setmetatable({}, {__index = base}) "
     "local u = setmetatable({}, {__index = function(t, k) return k .. '?' end}) print(t.a, t.b, u.x)",
     "1\tnil\tx?\n"},
    {"IndexChainsOfTwoTables",
     "local A = {f = function(self) return 'A' .. self.n end, [1] = 'one'} "
     "local B = setmetatable({g = 2}, {__index = A}) local o = setmetatable({n = 7}, {__index = B}) "
     "print(o:f(), o.g, o[1], o.none)",
     "A7\t2\tone\tnil\n"},
    {"NewindexFunctionAndTable",
     "local store = {} local t = setmetatable({}, {__newindex = store}) t.x = 1 "
     "local log = '' local u = setmetatable({}, {__newindex = function(t, k, v) log = log .. k .. v end}) u.y = 2 "
     "print(rawx, t.x, store.x, log)",
     "nil\tnil\t1\ty2\n"},
    {"NewindexOnClearedSlots",
     "local log = '' local mt = {} local t = setmetatable({1, 2, 3, x = 1}, mt) "
     "t[2] = nil t.x = nil t[2] = 'b' "
     "mt.__newindex = function(t, k, v) log = log .. k .. '=' .. v .. ' ' end "
     "t[3] = nil t[3] = 'c' t.x = 'y' t[1] = 'a' print(t[3], t.x, t[1], t[2], log)",
     "nil\tnil\ta\tb\t3=c x=y \n"},
    {"ArithmeticHandlers",
     "local mt = {__add = function(a, b) return 'add' end, __unm = function(a) return 'unm' end, "
     "__concat = function(a, b) return 'cat' end} local t = setmetatable({}, mt) "
     "print(t + 1, nil + t, -t, t .. 'x', t .. 1)",
     "add\tadd\tunm\tcat\tcat\n"},
    {"ComparisonHandlers",
     "local mt = {__lt = function(a, b) return a.v < b.v end, __le = function(a, b) return a.v <= b.v end, "
     "__eq = function(a, b) return a.v == b.v end} "
     "local a, b, c = setmetatable({v = 1}, mt), setmetatable({v = 2}, mt), setmetatable({v = 1}, mt) "
     "print(a < b, b <= a, a == c, a ~= b, a > b)",
     "true\tfalse\ttrue\ttrue\tfalse\n"},
    {"LeFallsBackToLt",
     "local mt = {__lt = function(a, b) return a.v < b.v end} "
     "local a, b = setmetatable({v = 1}, mt), setmetatable({v = 2}, mt) print(a <= b, b <= a)",
     "true\tfalse\n"},
    {"CallHandler", "local t = setmetatable({}, {__call = function(self, x) return x * 2 end}) print(t(21))", "42\n"},
    {"NumbersReadTheirTypeTable",
     "local mt = getdefault(3) mt.__index = function() return 'handler' end mt.size = 8 print((4).size, (4).other)",
     "8\tnil\n"},
    {"TableSlotHandlerReachesEveryFreshTable",
     "local mt = getdefault(5) mt.__index = function(t, k) return 'dflt' end local t = {} print(t.missing)",
     "dflt\n"},
    {"UserdataFallsBackToItsMetatable",
     "local u = newud() setmetatable(u, {size = 12}) print(u.size, u.other)", "12\tnil\n"},
};

INSTANTIATE_TEST_SUITE_P(Scripts, Metamethods, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// Scripts see the type slots and fresh userdata through these test functions.
void registerHelpers(Script& s) {
  // The argument is a type tag, not a sample value: 3 is the tag for numbers and 5 the tag for
  // tables. The script gets the real shared table, so fields it sets affect every value of that
  // type.
  lua_register(s.L, "getdefault", [](lua_State* L) -> int {
    lua_getdefaultmetatable(L, static_cast<int>(lua_tonumber(L, 1)));
    return 1;
  });
  lua_register(s.L, "newud", [](lua_State* L) -> int {
    lua_newuserdata(L, 4);
    return 1;
  });
}

TEST(MetamethodLimits, LoopInGettableAndSettable) {
  Script s;
  // The table is its own __index, so a missing key sends the lookup back to the same table until
  // the loop limit ends it. Assignment through __newindex behaves the same way.
  EXPECT_EQ(1, s.run("local t = {} setmetatable(t, {__index = t}) return t.x"));
  EXPECT_EQ("test:1: loop in gettable", s.message());
  EXPECT_EQ(1, s.run("local t = {} setmetatable(t, {__newindex = t}) t.x = 1"));
  EXPECT_EQ("test:1: loop in settable", s.message());
}

TEST(MetamethodLimits, CStackOverflow) {
  Script s;
  // Here the handler is a function that repeats the lookup, so each step nests another call
  // instead of looping inside one lookup. A different limit stops it, with a different message.
  EXPECT_EQ(1, s.run("local t = {} setmetatable(t, {__index = function(t, k) return t[k] end}) return t.x"));
  EXPECT_EQ("test:1: C stack overflow", s.message());
}

TEST(MetamethodLimits, OnlyTablesUserdataAndNilDeferToTheSecondOperand) {
  Script s;
  // The left operand is a number, so __add of t is not tried and the error names t. In the
  // concatenations that follow, a plain table on the left hands over to the second operand, while
  // a string on the left does not.
  EXPECT_EQ(1, s.run("local t = setmetatable({}, {__add = function() return 1 end}) return 1 + t"));
  EXPECT_EQ("test:1: attempt to perform arithmetic on local `t' (a table value)", s.message());
  EXPECT_EQ(0, s.run("local t = setmetatable({}, {__concat = function() return 1 end}) return {} .. t"));
  EXPECT_EQ(1, s.run("local t = setmetatable({}, {__concat = function() return 1 end}) return 'x' .. t"));
  EXPECT_EQ("test:1: attempt to concatenate local `t' (a table value)", s.message());
}

TEST(MetamethodLimits, UserdataWithoutNewindexRefusesAssignment) {
  Script s;
  registerHelpers(s);
  // Reading a missing field of a userdata gives nil, as the last table row shows, but assigning
  // one without a __newindex handler is an error.
  EXPECT_EQ(1, s.run("local u = newud() u.x = 1"));
  EXPECT_EQ("test:1: attempt to index local `u' (a userdata value)", s.message());
}

}  // namespace
