// Glyph tables: ".fnt" parsing into page coordinates and the table shared by file name.
#include "Torvane/runtime/fontinfo.h"

#include <cstdio>
#include <utility>

#include "Torvane/runtime/ctvtexture.h"
#include "files/xmlnode.h"

namespace {

// Never destroyed: a font that outlives the engine's shutdown is still released at exit.
std::map<str, CTVFontInfo*>& LoadedFonts()
{
    static auto* fonts = new std::map<str, CTVFontInfo*>;
    return *fonts;
}

// Rewinds the node's child cursor first, so the result doesn't depend on earlier iteration; null
// when there is no child.
TXmlNode* FirstChild(TXmlNode* node)
{
    str name;
    TXmlNode* child = nullptr;
    node->ResetChildren();
    return node->GetNextChild(&name, &child) ? child : nullptr;
}

// The page file is named relative to the font: behind the font file's first folder.
str PageName(str const& file, str const& page)
{
    // Only the first slash counts: "fonts/big.fnt" with page "big.png" gives "fonts/big.png", and
    // "a/b/big.fnt" gives "a/big.png". Without a slash the page name is used as it stands.
    const unsigned slash = file.find('/');
    return slash == str::npos ? page : file.substr(0, slash + 1) + page;
}

// A null page or one of zero size leaves the texture coordinates at 0, but the metrics are still
// filled in, so text can be measured.
CTVChar ReadGlyph(TXmlNode const& node, CTVTexture const* page, float spacing)
{
    unsigned iw = 0, ih = 0;
    if (page)
        page->GetInternalSize(iw, ih);
    CTVChar c;
    const float x = node.GetAttribute("x").to_float(), y = node.GetAttribute("y").to_float();
    c.width = node.GetAttribute("width").to_float();
    c.height = node.GetAttribute("height").to_float();
    c.xOffset = node.GetAttribute("xoffset").to_float();
    c.yOffset = node.GetAttribute("yoffset").to_float();
    c.xAdvance = node.GetAttribute("xadvance").to_float() + spacing;
    if (iw != 0 && ih != 0) {
        // The edges lie on texel centres, half a pixel inside the glyph, so filtering doesn't pick
        // up its neighbours. With x 10, width 20 and a 256-pixel page, left is 10.5/256 and right
        // 29.5/256, before the page's own origin is added.
        c.left = (x + 0.5f) / float(iw) + page->left;
        c.top = (y + 0.5f) / float(ih) + page->top;
        c.right = c.left + (c.width - 1) / float(iw);
        c.bottom = c.top + (c.height - 1) / float(ih);
    }
    return c;
}

// Each check that can fail comes before the first write to info, so false leaves it untouched. A
// page texture that fails to load is not a failure here.
bool ReadFontFile(str const& file, CTVFontInfo& info)
{
    TXmlNode document;
    document.ParseFile(file.c_str());
    TXmlNode* font = document.HasChildren() ? document.GetChild("font") : nullptr;
    TXmlNode* pages = font ? font->GetChild("pages") : nullptr;
    TXmlNode* firstPage = pages ? FirstChild(pages) : nullptr;
    const str pageFile = firstPage ? firstPage->GetAttribute("file") : str();
    TXmlNode* about = font ? font->GetChild("info") : nullptr;
    TXmlNode* chars = font ? font->GetChild("chars") : nullptr;
    if (pageFile.length() == 0 || !about || !chars)
        return false;
    // Glyphs scale by font size / native size, so a font without a size has no usable glyphs.
    const int size = about->GetAttribute("size").to_int();
    if (size <= 0)
        return false;
    info.nativeSize = unsigned(size);
    float spacing = 0, vertical = 0;
    // One number is enough; the vertical part is parsed but not used.
    if (std::sscanf(about->GetAttribute("spacing").c_str(), "%f,%f", &spacing, &vertical) < 1)
        spacing = 0;
    info.page = CTVTexture::Get(PageName(file, pageFile));
    str name;
    TXmlNode* node = nullptr;
    chars->ResetChildren();
    while (chars->GetNextChild(&name, &node)) {
        const int id = node->GetAttribute("id").to_int();
        // Keys are 16-bit, so without the range test an id of 65536 would wrap and overwrite glyph
        // 0. A repeated id keeps the last glyph read.
        if (name == "char" && id >= 0 && id <= 0xffff)
            info.glyphs[uint16_t(id)] = ReadGlyph(*node, info.page.get(), spacing);
    }
    return true;
}

}  // namespace

// A failed read is not remembered, so the next call tries the file again. Every non-null result
// needs one ReleaseFontInfo.
CTVFontInfo* AcquireFontInfo(str const& file)
{
    auto found = LoadedFonts().find(file);
    if (found != LoadedFonts().end()) {
        ++found->second->references;
        return found->second;
    }
    CTVFontInfo* info = new CTVFontInfo;
    if (!ReadFontFile(file, *info)) {
        delete info;
        return nullptr;
    }
    info->references = 1;
    LoadedFonts()[file] = info;
    return info;
}

void ReleaseFontInfo(CTVFontInfo* info)
{
    if (!info || --info->references != 0)
        return;
    std::map<str, CTVFontInfo*>& fonts = LoadedFonts();
    // The table doesn't know its file name, so it is searched for by pointer. The entry must go
    // before the delete, or a later acquire would return freed memory.
    for (auto i = fonts.begin(); i != fonts.end(); ++i) {
        if (i->second == info) {
            fonts.erase(i);
            break;
        }
    }
    delete info;
}

unsigned LoadedFontCount() { return unsigned(LoadedFonts().size()); }
