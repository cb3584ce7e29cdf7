// Tests for the framework string: sharing, copy on write, capacities, searching and editing.
#include "core/str.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Copies the characters out up to the first zero byte, so comparisons look at content rather than
// at buffer addresses, which the sharing tests compare through c_str() directly.
std::string text(str const& s) { return s.c_str(); }

TEST(Str, EmptyFormsAreAlike) {
    str none;
    str fromNull(static_cast<char const*>(nullptr));
    str fromEmpty("");
    for (str const* s : {&none, &fromNull, &fromEmpty}) {
        EXPECT_EQ(s->length(), 0u);
        EXPECT_STREQ(s->c_str(), "");
        EXPECT_EQ(s->to_int(), 0);
        EXPECT_EQ(s->to_float(), 0.0f);
        // Reading at the length gives the terminating zero, even for a string that has no buffer.
        EXPECT_EQ((*s)[0], 0);
        EXPECT_EQ(s->find('a'), str::npos);
        EXPECT_TRUE(*s == none);
        EXPECT_TRUE(*s == fromNull);
        EXPECT_TRUE(*s == fromEmpty);
    }
    // The three forms differ in capacity alone: a default string has no buffer, a null pointer
    // gets the 16-byte minimum, and "" gets just its terminator.
    EXPECT_EQ(none.capacity(), 0u);
    EXPECT_EQ(fromNull.capacity(), 16u);
    EXPECT_EQ(fromEmpty.capacity(), 1u);
}

TEST(Str, CopiesShareUntilChanged) {
    str b("base");
    str a;
    a = b;
    // Compares addresses, not characters: after the assignment both strings use one buffer.
    EXPECT_EQ(a.c_str(), b.c_str());
    // The append has to give a its own buffer first, or b would change with it.
    a += str("+more");
    EXPECT_EQ(text(b), "base");
    EXPECT_EQ(text(a), "base+more");

    str c(b);
    c.downcase();
    c.replace("b", "B");
    EXPECT_EQ(text(c), "Base");
    EXPECT_EQ(text(b), "base");

    str d(b);
    d.erase(0, 1);
    // After the erase the text is "ase". The overlay replaces one character and writes no
    // terminator, so "se" stays.
    d.overlay(0, "X", 1, false);
    EXPECT_EQ(text(d), "Xse");
    EXPECT_EQ(text(b), "base");
}

TEST(Str, AlwaysUniqueCopiesText) {
    gbStrAlwaysUnique = 1;
    str b("shared");
    str a(b);
    str c;
    c = b;
    // The switch is global, so it goes back to 0 at once; tests that expect shared buffers depend
    // on it.
    gbStrAlwaysUnique = 0;
    EXPECT_NE(a.c_str(), b.c_str());
    EXPECT_NE(c.c_str(), b.c_str());
    EXPECT_EQ(text(a), "shared");
    EXPECT_EQ(text(c), "shared");
}

TEST(Str, AssignFromOwnText) {
    str s("abcdef");
    // The source lies inside the string's own buffer, so it must be copied before that buffer is
    // released or overwritten.
    s = s.c_str() + 2;
    EXPECT_EQ(text(s), "cdef");
    s = s;
    EXPECT_EQ(text(s), "cdef");
}

TEST(Str, CapacityWhenMade) {
    struct Case {
        str made;
        unsigned capacity;
    };
    // Capacity counts the terminator. Plain and formatted texts fit exactly, 5 + 1 = 6 for
    // "hello". Counted, cut and joined texts get at least 16: "abc" gives 16, while 19 characters
    // give 20 and 20 give 21. Adding a character to 16 gives 17 + 1 = 18.
    Case const cases[] = {
        {str("hello"), 6},
        {str("abc", 3), 16},
        {str("0123456789abcdefXYZ", 19), 20},
        {str("abcdef").substr(1, 2), 16},
        {str("0123456789abcdefghijkl").substr(1, 20), 21},
        {str("abc") + 'd', 16},
        {str("0123456789abcdef") + 'x', 18},
        {str("abc") + str("def"), 16},
        {str("0123456789") + str("abcdefghij"), 21},
        {str::getFormatted("%d", 12345), 6},
    };
    for (Case const& c : cases) EXPECT_EQ(c.made.capacity(), c.capacity) << c.made.c_str();
}

