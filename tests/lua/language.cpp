// Scripts run through the parser and the virtual machine, checked by what they print.
#include <gtest/gtest.h>

#include "script.h"

namespace {

// Runs Lua scripts that must succeed and compares everything they print with the expected text.
// One parameterised test handles all rows: it creates a Script, runs the row's source, stops with
// the interpreter's message if that fails, and otherwise compares the collected output. The rows
// go through number formatting, operators, tables, closures, calls and returns, loops, wide
// strings and lexical details, including places where this dialect departs from stock Lua. Because
// print is the only way a result gets out, a script has to print each value it wants checked. Case
// and cases sit in an unnamed namespace, so the same names can be used by other test files in one
// program.
struct Case {
  // Used as the suffix of the test name. Googletest refuses duplicates and characters such as
  // spaces or dashes.
  const char* name;
  // Source of one chunk. C++ handles its escapes first, so a backslash meant for Lua is doubled:
  // '\\x41' reaches the lexer as '\x41'.
  const char* script;
  // print separates its arguments with a tab and ends with a newline, so print(1, 2) is written
  // here as "1\t2\n". Wide strings come out as UTF-8, which is why the unit 00e9 in WideLiterals
  // is expected as the two bytes C3 A9.
  const char* output;
};

// Has no members of its own. The type exists to give the suite its name and its parameter type.
class Language : public ::testing::TestWithParam<Case> {};

TEST_P(Language, PrintsExpectedOutput) {
  const Case& c = GetParam();
  // Scripts may change globals and the tables shared by all values of a type, as
  // StringsShareTheirTypeTable does with s.x = 1, so no row reuses another row's Script.
  Script s;
  // A failed run may have printed only part of its output, so ASSERT ends the test here and shows
  // the script's error instead of a confusing difference in text.
  ASSERT_EQ(0, s.run(c.script)) << s.message();
  EXPECT_EQ(c.output, s.output());
}

// `^' is exclusive or on numbers: 6 ^ 6 is 0, and 2^0 + 0.1 prints 2.1. Bitwise operators bind
// tighter than arithmetic, so 1 & 2 + 3 is (1 & 2) + 3 = 3 and 2 * 3 & 1 is 2 * 1 = 2. Their
// operands are held to 32 unsigned bits: -1 becomes 0, 4294967296 becomes 4294967295, and a shift
// by 33 acts as a shift by 1. Numbers print with 14 significant digits, so 99999999999999 stays
// whole and 100000000000000 turns into 1e+14. In ContinueCounted, `continue 2' at j == 2 moves on
// to the next i, leaving 11 and then 21.
const Case cases[] = {
    {"Arithmetic", "print(1 + 2 * 3, 7 / 2, 2 - 5, -(3), 10 - -2)", "7\t3.5\t-3\t-3\t12\n"},
    {"StringsConvertInArithmetic", "print('10' + 1, '3' * '4', 1 .. 2, 1.5 .. '')", "11\t12\t12\t1.5\n"},
    {"NumberFormat", "print(1e15, 2^0 + 0.1, 1/3)", "1e+15\t2.1\t0.33333333333333\n"},
    {"WholeNumbersAsText",
     "local z = 0 print(0, -z, 12, -12, 99999999999999, -99999999999999, 100000000000000, 12.5, 3 .. '', -7 .. 'x')",
     "0\t-0\t12\t-12\t99999999999999\t-99999999999999\t1e+14\t12.5\t3\t-7x\n"},
    {"ConcatenationWritesNumbers",
     "local z = 0 local t = {} local function kind(x) if x == t then return 'T' elseif x == x + 0 then return 'n' end "
     "return 's' end setmetatable(t, {__concat = function(a, b) return kind(a) .. kind(b) end}) "
     "print(1 .. -z .. 0.25 .. 'x' .. 1e300 .. 123456789012345, t .. 1, t .. 2 .. '', t .. 3 .. 4)",
     "1-00.25x1e+3001.2345678901234e+14\tTn\tTs\tTs\n"},
    {"Comparisons", "print(1 < 2, 'a' < 'b', 'a' <= 'a', 2 >= 3, nil == false, 'x' ~= 'x')",
     "true\ttrue\ttrue\tfalse\tfalse\tfalse\n"},
    {"LogicalOperators", "print(nil or 1, false and 1, 1 and 2, nil and nil, not nil, not 0)",
     "1\tfalse\t2\tnil\ttrue\tfalse\n"},
    {"TablesAndLength", "local t = {10, 20, 30, x = 'a', ['y'] = 'b'} print(t[1], t[3], t.x, t.y, t[4])",
     "10\t30\ta\tb\tnil\n"},
    {"NestedTables", "local t = {{1, {2}}} t[1][2][2] = 5 print(t[1][1], t[1][2][1], t[1][2][2])", "1\t2\t5\n"},
    {"ManyListItemsFlush", "local t = {1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,"
                           "29,30,31,32,33,34,35} print(t[1], t[32], t[33], t[35], t[36])",
     "1\t32\t33\t35\tnil\n"},
    {"OpenCallFillsList", "local function f() return 1, 2, 3 end local t = {0, f()} print(t[1], t[4], t[5])",
     "0\t3\tnil\n"},
    {"MultipleAssignment", "local a, b, c = 1, 2 a, b = b, a print(a, b, c)", "2\t1\tnil\n"},
    {"AssignmentConflict", "local t = {} local i = 1 i, t[i] = i + 1, 20 print(i, t[1], t[2])", "2\t20\tnil\n"},
    {"ClosuresAndUpvalues",
     "local function counter() local n = 0 return function() n = n + 1 return n end end "
     "local c1, c2 = counter(), counter() c1() c1() print(c1(), c2())",
     "3\t1\n"},
    {"SharedUpvalue",
     "local function pair() local v = 0 return function(x) v = x end, function() return v end end "
     "local set, get = pair() set(7) print(get())",
     "7\n"},
    {"UpvalueOfUpvalue", "local a = 1 local function f() return function() return a end end a = 2 print(f()())", "2\n"},
    {"ClosuresPerIteration",
     "local f = {} for i = 1, 3 do local x = i * 10 f[i] = function() return x end end print(f[1](), f[3]())",
     "10\t30\n"},
    {"VarargsThroughArg", "local function f(a, ...) return a, arg.n, arg[1], arg[2] end print(f(1, 'x', nil))",
     "1\t2\tx\tnil\n"},
    {"VarargsEmpty", "local function f(...) return arg.n end print(f())", "0\n"},
    {"MissingArgumentsAreNil", "local function f(a, b, c) return c, b end print(f(1))", "nil\tnil\n"},
    {"TailCall", "local function loop(n) if n == 0 then return 'done' end return loop(n - 1) end print(loop(10000))",
     "done\n"},
    {"ReturnsMeetCallCounts",
     "local function none() end local function three() return 1, 2, 3 end local function open() return 0, three() end "
     "local a, b = none() local c, d = three() local e, f, g, h, i = open() "
     "print(a, b, c, d, e, f, g, h, i, (three())) print(open())",
     "nil\tnil\t1\t2\t0\t1\t2\t3\tnil\t1\n0\t1\t2\t3\n"},
    {"ReturnsAcrossStackGrowth",
     "local function deep(n, a) if n == 0 then return a, n end local x, y = deep(n - 1, a + 1) return x, y + 1 end "
     "print(deep(3000, 0))",
     "3000\t3000\n"},
    {"TailCalledFramesReturnToTheirCaller",
     "local function two(a) return a, a * 2 end local function va(...) return arg[1], arg.n end "
     "local function t1(x) return two(x) end local function t2(x) return va(x, 1) end "
     "local a, b = t1(3) local c, d = t2(4) print(a, b, c, d)",
     "3\t6\t4\t2\n"},
    {"CallMetamethodReturns",
     "local t = setmetatable({}, {__call = function(self, x) return x + 1, 'c' end}) "
     "local function f() local a, b, c = t(1) return a, b, c end print(f())",
     "2\tc\tnil\n"},
    {"MetamethodFromCalledFrameReturnsToIt",
     "local t = setmetatable({}, {__index = function(t, k) return k * 2 end}) "
     "local function g(n) if n == 0 then return 0 end return g(n - 1) + 1 end "
     "local function h() local a = g(3) return a + t[a] end print(h())",
     "9\n"},
    {"Recursion", "local function fib(n) if n < 2 then return n end return fib(n-1) + fib(n-2) end print(fib(20))",
     "6765\n"},
    {"Methods", "local o = {v = 4} function o:get(x) return self.v + x end print(o:get(1), o.get(o, 2))", "5\t6\n"},
    {"NumericFor", "local s = '' for i = 3, 1, -1 do s = s .. i end for i = 1, 2, 0.5 do s = s .. ',' .. i end print(s)",
     "321,1,1.5,2\n"},
    {"GenericForOverTable", "local n = 0 for k, v in {'a', 'b', x = 'c'} do n = n + 1 end print(n)", "3\n"},
    {"GenericForWithIterator",
     "local function iter(n, i) if i < n then return i + 1, (i + 1) * 2 end end "
     "for i, d in iter, 3, 0 do print(i, d) end",
     "1\t2\n2\t4\n3\t6\n"},
    {"WhileAndRepeat", "local i = 0 while i < 3 do i = i + 1 end repeat i = i - 2 until i < 0 print(i)", "-1\n"},
    {"IfElseifElse", "for i = 1, 3 do if i == 1 then print('a') elseif i == 2 then print('b') else print('c') end end",
     "a\nb\nc\n"},
    {"PowIsXorForNumbers", "print(2 ^ 3, 6 ^ 6, 5 ^ 1, 2 ^ 3 & 7)", "1\t0\t4\t1\n"},
    {"BitwiseOperators", "print(5 & 3, 5 | 3, 1 << 31, 1 << 32, 256 >> 4, 1 << 33)", "1\t7\t2147483648\t1\t16\t2\n"},
    {"BitwiseClamps", "print(-1 & 255, 4294967296 & 1, 3.9 | 0, 4294967295 | 0, (0/0) | 0)",
     "0\t1\t3\t4294967295\t2147483648\n"},
    {"BitwisePriority", "print(1 + 2 & 3, 1 & 2 + 3, 2 * 3 & 1, 1 << 2 << 3, -1 & 3, 3 | 4 == 7)",
     "3\t3\t2\t32\t0\ttrue\n"},
    {"HexNumerals", "print(0x10, 0xff, 0xFFFFFFFF, .0x10, 0x0000000f)", "16\t255\t4294967295\t16\t15\n"},
    {"HexEscapes", "print('\\x41\\x4' == 'A\\4', '\\xg', '\\65\\066', 'a\\\\b')", "true\txg\tAB\ta\\b\n"},
    {"WideLiterals", "local w = L\"h\\x00e9llo\" print(w, L\"a\" == L\"a\", L\"a\" == 'a')", "h\xC3\xA9llo\ttrue\tfalse\n"},
    {"WideConcatenation", "print(L\"x\" .. 1 .. L\"y\", 1 .. 2 .. L\"z\", L\"\" .. 5)", "x1y\t12z\t5\n"},
    {"WideArithmetic", "print(L\"10\" + 1, L\"0x10\" * 1, -L\"2\")", "11\t16\t-2\n"},
    {"WideKeysDiffer", "local t = {} t.ab = 1 t[L\"ab\"] = 2 local k = L\"a\" .. L\"b\" print(t.ab, t[k], t[L\"\"])",
     "1\t2\tnil\n"},
    {"WideArgumentCall", "local function f(s) return s .. L\"!\" end print(f L\"hi\")", "hi!\n"},
    {"BreakCounted",
     "for i = 1, 3 do for j = 1, 3 do if j == 2 then break 2 end print(i, j) end end "
     "for i = 1, 2 do for j = 1, 3 do if j == 2 then break 1 end print(i, j) end end",
     "1\t1\n1\t1\n2\t1\n"},
    {"ContinueInLoops",
     "local s = '' for i = 1, 4 do if i == 2 then continue end s = s .. i end "
     "local n = 0 while n < 4 do n = n + 1 if n == 3 then continue end s = s .. 'w' .. n end "
     "local r = 0 repeat r = r + 1 if r < 3 then continue end s = s .. 'r' .. r until r >= 3 print(s)",
     "134w1w2w4r3\n"},
    {"ContinueCounted",
     "local s = '' for i = 1, 2 do for j = 1, 3 do if j == 2 then continue 2 end s = s .. i .. j end end print(s)",
     "1121\n"},
    {"ContinueClosesCapturedLocals",
     "local f = {} for i = 1, 2 do local x = i * 10 f[i] = function() return x end if i == 1 then continue end end "
     "print(f[1](), f[2]())",
     "10\t20\n"},
    {"GenericForContinue",
     "local function it(n, i) if i < n then return i + 1 end end local s = '' "
     "for i in it, 4, 0 do if i == 2 then continue end s = s .. i end print(s)",
     "134\n"},
    {"TableHints", "local t = {&8 &16} t[1] = 1 t.x = 2 local u = {&2 10, 20, 30} print(t[1], t.x, u[3])", "1\t2\t30\n"},
    {"IndexingNumbersReadsTheirTable", "print((5).x, (true).y)", "nil\tnil\n"},
    {"StringsShareTheirTypeTable", "local s = '' s.x = 1 print(('abc').x, (7).x)", "1\tnil\n"},
    {"MetatableIndexOnTableSlot",
     "local t = {} local mt = {__index = function(t, k) return k .. '!' end} "
     "local function f() end f.x = 1 print(f.x, (print).x)",
     "1\t1\n"},
    {"ComparisonOfNumbersAndStrings", "print(10 == '10', 2 < 10, '2' < '10')", "false\ttrue\tfalse\n"},
    {"LongStringsAndComments", "--[[ comment\n]] print([[\nline1\n[[nested]] ]]) -- tail", "line1\n[[nested]] \n"},
    {"ShebangLineSkipped", "#!/bin/interp\nprint(1)", "1\n"},
    {"SemicolonsAndParens", "local a = (1); local b = ((2)); print(a + b);", "3\n"},
};

// Has to follow the table, since ValuesIn needs the array's type and size. A row added to the
// array becomes a test without any other change.
INSTANTIATE_TEST_SUITE_P(Scripts, Language, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
