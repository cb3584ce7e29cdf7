// The base library as scripts see it, run through canopy-lua.
#include <gtest/gtest.h>

#include "scriptrunner.h"

// Runs script source and compares the text it prints, so the base library is judged by its visible
// results. In the ExpectCases rows the first string is the source and the second the expected
// output without its last newline; an error that escapes follows earlier output as a line starting
// with "error: ", with the chunk named t in positions. Tests that need resources or environment
// variables set them on the ScriptRunner before running anything. The CanopyLua tests look at the
// tool itself and compare exit status, output and error text separately.
TEST(BaseLibrary, PrintWritesNarrowAndWideTextOnOneStream) {
  ScriptRunner runner;
  // Wide text is read as UTF-16 and written as UTF-8: 0x0141 becomes two bytes, the pair D83D DE00
  // becomes one four-byte character, and a D800 without its partner becomes the replacement
  // character EF BF BD. The expected "B" is a separate literal because C++ would otherwise take it
  // as part of the hex escape. The last row shows that print looks up the global tostring on each
  // call, so the row must restore it before printing the message.
  runner.ExpectCases({
      {"print(1, \"a\", L\"b\", nil, true)", "1\ta\tb\tnil\ttrue"},
      {"print(L\"\\x0141\\x0042\")", "\xC5\x81" "B"},
      {"print(L\"\\xD83D\\xDE00!\")", "\xF0\x9F\x98\x80!"},
      {"print(L\"\\xD800x\")", "\xEF\xBF\xBDx"},
      {"print(L\"\")", ""},
      {"local old = tostring; tostring = function() return {} end\n"
       "local ok, e = pcall(print, 1); tostring = old; print(e)",
       "`tostring' must return a string to `print'"},
  });
}

TEST(BaseLibrary, PrintWritesLongWideTextWhole) {
  ScriptRunner runner;
  // The long text must not be cut at the size of some conversion buffer, and 'end' shows that the
  // next argument still follows it. Run keeps the final newline that the ExpectCases rows leave
  // off.
  ScriptResult const r = runner.Run("print(towstring(string.rep('a', 2000)), 'end')");
  EXPECT_EQ(r.out, std::string(2000, 'a') + "\tend\n");
}

TEST(BaseLibrary, TostringTowstringTonumber) {
  ScriptRunner runner;
  // tostring keeps only the low byte of each wide unit, so 0x0141 turns into 0x41, 'A', where
  // print would write the whole character. towstring goes the other way with sign extension: byte
  // 128 becomes 0xff80. A missing argument is an error, while an explicit nil is converted to the
  // text "nil". With a base, digits must be below it: 'z' in base 36 is 35, but '8' in base 8
  // gives nil.
  runner.ExpectCases({
      {"print(tostring(L\"\\x0141\\x0042\"), tostring(L\"\") == '', type(tostring(L\"x\")))", "AB\ttrue\tstring"},
      {"print(tostring(nil), tostring(false), tostring(12.5), tostring('s'))", "nil\tfalse\t12.5\ts"},
      {"print(string.sub(tostring({}), 1, 7), string.sub(tostring(print), 1, 10))", "table: \tfunction: "},
      {"print(tostring(setmetatable({}, {__tostring = function() return 'T' end})))", "T"},
      {"local w = {towstring(nil), towstring(true), towstring(12.5), towstring('ab')}\n"
       "print(type(w[1]), w[1], w[2], w[3], w[4])",
       "wstring\tnil\ttrue\t12.5\tab"},
      {"print(string.format('%Q %Q', towstring('a\\128'), towstring('')))", "L\"a\\xff80\" L\"\""},
      {"print(string.sub(tostring(towstring({})), 1, 7))", "table: "},
      {"towstring()", "error: t:1: bad argument #1 to `towstring' (value expected)"},
      {"print(tonumber(L\"ff\", 16), tonumber(L\"0x10\"), tonumber(L\"12a\"))", "255\t16\tnil"},
      {"print(tonumber(towstring(string.rep('1', 100)), 16))", "nil"},
      {"tonumber(L\"ff\", 40)", "error: t:1: bad argument #2 to `tonumber' (base out of range)"},
      {"print(tonumber('10', 2), tonumber('  12  '), tonumber('z', 36), tonumber('8', 8), tonumber('1e2'))",
       "2\t12\t35\tnil\t100"},
      {"print(tonumber('abc'), tonumber('7 x', 10), tonumber({}))", "nil\tnil\tnil"},
      {"tonumber()", "error: t:1: bad argument #1 to `tonumber' (value expected)"},
      {"print(type(L\"x\"), type(print), type(nil), type(coroutine.create(function() end)))",
       "wstring\tfunction\tnil\tthread"},
      {"print(_VERSION, _G == getfenv(1), _G._G == _G)", "Lua 5.0.2\ttrue\ttrue"},
  });
}