TEST(Str, ConstructWithCountCopiesPastZero) {
    str s("ab\0cd", 5);
    // All five bytes are copied, but the length ends at the first zero. The rest stays in the
    // buffer behind it, followed by a terminator at index 5.
    EXPECT_EQ(s.length(), 2u);
    EXPECT_EQ(s.c_str()[3], 'c');
    EXPECT_EQ(s.c_str()[5], 0);
}

TEST(Str, AppendGrowsByDoubling) {
    str s("0123456789abcdef");
    // Sixteen characters fill a capacity of 17. One more needs 18, so the capacity doubles to 34.
    s += str("g");
    EXPECT_EQ(s.capacity(), 34u);
    s += str("");
    EXPECT_EQ(s.capacity(), 34u);
    // Needs 34 characters plus the terminator, one more than fits, hence 68. The text being added
    // is the string's own, so it must stay readable while the buffer is replaced.
    s += s;
    EXPECT_EQ(text(s), "0123456789abcdefg0123456789abcdefg");
    EXPECT_EQ(s.capacity(), 68u);
    str small("abc");
    // Twice the old capacity of 4 would be 8, which is raised to the minimum of 16.
    small += str("d");
    EXPECT_EQ(small.capacity(), 16u);
    str shared(small);
    // The hardest mix: the source is the string itself and its buffer also belongs to small, which
    // must keep "abcd".
    shared += shared;
    EXPECT_EQ(text(shared), "abcdabcd");
    EXPECT_EQ(text(small), "abcd");

    str none;
    none += str("xy");
    EXPECT_EQ(text(none), "xy");
    EXPECT_EQ(none.capacity(), 16u);
}

TEST(Str, ReadingAndConversion) {
    // Leading blanks are skipped and parsing ends at the first character that cannot belong to the
    // number.
    EXPECT_EQ(str("  -42xyz").to_int(), -42);
    EXPECT_FLOAT_EQ(str("2.5e1q").to_float(), 25.0f);
    str s("abc");
    EXPECT_EQ(s[2], 'c');
    EXPECT_EQ(s[3], 0);
    // An index past the end gives 0 instead of reading beyond the buffer.
    EXPECT_EQ(s[100], 0);
}

TEST(Str, Order) {
    // Bytes compare as unsigned. With a signed char, 0x80 would be -128 and sort before 0x7f.
    char const high[] = {'a', char(0x80), 0};
    char const low[] = {'a', char(0x7f), 0};
    // Each text must sort before its right neighbour; a prefix such as "a" comes before the longer
    // "ab".
    char const* ordered[] = {"", "a", "ab", "b"};
    for (size_t i = 0; i + 1 < std::size(ordered); ++i) {
        str lesser(ordered[i]);
        str greater(ordered[i + 1]);
        EXPECT_TRUE(lesser < greater) << i;
        EXPECT_FALSE(greater < lesser) << i;
        EXPECT_LT(lesser.compare(greater), 0) << i;
        EXPECT_GT(greater.compare(lesser), 0) << i;
    }
    EXPECT_TRUE(str(low) < str(high));
    EXPECT_FALSE(str(high) < str(low));
    EXPECT_TRUE(str() < str("a"));
    EXPECT_EQ(str("same").compare(str("same")), 0);
}

