// XML trees: the reader's rules, the writer's exact bytes, "ZXML" files and damaged input.
#include "files/xmlnode.h"

#include <memory>
#include <string>

#include "files/xmlescape.h"
#include "support/filesystemfixture.h"

namespace {

// Parses texts, or builds trees by hand, and compares what the nodes report through their getters
// and AsString. ParseText returns a document node whose children are the parsed elements, while
// ChildNames and Outline flatten a tree into one string for comparison. ExpectOutlines feeds the
// writer's text to the reader again. The file tests write resources, scan, then call ParseFile
// with the bare name. Trees are used after a temporary text is gone, so nodes must not point into
// it.
std::unique_ptr<TXmlNode> ParseText(std::string const& text) {
    auto node = std::make_unique<TXmlNode>();
    TGetCharString source(text.data(), unsigned(text.size()));
    node->Parse(&source);
    return node;
}

std::string Text(str const& s) { return s.c_str(); }

std::string ChildNames(TXmlNode* node) {
    std::string names;
    str name;
    TXmlNode* child;
    // The position of the walk is kept in the node, so without this a second listing would start
    // where the last one ended.
    node->ResetChildren();
    while (node->GetNextChild(&name, &child)) names += "[" + Text(name) + "]";
    return names;
}

// The written text with every run of white space made one blank: the whole tree on one line.
std::string Outline(TXmlNode& node) {
    std::string flat;
    for (char c : Text(node.AsString())) {
        bool const space = c == ' ' || c == '\n';
        // A blank is added only if the last character kept is not one. The writer's final newline
        // is folded too, which is why the expected outlines end in a blank.
        if (!space || flat.empty() || flat.back() != ' ') flat += space ? ' ' : c;
    }
    return flat;
}

struct OutlineCase {
    char const* in;
    char const* outline;
};

// Each text reads as the outline, and what the writer makes of it reads back the same.
void ExpectOutlines(std::initializer_list<OutlineCase> cases) {
    for (OutlineCase const& c : cases) {
        auto document = ParseText(c.in);
        EXPECT_EQ(Outline(*document), c.outline) << c.in;
        auto again = ParseText(Text(document->AsString()));
        EXPECT_EQ(Outline(*again), c.outline) << c.in;
    }
}

// The nameless document node is written as an empty pair of angle brackets. Children are indented
// by four blanks, attributes by one level more than their tag. As input, the empty pair must not
// add a level of its own.
char const kPlayerText[] =
        "<>\n"
        "    <player\n"
        "        name=\"Ann\"\n"
        "        reels=\"5\">\n"
        "    </player>\n"
        "</>\n";

TEST(XmlNodeTest, WriterLayoutIsExact) {
    TXmlNode top;
    TXmlNode* player = top.CreateChild("player");
    player->SetAttribute("name", "Ann");
    player->SetAttribute("reels", "5");
    EXPECT_EQ(Text(top.AsString()), kPlayerText);

    TXmlNode scores;
    TXmlNode* record = scores.CreateChild("scores");
    // 4 is the length of the text. Content is written unindented and ahead of the child elements,
    // and writing from record makes it the outermost level.
    record->OnContent("12 5", 4);
    record->CreateChild("entry");
    EXPECT_EQ(Text(record->AsString()), "<scores>\n12 5\n    <entry>\n    </entry>\n</scores>\n");
}

TEST(XmlNodeTest, WrittenTextReadsBack) {
    auto document = ParseText(kPlayerText);
    EXPECT_EQ(ChildNames(document.get()), "[player]");
    TXmlNode* player = document->GetChild("player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(Text(player->GetAttribute("name")), "Ann");
    EXPECT_EQ(Text(player->GetAttribute("reels")), "5");
    EXPECT_EQ(Text(document->AsString()), kPlayerText);
}

TEST(XmlNodeTest, ContentWordsAreJoinedByOneBlank) {
    auto document = ParseText("<credits>\n    Made   by\n\t\"the  team\"  a=b\n</credits>");
    // Quotes are dropped but protect the two blanks inside them. Outside a tag the equals sign is
    // a word of its own, so a=b gains a blank on each side.
    EXPECT_EQ(Text(document->GetChild("credits")->GetContent()), "Made by the  team a = b");
}

TEST(XmlNodeTest, UnquotedAttributesStayUnquotedUntilSet) {
    auto document = ParseText("<a x=5 y=\"\"></a>");
    TXmlNode* a = document->GetChild("a");
    // Starts as the opposite of the expected answer, so the check fails if GetAttribute leaves it
    // untouched.
    bool quoted = true;
    EXPECT_EQ(Text(a->GetAttribute("x", &quoted)), "5");
    EXPECT_FALSE(quoted);
    EXPECT_EQ(Text(a->GetAttribute("y", &quoted)), "");
    EXPECT_TRUE(quoted);
    EXPECT_EQ(Text(a->AsString()), "<a\n    x=5\n    y=\"\">\n</a>\n");
    // Setting a value marks it as quoted, even where the text read had none.
    a->SetAttribute("x", "6");
    a->GetAttribute("x", &quoted);
    EXPECT_TRUE(quoted);
    EXPECT_EQ(Text(a->GetAttribute("missing", &quoted)), "");
}

TEST(XmlNodeTest, EscapedBytesRoundTrip) {
    // The line feed (10), the tab (9) and the byte 0xC8 (200) go out as decimal references and the
    // five XML marks as named ones; 0x7F is written as it is.
    std::string const value = "1\n2\t3\xC8&<>\"'\x7F";
    TXmlNode top;
    top.CreateChild("a")->SetAttribute("v", value.c_str());
    std::string const text = Text(top.AsString());
    EXPECT_NE(text.find("v=\"1&#10;2&#9;3&#200;&amp;&lt;&gt;&quot;&apos;\x7F\""), std::string::npos) << text;
    auto document = ParseText(text);
    EXPECT_EQ(Text(document->GetChild("a")->GetAttribute("v")), value);
}

TEST(XmlNodeTest, ReferencesDecode) {
    struct Case {
        char const* in;
        char const* out;
        bool leading;
    };
    // Only the low eight bits of a number count: 321 - 256 = 65, which is 'A'. Zero ends the
    // string, so "x&#0;y" keeps length 1, and the hexadecimal form also gives an empty string. A
    // reference without its semicolon stays as text. The flag is true when the first character
    // came from a reference, so a decoded mark can be told from a typed one.
    Case const cases[] = {
            {"&lt;b", "<b", true},   {"a&amp;b", "a&b", false}, {"&#321;", "A", true},
            {"x&#0;y", "x", false},  {"&#x41;z", "", true},     {"a&b", "a&b", false},
            {"&#65", "&#65", false}, {"&quot&", "&quot&", false},
    };
    for (Case const& c : cases) {
        str text(c.in);
        int length = int(text.length());
        bool leading = false;
        removeXMLEscapeChars(text, &length, &leading);
        EXPECT_EQ(Text(text), c.out) << c.in;
        EXPECT_EQ(length, int(std::string(c.out).size())) << c.in;
        EXPECT_EQ(leading, c.leading) << c.in;
    }
}

TEST(XmlNodeTest, TagsSpecialTagsAndEmptyElements) {
    // Special tags become children and need no closing tag. The closing tag named x ends a
    // although the names differ, so the last word belongs to the document.
    auto document = ParseText("<?xml version=\"1.0\"?>\n<!-- note -->\n<a>&lt;b is text<b/><c k=1/>tail</x>after");
    EXPECT_EQ(ChildNames(document.get()), "[?xml][!--][a]");
    EXPECT_EQ(Text(document->GetChild("?xml")->GetAttribute("version")), "1.0");
    TXmlNode* a = document->GetChild("a");
    EXPECT_EQ(ChildNames(a), "[b][c]");
    // Text before and after the child elements is gathered into one content string, joined by a
    // blank.
    EXPECT_EQ(Text(a->GetContent()), "<b is text tail");
    EXPECT_FALSE(a->GetChild("b")->HasChildren());
    EXPECT_EQ(Text(a->GetChild("c")->GetAttribute("k")), "1");
    EXPECT_EQ(Text(document->GetContent()), "after");
}

TEST(XmlNodeTest, QuotedTokensKeepTheMeaningOfTheirMarks) {
    // A quoted mark still opens, assigns or closes as if it were bare; only directly after an
    // equals sign is it a value. In the third case k gets no value and vanishes from the output. A
    // mark written as a reference never opens a tag.
    ExpectOutlines({
            {"<a>\"<\" b></a>", "<> <a> <b> </b> </a> </> "},
            {"<a k \"=\" 5></a>", "<> <a k=5> </a> </> "},
            {"<a k \">\" b</a>", "<> <a> b </a> </> "},
            {"<a><\"/a\">tail</a>", "<> tail <a> </a> </> "},
            {"<a k=\">\" j=\"=\" e=\"\"></a>", "<> <a k=\"&gt;\" j=\"=\" e=\"\"> </a> </> "},
            {"<a>&lt;b \"x\"</a>", "<> <a> &lt;b x </a> </> "},
    });
}

TEST(XmlNodeTest, ApostrophesQuoteAttributeValuesOnly) {
    // Either kind of quote may hold the other, and the writer puts double quotes around both. In
    // content and in attribute names an apostrophe is an ordinary character.
    ExpectOutlines({
            {"<a link='x'></a>", "<> <a link=\"x\"> </a> </> "},
            {"<a v='say \"hi\" > = b' w=\"it's\"></a>",
             "<> <a v=\"say &quot;hi&quot; &gt; = b\" w=\"it&apos;s\"> </a> </> "},
            {"<a v=''></a>", "<> <a v=\"\"> </a> </> "},
            {"<a>'tis <b/> it's</a>", "<> <a> &apos;tis it&apos;s <b> </b> </a> </> "},
            {"<a 'k'=1></a>", "<> <a &apos;k&apos;=1> </a> </> "},
    });
    auto document = ParseText("<a link='x'></a>");
    bool quoted = false;
    EXPECT_EQ(Text(document->GetChild("a")->GetAttribute("link", &quoted)), "x");
    EXPECT_TRUE(quoted);
}

TEST(XmlNodeTest, NestingBeyondTheLimitEndsTheDocument) {
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    auto document = ParseText(deep);
    int depth = 0;
    for (TXmlNode* node = document.get(); (node = node->GetChild("a")) != nullptr;) ++depth;
    // The document itself is not counted. Elements beyond the limit are dropped, but those already
    // read stay in the tree.
    EXPECT_EQ(depth, TXmlNode::kMaxDepth + 1);
}

using XmlFileTest = FileSystemTest;

TEST_F(XmlFileTest, CompressedAndPlainFilesGiveTheSameTree) {
    // The attribute holds single bytes above 127 and the item holds UTF-8; the reader must pass
    // both through without converting.
    std::string const text = "<root a=\"\xE9t\xE9\">\n  <item>caf\xC3\xA9 \xF0\x9F\x8D\x92</item>\n</root>\n";
    mRoot.Write("assets/plain.xml", text);
    mRoot.Write("assets/packed.xml", Zxml(text));
    // Three bytes are fewer than the letters of "ZXML", so the format check must cope with a file
    // shorter than its mark.
    mRoot.Write("assets/short.xml", "<a>");
    TFile::ScanForResources();
    TXmlNode plain, packed, shortFile;
    plain.ParseFile("plain.xml");
    packed.ParseFile("packed.xml");
    shortFile.ParseFile("short.xml");
    EXPECT_EQ(Text(packed.AsString()), Text(plain.AsString()));
    EXPECT_EQ(Text(plain.GetChild("root")->GetChild("item")->GetContent()), "caf\xC3\xA9 \xF0\x9F\x8D\x92");
    EXPECT_EQ(ChildNames(&shortFile), "[a]");
}

TEST_F(XmlFileTest, DamagedCompressedFilesAddNothing) {
    std::string const good = Zxml("<a></a>");
    std::string packedTooLong = good;
    packedTooLong[4] = char(0x7F);
    std::string plainTooLarge = good;
    plainTooLarge[11] = char(0x7F);
    std::string garbage = good;
    // Inverting all the bits guarantees a different byte, whatever the compressor put there.
    garbage[14] = char(~garbage[14]);
    std::string const cases[] = {packedTooLong, plainTooLarge, garbage, good.substr(0, 11), good.substr(0, 16)};
    for (std::string const& bytes : cases) {
        mRoot.Write("assets/bad.xml", bytes);
        TFile::ScanForResources();
        TXmlNode node;
        node.ParseFile("bad.xml");
        // Damage must leave the node without children rather than with a partly read tree; a
        // missing file ends the same way.
        EXPECT_FALSE(node.HasChildren());
    }
    TXmlNode missing;
    missing.ParseFile("missing.xml");
    EXPECT_FALSE(missing.HasChildren());
}

}  // namespace