TEST(BaseLibrary, ErrorsAndProtectedCalls) {
  ScriptRunner runner;
  runner.ExpectCases({
      {"print(pcall(function() error('boom') end))", "false\tt:1: boom"},
      {"local function f() error('boom', 2) end\nprint(pcall(function()\n f() end))", "false\tt:3: boom"},
      {"print(pcall(error, 'plain', 0))", "false\tplain"},
      {"local ok, e = pcall(error, {code = 7}); print(type(e), e.code)", "table\t7"},
      {"local ok, e = pcall(error, L\"w\", 0); print(type(e), e)", "wstring\tw"},
      {"local ok, e = pcall(function() error(L\"w\") end); print(e)", "attempt to concatenate a wstring value"},
      {"assert(false)", "error: t:1: assertion failed!"},
      {"assert(nil, 'why')", "error: t:1: why"},
      {"print(assert(1, 2))", "1"},
      {"print(pcall(nil))", "false\tattempt to call a nil value"},
      {"print(xpcall(function() error('x') end, function(m) return 'handled: ' .. m end))",
       "false\thandled: t:1: x"},
      {"print(xpcall(function() return 1, 2 end, print))", "true\t1\t2"},
  });
}

TEST(BaseLibrary, TablesAndMetatables) {
  ScriptRunner runner;
  // unpack trusts the field n over the real contents: n = 2 drops the third item, and a huge n is
  // refused as a stack overflow. ipairs stops at the first nil, so 4 is never reached and n ends
  // at 2. A plain new table already has a metatable, and strings have the string table itself as
  // theirs. A __metatable field is what getmetatable returns, and it makes setmetatable fail.
  // newproxy(true) creates a metatable of its own, newproxy(p) shares that of p, and newproxy()
  // has a different one.
  runner.ExpectCases({
      {"print(unpack({1, 2, 3}))", "1\t2\t3"},
      {"print(unpack({n = 2, 1, 2, 3}))", "1\t2"},
      {"print(unpack({n = 100000}))", "error: t:1: stack overflow (table too big to unpack)"},
      {"local s = 0; for k, v in pairs({a = 1, b = 2, 3}) do s = s + v end; print(s)", "6"},
      {"local n = 0; for i, v in ipairs({1, 2, nil, 4}) do n = i end; print(n)", "2"},
      {"print(next({}), next({5}))", "nil\t1\t5"},
      {"local t = setmetatable({}, {__index = function() return 1 end}); print(t.x, rawget(t, 'x'))", "1\tnil"},
      {"local t = {}; print(rawset(t, 'k', 2) == t, t.k, rawequal(t, t), rawequal(t, {}))", "true\t2\ttrue\tfalse"},
      {"local t = setmetatable({}, {__metatable = 'locked'}); print(getmetatable(t)); setmetatable(t, {})",
       "locked\nerror: t:1: cannot change a protected metatable"},
      {"setmetatable({}, 5)", "error: t:1: bad argument #2 to `setmetatable' (nil or table expected)"},
      {"print(getmetatable('x') == string, getmetatable({}) ~= nil, getmetatable(nil))", "true\ttrue\tnil"},
      {"print(getmetatable(5) == getmetatable(6), getmetatable(5) ~= getmetatable('x'))", "true\ttrue"},
      {"local function f() return x end; setfenv(f, {x = 5}); print(f(), getfenv(f).x)", "5\t5"},
      {"setfenv(-1, {})", "error: t:1: bad argument #1 to `setfenv' (level must be non-negative)"},
      {"getfenv(50)", "error: t:1: bad argument #1 to `getfenv' (invalid level)"},
      {"local p = newproxy(); print(type(p), getmetatable(p) ~= nil)", "userdata\ttrue"},
      {"local p = newproxy(true); local q = newproxy(p)\n"
       "print(getmetatable(p) == getmetatable(q), getmetatable(p) ~= getmetatable(newproxy()))",
       "true\ttrue"},
      {"newproxy({})", "error: t:1: bad argument #1 to `newproxy' (boolean or proxy expected)"},
      {"local a, b = gcinfo(); collectgarbage(); print(type(a), type(b))", "number\tnumber"},
  });
}

