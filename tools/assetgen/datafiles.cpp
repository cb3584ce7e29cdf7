// The text and binary data files: path shapes, settings, string table, credits, cursor
// description and the roulette table mask.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include "Torvane/runtime/digest.h"
#include "game/assetmanifest.h"
#include "game/integritykeys.h"
#include "jobs.h"
#include "paths.h"

namespace {

// Builds the data files in memory as strings of bytes and hands each finished one to out.Write.
// The binary files, path shapes and roulette mask, are put together byte by byte. The XML files
// are joined from literals, with the names and strings passed through Escaped on the way in. The
// string table is collected by GameStrings before WriteStrings turns it into rows. One job writes
// the whole set in turn, and no step reads what an earlier one wrote.
void Put32(std::string& bytes, uint32_t value)
{
    // Low byte first, whatever the byte order of the machine that runs the generator: 0x12345678
    // is stored as 78 56 34 12.
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 255));
}

// Makes text fit for both element content and double-quoted attributes. It goes over the source
// once and appends to a separate string, so the ampersand of an inserted entity is not escaped
// again: "A & B" becomes "A &amp; B". Line breaks and single quotes pass through unchanged.
std::string Escaped(std::string const& text)
{
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

// Writes one file for each shape, named by the shape: a 32-bit point count, then x and y as 32
// bits each. A path of 10 points takes 4 + 10 x 8 = 84 bytes. The points come from PathPoints, the
// same source CheckPath tests.
void WritePaths(TOutput& out)
{
    for (manifest::PathShape const& shape : manifest::kPathShapes) {
        const std::vector<manifest::Point> points = PathPoints(shape);
        std::string bytes;
        Put32(bytes, static_cast<uint32_t>(points.size()));
        for (manifest::Point p : points) {
            Put32(bytes, static_cast<uint32_t>(p.x));
            Put32(bytes, static_cast<uint32_t>(p.y));
        }
        out.Write(shape.name, bytes);
    }
}

void WriteSettings(TOutput& out)
{
    out.Write("settings.xml",
              // Only keys whose value is the default: "legacylinewrap" would switch on at any value.
              std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings>\n"
                          "    <firstpeek>0</firstpeek>\n</settings>\n"));
}

struct TString {
    std::string label;
    std::string text;
};

// The game's labels do not wrap: the tutorial card's text is broken into lines that fit its 297 pixels.
constexpr size_t kTutorialLineChars = 36;