TEST(Str, FindCharacter) {
    struct Case {
        char const* text;
        char c;
        unsigned flags, start, expected;
    };
    // With kBackward, start counts characters skipped from the end: in "x.y.z" a start of 2 begins
    // at index 2 and finds the dot at 1, while 4 begins at index 0 and finds none. Results are
    // still indexes from the front. kNoCase folds ASCII letters only, so 0xe1 and 0xc1 stay
    // different.
    Case const cases[] = {
        {"x.y.z", '.', str::kBackward, 0, 3},
        {"x.y.z", '.', str::kBackward, 2, 1},
        {"x.y.z", '.', str::kBackward, 4, str::npos},
        {"x.y.z", '.', 0, 2, 3},
        {"x.y.z", '.', 0, 0, 1},
        {"xyz", 'Y', str::kNoCase, 0, 1},
        {"xyz", 'Y', 0, 0, str::npos},
        {"xyz", 'x', 0, 7, str::npos},
        {"xyz", 'x', str::kBackward, 7, str::npos},
        {"xyz", 'x', 0, 3, str::npos},
        {"a\xe1", '\xc1', str::kNoCase, 0, str::npos},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(str(c.text).find(c.c, c.flags, c.start), c.expected)
            << c.text << " " << c.c << " " << c.flags << " " << c.start;
    }
    EXPECT_EQ(str().find('a'), str::npos);
}

TEST(Str, FindPattern) {
    struct Case {
        char const* text;
        char const* pattern;
        unsigned flags, start, expected;
    };
    // Going backward, the whole match must lie before the skipped characters: skipping one in
    // "abcabc" leaves "abcab", whose last "bc" is at 1. An empty pattern matches at start as long
    // as start is below the length, so 2 gives 2 but 4 gives npos.
    Case const cases[] = {
        {"a.b.c", ".", str::kBackward, 0, 3},
        {"abcabc", "bc", 0, 0, 1},
        {"abcabc", "bc", 0, 2, 4},
        {"abcabc", "bc", str::kBackward, 0, 4},
        {"abcabc", "bc", str::kBackward, 1, 1},
        {"abcabc", "bc", str::kBackward, 5, str::npos},
        {"abcabc", "BC", str::kNoCase, 0, 1},
        {"abcabc", "BC", 0, 0, str::npos},
        {"abcd", "", 0, 2, 2},
        {"abcd", "", 0, 4, str::npos},
        {"abc", "abcd", 0, 0, str::npos},
        {"abc", "abc", str::kBackward, 0, 0},
        {"xyz", "y", 0, 7, str::npos},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(str(c.text).find(str(c.pattern), c.flags, c.start), c.expected)
            << c.text << " " << c.pattern << " " << c.flags << " " << c.start;
    }
    EXPECT_EQ(str("abcd").find(str(), 0, 1), 1u);
}

TEST(Str, Substr) {
    struct Case {
        unsigned pos;
        int count;
        char const* expected;
    };
    // A count of -1 or one that is too large takes the rest, and a position at or past the end
    // gives an empty string.
    Case const cases[] = {
        {2, -1, "cdef"}, {2, 100, "cdef"}, {2, 2, "cd"}, {0, -1, "abcdef"},
        {6, 1, ""},      {9, -1, ""},      {1, 0, ""},
    };
    str const s("abcdef");
    for (Case const& c : cases) {
        str part = s.substr(c.pos, c.count);
        EXPECT_EQ(text(part), c.expected) << c.pos << " " << c.count;
        // Even an empty part gets a buffer of the minimum size, unlike a default string.
        EXPECT_GE(part.capacity(), 16u);
    }
    EXPECT_EQ(text(str().substr(0, -1)), "");
}

TEST(Str, Joining) {
    EXPECT_EQ(text(str("ab") + 'c'), "abc");
    EXPECT_EQ(text(str() + 'c'), "c");
    EXPECT_EQ(text(str("ab") + str("cd")), "abcd");
    EXPECT_EQ(text(str() + str()), "");
}

