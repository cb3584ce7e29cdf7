// XML element trees: read from plain or "ZXML" files, written back in one fixed layout.
#include "files/xmlnode.h"

#include <cstring>

#include "files/ksfile.h"
#include "files/xmlescape.h"
#include "files/xmltoken.h"
#include "files/zxml.h"

namespace {

// Builds a tree of nodes from a token stream and writes it back as text. ParseFile loads the
// bytes, inflates them if needed and starts Parse, which gives words to OnContent and calls
// ParseTag at a "<". ParseTag reports names and attributes through the virtual methods and returns
// the child to descend into, whose own Parse runs until an end tag. All levels share one source,
// so its position, depth and abandoned flag carry between them. A node owns its children, and
// pointers handed out last as long as it does.
bool IsSpecialTag(str const& name) {
    char const* text = name.c_str();
    return std::strcmp(text, "?xml") == 0 || std::strcmp(text, "!DOCTYPE") == 0 || std::strncmp(text, "!--", 3) == 0;
}

bool IsMark(str const& token, int length, char mark) { return length == 1 && token.c_str()[0] == mark; }

// The position returned is where the next piece goes, so calls must pass the same variable along.
void Put(str* output, unsigned int* position, char const* data, unsigned n) {
    *position = output->overlay(int(*position), data, n, false);
}

void Put(str* output, unsigned int* position, str const& text) { Put(output, position, text.c_str(), text.length()); }

void PutBlanks(str* output, unsigned int* position, int count) {
    static char const blanks[] = "                                ";
    // Written in runs of up to 32, the length of the constant: 40 blanks go out as 32 and 8. A
    // count of zero or less writes nothing.
    for (int left = count; left > 0; left -= 32) Put(output, position, blanks, unsigned(left < 32 ? left : 32));
}

}  // namespace

// Until ResetChildren the cursor stands past every child, so GetNextChild gives nothing.
TXmlNode::TXmlNode() : mCursor(~size_t(0)) {}

TXmlNode::~TXmlNode() = default;

TXmlNode* TXmlNode::OnOpenTag(str const& name) { return AddChild(name); }

void TXmlNode::OnEndTag(str const&) {}

void TXmlNode::OnContent(str const& text, int length) {
    if (length <= 0) return;
    // Text arrives one word at a time, so words are joined by a single blank and the original
    // spacing and line breaks are not kept.
    if (mContentLength > 0) mContentLength = int32_t(mContent.overlay(mContentLength, " ", 1, true));
    unsigned const n = unsigned(length) < text.length() ? unsigned(length) : text.length();
    mContentLength = int32_t(mContent.overlay(mContentLength, text.c_str(), n, true));
}

void TXmlNode::OnAttribute(str const& name, str const& value, bool quoted) {
    if (mAttributes.empty()) mAttributes.reserve(8);
    // Repeated names are all stored, in reading order; GetAttribute and SetAttribute use the
    // first.
    mAttributes.push_back(TXmlAttribute{name, value, quoted});
}

TXmlNode* TXmlNode::CreateChild(char const* name) { return AddChild(str(name)); }

TXmlNode* TXmlNode::AddChild(str const& name) {
    // Children are held by pointer, so growing the vector does not move a node that a caller
    // already holds.
    mChildren.emplace_back(new TXmlNode);
    mChildren.back()->mName = name;
    return mChildren.back().get();
}

void TXmlNode::SetAttribute(char const* name, char const* value) {
    for (TXmlAttribute& attribute : mAttributes) {
        if (attribute.name == str(name)) {
            attribute.value = str(value);
            attribute.quoted = true;
            return;
        }
    }
    mAttributes.push_back(TXmlAttribute{str(name), str(value), true});
}

str TXmlNode::GetAttribute(char const* name, bool* quoted) const {
    // For a missing name the result is empty and *quoted is left untouched, so callers should set
    // it beforehand.
    for (TXmlAttribute const& attribute : mAttributes) {
        if (attribute.name == str(name)) {
            if (quoted) *quoted = attribute.quoted;
            return attribute.value;
        }
    }
    return str();
}

TXmlNode* TXmlNode::GetChild(char const* name) const {
    // Looks at direct children only and gives the first of several with the same name.
    for (auto const& child : mChildren) {
        if (child->mName == str(name)) return child.get();
    }
    return nullptr;
}

bool TXmlNode::GetNextChild(str* name, TXmlNode** child) {
    // The cursor is an index, so children added during a walk are still reached. At the end both
    // outputs keep their old values.
    if (mCursor >= mChildren.size()) return false;
    *child = mChildren[mCursor].get();
    *name = (*child)->mName;
    ++mCursor;
    return true;
}

str TXmlNode::AsString() {
    str output;
    unsigned int position = 0;
    AsString(&output, &position, 0);
    output.overlay(int(position), "", 0, true);
    return output;
}

