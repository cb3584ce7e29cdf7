// The table library as scripts see it, run through canopy-lua.
#include <gtest/gtest.h>

#include "scriptrunner.h"

// Feeds short Lua scripts to a script runner and compares what they print, or the error they
// raise, with the text beside them. Expected strings use tabs between the values of one print call
// and line breaks between calls. Failing scripts are expected as a line that starts with "error:",
// so messages are pinned word for word.
TEST(TableLibrary, Sort) {
  ScriptRunner runner;
  // The helper functions in the second argument supply math_mod for the generated data. Its floor
  // goes through "%.0f", which may round up, so 2.7 gives 3 and is then lowered to 2. Values taken
  // modulo 100 or 13 repeat often, so sorting must cope with many equal keys.
  runner.ExpectCases({
      {"local t = {5, 2, 8, 1, 9, 3}; table.sort(t); print(table.concat(t, ' '))", "1 2 3 5 8 9"},
      {"local t = {5, 2, 8, 1, 9, 3}; table.sort(t, function(a, b) return a > b end); print(table.concat(t, ' '))",
       "9 8 5 3 2 1"},
      {"local t = {'pear', 'apple', 'fig'}; table.sort(t); print(table.concat(t, ' '))", "apple fig pear"},
      {"local t = {2, 1}; table.sort(t); local u = {}; table.sort(u); print(t[1], t[2], table.getn(u))", "1\t2\t0"},
      {"local t, x = {}, 1\n"
       "for i = 1, 1000 do x = math_mod(x * 16807, 2147483647); t[i] = math_mod(x, 100) end\n"
       "table.sort(t); local ok = true\n"
       "for i = 2, 1000 do if t[i - 1] > t[i] then ok = false end end; print(ok, table.getn(t))",
       "true\t1000"},
      {"local t = {}; for i = 1, 200 do t[i] = {k = math_mod(i * 7, 13)} end\n"
       "table.sort(t, function(a, b) return a.k < b.k end); print(t[1].k, t[200].k)",
       "0\t12"},
      {"table.sort({1, 2, 3, 4, 5}, function(a, b) return true end)", "error: t:1: invalid order function for sorting"},
      {"table.sort({1, 'x'})", "error: attempt to compare string with number"},
      {"table.sort({}, 5)", "error: t:1: bad argument #2 to `sort' (function expected, got number)"},
  },
  "function math_mod(a, b) return a - b * floor(a / b) end\n"
  "function floor(v) local s = string.format('%.0f', v) local f = tonumber(s) if f > v then f = f - 1 end return f end");
}

TEST(TableLibrary, InsertRemoveAndSizes) {
  ScriptRunner runner;
  // A numeric field n takes precedence as the size; without it setn leaves t.n nil, and counting
  // stops at the first nil, hence 2 for {1, 2, nil, 4}. Removing from an empty table returns no
  // value, as a nil would be printed.
  runner.ExpectCases({
      {"local t = {1, 2, 3}; table.insert(t, 4); table.insert(t, 1, 0); print(table.concat(t, ','), table.getn(t))",
       "0,1,2,3,4\t5"},
      {"local t = {0, 1, 2, 3, 4}; print(table.remove(t), table.remove(t, 1), table.concat(t, ','))", "4\t0\t1,2,3"},
      {"print(table.remove({}))", ""},
      {"local t = {}; table.setn(t, 5); print(table.getn(t), t.n)", "5\tnil"},
      {"local t = {n = 1}; table.setn(t, 4); print(t.n, table.getn({n = 3, 1}))", "4\t3"},
      {"print(table.getn({1, 2, nil, 4}))", "2"},
      {"local t = {n = 0}; table.insert(t, 'a'); print(t.n, t[1])", "1\ta"},
      {"local t = {'a'}; table.insert(t, 3, 'c'); print(table.getn(t), t[2], t[3])", "3\tnil\tc"},
      {"table.getn(5)", "error: t:1: bad argument #1 to `getn' (table expected, got number)"},
      {"table.insert(nil, 1)", "error: t:1: bad argument #1 to `insert' (table expected, got nil)"},
  });
}

TEST(TableLibrary, ConcatAndForeach) {
  ScriptRunner runner;
  // The joined length is 500 * 2 characters plus 499 separators of 2, or 1998. Iteration stops at
  // the first callback result that isn't nil.
  runner.ExpectCases({
      {"print(table.concat({1, 2, 'x'}, '-'), table.concat({'a', 'b', 'c'}, ',', 2, 3), table.concat({}) == '')",
       "1-2-x\tb,c\ttrue"},
      {"local t = {}; for i = 1, 500 do t[i] = 'ab' end; print(string.len(table.concat(t, ', ')))", "1998"},
      {"table.concat({1, {}, 3})", "error: t:1: bad argument #1 to `concat' (table contains non-strings)"},
      {"print(table.concat({L\"ab\", 'c'}))", "abc"},
      {"table.foreachi({'a', 'b'}, print)", "1\ta\n2\tb"},
      {"print(table.foreachi({5, 6, 7}, function(i, v) if v == 6 then return i end end))", "2"},
      {"table.foreach({x = 1}, print)", "x\t1"},
      {"print(table.foreach({}, print))", ""},
  });
}
