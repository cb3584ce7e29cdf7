// The string library as scripts see it, run through canopy-lua.
#include <gtest/gtest.h>

#include "scriptrunner.h"

// hex(s): the bytes of s as upper-case hexadecimal pairs separated by blanks.
static const char* const kHex =
    "function hex(s) local t = {} for i = 1, string.len(s) do "
    "t[i] = string.format('%02X', string.byte(s, i)) end return table.concat(t, ' ') end";

// Results are the first and last positions, counted from 1, followed by the captures. An empty
// capture '()' yields a position instead of text: in 'hello', '()ll()' gives 3 and 5, the second
// being one past the match.
TEST(StringLibrary, FindWithPatternsAndCaptures) {
  ScriptRunner runner;
  // Where a case prints two calls, Lua cuts the first to one result, so '2 2 3' is a start
  // followed by a full pair. A start beyond the end is pulled back to one past the last byte: the
  // empty pattern from 10 in 'abc' matches at 4 and ends at 3. In 'x(a(b)c' the outer bracket
  // never closes, so '%b()' fails there and the scan goes on to the inner pair at 4 to 6.
  runner.ExpectCases({
      {"print(string.find('hello world', 'o w'))", "5\t7"},
      {"print(string.find('hello', 'l+'))", "3\t4"},
      {"print(string.find('hello', '(l)(l)'))", "3\t4\tl\tl"},
      {"print(string.find('hello', '()ll()'))", "3\t4\t3\t5"},
      {"print(string.find('hello', '^h'), string.find('hello', '^e'))", "1\tnil"},
      {"print(string.find('hello', 'o$'))", "5\t5"},
      {"print(string.find('a.b', '.', 1, true))", "2\t2"},
      {"print(string.find('abc', 'b', -1), string.find('abc', 'b', -2))", "nil\t2\t2"},
      {"print(string.find('abc', '', 10))", "4\t3"},
      {"print(string.find('THE (quick) fox', '%((%a+)%)'))", "5\t11\tquick"},
      {"print(string.find('key = value', '(%w+)%s*=%s*(%w+)'))", "1\t11\tkey\tvalue"},
      {"print(string.find('x(a(b)c)y', '%b()'))", "2\t8"},
      {"print(string.find('x(a(b)c', '%b()'))", "4\t6"},
      {"print(string.find('THE (quick) fox', '%f[%a]%a+', 5))", "6\t10"},
      {"print(string.find('say \"hi\" now', '([\"\\'])(.-)%1'))", "5\t8\t\"\thi"},
      {"print(string.find('aaa', 'a-b'), string.find('aaab', 'a-b'))", "nil\t1\t4"},
      {"print(string.find('abc', '[b-c]+'), string.find('abc', '[^a]'))", "2\t2\t2"},
      {"print(string.find('a]b', '[]]'), string.find('a1_', '[%d_]+'))", "2\t2\t3"},
      {"print(string.find('a\\0b', '%z'), string.find('  x', '%S'))", "2\t3\t3"},
      {"print(('abc'):find('c'))", "3\t3"},
  });
}

// Patterns aren't checked in advance; a fault is raised when matching reaches it. The two limits
// are tested with generated patterns: 33 captures are one too many, and 300 optional items nest
// too deeply for the matcher.
TEST(StringLibrary, MalformedPatternsRaiseTheirErrors) {
  ScriptRunner runner;
  // A pattern of just ')' has no magic character and is searched as plain text, so it's found at
  // 2. After '.' the same character is a closing bracket with no open capture and raises an error.
  // Wide strings aren't converted for patterns, so L"x" is refused as a subject.
  runner.ExpectCases({
      {"string.find('a', '%')", "error: t:1: malformed pattern (ends with `%')"},
      {"string.find('a', '[a')", "error: t:1: malformed pattern (missing `]')"},
      {"string.find('a', '(')", "error: t:1: unfinished capture"},
      {"string.find('a', '.)')", "error: t:1: invalid pattern capture"},
      {"print(string.find('a)', ')'))", "2\t2"},
      {"string.find('a', '%1')", "error: t:1: invalid capture index"},
      {"string.find('a', '%b')", "error: t:1: unbalanced pattern"},
      {"string.find('a', '%fa')", "error: t:1: missing `[' after `%f' in pattern"},
      {"string.find('a', string.rep('()', 33))", "error: t:1: too many captures"},
      {"string.find(string.rep('a', 300), string.rep('a?', 300))", "error: t:1: pattern too complex"},
      {"string.find(L\"x\", 'x')", "error: t:1: bad argument #1 to `find' (string expected, got wstring)"},
  });
}

