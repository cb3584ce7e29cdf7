// The atlas: its entries packed onto 1024 x 1024 JPEG pages, an alpha PNG beside every page
// that holds transparent pictures, and "atlas.xml".
#include <algorithm>
#include <cstdio>
#include <string>

#include "game/assetmanifest.h"
#include "jobs.h"

namespace {

// One atlas picture and the top left corner it is given on its page.
struct TEntry {
    manifest::Picture const* spec;
    int x = 0, y = 0;
};

}  // namespace

// Reads the finished pictures, so it must run after the jobs that paint them; main calls it once
// the pool has joined. A full page reports an error and returns before "atlas.xml" is written.
void WriteAtlas(TOutput& out)
{
    const std::map<std::string, TCanvas> pictures = out.Pictures();
    std::vector<TEntry> entries;
    for (manifest::Picture const& picture : manifest::kPictures)
        if (picture.store == manifest::Store::kAtlas)
            entries.push_back({&picture});
    std::string index;
    int count = 0;
    const int side = manifest::kAtlasPageSide;
    for (int page = 0; page < 64; ++page) {
        // Pointers into entries stay valid because that vector no longer grows.
        std::vector<TEntry*> onPage;
        for (TEntry& entry : entries)
            if (entry.spec->atlasPage == page)
                onPage.push_back(&entry);
        if (onPage.empty())
            continue;
        // Shelves of the tallest first; two pixels apart so that filtering never bleeds.
        std::stable_sort(onPage.begin(), onPage.end(),
                         [](TEntry* a, TEntry* b) { return a->spec->height > b->spec->height; });
        int x = 0, y = 0, shelf = 0;
        bool alpha = false;
        TCanvas colour(side, side);
        for (TEntry* entry : onPage) {
            // A row that would cross the right edge starts a new shelf. Three pictures 500 wide on
            // a 1024 page land at x 0 and 502, and the third, needing 1004 + 500, goes to x 0
            // below the tallest so far plus 2.
            if (x + entry->spec->width > side) {
                x = 0;
                y += shelf + 2;
                shelf = 0;
            }
            if (y + entry->spec->height > side) {
                out.Error(std::string("atlas page full at ") + entry->spec->name);
                return;
            }
            entry->x = x;
            entry->y = y;
            x += entry->spec->width + 2;
            shelf = std::max(shelf, entry->spec->height);
            alpha = alpha || entry->spec->alpha;
            // A picture that was not painted keeps its place and its line in the index, but
            // nothing is drawn there.
            auto found = pictures.find(entry->spec->name);
            if (found != pictures.end())
                colour.Draw(found->second, static_cast<float>(entry->x), static_cast<float>(entry->y));
        }
        const std::string base = "atlas/atlas_page_" + std::to_string(page);
        // JPEG has no alpha, so it is stored as grey levels in a second picture. It is copied
        // before BleedEdges touches the colours, which keeps the mask as painted.
        TCanvas mask(side, side, Rgb(0x000000));
        for (int j = 0; j < side; ++j)
            for (int i = 0; i < side; ++i) {
                const float a = colour.At(i, j).a;
                mask.At(i, j) = TColour{a, a, a, 1};
            }
        colour.BleedEdges(4);
        out.WriteImage(base + ".jpg", colour, false);
        // One picture with alpha is enough to need the mask; a fully opaque page goes without it.
        if (alpha)
            out.WriteImage(base + "_alpha.png", mask, false);
        out.Keep(base + ".jpg", colour);
        for (TEntry* entry : onPage) {
            char line[256];
            std::snprintf(line, sizeof line,
                          "    <texture name=\"%s\" x=\"%d\" y=\"%d\" page=\"%d\" width=\"%d\" height=\"%d\"/>\n",
                          entry->spec->name, entry->x, entry->y, page, entry->spec->width, entry->spec->height);
            index += line;
            // Counted over all pages for the textures attribute, which stands ahead of the entries
            // and so is written last.
            ++count;
        }
    }
    out.Write("atlas.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<atlas pageWidth=\"" + std::to_string(side) +
                               "\" pageHeight=\"" + std::to_string(side) + "\" textures=\"" + std::to_string(count) +
                               "\">\n" + index + "</atlas>\n");
}
