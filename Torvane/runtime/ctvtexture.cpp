// Engine pictures: atlas entries, picture files, linked pieces and blank textures.
#include "Torvane/runtime/ctvtexture.h"

#include <algorithm>
#include <bitset>
#include <map>
#include <vector>

#include "Torvane/runtime/screen.h"
#include "files/file.h"
#include "files/xmlnode.h"
#include "graphics/texture.h"
#include "image/decodeahead.h"

namespace {

// Finds pictures by name, first in the atlas and then as files, and joins linked pieces into
// chains. LoadAtlas only records rectangles and page names; an entry's page is fetched when Get
// first asks for it, or earlier through PreloadAtlasContent. Reading links calls Get again for
// each piece, so the shared list of names being linked limits the depth and stops loops. The
// measuring methods then turn texture fractions and offsets into design units over the whole
// chain.
constexpr int kAtlasPageCount = 64;
// Links nest through Get; deeper chains than this are taken as a loop in the files.
constexpr int kMaxLinkDepth = 8;

std::map<str, unsigned> TextureIndices;
std::vector<std::shared_ptr<CTVTexture>> LoadedTextures;
str AtlasPages[kAtlasPageCount];
// Pages that did not load: their entries stay without a texture rather than decode again.
std::bitset<kAtlasPageCount> FailedPages;
// Pictures whose links are being read, outermost first: a link back to one of them is a loop.
std::vector<str> LinkingNames;

unsigned ToDesign(float value)
{
    // The added 0.1 keeps a product that lands just under a whole number from losing a unit: 63.95
    // gives 64, while 63.5 still gives 63.
    const float rounded = value + 0.1f;
    return rounded <= 0 ? 0u : unsigned(rounded);
}

std::shared_ptr<CTVTexture> OverTexture(std::shared_ptr<TTexture> texture)
{
    auto result = std::make_shared<CTVTexture>();
    result->texture = std::move(texture);
    result->scale = TVec2(1, 1);
    result->CalculateInternalSize();
    return result;
}

std::shared_ptr<CTVTexture> AtlasEntry(str const& name)
{
    auto index = TextureIndices.find(name);
    // ReleaseAtlas empties the entries but keeps the names, so an index can point past the end;
    // such a name counts as absent from the atlas.
    if (index == TextureIndices.end() || index->second >= LoadedTextures.size())
        return nullptr;
    return LoadedTextures[index->second];
}

void LoadPage(std::shared_ptr<CTVTexture>& entry, str const& name)
{
    // LoadAtlas admits only pages 0 to 63, so the page is a valid index here.
    const size_t page = size_t(entry->page);
    if (!FailedPages[page]) {
        const str base = AtlasPages[page];
        // A page with a separate alpha picture is merged from the two files; otherwise the colour
        // file is used alone.
        if (TFile::Exists(base + "_alpha.png"))
            entry->texture = TTexture::GetMerged(base + ".jpg", base + "_alpha.png", 0);
        else
            entry->texture = TTexture::Get(base + ".jpg", 0);
        FailedPages[page] = !entry->texture;
    }
    entry->scale = TVec2(1, 1);
    entry->CalculateInternalSize();
    CTVTexture::GetLinkedTextures(name, entry);
}

// Whether `piece` or a piece linked behind it is `target`.
bool ChainHolds(CTVTexture const* piece, CTVTexture const* target)
{
    for (int step = 0; piece && step < 4 * kMaxLinkDepth; ++step, piece = piece->next.get())
        if (piece == target)
            return true;
    // A chain longer than 32 pieces counts as holding the target, so the caller refuses it instead
    // of walking on.
    return piece != nullptr;
}

// A link name beginning with "here:" lies in the folder of the picture being linked.
str PieceName(str const& linkName, str const& pictureName)
{
    static const str here("here:");
    if (linkName.substr(0, here.length()) != here)
        return linkName;
    // The prefix up to the colon and the folder are both kept: "here:knob" linked from
    // "data:ui/frame" becomes "data:ui/knob", and linked from "frame" it becomes "knob".
    const unsigned colon = pictureName.find(':');
    const str prefix = colon == str::npos ? str() : pictureName.substr(0, colon + 1);
    const str rest = colon == str::npos ? pictureName : pictureName.substr(colon + 1);
    const unsigned slash = rest.find('/', str::kBackward);
    const str folder = slash == str::npos ? str() : rest.substr(0, slash + 1);
    return prefix + folder + linkName.substr(here.length());
}

}  // namespace