// The layout is stored data (saves carry a checksum of it): one attribute a line,
// four blanks a level, never the short empty-element form.
void TXmlNode::AsString(str* output, unsigned int* position, int indent) const {
    // A node a with b set to 1 comes out as "<a", then "b="1">" indented by four, then "</a>",
    // each on its own line.
    PutBlanks(output, position, indent);
    Put(output, position, "<", 1);
    Put(output, position, mName);
    for (TXmlAttribute const& attribute : mAttributes) {
        Put(output, position, "\n", 1);
        PutBlanks(output, position, indent + 4);
        Put(output, position, xmlSafeString(attribute.name.c_str()));
        Put(output, position, "=", 1);
        if (attribute.quoted) Put(output, position, "\"", 1);
        Put(output, position, xmlSafeString(attribute.value.c_str()));
        if (attribute.quoted) Put(output, position, "\"", 1);
    }
    Put(output, position, ">\n", 2);
    if (mContentLength > 0) {
        PutBlanks(output, position, indent);
        Put(output, position, xmlSafeString(mContent.c_str()));
        Put(output, position, "\n", 1);
    }
    // Children follow the content in stored order, one level deeper, and append at the same
    // position.
    for (auto const& child : mChildren) child->AsString(output, position, indent + 4);
    PutBlanks(output, position, indent);
    Put(output, position, "</", 2);
    Put(output, position, xmlSafeString(mName.c_str()));
    Put(output, position, ">\n", 2);
}

void TXmlNode::ParseFile(char const* name) {
    TFile* file = ks_open(name, eFileReadText);
    if (!file) return;
    char signature[4];
    // A file shorter than four bytes fails the first test and is read as plain text.
    bool const compressed = ks_read(file, signature, 4) == 4 && std::memcmp(signature, "ZXML", 4) == 0;
    if (compressed) {
        ks_close(file);
        // Text mode may drop carriage returns, which would corrupt compressed data, so the file is
        // opened again in binary.
        file = ks_open(name, eFileReadBinary);
        if (!file) return;
    }
    // The signature test has already consumed the first bytes, which belong to the document.
    ks_seek(file, 0, eFileSeekStart);
    std::vector<char> bytes(file->Size());
    // In text mode fewer bytes than the file size may arrive; the surplus must not reach the
    // parser.
    bytes.resize(ks_read(file, bytes.data(), bytes.size()));
    ks_close(file);
    if (compressed) {
        DecompressAndParse(bytes.data(), unsigned(bytes.size()));
    } else {
        TGetCharString source(bytes.data(), unsigned(bytes.size()));
        Parse(&source);
    }
}

void TXmlNode::DecompressAndParse(char const* data, unsigned size) {
    std::vector<char> text;
    if (!ksInflateZxml(data, size, text)) return;
    TGetCharString source(text.data(), unsigned(text.size()));
    Parse(&source);
}

void TXmlNode::Parse(TGetChar* source) {
    while (!source->mAbandoned) {
        bool quoted = false;
        bool leading = false;
        int length = 0;
        str const token = ksGetToken(source, &quoted, &leading, &length);
        if (length == 0) {
            // An empty token ends the reading only when it was not quoted; an empty pair of quotes
            // in the content is passed over.
            if (!quoted) return;
            continue;
        }
        // A "<" that came from a reference such as "&lt;" has leading set and is content, not the
        // start of a tag.
        if (token.c_str()[0] != '<' || leading) {
            OnContent(token, length);
            continue;
        }
        bool closing = false;
        TXmlNode* child = ParseTag(source, &closing);
        if (child) {
            // Player-editable files must not be able to exhaust the stack.
            if (source->mDepth >= kMaxDepth) {
                source->mAbandoned = true;
                return;
            }
            // Counted on the shared source, so it measures the nesting of the document and not of
            // this node. Once abandoned is set, the loop condition stops the outer levels too.
            ++source->mDepth;
            child->Parse(source);
            --source->mDepth;
        }
        // The end tag belongs to this node, so control goes back to the parent's loop. Its name is
        // not compared with the node's.
        if (closing) return;
    }
}

TXmlNode* TXmlNode::ParseTag(TGetChar* source, bool* closing) {
    // For <a b="1"/> the first token opens the child, b waits in pending, = switches to the value
    // state, 1 is stored with b, and the slash waits in pending until > ends the tag.
    enum { kBeforeName, kInTag, kAfterEquals } state = kBeforeName;
    TXmlNode* child = nullptr;
    bool special = false;
    str pending;
    for (;;) {
        bool quoted = false;
        bool leading = false;
        int length = 0;
        str const token = state == kAfterEquals ? ksGetValueToken(source, &quoted, &leading, &length)
                                                : ksGetToken(source, &quoted, &leading, &length);
        // Input ended inside the tag. An empty quoted value also has length 0 but goes on, so b=""
        // is stored.
        if (length == 0 && !quoted) return child;
        // A quoted value is kept whole, even when it is a lone > or =.
        bool const value = state == kAfterEquals && quoted;
        if (!leading && !value && IsMark(token, length, '>')) {
            // Nothing follows inside such an element, so null keeps Parse from descending; the
            // child already added stays in the tree.
            if (pending.c_str()[0] == '/' || pending.c_str()[0] == '?' || special) {
                OnEndTag(token);
                return nullptr;
            }
            return child;
        }
        switch (state) {
            case kBeforeName:
                if (!leading && token.c_str()[0] == '/') {
                    *closing = true;
                    // OnEndTag gets the token as read: "/a" for </a>, but ">" for the short form
                    // above.
                    OnEndTag(token);
                } else {
                    // Called before any attribute is read, so an override returns the node that
                    // will receive them.
                    child = OnOpenTag(token);
                    special = IsSpecialTag(token);
                }
                state = kInTag;
                break;
            case kInTag:
                if (!leading && IsMark(token, length, '=')) {
                    state = kAfterEquals;
                } else {
                    pending = token;
                }
                break;
            case kAfterEquals:
                // The child is null in an end tag or when OnOpenTag gave none; the attribute is
                // then dropped.
                if (child) child->OnAttribute(pending, token, quoted);
                pending = str();
                state = kInTag;
                break;
        }
    }
}