TEST(Str, Formatting) {
    EXPECT_EQ(text(str::getFormatted("%s-%d-%.1f", "a", 7, 1.25)), "a-7-1.2");
    std::string const big(10000, 'q');
    str s = str::getFormatted("%s", big.c_str());
    EXPECT_EQ(s.length(), 10000u);
    EXPECT_EQ(text(s), big);
    // Formatted text fits exactly whatever its length: 10000 characters plus the terminator.
    EXPECT_EQ(s.capacity(), 10001u);
    str f("old");
    f.format("%s|%s", big.c_str(), "end");
    EXPECT_EQ(text(f), big + "|end");
    // 4095 characters and the terminator fill 4096 bytes, and the next line needs one byte more.
    // Both lengths must come out whole.
    std::string const edge(4095, 'e');
    EXPECT_EQ(text(str::getFormatted("%s", edge.c_str())), edge);
    EXPECT_EQ(text(str::getFormatted("%s!", edge.c_str())), edge + "!");
}

TEST(Str, Replace) {
    struct Case {
        char const* text;
        char const* from;
        char const* to;
        unsigned flags, start;
        char const* expected;
    };
    // The search resumes behind the inserted text, so turning "a" into "aa" ends instead of
    // matching its own output. Without kAll only the first match changes. An empty pattern inserts
    // once at the front, even with kAll, but leaves an empty text empty.
    Case const cases[] = {
        {"aXa", "a", "aa", str::kAll, 0, "aaXaa"},
        {"abab", "ab", "", str::kAll, 0, ""},
        {"abab", "ab", "", 0, 0, "ab"},
        {"aXa", "a", "aa", 0, 0, "aaXa"},
        {"one two one", "one", "1", str::kAll, 0, "1 two 1"},
        {"one two one", "one", "1", str::kAll, 1, "one two 1"},
        {"AbAb", "ab", "c", str::kAll | str::kNoCase, 0, "cc"},
        {"path/to/x", "/", "::", str::kAll, 0, "path::to::x"},
        {"abc", "z", "y", str::kAll, 0, "abc"},
        {"abc", "", "", str::kAll, 0, "abc"},
        {"abc", "", "x", str::kAll, 0, "xabc"},
        {"", "", "x", 0, 0, ""},
    };
    for (Case const& c : cases) {
        str s(c.text);
        s.replace(c.from, c.to, c.flags, c.start);
        EXPECT_EQ(text(s), c.expected) << c.text << " " << c.from << " " << c.to;
    }
    str none;
    none.replace("a", "b");
    EXPECT_EQ(none.capacity(), 0u);
    // An empty pattern gives a default string a buffer although its text stays empty, whereas the
    // failed search above does not.
    none.replace("", "b");
    EXPECT_EQ(text(none), "");
    EXPECT_EQ(none.capacity(), 16u);
}

TEST(Str, ReplaceGrowsByDoublingAndWithItself) {
    str s("0123456789abcdefghij");
    // The text grows from 20 to 22 characters and needs 23 bytes; the capacity of 21 doubles to
    // 42. Shrinking it again gives nothing back.
    s.replace("5", "xyz");
    EXPECT_EQ(text(s), "01234xyz6789abcdefghij");
    EXPECT_EQ(s.capacity(), 42u);
    s.replace("xyz", "5");
    EXPECT_EQ(s.capacity(), 42u);
    str t("aa");
    // The pattern is the string being edited, so it must stay intact until the replacement is
    // done.
    t.replace(t, t + t, str::kAll);
    EXPECT_EQ(text(t), "aaaa");
}