// Replacements can be text, a number, a wide string or a function. A function that returns nothing
// deletes the match, so 'abc' becomes 'ac'. Wide text is narrowed to its low bytes, which turns
// 0x0141 into 'A'.
TEST(StringLibrary, GsubAndGfind) {
  ScriptRunner runner;
  // An empty pattern matches before each byte and once at the end, giving 6 replacements in
  // 'hello' and 4 rounds of gfind in 'abc'. An anchored pattern is tried once only, so 'hh'
  // becomes 'Hh'. In replacement text '%1' inserts a capture, or its position as a number for
  // '()', and '%%' inserts a percent sign. '%0' is not a name for the whole match and raises an
  // error.
  runner.ExpectCases({
      {"print(string.gsub('hello world', 'o', '0'))", "hell0 w0rld\t2"},
      {"print(string.gsub('hello world', '(%w+)', '<%1>'))", "<hello> <world>\t2"},
      {"print(string.gsub('hello', '', '-'))", "-h-e-l-l-o-\t6"},
      {"print(string.gsub('abc', '(%w)', '%1-', 2))", "a-b-c\t2"},
      {"print(string.gsub('abc', 'b', function(c) return string.upper(c) end))", "aBc\t1"},
      {"print(string.gsub('abc', 'b', function() end))", "ac\t1"},
      {"print(string.gsub('a=1, b=2', '(%w+)=(%w+)', '%2=%1'))", "1=a, 2=b\t2"},
      {"print(string.gsub('abc', '()(b)', '[%1%2]'))", "a[2b]c\t1"},
      {"print(string.gsub('hello', '^h', 'H'), string.gsub('hh', '^h', 'H'))", "Hello\tHh\t1"},
      {"print(string.gsub('a', 'a', '%%'))", "%\t1"},
      {"print(string.gsub('f(a(b)) g(c)', '%b()', ''))", "f g\t2"},
      {"print(string.gsub('abc', 'b', 5))", "a5c\t1"},
      {"print(string.gsub('abc', 'b', L\"x\"))", "axc\t1"},
      {"print(string.gsub('abc', 'b', function() return L\"\\x0141\" end))", "aAc\t1"},
      {"string.gsub('abc', '%w', '%0')", "error: t:1: invalid capture index"},
      {"string.gsub('abc', '.', {})", "error: t:1: bad argument #3 to `gsub' (string or function expected)"},
      {"string.gsub('abc', '.')", "error: t:1: bad argument #3 to `gsub' (string or function expected)"},
      {"local t = {}; for w in string.gfind('one two three', '%a+') do table.insert(t, w) end\n"
       "print(table.concat(t, ','))",
       "one,two,three"},
      {"for k, v in string.gfind('a=1, b=2', '(%w+)=(%w+)') do print(k, v) end", "a\t1\nb\t2"},
      {"local n = 0; for w in string.gfind('abc', 'x*') do n = n + 1 end; print(n)", "4"},
  });
}