std::shared_ptr<CTVTexture> CTVTexture::Get(str name)
{
    // The atlas comes before files. Its entries are shared by all callers, and one whose page
    // failed is returned without a texture, not as null; a picture file gets a new CTVTexture at
    // each call.
    if (std::shared_ptr<CTVTexture> entry = AtlasEntry(name)) {
        if (!entry->texture)
            LoadPage(entry, name);
        return entry;
    }
    std::shared_ptr<TTexture> texture = TTexture::Get(name, TTexture::kWithAlpha);
    if (!texture)
        return nullptr;
    std::shared_ptr<CTVTexture> result = OverTexture(std::move(texture));
    GetLinkedTextures(name, result);
    return result;
}

std::shared_ptr<CTVTexture> CTVTexture::Create(unsigned w, unsigned h, bool flag)
{
    return OverTexture(TTexture::Create(w, h, flag));
}

std::shared_ptr<CTVTexture> CTVTexture::CreateBuffer()
{
    const TVec2 resize = GetScreenResize();
    const unsigned w = unsigned(GetScreenWidth() * resize.x + 0.1f);
    const unsigned h = unsigned(GetScreenHeight() * resize.y + 0.1f);
    std::shared_ptr<CTVTexture> result = OverTexture(TTexture::Create(w, h, false));
    // With the screen's resize factor as scale, the size getters give design units although the
    // texture has the actual pixel size.
    result->scale = resize;
    return result;
}

void CTVTexture::GetLinkedTextures(str name, std::shared_ptr<CTVTexture>& t)
{
    if (!t || !t->texture || LinkingNames.size() >= size_t(kMaxLinkDepth) ||
        !TFile::Exists(name + "_links.xml"))
        return;
    t->rightEdge = int32_t((t->right - t->left) * t->PixelWidth());
    t->bottomEdge = int32_t((t->bottom - t->top) * t->PixelHeight());
    TXmlNode document;
    document.ParseFile((name + "_links.xml").c_str());
    // The name must be on the list before the loop, since Get below comes back here for the
    // pieces' own links. The loop is left by break, not return, so that the name is taken off
    // again.
    LinkingNames.push_back(name);
    CTVTexture* current = t.get();
    document.ResetChildren();
    str childName;
    TXmlNode* link = nullptr;
    while (document.GetNextChild(&childName, &link)) {
        if (childName != "link")
            continue;
        const str pieceName = PieceName(link->GetAttribute("name"), name);
        // A loop or a missing piece ends the reading, and the pieces joined before it stay.
        if (std::find(LinkingNames.begin(), LinkingNames.end(), pieceName) != LinkingNames.end())
            break;
        std::shared_ptr<CTVTexture> piece = Get(pieceName);
        // A piece already linked behind this picture would make the chain a loop.
        if (!piece || ChainHolds(piece.get(), t.get()))
            break;
        piece->xOffset = link->GetAttribute("xOffset").to_int();
        piece->yOffset = link->GetAttribute("yOffset").to_int();
        // The edge is the piece's far side in the joined picture: 64 pixels wide at offset 100
        // gives 164.
        piece->rightEdge = int32_t((piece->right - piece->left) * piece->PixelWidth() + piece->xOffset);
        piece->bottomEdge = int32_t((piece->bottom - piece->top) * piece->PixelHeight() + piece->yOffset);
        current->next = piece;
        current = piece.get();
    }
    LinkingNames.pop_back();
}

void CTVTexture::GetInternalSize(unsigned& width, unsigned& height) const
{
    width = internalWidth;
    height = internalHeight;
}

void CTVTexture::CalculateInternalSize()
{
    if (!texture) {
        internalWidth = internalHeight = 0;
        return;
    }
    const TPoint size = texture->GetInternalSize();
    internalWidth = uint32_t(size.x);
    internalHeight = uint32_t(size.y);
}

float CTVTexture::PixelWidth() const { return texture ? float(texture->GetWidth()) : 0.0f; }

float CTVTexture::PixelHeight() const { return texture ? float(texture->GetHeight()) : 0.0f; }

unsigned CTVTexture::GetLeft() const
{
    if (!texture || scale.x == 0)
        return 0;
    // A picture with further pieces answers with its offset; a single one with its place in the
    // texture, so a left of 0.25 on 1024 pixels at scale 1 gives 256.
    return next ? ToDesign(float(xOffset)) : ToDesign(left * PixelWidth() / scale.x);
}

unsigned CTVTexture::GetTop() const
{
    if (!texture || scale.y == 0)
        return 0;
    return next ? ToDesign(float(yOffset)) : ToDesign(top * PixelHeight() / scale.y);
}

unsigned CTVTexture::GetRight() const
{
    if (!texture || scale.x == 0)
        return 0;
    return next ? GetWidth() : ToDesign(right * PixelWidth() / scale.x);
}