TEST(Str, Overlay) {
    str s("ab");
    // Position -1 means the end of the text. The result is the position behind the last byte
    // written, here 2 + 2.
    EXPECT_EQ(s.overlay(-1, "xy", 2, true), 4u);
    EXPECT_EQ(text(s), "abxy");
    EXPECT_EQ(s.capacity(), 16u);
    str exact("0123456789abcdefghi");
    exact.overlay(-1, "x", 1, true);
    EXPECT_EQ(exact.capacity(), 40u);

    str grow(nullptr, 0);
    std::string expected;
    // Each round adds ten characters and the buffer doubles when text plus terminator no longer
    // fit: 21 bytes need 32, 41 need 64 and 71 need 128.
    unsigned const capacities[] = {16, 32, 32, 64, 64, 64, 128};
    for (unsigned cap : capacities) {
        grow.overlay(-1, "0123456789", 10, true);
        expected += "0123456789";
        EXPECT_EQ(grow.capacity(), cap);
    }
    EXPECT_EQ(text(grow), expected);

    str none;
    EXPECT_EQ(none.overlay(-1, "abc", 3, true), 3u);
    EXPECT_EQ(text(none), "abc");
    EXPECT_EQ(none.capacity(), 16u);

    str keep("abcdef");
    // Without the terminator the old "def" remains behind the new bytes; with it, as in the next
    // call, the text is cut there.
    EXPECT_EQ(keep.overlay(1, "XY", 2, false), 3u);
    EXPECT_EQ(text(keep), "aXYdef");
    keep.overlay(0, "Z", 1, true);
    EXPECT_EQ(text(keep), "Z");
}

// The length is kept with the text; it must still be the distance to the first zero byte
// when copied bytes hold a zero or an unterminated overlay runs into older bytes.
TEST(Str, LengthFollowsZeroBytes) {
    struct Case {
        char const* name;
        // The lambdas capture nothing and so convert to plain function pointers, letting each row
        // build its string by its own steps.
        str (*make)();
        char const* expected;
    };
    Case const cases[] = {
        {"count past zero", [] { return str("ab\0cd", 5); }, "ab"},
        {"formatted zero", [] { return str::getFormatted("a%cb", 0); }, "a"},
        {"overlay holding a zero",
         [] {
             str s("abcdef");
             // The zero at index 2 ends the text, so the "y" written behind it does not count.
             s.overlay(1, "x\0y", 3, true);
             return s;
         },
         "ax"},
        {"unterminated overlay over the end",
         [] {
             str s("abc");
             s.erase(1, -1);
             // Erasing left "a" and a zero, with the old "c" still in the buffer at index 2.
             // Overwriting that zero with "X" brings the "c" back into the text.
             s.overlay(1, "X", 1, false);
             return s;
         },
         "aXc"},
        {"unterminated overlay inside",
         [] {
             str s("abcdef");
             s.overlay(1, "XY", 2, false);
             return s;
         },
         "aXYdef"},
        {"overlay past the end",
         [] {
             str s("ab");
             // The bytes land behind the terminator at index 2, so neither text nor length
             // changes.
             s.overlay(5, "xy", 2, true);
             return s;
         },
         "ab"},
        {"append after a zero",
         [] {
             str s("ab\0cd", 5);
             // The "e" goes to index 2, where the length ends, and its terminator hides what is
             // left of "cd".
             s += str("e");
             return s;
         },
         "abe"},
    };
    for (Case const& c : cases) {
        str const s = c.make();
        EXPECT_EQ(text(s), c.expected) << c.name;
        EXPECT_EQ(s.length(), std::strlen(c.expected)) << c.name;
    }
}

TEST(Str, Downcase) {
    // '@' and '[' are the neighbours of 'A' and 'Z', so a range that is off by one would change
    // them. Bytes above 0x7f stay as they are.
    char const mixed[] = {'A', 'z', 'Q', '@', '[', char(0xc4), char(0xe4), 0};
    char const lowered[] = {'a', 'z', 'q', '@', '[', char(0xc4), char(0xe4), 0};
    str s(mixed);
    s.downcase();
    EXPECT_EQ(text(s), lowered);
    str none;
    none.downcase();
    EXPECT_EQ(none.length(), 0u);
}

