// Scripts that fail: the status and the message, with the published wording.
#include <gtest/gtest.h>

#include "script.h"

namespace {

// Runs short Lua scripts that must fail and compares both the status code and the text of the
// error message. Table rows feed one parameterised test, which builds a Script, runs the row's
// text and then reads the message that run left behind. Rows whose script compiles but fails while
// executing expect status 1, and rows the parser rejects expect 3. Limits that need generated
// source, and the way a chunk's name shows up in a message, have tests of their own after the
// table. The wording is compared exactly, so changing an error text in the interpreter means
// changing its row here.
struct Case {
  // Becomes the last part of the googletest name, so it must be unique in the table and hold only
  // letters and digits.
  const char* name;
  const char* script;
  // 1 for an error raised while the script runs, 3 for one found while it is parsed.
  int status;
  // The complete message, including the chunk name and line. Names and tokens are quoted with a
  // backtick in front and an apostrophe behind.
  const char* message;
};

class Errors : public ::testing::TestWithParam<Case> {};

TEST_P(Errors, FailWithMessage) {
  const Case& c = GetParam();
  // A new Script for each row keeps globals set by one script out of the next.
  Script s;
  // The script has to run before message() is read. EXPECT rather than ASSERT lets a wrong status
  // still print the message comparison, which usually tells why the status differs.
  EXPECT_EQ(c.status, s.run(c.script));
  EXPECT_EQ(c.message, s.message());
}

const Case cases[] = {
    // Run-time errors.
    {"ArithOnNil", "local x x = x + 1", 1, "test:1: attempt to perform arithmetic on local `x' (a nil value)"},
    {"IndexGlobalNil", "x.y.z = 1", 1, "test:1: attempt to index global `x' (a nil value)"},
    {"IndexField", "local t = {} t.a.b = 1", 1, "test:1: attempt to index field `a' (a nil value)"},
    {"CallNil", "undefinedfn()", 1, "test:1: attempt to call global `undefinedfn' (a nil value)"},
    {"CallMethod", "local t = {} t:m()", 1, "test:1: attempt to call method `m' (a nil value)"},
    {"CallNumber", "local n = 5 n()", 1, "test:1: attempt to call local `n' (a number value)"},
    {"ConcatTable", "return {} .. 'x'", 1, "test:1: attempt to concatenate a table value"},
    {"NarrowWithWideConcat", "return 'a' .. L\"b\"", 1, "test:1: attempt to concatenate a wstring value"},
    {"WideWithNarrowConcat", "return L\"a\" .. 'b'", 1, "test:1: attempt to concatenate a wstring value"},
    {"CompareNumberString", "return 1 < 'x'", 1, "test:1: attempt to compare number with string"},
    {"CompareTwoTables", "return {} < {}", 1, "test:1: attempt to compare two table values"},
    {"CompareTwoNils", "return nil < nil", 1, "test:1: attempt to compare two nil values"},
    {"CompareWideNarrow", "return L\"a\" < 'a'", 1, "test:1: attempt to compare wstring with string"},
    {"CompareWideCallsTypeTable", "return L\"a\" < L\"b\"", 1, "test:1: attempt to call a table value"},
    {"BitwiseOnString", "return '5' & 1", 1, "test:1: attempt to perform arithmetic on a string value"},
    {"BitwiseNamesNil", "local n return 1 & n", 1, "test:1: attempt to perform arithmetic on local `n' (a nil value)"},
    {"PowOnStrings", "return '2' ^ 3", 1, "test:1: `__pow' (`^' operator) is not a function"},
    {"WideNotNumeral", "return L\"12a\" + 1", 1, "test:1: attempt to perform arithmetic on a wstring value"},
    {"IndexNil", "local v = nil return v.x", 1, "test:1: attempt to index local `v' (a nil value)"},
    {"ForInitial", "for i = {}, 2 do end", 1, "test:1: attempt to perform arithmetic on a table value"},
    {"ForLimit", "for i = 1, {} do end", 1, "test:1: `for' limit must be a number"},
    {"ForStep", "for i = 1, 2, {} do end", 1, "test:1: attempt to perform arithmetic on a table value"},
    {"StackOverflow", "local function f() return 1 + f() end f()", 1, "test:1: stack overflow"},
    {"NilIndexKey", "local t = {} t[nil] = 1", 1, "test:1: table index is nil"},
    {"NaNIndexKey", "local t = {} t[0/0] = 1", 1, "test:1: table index is NaN"},
    // Syntax errors.
    {"BreakOutsideLoop", "break", 3, "test:1: no loop to break near `<eof>'"},
    {"ContinueOutsideLoop", "do continue end", 3, "test:1: no loop to continue near `end'"},
    {"BreakTooFar", "for i = 1, 2 do break 2 end", 3, "test:1: no loop to break near `end'"},
    {"BreakCountZero", "while 1 do break 0 end", 3, "test:1: loop block number out of range near `0'"},
    {"ContinueCount101", "while 1 do continue 101 end", 3, "test:1: loop block number out of range near `101'"},
    {"BreakCountFraction", "while 1 do break 1.5 end", 3, "test:1: loop block number must be integer near `1.5'"},
    {"LoopOfEnclosingFunction", "while 1 do local f = function() break end end", 3,
     "test:1: no loop to break near `end'"},
    {"StatementAfterContinue", "while 1 do continue x = 1 end", 3, "test:1: `end' expected near `x'"},
    {"ContinueIsReserved", "local continue = 1", 3, "test:1: <name> expected near `continue'"},
    {"HintWithoutNumber", "return {&}", 3, "test:1: size expected following & (line 1) near `}'"},
    {"HintFraction", "return {&1.5}", 3, "test:1: size expected following & (line 1) near `1.5'"},
    {"HintTooLarge", "return {&1e300}", 3, "test:1: size expected following & (line 1) near `1e300'"},
    {"CommaAfterHints", "return {&2, 1}", 3, "test:1: unexpected symbol near `,'"},
    {"UnfinishedString", "local s = 'abc", 3, "test:1: unfinished string near `<eof>'"},
    {"NewlineInString", "local s = 'ab\ncd'", 3, "test:1: unfinished string near `'ab'"},
    {"EscapeTooLarge", "return '\\256'", 3, "test:1: escape sequence too large near `''"},
    {"WideEscapeTooLarge", "return L\"a\\256\"", 3, "test:1: escape sequence too large near `\"'"},
    {"HexWithoutDigits", "return 0x", 3, "test:1: malformed number near `0x'"},
    {"HexKeepsNextLine", "return 0x\nfoo", 3, "test:1: malformed number near `0x'"},
    {"UpperXIsAName", "x = 0X1F", 3, "test:1: `=' expected near `<eof>'"},
    {"NineHexDigits", "return 0x123456789", 3, "test:1: <eof> expected near `9'"},
    {"AmbiguousPoint", "return 1..2", 3, "test:1: ambiguous syntax (decimal point x string concatenation) near `1..'"},
    {"MalformedNumber", "return 1e", 3, "test:1: malformed number near `1e'"},
    {"ByteAboveRange", "return 1 \xFF", 3, "test:1: invalid wide char near `char(255)'"},
    {"ControlChar", "return \x01", 3, "test:1: invalid control char near `char(1)'"},
    {"UnfinishedLongString", "return [[abc", 3, "test:1: unfinished long string near `<eof>'"},
    {"UnfinishedLongComment", "--[[abc", 3, "test:1: unfinished long comment near `<eof>'"},
    {"MissingEnd", "if 1 then\n\nx = 1", 3, "test:3: `end' expected (to close `if' at line 1) near `<eof>'"},
    {"AmbiguousCall", "local f = print\n(f)(1)", 3,
     "test:2: ambiguous syntax (function call x new statement) near `('"},
    {"UnexpectedSymbol", "x = = 1", 3, "test:1: unexpected symbol near `='"},
    {"FunctionArgsExpected", "local t t:m", 3, "test:1: function arguments expected near `<eof>'"},
    {"BadParameter", "function f(1) end", 3, "test:1: <name> or `...' expected near `1'"},
    {"ForWithoutEqualsOrIn", "for i do end", 3, "test:1: `=' or `in' expected near `do'"},
    {"TextAfterChunk", "return 1 2", 3, "test:1: <eof> expected near `2'"},
};

// The lambda names each instance after its row, so a failure reads
// Scripts/Errors.FailWithMessage/CallNil instead of ending in an index. ValuesIn copies the rows,
// and their pointers refer to string literals, which last for the whole run.
INSTANTIATE_TEST_SUITE_P(Scripts, Errors, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(ErrorLimits, TooManyLocals) {
  std::string text;
  for (int i = 0; i < 201; i++) text += "local v" + std::to_string(i) + "\n";
  Script s;
  EXPECT_EQ(3, s.run(text));
  EXPECT_EQ("test:202: too many local variables (limit=200) near `<eof>'", s.message());
}

TEST(ErrorLimits, TooManyUpvalues) {
  std::string text;
  for (int i = 0; i < 33; i++) text += "local v" + std::to_string(i) + "\n";
  text += "return function() return v0";
  for (int i = 1; i < 33; i++) text += " + v" + std::to_string(i);
  text += " end";
  Script s;
  EXPECT_EQ(3, s.run(text));
  EXPECT_EQ("test:34: too many upvalues (limit=32) near `end'", s.message());
}

// 300 nested parentheses go past the parser's nesting limit. Only the key phrase is searched for,
// so the limit itself and the position are not fixed by this test.
TEST(ErrorLimits, TooManySyntaxLevels) {
  std::string text = "return " + std::string(300, '(') + "1" + std::string(300, ')');
  Script s;
  EXPECT_EQ(3, s.run(text));
  EXPECT_NE(std::string::npos, s.message().find("too many syntax levels"));
}

TEST(ErrorLimits, NamedChunkIds) {
  Script s;
  // A chunk name that begins with @ is a file name and appears in messages without the @. The nil
  // here is a constant, so unlike ArithOnNil the message has no variable to name.
  EXPECT_EQ(1, s.run("local x = nil + 1", "@scripts/gui.lua"));
  EXPECT_EQ("scripts/gui.lua:1: attempt to perform arithmetic on a nil value", s.message());
  EXPECT_EQ(1, s.run("\nlocal x = nil + 1", "local x = nil + 1"));
  EXPECT_EQ("[string \"local x = nil + 1\"]:2: attempt to perform arithmetic on a nil value", s.message());
}

}  // namespace
