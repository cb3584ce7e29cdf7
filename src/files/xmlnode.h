// XML element trees: read from plain or "ZXML" files, written back in one fixed layout.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/getchar.h"
#include "core/str.h"

struct TXmlAttribute {
    str name;
    str value;
    bool quoted;
};

class TXmlNode {
public:
    // Elements nested deeper than this end the reading of a document.
    static constexpr int kMaxDepth = 256;

    TXmlNode();
    virtual ~TXmlNode();
    TXmlNode(TXmlNode const&) = delete;
    TXmlNode& operator=(TXmlNode const&) = delete;

    virtual TXmlNode* OnOpenTag(str const& name);
    virtual void OnEndTag(str const& name);
    virtual void OnContent(str const& text, int length);
    virtual void OnAttribute(str const& name, str const& value, bool quoted);

    TXmlNode* CreateChild(char const* name);
    void SetAttribute(char const* name, char const* value);
    str GetAttribute(char const* name, bool* quoted = nullptr) const;
    TXmlNode* GetChild(char const* name) const;
    bool HasChildren() const { return !mChildren.empty(); }
    void ResetChildren() { mCursor = 0; }
    bool GetNextChild(str* name, TXmlNode** child);
    str GetContent() const { return mContent; }
    str GetName() const { return mName; }

    str AsString();
    void AsString(str* output, unsigned int* position, int indent) const;

    void ParseFile(char const* name);
    // The whole "ZXML" file in memory; a damaged one adds nothing.
    void DecompressAndParse(char const* data, unsigned size);
    void Parse(TGetChar* source);
    TXmlNode* ParseTag(TGetChar* source, bool* closing);

private:
    TXmlNode* AddChild(str const& name);

    str mContent;
    int32_t mContentLength = 0;
    str mName;
    std::vector<std::unique_ptr<TXmlNode>> mChildren;
    size_t mCursor;
    std::vector<TXmlAttribute> mAttributes;
};