TEST(Str, Erase) {
    struct Case {
        unsigned pos;
        int count;
        char const* expected;
    };
    // A count of -1 or more than is left erases to the end, and a position past the end changes
    // nothing.
    Case const cases[] = {
        {1, -1, "a"}, {0, 1, "bc"}, {5, 1, "abc"}, {1, 1, "ac"}, {2, 1, "ab"}, {0, 3, ""}, {1, 50, "a"},
    };
    for (Case const& c : cases) {
        str s("abc");
        s.erase(c.pos, c.count);
        EXPECT_EQ(text(s), c.expected) << c.pos << " " << c.count;
    }
}

}  // namespace

namespace {

// Mixed edits on strings that share buffers, checked against plain standard strings:
// no edit may show through in another string.
TEST(Str, SharedEditsMatchAModel) {
    // The seed is fixed and pick uses a plain remainder, so a failing step number can be
    // reproduced.
    std::mt19937 rng(20261221);
    auto pick = [&](size_t n) { return size_t(rng() % n); };
    char const* const words[] = {"", "a", "ab", "xyz", "aXa", "0123456789abcdefghij"};
    constexpr size_t kPool = 6;
    std::vector<str> pool(kPool);
    std::vector<std::string> model(kPool);
    for (int step = 0; step < 20000; ++step) {
        size_t const i = pick(kPool);
        // May equal i, which brings in assignment and appending of a string to itself.
        size_t const j = pick(kPool);
        std::string const word = words[pick(std::size(words))];
        switch (pick(8)) {
        case 0:
            // This is the step that makes strings in the pool share buffers for the later edits to
            // separate.
            pool[i] = pool[j];
            model[i] = model[j];
            break;
        case 1:
            pool[i] += pool[j];
            model[i] += model[j];
            break;
        case 2:
            pool[i] += str(word.c_str());
            model[i] += word;
            break;
        case 3: {
            std::string const to = words[pick(std::size(words))];
            // An empty pattern is left out because the model's loop below would find an empty
            // match forever.
            if (word.empty()) break;
            pool[i].replace(word.c_str(), to.c_str(), str::kAll);
            // Continues behind the inserted text, as replace does with kAll.
            for (size_t at = model[i].find(word); at != std::string::npos; at = model[i].find(word, at + to.size()))
                model[i].replace(at, word.size(), to);
            break;
        }
        case 4: {
            // pick(0) would divide by zero.
            if (model[i].empty()) break;
            size_t const pos = pick(model[i].size());
            // The + 1 lets the count cover the whole rest of the text as well as nothing.
            size_t const count = pick(model[i].size() - pos + 1);
            pool[i].erase(unsigned(pos), int(count));
            model[i].erase(pos, count);
            break;
        }
        case 5:
            pool[i].overlay(-1, word.c_str(), unsigned(word.size()), true);
            model[i] += word;
            break;
        case 6:
            pool[i] = pool[j].substr(1, 5) + 'q';
            // std::string::substr throws when the position is past the end, where str gives an
            // empty text, so short models are handled apart.
            model[i] = (model[j].size() > 1 ? model[j].substr(1, 5) : std::string()) + 'q';
            break;
        default:
            pool[i].downcase();
            for (char& c : model[i]) c = char(std::tolower(static_cast<unsigned char>(c)));
            break;
        }
        // Appending strings to themselves doubles them, so both sides are reset before the texts
        // grow too large for 20000 steps.
        if (model[i].size() > 4000) {
            pool[i] = "";
            model[i].clear();
        }
        // Checks all strings and not just the edited one, since an edit that leaks through a
        // shared buffer shows up in another string.
        for (size_t k = 0; k < kPool; ++k) {
            ASSERT_EQ(text(pool[k]), model[k]) << "step " << step << " string " << k;
            ASSERT_EQ(pool[k].length(), model[k].size()) << "step " << step << " string " << k;
        }
    }
}

}  // namespace