unsigned CTVTexture::GetBottom() const
{
    if (!texture || scale.y == 0)
        return 0;
    return next ? GetHeight() : ToDesign(bottom * PixelHeight() / scale.y);
}

unsigned CTVTexture::GetWidth() const
{
    if (!texture || scale.x == 0)
        return 0;
    // The width of a chain is its furthest reach, not a sum: 512 pixels at offset 0 followed by
    // 200 at offset 512 gives 712 at scale 1.
    const unsigned own = ToDesign(((right - left) * PixelWidth() + float(xOffset)) / scale.x);
    return next ? std::max(own, next->GetWidth()) : own;
}

unsigned CTVTexture::GetHeight() const
{
    if (!texture || scale.y == 0)
        return 0;
    const unsigned own = ToDesign(((bottom - top) * PixelHeight() + float(yOffset)) / scale.y);
    return next ? std::max(own, next->GetHeight()) : own;
}

void LoadAtlas(char const* file)
{
    if (!TFile::Exists(file))
        return;
    TXmlNode document;
    document.ParseFile(file);
    TXmlNode* atlas = document.GetChild("atlas");
    if (!atlas)
        return;
    const float pageWidth = atlas->GetAttribute("pageWidth").to_float();
    const float pageHeight = atlas->GetAttribute("pageHeight").to_float();
    const int count = atlas->GetAttribute("textures").to_int();
    // Checked before anything is cleared, so an index with unusable numbers leaves the earlier
    // atlas in place. The page sizes are also divisors below.
    if (pageWidth <= 0 || pageHeight <= 0 || count <= 0)
        return;
    LoadedTextures.clear();
    TextureIndices.clear();
    for (str& page : AtlasPages)
        page = str();
    FailedPages.reset();
    atlas->ResetChildren();
    str childName;
    TXmlNode* entry = nullptr;
    for (int number = 0; atlas->GetNextChild(&childName, &entry);) {
        if (childName != "texture")
            continue;
        // Entries skipped below for a bad page still use up the count.
        if (number++ >= count)
            break;
        const int page = entry->GetAttribute("page").to_int();
        if (page < 0 || page >= kAtlasPageCount)
            continue;
        const float x = float(entry->GetAttribute("x").to_int());
        const float y = float(entry->GetAttribute("y").to_int());
        const float width = float(entry->GetAttribute("width").to_int());
        const float height = float(entry->GetAttribute("height").to_int());
        // A page is named when its first entry is met; an empty name marks an unused page, which
        // DecodeAtlasAhead skips.
        if (AtlasPages[page].length() == 0)
            AtlasPages[page] = str::getFormatted("atlas/atlas_page_%d", page);
        auto texture = std::make_shared<CTVTexture>();
        texture->page = int8_t(page);
        texture->left = x / pageWidth;
        texture->top = y / pageHeight;
        texture->right = (x + width) / pageWidth;
        texture->bottom = (y + height) / pageHeight;
        // The index is taken before the push, so it is the new entry's place. When a name comes
        // twice, the later entry wins.
        TextureIndices[entry->GetAttribute("name")] = unsigned(LoadedTextures.size());
        LoadedTextures.push_back(std::move(texture));
    }
}

void DecodeAtlasAhead()
{
    std::vector<std::string> names;
    for (str const& page : AtlasPages) {
        if (page.length() == 0)
            continue;
        // These names must match the ones LoadPage builds, or the fetch would not find the pages
        // decoded ahead.
        names.emplace_back((page + ".jpg").c_str());
        if (TFile::Exists(page + "_alpha.png"))
            names.emplace_back((page + "_alpha.png").c_str());
    }
    DecodeAhead(names);
}

void PreloadAtlasContent(float step, void (*progress)())
{
    if (!(step > 0) || TextureIndices.empty())
        return;
    // Each name is an equal share: with 200 names and a step of 0.1, progress is called about once
    // in 20 fetches. Entries already loaded add nothing, and the last loop makes up their calls.
    const float increment = 1.0f / float(TextureIndices.size());
    float loaded = 0, shown = 0;
    for (auto const& name : TextureIndices) {
        std::shared_ptr<CTVTexture> entry = AtlasEntry(name.first);
        if (!entry || entry->texture)
            continue;
        CTVTexture::Get(name.first);
        loaded += increment;
        for (; shown < loaded; shown += step)
            if (progress)
                progress();
    }
    for (; shown < 1; shown += step)
        if (progress)
            progress();
}

void ReleaseAtlas()
{
    for (std::shared_ptr<CTVTexture>& entry : LoadedTextures)
        entry.reset();
    // Pictures still held elsewhere live on through their shared pointers. Until LoadAtlas runs
    // again, Get looks for the names as files.
    LoadedTextures.clear();
}