// Scans and repetitions pass over places where a pattern's leading byte is missing; what the
// skipped attempts would have raised must still be raised.
TEST(StringLibrary, ScansPassOverStartsThatCannotMatch) {
  // In 'aaac aab' the runs starting at 1, 2 and 3 all stop at the 'c', and the match begins at 6.
  // The capture must hold the 'aa' of that attempt and nothing from the failed ones.
  ScriptRunner runner;
  // 'aac' has no 'b', yet 'a+)b' must still reach the ')' and report it. In the same way 199
  // optional items raise the depth error although no 'b' exists to match, while 150 of them stay
  // within the limit and match all 151 bytes. The remaining cases check that copying skipped text
  // in gsub and gfind loses nothing: 'one two' without each 'o' is 'ne tw', with a count of 2.
  runner.ExpectCases({
      {"print(string.find('aaac aab', '(a+)b'))", "6\t8\taa"},
      {"print(string.find('xaab', '((a+))b'))", "2\t4\taa\taa"},
      {"print(string.find('abcabc', 'c(.?)', 4))", "6\t6\t"},
      {"print(string.find('ab+ab', 'b+a'))", "nil"},
      {"string.find('aac', 'a+)b')", "error: t:1: invalid pattern capture"},
      {"string.find(string.rep('a', 199) .. 'c', string.rep('a?', 199) .. 'a*b')",
       "error: t:1: pattern too complex"},
      {"print(string.find(string.rep('a', 150) .. 'b', string.rep('a?', 150) .. 'a*b'))", "1\t151"},
      {"print(string.gsub('banana', '(a)', '[%1]'))", "b[a]n[a]n[a]\t3"},
      {"print(string.gsub('aXbXc', 'X', '', 1))", "abXc\t1"},
      {"print(string.gsub('one two', 'o', function() end))", "ne tw\t2"},
      {"local t = {} for d in string.gfind('k1=v1;k2=v2', 'k(%d)') do table.insert(t, d) end\n"
       "print(table.concat(t, ','))",
       "1,2"},
  });
}

// Each class letter and its capital on control bytes, blanks, digits, letters, punctuation and
// bytes from 128: the remaining lengths after removing the class, then its complement.
TEST(StringLibrary, ClassesOfEveryKindOfByte) {
  // The sample has 16 bytes, so the two lengths for a class must add up to 16. For 'a' the six
  // letters go, leaving 10, and removing the complement leaves those 6, which prints as a106.
  ScriptRunner runner;
  // The classes must not depend on the locale: bytes 128 and 255 belong to none of them. The
  // underscore counts as punctuation but not under '%w', which leaves 8 and 8. string.gsub also
  // returns a count, but string.len reads only its first argument.
  runner.ExpectCases({
      {"local s = string.char(0, 9, 13, 32, 48, 57, 65, 70, 90, 95, 97, 102, 122, 127, 128, 255)\n"
       "local c = {} for _, k in ipairs({'a', 'c', 'd', 'l', 'p', 's', 'u', 'w', 'x', 'z'}) do\n"
       "  table.insert(c, k .. string.len(string.gsub(s, '%' .. k, '')) ..\n"
       "    string.len(string.gsub(s, '%' .. string.upper(k), '')))\n"
       "end print(table.concat(c, ' '))",
       "a106 c124 d142 l133 p151 s133 u133 w88 x106 z151"},
  });
}