TEST(BaseLibrary, Coroutines) {
  ScriptRunner runner;
  // The first resume passes the function's arguments and returns true with the yielded 3. The 10
  // given to the second becomes the result of yield, so the function returns 20 and the coroutine
  // is dead. In the status row, co is declared before it is assigned so that the function body can
  // refer to it. wrap leaves out the leading true and raises failures in the caller instead; it
  // joins text to the message on the way, so even a level 0 wide message ends as a concatenation
  // error.
  runner.ExpectCases({
      {"local co = coroutine.create(function(a, b) local c = coroutine.yield(a + b); return c * 2 end)\n"
       "print(coroutine.resume(co, 1, 2)); print(coroutine.resume(co, 10))\n"
       "print(coroutine.status(co)); print(coroutine.resume(co))",
       "true\t3\ntrue\t20\ndead\nfalse\tcannot resume dead coroutine"},
      {"local co; co = coroutine.create(function() print(coroutine.status(co)) end)\n"
       "print(coroutine.status(co)); coroutine.resume(co)",
       "suspended\nrunning"},
      {"local f = coroutine.wrap(function(x) coroutine.yield(x + 1); return 'done' end); print(f(1), f())",
       "2\tdone"},
      {"local f = coroutine.wrap(function() error('oops') end); print(pcall(f))", "false\tt:1: oops"},
      {"local f = coroutine.wrap(function() error(L\"w\", 0) end); print(pcall(f))",
       "false\tattempt to concatenate a wstring value"},
      {"coroutine.create(print)", "error: t:1: bad argument #1 to `create' (Lua function expected)"},
      {"coroutine.resume(5)", "error: t:1: bad argument #1 to `resume' (coroutine expected)"},
  });
}

