// The generated assets: every file loads with the project's own readers and keeps the manifest's rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "Torvane/runtime/digest.h"
#include "files/stringtable.h"
#include "files/xmlnode.h"
#include "game/assetmanifest.h"
#include "game/integritykeys.h"
#include "image/jpegdecode.h"
#include "image/pngdecode.h"
#include "sound/sound.h"
#include "sound/sounddata.h"
#include "support/soundplatform.h"

namespace {

using namespace manifest;

std::string AssetPath(std::string const& name)
{
    return std::string(CANOPY_BINARY_DIR) + "/assets/" + name;
}

// The framework's name for a file outside the resources.
str Resource(std::string const& name)
{
    return str(("::" + AssetPath(name)).c_str());
}

// Binary mode keeps the bytes as they are on disk. A missing file gives an empty string, so
// callers check the size before they index.
std::string ReadBytes(std::string const& name)
{
    std::ifstream in(AssetPath(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The pixels form a square of side x side, which can be larger than the picture itself. A pixel
// starts at (y * side + x) * 4; using width for the row length would read the wrong rows. The
// alpha field is filled by the PNG reader only and stays 0 for a JPEG.
struct TDecoded {
    bool ok = false;
    int width = 0, height = 0, side = 0, alpha = 0;
    std::vector<unsigned char> pixels;  // side x side, 4 bytes each
};

// Picks the reader by the file ending and copies the pixels out, so callers have no reader memory
// to release. On failure ok is false and pixels is empty, which is why tests assert ok before they
// index.
TDecoded Decode(std::string const& name)
{
    TDecoded d;
    unsigned char* pixels = nullptr;
    // The length test comes first because name.size() - 4 would wrap for a shorter name. Whatever
    // does not end in ".png" goes to the JPEG reader.
    const bool png = name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
    d.ok = png ? EzPngLoadImage(Resource(name).c_str(), &pixels, &d.width, &d.height, &d.side, &d.alpha)
               : EzJpegLoadImage(Resource(name).c_str(), &pixels, &d.width, &d.height, &d.side);
    if (d.ok) {
        d.pixels.assign(pixels, pixels + static_cast<size_t>(d.side) * d.side * 4);
        // Each reader's buffer goes back to that reader's own free function.
        png ? EzPngFreeImage(pixels) : EzJpegFreeImage(pixels);
    }
    return d;
}

// The document is never null and the result of the parse is not looked at here; callers notice a
// bad file when the element they ask for is absent. They must hold the document while they use
// nodes taken from it.
std::unique_ptr<TXmlNode> Parse(std::string const& name)
{
    auto document = std::make_unique<TXmlNode>();
    document->ParseFile(Resource(name).c_str());
    return document;
}

// The children of a node with one name, in order.
std::vector<TXmlNode*> Children(TXmlNode* node, char const* name)
{
    std::vector<TXmlNode*> out;
    // The node itself keeps the place of the walk, so it is rewound first; otherwise a second call
    // on the same node would start where the last one ended.
    node->ResetChildren();
    str childName;
    TXmlNode* child = nullptr;
    while (node->GetNextChild(&childName, &child))
        if (childName == str(name))
            out.push_back(child);
    return out;
}

int Attribute(TXmlNode* node, char const* name)
{
    return node->GetAttribute(name).to_int();
}

// ReadAtlas fills this with a brace list in exactly this order, so moving a field here means
// changing it there.
struct TAtlasEntry {
    int x, y, page, width, height;
};

// Without an atlas element the map is empty and the page sizes keep the caller's values, which are
// 0 in these tests.
std::map<std::string, TAtlasEntry> ReadAtlas(int* pageWidth, int* pageHeight)
{
    std::map<std::string, TAtlasEntry> entries;
    auto document = Parse("atlas.xml");
    TXmlNode* atlas = document->GetChild("atlas");
    if (!atlas)
        return entries;
    *pageWidth = Attribute(atlas, "pageWidth");
    *pageHeight = Attribute(atlas, "pageHeight");
    for (TXmlNode* texture : Children(atlas, "texture"))
        entries[texture->GetAttribute("name").c_str()] = {Attribute(texture, "x"), Attribute(texture, "y"),
                                                        Attribute(texture, "page"), Attribute(texture, "width"),
                                                        Attribute(texture, "height")};
    // The map holds one entry for each name, so a texture listed twice makes it smaller than the
    // count the file declares.
    EXPECT_EQ(Attribute(atlas, "textures"), static_cast<int>(entries.size()));
    return entries;
}

// Looks at the letters A to Z only; digits, slashes and dots pass.
bool LowerCase(std::string const& name)
{
    for (char c : name)
        if (c >= 'A' && c <= 'Z')
            return false;
    return true;
}

TEST(GeneratedAssets, EveryPictureHasItsManifestSizeAndFrames)
{
    int pageWidth = 0, pageHeight = 0;
    const std::map<std::string, TAtlasEntry> atlas = ReadAtlas(&pageWidth, &pageHeight);
    for (Picture const& spec : kPictures) {
        SCOPED_TRACE(spec.name);
        EXPECT_TRUE(LowerCase(spec.name));
        // Whole frames across times whole frames down: a sheet of 400 x 100 with frames of 100 x
        // 50 must say 4 * 2 = 8.
        EXPECT_EQ((spec.width / spec.frameWidth) * (spec.height / spec.frameHeight), spec.frames);
        if (spec.store == Store::kAtlas) {
            auto found = atlas.find(spec.name);
            // This ends the test if the name is absent, because the next lines read through the
            // iterator.
            ASSERT_NE(found, atlas.end());
            EXPECT_EQ(found->second.width, spec.width);
            EXPECT_EQ(found->second.height, spec.height);
            EXPECT_LE(found->second.x + found->second.width, pageWidth);
            EXPECT_LE(found->second.y + found->second.height, pageHeight);
            continue;
        }
        TDecoded head = Decode(spec.name);
        ASSERT_TRUE(head.ok);
        EXPECT_EQ(head.width, spec.width);
        // The limit applies to the square the reader returns, not to the picture's own width and
        // height.
        EXPECT_LE(head.side, kMaxSide);
        // A piece height of 0 marks a picture kept whole in one file.
        if (spec.pieceHeight == 0) {
            EXPECT_EQ(head.height, spec.height);
            continue;
        }
        // A split picture: the pieces of the links file join to the whole height.
        int height = head.height;
        auto links = Parse(std::string(spec.name) + "_links.xml");
        // The folder keeps its final slash. A name without a slash gives an empty folder, since
        // npos + 1 is 0.
        const std::string folder = std::string(spec.name).substr(0, std::string(spec.name).rfind('/') + 1);
        for (TXmlNode* link : Children(links.get(), "link")) {
            std::string name = link->GetAttribute("name").c_str();
            // "here:" stands for the picture's own folder; its five characters are cut off before
            // the piece is opened.
            ASSERT_EQ(name.compare(0, 5, "here:"), 0);
            TDecoded piece = Decode(folder + name.substr(5));
            ASSERT_TRUE(piece.ok) << name;
            // Each piece must start where the ones before it end. With a head 512 high and a first
            // piece of 300, the first yOffset is 512 and the second 812. The links must therefore
            // be listed from top to bottom.
            EXPECT_EQ(Attribute(link, "yOffset"), height);
            EXPECT_EQ(Attribute(link, "xOffset"), 0);
            EXPECT_EQ(piece.width, spec.width);
            // A piece holds whole frames, so no animation frame is cut between two files.
            EXPECT_EQ(piece.height % spec.frameHeight, 0);
            EXPECT_LE(piece.side, kMaxSide);
            height += piece.height;
        }
        EXPECT_EQ(height, spec.height);
    }
}

TEST(GeneratedAssets, AtlasPagesAndTheirAlphaPagesDecode)
{
    int pageWidth = 0, pageHeight = 0;
    const std::map<std::string, TAtlasEntry> atlas = ReadAtlas(&pageWidth, &pageHeight);
    ASSERT_FALSE(atlas.empty());
    // Many textures share a page, so the set makes each page decode once.
    std::set<int> pages;
    for (auto const& entry : atlas)
        pages.insert(entry.second.page);
    int withAlpha = 0;
    for (int page : pages) {
        const std::string base = "atlas/atlas_page_" + std::to_string(page);
        TDecoded colour = Decode(base + ".jpg");
        ASSERT_TRUE(colour.ok) << base;
        EXPECT_EQ(colour.width, pageWidth);
        EXPECT_EQ(colour.height, pageHeight);
        // An alpha page is optional; opening the file only shows whether there is one.
        if (std::ifstream(AssetPath(base + "_alpha.png"))) {
            TDecoded alpha = Decode(base + "_alpha.png");
            ASSERT_TRUE(alpha.ok);
            EXPECT_EQ(alpha.side, colour.side);  // the merge needs equal sides
            ++withAlpha;
        }
    }
    // At least one page must have an alpha page and at least one must do without, so the assets
    // contain both kinds.
    EXPECT_GT(withAlpha, 0);
    EXPECT_LT(withAlpha, static_cast<int>(pages.size()));
}

// The game draws only the animated symbols over the paytable picture: the picture itself must show
// every other placed symbol as the reels do.
TEST(GeneratedAssets, PaytablePictureShowsTheSymbolsTheGameDoesNotDraw)
{
    int pageWidth = 0, pageHeight = 0;
    const std::map<std::string, TAtlasEntry> atlas = ReadAtlas(&pageWidth, &pageHeight);
    // Checked before at(), which throws for an unknown name.
    ASSERT_EQ(atlas.count("graphics/reelitems.jpg"), 1u);
    const TAtlasEntry sheet = atlas.at("graphics/reelitems.jpg");
    const TDecoded page = Decode("atlas/atlas_page_" + std::to_string(sheet.page) + ".jpg");
    const TDecoded paytable = Decode("graphics/paytable.jpg");
    ASSERT_TRUE(page.ok && paytable.ok);
    auto pixel = [](TDecoded const& d, int x, int y, int channel) {
        return int(d.pixels[(static_cast<size_t>(y) * d.side + x) * 4 + channel]);
    };
    for (PaytableEntry const& entry : kPaytableEntries) {
        // Animated symbols are drawn by the game over the picture, so nothing is asked of the
        // picture there.
        if (entry.animated)
            continue;
        SCOPED_TRACE(entry.symbol);
        // Only this sheet's page was decoded above, so a still symbol from another sheet would be
        // compared with the wrong pixels.
        ASSERT_STREQ(kSymbols[entry.symbol].sheet, "graphics/reelitems.jpg");
        const Point cell = kSymbols[entry.symbol].cell;
        // The middle of the tile, away from its rounded corners, compared point for point.
        long difference = 0, samples = 0;
        // Positions are fractions of the tile, so tiles of different sizes can be compared: at 0.5
        // a tile 100 wide reads column 50 and one 150 wide reads column 75. Repeated adding of
        // 0.05 rounds, so the samples are counted instead of assuming ten steps each way.
        for (float v = 0.25f; v < 0.75f; v += 0.05f)
            for (float u = 0.25f; u < 0.75f; u += 0.05f)
                for (int channel = 0; channel < 3; ++channel, ++samples)
                    difference += std::abs(
                        pixel(paytable, entry.at.x + int(u * kPaytableSymbolWidth), entry.at.y + int(v * kPaytableSymbolHeight),
                              channel) -
                        pixel(page, sheet.x + cell.x + int(u * kSymbolWidth), sheet.y + cell.y + int(v * kSymbolHeight), channel));
        // The mean difference of a channel, out of 255. The margin leaves room for scaling and
        // JPEG loss, while a different symbol or a bare background should go past it.
        EXPECT_LT(difference / samples, 30);
    }
}

// The power-bet badge brings its own frame while a power bet runs; without one the meter panel
// shows nothing in its place, no empty slot.
TEST(GeneratedAssets, TheMeterPanelKeepsNoEmptySlotForThePowerBetBadge)
{
    for (char const* name : {"graphics/gamebg.jpg", "graphics/gamebg-feature.jpg"}) {
        SCOPED_TRACE(name);
        const TDecoded backdrop = Decode(name);
        ASSERT_TRUE(backdrop.ok);
        // Mean colour of rows 15 to 35 over 34 columns from x: the badge's place, then bare panel.
        auto mean = [&](int x, int channel) {
            long sum = 0;
            for (int y = 15; y < 35; ++y)
                for (int dx = 0; dx < 34; ++dx)
                    sum += backdrop.pixels[(static_cast<size_t>(y) * backdrop.side + x + dx) * 4 + channel];
            // Twenty rows of 34 columns make 680 samples, and the mean drops its fraction.
            return int(sum / (20 * 34));
        };
        // Columns from 200 on serve as the bare panel. Each channel is compared alone, so a slot
        // of equal brightness but another colour is noticed too.
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(mean(kPowerBetRect.left, channel), mean(200, channel), 12) << channel;
    }
}

// The jackpot chase steers with invisible buttons: the backdrop shows a key under each, a pale
// arrow on a dark key, and the frame drawn over the chase leaves every arrow uncovered.
TEST(GeneratedAssets, TheJackpotBackdropShowsAKeyUnderEachSteeringButton)
{
    const TDecoded backdrop = Decode("graphics/jackpotbg.jpg");
    const TDecoded frame = Decode("graphics/menuframe.png");
    ASSERT_TRUE(backdrop.ok && frame.ok);
    auto at = [](TDecoded const& d, int x, int y, int channel) {
        return int(d.pixels[(static_cast<size_t>(y) * d.side + x) * 4 + channel]);
    };
    // The plain mean of the three colour channels, from 0 to 255.
    auto brightness = [&](int x, int y) { return (at(backdrop, x, y, 0) + at(backdrop, x, y, 1) + at(backdrop, x, y, 2)) / 3; };
    for (Rect const& key : kJackpotSteering) {
        // Packs the corner into one number to tell the keys apart in a failure message: left 120
        // and top 45 read as 120045.
        SCOPED_TRACE(key.left * 1000 + key.top);
        const int cx = (key.left + key.right) / 2, cy = (key.top + key.bottom) / 2;
        // The pale arrow must cover the key's centre, while a point 5 pixels in and 7 down from
        // the corner must show the dark key.
        EXPECT_GT(brightness(cx, cy), 170);
        EXPECT_LT(brightness(key.left + 5, key.top + 5 + 2), 90);
        // A square of 13 x 13 pixels round the centre, where the frame's alpha must stay under a
        // quarter of 255 for the arrow to show through.
        for (int y = cy - 6; y <= cy + 6; ++y)
            for (int x = cx - 6; x <= cx + 6; ++x)
                ASSERT_LT(at(frame, x, y, 3), 64) << x << ", " << y;
    }
}

TEST(GeneratedAssets, FontsDescribeGlyphsOnTheirPage)
{
    for (Font const& font : kFonts) {
        SCOPED_TRACE(font.name);
        auto document = Parse(font.name);
        TXmlNode* root = document->GetChild("font");
        ASSERT_TRUE(root);
        TXmlNode* pages = root->GetChild("pages");
        TXmlNode* info = root->GetChild("info");
        TXmlNode* chars = root->GetChild("chars");
        ASSERT_TRUE(pages && info && chars);
        EXPECT_EQ(Attribute(info, "size"), font.size);
        std::vector<TXmlNode*> pageList = Children(pages, "page");
        // Exactly one page, because only the first is decoded and every glyph is measured against
        // it.
        ASSERT_EQ(pageList.size(), 1u);
        TDecoded page = Decode("fonts/" + std::string(pageList[0]->GetAttribute("file").c_str()));
        ASSERT_TRUE(page.ok);
        std::set<int> ids;
        for (TXmlNode* glyph : Children(chars, "char")) {
            ids.insert(Attribute(glyph, "id"));
            // Glyphs stand inside their line, one font size tall, so labels stay in their boxes.
            const int id = Attribute(glyph, "id");
            // The codes from "0" to "z" cover digits and both cases of letters, with a few signs
            // between them. At size 20 such a glyph may reach from -4 to 24 in its line.
            if (id >= '0' && id <= 'z') {
                EXPECT_GE(Attribute(glyph, "yoffset"), -4) << char(id);
                EXPECT_LE(Attribute(glyph, "yoffset") + Attribute(glyph, "height"), font.size + 4) << char(id);
            }
            // Measured against the page's own width and height, not the square side, which may
            // include padding.
            EXPECT_LE(Attribute(glyph, "x") + Attribute(glyph, "width"), page.width);
            EXPECT_LE(Attribute(glyph, "y") + Attribute(glyph, "height"), page.height);
            EXPECT_GE(Attribute(glyph, "xadvance"), 0);
        }
        // A sample of the characters that numbers, amounts and labels need, including the blank,
        // which has to be listed like any other glyph.
        for (int c : {'0', '9', '$', '.', ',', 'A', 'z', ' ', '%', 'x'})
            EXPECT_TRUE(ids.count(c)) << char(c);
    }
}

// A path file is a count and then x and y for each point, all 32-bit words with the lowest byte
// first. The size checks come before the points are read, since the reader below does not check
// its position.
TEST(GeneratedAssets, PathsHaveTwoPointsAndNoEmptySegment)
{
    for (PathShape const& shape : kPathShapes) {
        SCOPED_TRACE(shape.name);
        const std::string bytes = ReadBytes(shape.name);
        ASSERT_GE(bytes.size(), 4u);
        auto word = [&bytes](size_t at) {
            uint32_t v = 0;
            // Starts at the highest byte and shifts it up: the bytes 2, 1, 0, 0 give 258. The cast
            // to unsigned char keeps a byte of 128 or more from filling the upper bits with ones.
            for (int i = 3; i >= 0; --i)
                v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
            return v;
        };
        const uint32_t count = word(0);
        ASSERT_GE(count, 2u);
        // Three points need 4 + 8 * 3 = 28 bytes, neither more nor fewer. The count is widened
        // first so that a huge value cannot wrap.
        ASSERT_EQ(bytes.size(), 4 + 8 * size_t(count));
        // Point i has its x at 4 + 8 * i and its y four bytes later, so point 1 sits at 12 and 16.
        // The cast to int32_t lets coordinates be negative.
        for (uint32_t i = 1; i < count; ++i) {
            const int x0 = int32_t(word(4 + 8 * (i - 1))), y0 = int32_t(word(8 + 8 * (i - 1)));
            const int x1 = int32_t(word(4 + 8 * i)), y1 = int32_t(word(8 + 8 * i));
            // Two equal points in a row would make a segment of no length, which has no direction.
            EXPECT_FALSE(x0 == x1 && y0 == y1) << "segment " << i;
            // Trails stay close round their button.
            const int dy = shape.strip ? kButtonStripTop : 0;
            // Strip shapes count y from the top of the button strip, so kButtonStripTop is added
            // before the comparison with the button's rectangle. Each side allows 12 pixels.
            EXPECT_GE(x1, shape.around.left - 12);
            EXPECT_LE(x1, shape.around.right + 12);
            EXPECT_GE(y1 + dy, shape.around.top - 12);
            EXPECT_LE(y1 + dy, shape.around.bottom + 12);
        }
    }
}

TEST(GeneratedAssets, StringTableHoldsTheGameLabels)
{
    TStringTable table;
    ASSERT_TRUE(table.LoadStringTable(Resource("strings.xml")));
    std::vector<std::string> labels = {"freeGame", "freeGames", "freeGamesComplete", "coconutGamesComplete", "credits_title",
                                       "credits_trademark", "close_dialog"};
    // The numbered labels run without gaps from 1, up to 14 tips, 23 tutorial texts and 20 option
    // texts.
    for (int i = 1; i <= 14; ++i)
        labels.push_back("tip" + std::to_string(i));
    for (int i = 1; i <= 23; ++i)
        labels.push_back("tutorial" + std::to_string(i));
    for (int i = 1; i <= 20; ++i)
        labels.push_back("options_text_" + std::to_string(i));
    for (std::string const& label : labels) {
        const std::string text = table.GetString(label.c_str()).c_str();
        // A text of "#####" counts as a label without an entry, and an entry with nothing in it
        // fails as well.
        EXPECT_NE(text, "#####") << label;
        EXPECT_FALSE(text.empty()) << label;
    }
    // One text is compared in full, with its percent sign, to show that the table gives it back
    // unchanged.
    EXPECT_EQ(std::string(table.GetString("tip9").c_str()), "Short of credits? The bank lends at 0% interest.");
}

// Recomputes each guid from the item's name, so changing a name in the credits without a new guid
// fails here.
TEST(GeneratedAssets, EveryCreditsGuidVerifies)
{
    auto document = Parse("credits.xml");
    TXmlNode* categories = document->GetChild("Categories");
    ASSERT_TRUE(categories);
    CTVEncrypt encrypt(integrity::kCreditsKey);
    int items = 0;
    for (TXmlNode* category : Children(categories, "Category")) {
        EXPECT_NE(std::string(category->GetAttribute("name").c_str()), "");
        for (TXmlNode* item : Children(category, "item")) {
            const str name = item->GetAttribute("name");
            unsigned a, b, c, d;
            // The length leaves out the closing zero, so only the characters of the name go in.
            encrypt.Encrypt(name.c_str(), a, b, c, d, static_cast<unsigned>(std::string(name.c_str()).size()));
            char guid[48];
            // The four numbers are joined in decimal with no separator and no padding, and the
            // guid in the file must be written the same way. Four numbers of at most ten digits
            // and the closing zero need 41 bytes, so 48 are enough.
            std::snprintf(guid, sizeof guid, "%u%u%u%u", a, b, c, d);
            EXPECT_EQ(std::string(item->GetAttribute("guid").c_str()), guid) << name.c_str();
            ++items;
        }
    }
    // Without this a file with no items would pass, as the loops would never run.
    EXPECT_GT(items, 0);
}

TEST(GeneratedAssets, SettingsAndCursorDescriptions)
{
    auto settings = Parse("settings.xml");
    EXPECT_TRUE(settings->GetChild("settings"));
    auto cursor = Parse("graphics/cursor.xml");
    TXmlNode* element = cursor->GetChild("settings");
    ASSERT_TRUE(element);
    TDecoded sheet = Decode(element->GetAttribute("image").c_str());
    ASSERT_TRUE(sheet.ok);
    const int width = Attribute(element, "width"), height = Attribute(element, "height");
    // Asserted because the width is a divisor just below.
    ASSERT_GT(width, 0);
    // The frames lie in a single row, so the sheet is exactly one frame high. A sheet 64 wide with
    // frames of 32 holds the two that are needed at least.
    EXPECT_EQ(sheet.height, height);
    EXPECT_GE(sheet.width / width, 2);  // a press animation
    // The point given by x and y has to lie inside one frame.
    EXPECT_LT(Attribute(element, "x"), width);
    EXPECT_LT(Attribute(element, "y"), height);
}

// The mask's code at a design point, mapped as the roulette maps a click.
int MaskCode(std::string const& mask, int x, int y)
{
    // Design points are scaled down to the mask and cut to whole pixels: with a mask half as wide
    // as the screen, x 101 gives 50. The float keeps the ratio from becoming 0 in whole-number
    // division.
    const int mx = static_cast<int>(float(kRouletteMaskWidth) / kRouletteScreenWidth * x);
    const int my = static_cast<int>(float(kRouletteMaskHeight) / kRouletteScreenHeight * y);
    // The mask has three bytes a pixel and no header, and the code is read from the first of them.
    return static_cast<unsigned char>(mask[(static_cast<size_t>(my) * kRouletteMaskWidth + mx) * 3]);
}

TEST(GeneratedAssets, RouletteMaskAndTableAgreeAtEveryBet)
{
    const std::string mask = ReadBytes("resources/roulettemask");
    // The exact size is asserted first because MaskCode indexes the bytes unchecked.
    ASSERT_EQ(mask.size(), size_t(kRouletteMaskWidth) * kRouletteMaskHeight * 3);
    // The bet code is also the index into the centres, so each centre must lead back to its own
    // code.
    for (int code = 1; code <= 50; ++code)
        EXPECT_EQ(MaskCode(mask, kRouletteCenters[code].x, kRouletteCenters[code].y), code) << "bet " << code;
    // A point away from the bets must read 0, the code for no bet.
    EXPECT_EQ(MaskCode(mask, 100, 100), 0);
    // The printed table shows each number's pocket colour round its centre.
    TDecoded table = Decode("graphics/rtbacknew.jpg");
    ASSERT_TRUE(table.ok);
    ASSERT_EQ(table.width, kRouletteScreenWidth);
    // Code 14 is number 0 and code 50 is number 36. Code 13 gives -1, but codes up to 14 expect
    // green below, so IsRedNumber is asked about 1 to 36 only.
    for (int code = 13; code <= 50; ++code) {
        const int n = code - 14;
        int red = 0, black = 0, green = 0;
        for (int dy = -8; dy <= 8; ++dy)
            for (int dx = -8; dx <= 8; ++dx) {
                const size_t at = (static_cast<size_t>(kRouletteCenters[code].y + dy) * table.side +
                                   kRouletteCenters[code].x + dx) * 4;
                // The decoded pixels are stored blue first, then green and red.
                const int b = table.pixels[at], g = table.pixels[at + 1], r = table.pixels[at + 2];
                // The three conditions exclude one another, so a pixel adds to one count at most.
                // Pixels of the numeral or of a blurred edge mostly add to none.
                red += r > 140 && g < 80 && b < 80;
                black += r < 60 && g < 60 && b < 70;
                green += g > 110 && r < 80 && b < 110;
            }
        // The white numeral covers part of the window; the pocket colour still leads.
        const int expected = code <= 14 ? green : IsRedNumber(n) ? red : black;
        EXPECT_EQ(expected, std::max({red, black, green})) << "bet " << code;
        // More than 96 of the 289 pixels in the window must show the colour, so a few stray
        // matches cannot win by default.
        EXPECT_GT(expected, 17 * 17 / 3) << "bet " << code;
    }
}

class GeneratedSounds : public ::testing::Test {
protected:
    // Built before each test body, so the sound platform is in place when the first sound is
    // loaded.
    SoundPlatform platform;

    // The playing time from the decoded data, or -1 if the sound did not load or has no usable
    // rate or channel count. Every lower limit in the test is above -1, so a failed load shows up
    // as too short.
    double Seconds(std::string const& name)
    {
        std::shared_ptr<TSound> sound = TSound::Get(Resource(name), true, 0);
        if (!sound || !sound->GetData()->Pcm() || sound->GetData()->mRate <= 0 || sound->GetData()->mChannels <= 0)
            return -1;
        // Samples take two bytes: 176400 bytes in two channels at 44100 samples a second last
        // 176400 / (2 * 2 * 44100) = 1 second. The 2.0 keeps the fraction, which the short effects
        // need.
        return sound->GetData()->mDecodedBytes / (2.0 * sound->GetData()->mChannels * sound->GetData()->mRate);
    }
};

TEST_F(GeneratedSounds, EffectsVoicesAndMusicDecode)
{
    for (char const* name : kSounds) {
        const double seconds = Seconds(name);
        EXPECT_GT(seconds, 0.05) << name;
        EXPECT_LT(seconds, 5.0) << name;
    }
    for (Voice const& voice : kVoices) {
        // Voice files are named after their code, so code 12 is looked for as 12.ogg.
        const std::string name = "sounds/voice/" + std::to_string(voice.code) + ".ogg";
        const double seconds = Seconds(name);
        EXPECT_GT(seconds, 0.1) << name;
        EXPECT_LT(seconds, 2.5) << name;
    }
    for (char const* name : kMusic) {
        const double seconds = Seconds(name);
        // Both music limits come from the manifest and are allowed values themselves.
        EXPECT_GE(seconds, kMusicMinSeconds) << name;
        EXPECT_LE(seconds, kMusicMaxSeconds) << name;
    }
}

}  // namespace