// Integer options drop the fraction toward zero, so -3.9 prints as -3, and clamp to their range:
// '%x' of -1 is 0, '%u' of 5e9 is 4294967295 and '%d' of 1e300 is 2147483647. None of them wraps
// around.
TEST(StringLibrary, PublishedFormats) {
  ScriptRunner runner;
  // '%q' writes text that Lua can read back: a zero byte becomes \000, and a newline becomes a
  // backslash followed by a real newline. Width and precision take at most two digits each, and
  // the whole specification has a length limit of its own, which a long run of flags can pass. A
  // shorter run of plus signs is still accepted and prints +1. The string of 150 bytes checks that
  // '%s' isn't bound to a small buffer.
  runner.ExpectCases({
      {"print(string.format('%d %5.2f %s %x %X %o', 42, 3.14159, 'hi', 255, 255, 8))", "42  3.14 hi ff FF 10"},
      {"print(string.format('%5s|%-5s|%5.1s|', 'ab', 'ab', 'abc'))", "   ab|ab   |    a|"},
      {"print(string.format('%c%c %i %e %g %%', 72, 105, 7, 1.5, 0.5))", "Hi 7 1.500000e+00 0.5 %"},
      {"print(string.format('%x %u %d %d', -1, 5e9, 3.9, -3.9))", "0 4294967295 3 -3"},
      {"print(string.format('%d', 1e300))", "2147483647"},
      {"print(string.format('%q', 'a\\0b'))", "\"a\\000b\""},
      {"print(string.format('%q', 'a\"b\\\\c\\n'))", "\"a\\\"b\\\\c\\\n\""},
      {"print(string.len(string.format('%s!', string.rep('x', 150))))", "151"},
      {"print(string.format('%s %s', 1, 'x'))", "1 x"},
      {"string.format('%y', 1)", "error: t:1: invalid option to `format'"},
      {"string.format('%123d', 1)", "error: t:1: invalid format (width or precision too long)"},
      {"string.format('%1.123f', 1)", "error: t:1: invalid format (width or precision too long)"},
      {"string.format('%1$d', 1)", "error: t:1: obsolete option (d$) to `format'"},
      {"string.format('%--------------------d', 1)", "error: t:1: invalid format (too long)"},
      {"string.format('%++++++++++++++++++d', 1)", "error: t:1: invalid format (too long)"},
      {"string.format('%+++++++++++++99.99f', 1)", "error: t:1: invalid format (too long)"},
      {"print(string.format('%+++++++++++++++++d', 1))", "+1"},
      {"string.format('%d')", "error: t:1: bad argument #2 to `format' (number expected, got no value)"},
      {"string.format('abc%')", "error: t:1: invalid option to `format'"},
      {"string.format('%s', L\"x\")", "error: t:1: bad argument #2 to `format' (string expected, got wstring)"},
  });
}

// The '%b' options write raw little-endian bytes instead of digits: 258 is 0x0102 and comes out as
// 02 01. 'f' writes 4 bytes and 'F' writes 8. A byte wraps, so 300 gives 2C.
TEST(StringLibrary, ExtendedFormats) {
  ScriptRunner runner;
  // An unknown letter after '%b' writes nothing but still uses up its argument: '[%bx%d]' with 5
  // and 7 gives '[7]'. Width and precision have no effect on the raw forms. '%B' accepts nil as
  // false but refuses a number. '%Q' writes a source literal with escapes in hexadecimal, so
  // decimal \200 becomes \xc8, and a wide string gets the L prefix and four digits.
  runner.ExpectCases(
      {
          {"print(hex(string.format('%bw', 258)), hex(string.format('%bd', -1)), hex(string.format('%bb', 300)))",
           "02 01\tFF FF FF FF\t2C"},
          {"print(hex(string.format('%bf', 1)), hex(string.format('%bF', 1)))",
           "00 00 80 3F\t00 00 00 00 00 00 F0 3F"},
          {"print(string.format('[%bx%d]', 5, 7), string.format('%5.2bb', 65))", "[7]\tA"},
          {"print(string.format('%B %B %B', true, false, nil))", "true false false"},
          {"string.format('%B', 1)", "error: t:1: bad argument #2 to `format' (boolean expected, got number)"},
          {"print(string.format('%Q', '\\t\"\\1'))", "\"\\t\\\"\\x01\""},
          {"print(string.format('%Q', '\\a\\b\\n\\r\\v\\f\\\\x\\200'))", "\"\\a\\b\\n\\r\\v\\f\\\\x\\xc8\""},
          {"print(string.format('%Q', L\"\\x0141\"), string.format('%Q', L\"a\\\"b\\t\"))",
           "L\"\\x0141\"\tL\"a\\\"b\\t\""},
          {"print(string.format('%Q', 12))", "\"12\""},
          {"string.format('%Q', {})", "error: t:1: bad argument #2 to `format' (string expected, got table)"},
      },
      kHex);
}