// Values that pass between the two threads' stacks, with the stacks growing under them, and
// failures inside the resumed thread.
TEST(BaseLibrary, CoroutinesPassValuesAndFailures) {
  ScriptRunner runner;
  // In the first row 300 values go in and come back behind true, so the table has 301 items and
  // the last is 300; the second resume returns the count 300 with the first and last values.
  // deep(500) adds 1 per level to the 5 passed to yield, giving 505. The third row collects
  // between resumes, with 400 and then 300 nested calls, and must still total 700. Yielding below
  // pcall or table.foreach is refused because a C call lies in between: pcall catches that error,
  // so resume reports true and then false, while under table.foreach it ends the coroutine.
  runner.ExpectCases({
      {"local t = {} for i = 1, 300 do t[i] = i end\n"
       "local co = coroutine.create(function(...)\n"
       "  local r = {coroutine.yield(unpack(arg))} return table.getn(r), r[1], r[300] end)\n"
       "local r = {coroutine.resume(co, unpack(t))}\n"
       "print(table.getn(r), r[1], r[2], r[301]); print(coroutine.resume(co, unpack(t)))",
       "301\ttrue\t1\t300\ntrue\t300\t1\t300"},
      {"local f = coroutine.wrap(function()\n"
       "  local function deep(n) if n == 0 then return coroutine.yield('bottom') end return 1 + deep(n - 1) end\n"
       "  return deep(500) end)\n"
       "print(f()); print(f(5))",
       "bottom\n505"},
      {"local co = coroutine.wrap(function()\n"
       "  local function deep(n) if n == 0 then coroutine.yield('deep') return 0 end return 1 + deep(n - 1) end\n"
       "  local a = deep(400) coroutine.yield(a)\n"
       "  local b = deep(300) return a + b end)\n"
       "print(co()) collectgarbage() print(co()) collectgarbage() print(co()) collectgarbage() print(co())",
       "deep\n400\ndeep\n700"},
      {"local co = coroutine.create(function(a) coroutine.yield(a) local x = nil + a end)\n"
       "print(coroutine.resume(co, 1)); print(coroutine.resume(co)); print(coroutine.status(co), coroutine.resume(co))",
       "true\t1\nfalse\tt:1: attempt to perform arithmetic on a nil value\ndead\tfalse\tcannot resume dead coroutine"},
      {"print(coroutine.resume(coroutine.create(function() return pcall(coroutine.yield, 1) end)))",
       "true\tfalse\tattempt to yield across metamethod/C-call boundary"},
      {"print(coroutine.resume(coroutine.create(function() table.foreach({1}, coroutine.yield) end)))",
       "false\tattempt to yield across metamethod/C-call boundary"},
  });
}

TEST(BaseLibrary, LoadingChunksThroughResourceNames) {
  ScriptRunner runner;
  runner.AddFile("mod.lua", "return 1 + 1\n");
  // Stored with capitals but required as util through lib/?.lua, so the match has to ignore case.
  // The printed line reveals how often the file runs and which name it sees while loading.
  runner.AddFile("Lib/Util.lua", "print('loading', _REQUIREDNAME)\nreturn {v = 42}\n");
  runner.AddFile("plain.lua", "return 7\n");
  // Returns nothing, in which case require hands back true; the global shows that the file did
  // run.
  runner.AddFile("empty.lua", "loaded_empty = true\n");
  runner.AddFile("bad.lua", "x = = 1\n");
  // Names with a leading :: or a user: prefix are refused as not being assets, whether or not such
  // a file exists. loadstring refuses text starting with byte 27, the mark of a precompiled chunk.
  // In the util row 'loading' appears once, since the second require is answered from _LOADED, and
  // _REQUIREDNAME is nil again afterwards. In the row with the x/?/y path, pcall holds the failure
  // so that LUA_PATH can be reset before error(e, 0) raises it again without a position. The last
  // row finds its 39-character prefix at column 1, so the message starts with it.
  runner.ExpectCases({
      {"print(dofile('mod.lua'))", "2"},
      {"print(loadfile('MOD.LUA')())", "2"},
      {"print(loadfile('missing.lua'))", "nil\tcannot read missing.lua: not found"},
      {"print(loadfile('::mod.lua'))", "nil\tcannot read ::mod.lua: not an asset"},
      {"print(loadfile('user:mod.lua'))", "nil\tcannot read user:mod.lua: not an asset"},
      {"dofile('missing.lua')", "error: cannot read missing.lua: not found"},
      {"print(loadstring('return 1 + 1')())", "2"},
      {"print(loadstring('\\27Lua'))", "nil\tcannot load a precompiled chunk from a string"},
      {"LUA_PATH = 'lib/?.lua'; local u = require('util')\n"
       "print(u.v, require('util') == u, _REQUIREDNAME, _LOADED.util == u); LUA_PATH = nil",
       "loading\tutil\n42\ttrue\tnil\ttrue"},
      {"print(require('plain'), require('empty'), loaded_empty)", "7\ttrue\ttrue"},
      {"require('nope')", "error: t:1: could not load package `nope' from path `?;?.lua'"},
      {"LUA_PATH = 'x/?/y/?.lua;?.z'; local ok, e = pcall(require, 'nope'); LUA_PATH = nil; error(e, 0)",
       "error: could not load package `nope' from path `x/?/y/?.lua;?.z'"},
      {"local ok, e = pcall(require, 'bad'); print(string.find(e, \"error loading package `bad' (bad.lua:1:\", 1, true))",
       "1\t39"},
  });
}

