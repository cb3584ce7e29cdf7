// The generated pictures as the engine gets them: atlas pages merged with their alpha pages, and
// every picture file through TTexture.
#include "glfixture.h"

#include "files/xmlnode.h"
#include "game/assetmanifest.h"

#include <string>

namespace {

using GeneratedTextureTest = GLTest;

// Every file name used in these tests passes through here, so all of them are read from the assets
// directory under CANOPY_BINARY_DIR.
str Asset(std::string const& name)
{
    return str(("::" + std::string(CANOPY_BINARY_DIR) + "/assets/" + name).c_str());
}

TEST_F(GeneratedTextureTest, ReelSymbolsAreOpaqueTilesWithClearCorners)
{
    TXmlNode document;
    document.ParseFile(Asset("atlas.xml").c_str());
    TXmlNode* atlas = document.GetChild("atlas");
    ASSERT_TRUE(atlas);
    int x = -1, y = -1, page = -1;
    // Puts the walk back to the first child before GetNextChild steps through the entries.
    atlas->ResetChildren();
    str name;
    TXmlNode* entry = nullptr;
    while (atlas->GetNextChild(&name, &entry))
        if (entry->GetAttribute("name") == str("graphics/reelitems.jpg")) {
            x = entry->GetAttribute("x").to_int();
            y = entry->GetAttribute("y").to_int();
            page = entry->GetAttribute("page").to_int();
        }
    // The page is still -1 if no entry had the name, which stops the test before a file name is
    // built from it.
    ASSERT_GE(page, 0);
    const std::string base = "atlas/atlas_page_" + std::to_string(page);
    // A JPEG carries no alpha, so the page's transparency comes from the PNG beside it.
    std::shared_ptr<TTexture> texture = TTexture::GetMerged(Asset(base + ".jpg"), Asset(base + "_alpha.png"), 0);
    ASSERT_TRUE(texture);
    EXPECT_TRUE(texture->HasAlpha());
    EXPECT_EQ(texture->GetWidth(), manifest::kAtlasPageSide);
    // Symbol 0's cell: the tile's middle is opaque, the cell's corner lies outside the rounded tile.
    const manifest::Point cell = manifest::kSymbols[0].cell;
    // The cell is relative to the picture and the picture to the page, so both offsets are added:
    // a picture at x 100, a cell at 10 and a width of 80 give 150.
    EXPECT_EQ(TexturePixel(*texture, x + cell.x + manifest::kSymbolWidth / 2, y + cell.y + manifest::kSymbolHeight / 2).a,
              255);
    EXPECT_LT(TexturePixel(*texture, x + cell.x + 1, y + cell.y + 1).a, 40);
}

TEST_F(GeneratedTextureTest, EveryPictureFileLoads)
{
    for (manifest::Picture const& spec : manifest::kPictures) {
        // Pictures in the atlas are reached through its pages, as in the test above, not by a file
        // of their own name.
        if (spec.store == manifest::Store::kAtlas)
            continue;
        SCOPED_TRACE(spec.name);
        std::shared_ptr<TTexture> texture = TTexture::Get(Asset(spec.name), 2);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->GetWidth(), spec.width);
        // A picture cut into pieces loads as one piece: a height of 1200 with a pieceHeight of 300
        // must give 300.
        EXPECT_EQ(texture->GetHeight(), spec.pieceHeight > 0 ? spec.pieceHeight : spec.height);
    }
}

}  // namespace