// Fills each line with as many words as fit in width characters, the joining space counted.
// Splitting on whitespace folds runs of spaces and existing line breaks into single spaces. The
// last line gets no line break after it, and empty text gives an empty string.
std::string BreakLines(std::string const& text, size_t width)
{
    std::string out, line, word;
    std::istringstream words(text);
    while (words >> word) {
        // With width 36, "Press SPIN, or the space bar, to" is 32 characters; adding a space and
        // "spin" would make 37, so "spin" starts the next line. The test for an empty line lets a
        // word longer than width stand on a line of its own instead of putting a blank line before
        // it.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    return out + line;
}

// Collects the labels and texts of the string table in writing order: the fixed entries first,
// then the numbered tips, option captions and tutorial pages.
std::vector<TString> GameStrings()
{
    // Each shortcuts_set text pairs with the shortcuts_actions text of the same number line by
    // line, so a key and its action must be added or removed together. The first pair has 8 lines
    // each, the second 12.
    std::vector<TString> strings = {
        {"freeGame", "FREE GAME"},
        {"freeGames", "FREE GAMES"},
        {"freeGamesComplete", "FREE GAMES COMPLETE"},
        {"coconutGamesComplete", "COCONUT GAMES COMPLETE"},
        {"credits_title", "Credits"},
        {"credits_trademark", "Canopy Cash is a game of our own making. All rights reserved."},
        {"shortcuts_title", "Shortcuts"},
        {"shortcuts_subtitle1", "Anywhere"},
        {"shortcuts_subtitle2", "On the game screen"},
        {"shortcuts_set1", "Esc\nP\nH\nE\nF1\nF2\nF3\nAlt+Return"},
        {"shortcuts_actions1", "Quit the game or go back to the menu\nPause or go on\nHigh scores\nFireworks\n"
                               "Rules\nThese shortcuts\nFull screen or window\nFull screen or window"},
        {"shortcuts_set2", "Space\nShift+Ctrl+Return\nA\n1\n2\n3\n4\n5\n6\n0\nU\nF4"},
        {"shortcuts_actions2", "Spin\nSpin\nAutoplay on or off\nFlat reels\nBent reels\nMasked reels\n"
                               "Masked flat reels\nFive reels\nSix reels\nSix reels of four rows\n"
                               "Ultra-fast spins on or off\nBack to the menu"},
        {"close_dialog", "Click anywhere to close"},
        {"pauseTitle", "PAUSED"},
        {"pauseText", "Press P to go on playing"},
    };
    const char* tips[14] = {
        "Three bananas anywhere win free games!",
        "Wild monkeys stand in for every fruit and animal.",
        "Every pay is doubled during free games.",
        "Gamble a win on the colour of the next card to double it.",
        "Guess the suit of the next card to win four times the stake.",
        "Try the roulette wheel: a single number pays 35 to 1.",
        "Press A to switch autoplay on or off.",
        "Press 1 to 4 to change the look of the reels.",
        "Short of credits? The bank lends at 0%% interest.",
        "Three butterflies open the butterfly bonus.",
        "Power bets multiply your stake for a few spins.",
        "Bananas landing during free games add more spins.",
        "Point at a payline number to see its line.",
        "Chase the jungle jackpot down the mountain!",
    };
    // Labels count from 1 while the array counts from 0, so tips[0] becomes "tip1". The array size
    // and the loop limit are separate numbers and have to change together.
    for (int i = 0; i < 14; ++i)
        strings.push_back({"tip" + std::to_string(i + 1), tips[i]});
    // The options screen's captions: check boxes, slider labels, the two halves of the autoplay
    // delay round its seconds, and the four group headings.
    const char* options[20] = {
        "Sound effects", "Win music", "Free games music", "Voice-overs", "Scatter landing sounds",
        "Music", "Sounds", "Ultra-fast spins", "Full screen", "Windowed", "Count up wins",
        "Autoplay off after free games", "Five reels", "Six reels", "Bonus autoplay after",
        "seconds", "SOUND", "DISPLAY", "BANK", "GAME",
    };
    // The number in a label is the caption's place in the array, so inserting one in the middle
    // renumbers those after it. "Bonus autoplay after" and "seconds" are options_text_15 and
    // options_text_16.
    for (int i = 0; i < 20; ++i)
        strings.push_back({"options_text_" + std::to_string(i + 1), options[i]});
    // One text for each tutorial page, in page order.
    const char* tutorial[23] = {
        "Welcome to Canopy Cash! This short tour shows you round the jungle.",
        "Press SPIN, or the space bar, to spin the reels.",
        "Wins are paid on the paylines across the reels, read from the left.",
        "Each payline is a path across the reels; this one runs along the top row.",
        "Choose your bet with the bet buttons along the bottom.",
        "Your credits are shown here; the bank lends you more when you run short.",
        "The wild monkey stands in for every symbol except the specials.",
        "Butterflies on the reels open the butterfly bonus.",
        "In the butterfly bonus, turn the cards to find matching prizes.",
        "Some cards hold a bonus game of their own.",
        "Find the coconut cards to play the coconut bonus.",
        "Back a monkey up his palm; coconuts knock the climbers back, and his place wins free games.",
        "Find the jackpot cards to chase the jackpot past rolling boulders.",
        "Three or more bananas win free games, with every pay doubled.",
        "During free games, whole-reel wilds can cover the middle reels.",
        "After a win, press GAMBLE to gamble it on the double-up cards.",
        "Pick a colour to double your win...",
        "...or a suit to quadruple it.",
        "Or press ROULETTE to bet your win on the wheel.",
        "Click the table to place your bet.",
        "The wheel spins; land on your bet to multiply your win.",
        "Options let you switch sounds, music and the reel layout; your best wins go in the high scores.",
        "That's it. Good luck in the canopy!",
    };
    // Only the tutorial texts go through BreakLines; the entries above keep the line breaks typed
    // into them.
    for (int i = 0; i < 23; ++i)
        strings.push_back({"tutorial" + std::to_string(i + 1), BreakLines(tutorial[i], kTutorialLineChars)});
    return strings;
}

// Writes the table as an XML spreadsheet with one row for each string, the label in the first cell
// and the text in the second. Both are escaped, since a text may hold an ampersand or a quote.
void WriteStrings(TOutput& out)
{
    std::string text =
        "<?xml version=\"1.0\"?>\n"
        "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
        " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
        " <Worksheet ss:Name=\"strings\">\n  <Table>\n";
    for (TString const& s : GameStrings())
        text += "   <Row>\n    <Cell><Data ss:Type=\"String\">" + Escaped(s.label) +
                "</Data></Cell>\n    <Cell><Data ss:Type=\"String\">" + Escaped(s.text) +
                "</Data></Cell>\n   </Row>\n";
    text += "  </Table>\n </Worksheet>\n</Workbook>\n";
    out.Write("strings.xml", text);
}

// Joins the four numbers that Encrypt gives for a name into one run of decimal digits, with no
// separators and no leading zeros.
std::string Guid(CTVEncrypt& encrypt, std::string const& name)
{
    unsigned a, b, c, d;
    encrypt.Encrypt(name.c_str(), a, b, c, d, static_cast<unsigned>(name.size()));
    // Four 32-bit numbers take at most 4 x 10 digits and the closing zero, 41 characters, so 48 is
    // enough.
    char text[48];
    std::snprintf(text, sizeof text, "%u%u%u%u", a, b, c, d);
    return text;
}

void WriteCredits(TOutput& out)
{
    struct TCategory {
        const char* name;
        std::vector<const char*> people;
    };
    const TCategory categories[] = {
        {"Game Design", {"Ivy Marchetti", "Tomas Reyes", "Keiko Alder"}},
        {"Programming", {"Noor Haddad", "Felix Brandt", "Ana Sousa", "Ravi Menon"}},
        {"Art and Animation", {"Lena Okafor", "Pablo Ortega", "Mira Lindqvist"}},
        {"Sound and Music", {"Jonah Weiss", "Sasha Petrova"}},
        {"Quality Assurance", {"Owen Clarke", "Priya Nair", "Hugo Laurent", "Zoe Kim"}},
        {"Special Thanks", {"Everyone who swung by the canopy"}},
    };
    CTVEncrypt encrypt(integrity::kCreditsKey);
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Categories>\n";
    for (TCategory const& category : categories) {
        text += "    <Category name=\"" + Escaped(category.name) + "\">\n";
        // The guid is computed from the name as typed and not from its escaped form, which matters
        // for a name with a quote or an ampersand. A name edited here gets its guid worked out
        // again on the next run.
        for (const char* person : category.people)
            text += "        <item name=\"" + Escaped(person) + "\" guid=\"" + Guid(encrypt, person) + "\"/>\n";
        text += "    </Category>\n";
    }
    text += "</Categories>\n";
    out.Write("credits.xml", text);
}

// Only the hot spot comes from the manifest. The image path and the 50 x 59 size are typed into
// the text, so they must be kept in step with the cursor picture by hand.
void WriteCursor(TOutput& out)
{
    char text[256];
    std::snprintf(text, sizeof text,
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings image=\"graphics/cursor.png\" "
                  "width=\"50\" height=\"59\" x=\"%d\" y=\"%d\"/>\n",
                  manifest::kCursorHotSpot.x, manifest::kCursorHotSpot.y);
    out.Write("graphics/cursor.xml", std::string(text));
}

// Each mask pixel holds the bet under the first design point that maps onto it.
void WriteRouletteMask(TOutput& out)
{
    using namespace manifest;
    std::string bytes;
    // Three bytes a pixel, row by row from the top, with no header; a reader has to know the width
    // and height from the manifest.
    bytes.reserve(kRouletteMaskWidth * kRouletteMaskHeight * 3);
    for (int my = 0; my < kRouletteMaskHeight; ++my)
        for (int mx = 0; mx < kRouletteMaskWidth; ++mx) {
            // Rounding up finds the first design point whose scaled position falls in this pixel.
            // If 800 points mapped onto 512 pixels, pixel 3 would give 4.69 and so point 5, which
            // maps back to 3.2, while point 4 maps to 2.56 in the pixel before. The double keeps
            // the division from dropping the fraction before ceil sees it.
            const int x = static_cast<int>(std::ceil(mx * double(kRouletteScreenWidth) / kRouletteMaskWidth));
            const int y = static_cast<int>(std::ceil(my * double(kRouletteScreenHeight) / kRouletteMaskHeight));
            // The bet code has to fit in one byte. It is repeated in the three channels, so the
            // mask is a grey picture and any channel gives the bet.
            const char code = static_cast<char>(RouletteBetAt(x, y));
            bytes.append({code, code, code});
        }
    out.Write("resources/roulettemask", bytes);
}

}  // namespace

void AddDataJobs(std::vector<TJob>& jobs)
{
    jobs.push_back([](TOutput& out) {
        WritePaths(out);
        WriteSettings(out);
        WriteStrings(out);
        WriteCredits(out);
        WriteCursor(out);
        WriteRouletteMask(out);
    });
}