TEST(BaseLibrary, RequireReadsThePathFromTheEnvironment) {
  ScriptRunner runner;
  // Applies when the script sets no LUA_PATH global. The file exists only under lib, where the
  // default path ?;?.lua would not find it, so a result proves that the variable was read.
  runner.SetEnv("LUA_PATH", "lib/?.lua");
  runner.AddFile("lib/util.lua", "return 'from lib'\n");
  EXPECT_EQ(runner.Run("print(require('util'))").out, "from lib\n");
}

TEST(CanopyLua, ReportsUncaughtErrorsAndExitStatus) {
  ScriptRunner runner;
  struct Case {
    const char* source;
    int exitCode;
    const char* out;
    const char* err;
  };
  // Run names the script main.lua in positions. Text printed before a failure still reaches the
  // output, the message goes to the error stream and the status is 1. An error value that is not
  // text is described by its type. The last row pins down which libraries scripts get: io, os,
  // math and debug are absent.
  Case const cases[] = {
      {"print('ok')", 0, "ok\n", ""},
      {"print('before')\nerror('boom')", 1, "before\n", "canopy-lua: main.lua:2: boom\n"},
      {"error({})", 1, "", "canopy-lua: (error object is a table value)\n"},
      {"x = = 1", 1, "", "canopy-lua: main.lua:1: unexpected symbol near `='\n"},
      {"print(io, os, math, debug, type(coroutine), type(string), type(table))", 0,
       "nil\tnil\tnil\tnil\ttable\ttable\ttable\n", ""},
  };
  for (Case const& c : cases) {
    ScriptResult const r = runner.Run(c.source);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.source;
    EXPECT_EQ(r.out, c.out) << c.source;
    EXPECT_EQ(r.err, c.err) << c.source;
  }
}

TEST(CanopyLua, PassesArgumentsAndNamesMissingFiles) {
  ScriptRunner runner;
  runner.AddFile("args.lua", "print(arg[0], arg[1], arg.n)\n");
  ScriptResult const r = runner.RunFile("args.lua", {"x", "y"});
  // arg[0] is the script name as given, and arg.n counts only the arguments after it, here 2.
  EXPECT_EQ(r.out, "args.lua\tx\t2\n");
  // A script that cannot be read must be reported by name with status 1, like an error raised
  // inside one.
  ScriptResult const missing = runner.RunFile("nofile.lua");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.err, "canopy-lua: cannot read nofile.lua: not found\n");
}

// The script's folder holds its resources, wherever the tool runs; the working folder does not.
TEST(CanopyLua, TakesTheScriptsOwnFolderForItsResources) {
  ScriptRunner runner;
  // The names asked for differ in case from the stored ones, and require must also add .lua to
  // Lib/More.
  runner.AddFile("Scripts/Main.lua",
                 "print(arg[0], dofile('helper.lua'), require('Lib/More'), loadfile('top.lua'))\n");
  runner.AddFile("Scripts/Helper.lua", "return 'helper'\n");
  runner.AddFile("Scripts/lib/more.lua", "return 'more'\n");
  // Lies next to the Scripts folder, not in it, so loadfile from the script must report it as not
  // found even though it exists.
  runner.AddFile("top.lua", "return 'top'\n");
  // Three spellings of one script: relative, relative with ./ and another case, and absolute. Each
  // must lead to the same resource folder, while arg[0] repeats the spelling given, which is why
  // the expected output begins with path.
  for (std::string const& path : {std::string("Scripts/Main.lua"), std::string("./Scripts/main.lua"),
                                  runner.Folder() + "/Scripts/Main.lua"}) {
    ScriptResult const r = runner.RunFile(path);
    EXPECT_EQ(r.err, "") << path;
    EXPECT_EQ(r.out, path + "\thelper\tmore\tnil\tcannot read top.lua: not found\n") << path;
  }
}