// string.lualex resolves the escapes in a text. Each backslash it should receive is written four
// times here, because the C++ literal halves them once and the Lua literal in the snippet halves
// them again.
TEST(StringLibrary, Lualex) {
  ScriptRunner runner;
  // The second argument selects the result: 0 gives narrow text and 1 gives the bytes of wide
  // units, so \x0141 becomes 41 01. An unknown escape keeps its letter, and a hex escape without
  // digits keeps the x. \300 wraps to 44, a comma. A backslash at the very end becomes a zero
  // byte.
  runner.ExpectCases(
      {
          {"print(hex(string.lualex('a\\\\tb\\\\x41\\\\65d', 0)))", "61 09 62 41 41 64"},
          {"print(string.lualex('\\\\q\\\\xg\\\\300', 0))", "qxg,"},
          {"print(hex(string.lualex('ab\\\\', 0)), string.lualex('\\\\\\\\\\\\\"', 0))", "61 62 00\t\\\""},
          {"print(hex(string.lualex('a\\\\x0141\\\\n', 1)))", "61 00 41 01 0A 00"},
          {"print(string.lualex('', 0) == '')", "true"},
          {"string.lualex('a')", "error: t:1: bad argument #2 to `lualex' (number expected, got no value)"},
      },
      kHex);
}

// The metatable of narrow strings is the string table itself, which makes s:upper() work and sends
// an assignment such as s.extra = 1 into that table. The case clears the field again because all
// cases share one state. Wide strings have no such methods, so w:len() fails.
TEST(StringLibrary, BasicFunctionsAndTheStringMetatable) {
  ScriptRunner runner;
  // In a method call the error numbering leaves out the object, so ('x'):rep({}) blames argument
  // 1, and a wrong object is reported as bad self. A position outside the string makes string.byte
  // return no value at all, hence only two numbers for three calls. Repeating two bytes 2147483648
  // times needs 4294967296 bytes, one more than 32 bits can count, and must fail before anything
  // is built. string.dump handles Lua functions only, so print is refused.
  runner.ExpectCases({
      {"print(('abc'):upper(), ('x'):rep(3), getmetatable('x') == string, ('abc').nofield)", "ABC\txxx\ttrue\tnil"},
      {"local s = ''; s.extra = 1; print(('abc').extra, string.extra); string.extra = nil", "1\t1"},
      {"local w = L\"x\"; w:len()", "error: t:1: attempt to call method `len' (a nil value)"},
      {"print(string.sub('hello', 2, -2), string.sub('hello', -3), string.sub('hello', 0), string.sub('hello', 4, 2) == '')",
       "ell\tllo\thello\ttrue"},
      {"print(string.byte('A'), string.byte('abc', -1), string.byte('abc', 10))", "65\t99"},
      {"print(string.char(72, 105), string.char() == '')", "Hi\ttrue"},
      {"string.char(256)", "error: t:1: bad argument #1 to `char' (invalid value)"},
      {"print(string.rep('ab', 3), string.rep('x', 0) == '', string.rep('x', -1) == '')", "ababab\ttrue\ttrue"},
      {"string.rep('xx', 2147483648)", "error: t:1: resulting string too large"},
      {"print(string.len('a\\0b'), string.lower('AbC'), string.upper('a1b'))", "3\tabc\tA1B"},
      {"string.len(L\"x\")", "error: t:1: bad argument #1 to `len' (string expected, got wstring)"},
      {"('x'):rep({})", "error: t:1: bad argument #1 to `rep' (number expected, got table)"},
      {"local t = {rep = string.rep}; t:rep(2)", "error: t:1: calling `rep' on bad self (string expected, got table)"},
      {"print(string.sub(string.dump(function() return 1 end), 2, 4))", "Lua"},
      {"string.dump(print)", "error: t:1: unable to dump given function"},
  });
}
