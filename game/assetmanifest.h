// The asset manifest: every name, picture size, frame grid and screen rectangle that the game's
// art and its code must agree on. The asset generator paints from it and checks itself against it.
#pragma once

#include <cstddef>

namespace manifest {

struct Rect {
    int left, top, right, bottom;
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool Contains(int x, int y) const { return left <= x && x < right && top <= y && y < bottom; }
};

struct Point {
    int x, y;
};

// Where a picture lives: a file of its own, or an entry of an atlas page.
enum class Store { kFile, kAtlas };

struct Picture {
    char const* name;
    int width, height;             // the whole picture (joined, when split)
    int frameWidth, frameHeight;   // one pattern; the whole picture when 1 frame
    int frames;                    // patterns the game plays
    bool alpha;                    // has transparency
    Store store;
    int atlasPage;                 // page of an atlas entry
    int pieceHeight;               // > 0: cut into pieces this tall, joined by a links file
};

constexpr int kMaxSide = 1024;
constexpr int kAtlasPageSide = 1024;

// Reel symbols: cells of 135 x 128 in the reel-items sheet and in every animated symbol sheet.
constexpr int kSymbolWidth = 135;
constexpr int kSymbolHeight = 128;
constexpr int kSymbolSheetFrames = 12;  // 3 x 4 frames of every animated symbol

// clang-format off
inline constexpr Picture kPictures[] = {
    // Start-up.
    {"graphics/loadingscreen.jpg",    800,  600, 800, 600,  1, false, Store::kFile,  0, 0},
    {"graphics/fullbar.jpg",          500,   28, 500,  28,  1, false, Store::kAtlas, 2, 0},
    {"graphics/logoscreen.jpg",       800,  600, 800, 600,  1, false, Store::kFile,  0, 0},
    {"graphics/cursor.png",           200,   59,  50,  59,  4, true,  Store::kFile,  0, 0},
    // The main menu.
    {"graphics/menuscreen.jpg",       800,  600, 800, 600,  1, false, Store::kFile,  0, 0},
    {"graphics/waterfall.jpg",        960,  200, 120, 200,  8, false, Store::kFile,  0, 0},
    {"graphics/butterfly.png",        400,   50,  50,  50,  8, true,  Store::kFile,  0, 0},
    {"graphics/menutrees.png",        800,  600, 800, 600,  1, true,  Store::kFile,  0, 0},
    {"graphics/menuframe.png",        800,  600, 800, 600,  1, true,  Store::kFile,  0, 0},
    {"graphics/menulogo.png",         705,  344, 705, 344,  1, true,  Store::kFile,  0, 0},
    {"graphics/menubuttons.png",      800,  181, 800, 181,  1, true,  Store::kFile,  0, 0},
    // The game screen.
    {"graphics/gamebg.jpg",           800,  600, 800, 600,  1, false, Store::kFile,  0, 0},
    {"graphics/gamebg-feature.jpg",   800,  600, 800, 600,  1, false, Store::kFile,  0, 0},
    {"graphics/buttons.jpg",          800, 1170, 800,  90, 13, false, Store::kFile,  0, 990},
    {"graphics/bg-powerbets.jpg",     102,   35,  34,  35,  3, false, Store::kAtlas, 2, 0},
    {"graphics/reelitems.jpg",        405,  512, 135, 128, 12, true,  Store::kAtlas, 0, 0},
    {"graphics/scatter.jpg",          405,  512, 135, 128, 12, true,  Store::kAtlas, 0, 0},
    {"graphics/wildcard.jpg",         405,  512, 135, 128, 12, true,  Store::kAtlas, 1, 0},
    {"graphics/butterfly.jpg",        405,  512, 135, 128, 12, true,  Store::kAtlas, 1, 0},
    {"graphics/featurewildcard.jpg",  540,  768, 135, 384,  8, false, Store::kFile,  0, 0},
    {"graphics/reelmask.png",         140,  512, 140, 512,  1, true,  Store::kFile,  0, 0},
    {"graphics/paytable.jpg",         800,  600, 800, 600,  1, false, Store::kFile,  0, 0},
    // Free games.
    {"graphics/junglefeaturewon.jpg", 400,  370, 400, 370,  1, false, Store::kFile,  0, 0},
    {"graphics/multiplierback.png",   230,  190, 115,  38, 10, true,  Store::kFile,  0, 0},
    {"graphics/monkeystart.png",      330,   65,  55,  65,  6, true,  Store::kFile,  0, 0},
    {"graphics/monkeywalk.png",       440,   65,  55,  65,  8, true,  Store::kFile,  0, 0},
    {"graphics/monkeystop.png",       330,   65,  55,  65,  6, true,  Store::kFile,  0, 0},
    // Particles.
    {"graphics/particle.png",          32,   32,  32,  32,  1, true,  Store::kFile,  0, 0},
    {"graphics/star.png",              32,   32,  32,  32,  1, true,  Store::kFile,  0, 0},
    {"graphics/image15.png",           32,   32,  32,  32,  1, true,  Store::kFile,  0, 0},
    {"graphics/star3.png",             32,   32,  32,  32,  1, true,  Store::kFile,  0, 0},
    // Double-up.
    {"graphics/gamblebg.jpg",         800,  600, 800, 600,  1, false, Store::kFile,  0, 0},
    {"graphics/turn_hearts.jpg",      940,  819, 188, 273, 15, false, Store::kFile,  0, 0},
    {"graphics/turn_diamonds.jpg",    940,  819, 188, 273, 15, false, Store::kFile,  0, 0},
    {"graphics/turn_clubs.jpg",       940,  819, 188, 273, 15, false, Store::kFile,  0, 0},
    {"graphics/turn_spades.jpg",      940,  819, 188, 273, 15, false, Store::kFile,  0, 0},
    {"graphics/drb.jpg",              180,   45,  45,  45,  4, false, Store::kAtlas, 2, 0},
    {"graphics/card_small.png",        45,   45,  45,  45,  1, true,  Store::kFile,  0, 0},
    // Options and the shell dialogs; buttons stack a normal and a pressed frame.
    {"graphics/options.png",          600,  450, 600, 450,  1, true,  Store::kFile,  0, 0},
    {"graphics/closeoptions.png",     209,  100, 209,  50,  2, true,  Store::kFile,  0, 0},
    {"graphics/bankmywins.png",       209,  100, 209,  50,  2, true,  Store::kFile,  0, 0},
    {"graphics/borrow100.png",        209,  100, 209,  50,  2, true,  Store::kFile,  0, 0},
    {"graphics/resetbank.png",        209,  100, 209,  50,  2, true,  Store::kFile,  0, 0},
    {"graphics/optionscheckbox.png",   28,   14,  14,  14,  2, true,  Store::kFile,  0, 0},
    {"graphics/optionsslider.png",     20,   29,  20,  29,  1, true,  Store::kFile,  0, 0},
    {"graphics/optionsuparrow.png",    28,   38,  28,  19,  2, true,  Store::kFile,  0, 0},
    {"graphics/optionsdownarrow.png",  28,   38,  28,  19,  2, true,  Store::kFile,  0, 0},
    {"graphics/quitscreen.png",       350,  350, 350, 350,  1, true,  Store::kFile,  0, 0},
    {"graphics/quitgame.png",         234,  128, 234,  64,  2, true,  Store::kFile,  0, 0},
    {"graphics/quittomenu.png",       234,  128, 234,  64,  2, true,  Store::kFile,  0, 0},
    {"graphics/continuegame.png",     242,  128, 242,  64,  2, true,  Store::kFile,  0, 0},
    {"graphics/howtoplay.jpg",        800,  600, 800, 600,  1, false, Store::kFile,  0, 0},
    {"graphics/dialog.png",           605,  511, 605, 511,  1, true,  Store::kFile,  0, 0},
    // High scores and the tutorial.
    {"graphics/hsback.jpg",           800,  600, 800, 600,  1, false, Store::kFile,  0, 0},
    {"graphics/goodlians.png",        572,  500, 572, 500,  1, true,  Store::kFile,  0, 0},
    {"graphics/highscoremonkey.png",  900,  360, 300, 360,  3, true,  Store::kFile,  0, 0},
    {"graphics/tutorial_dialog.png",  370,  258, 370, 258,  1, true,  Store::kFile,  0, 0},
    {"graphics/mask.png",              16,   16,  16,  16,  1, false, Store::kFile,  0, 0},
    // The butterfly bonus: the card sheet and the prizes under the cards.
    {"graphics/butterflybg.jpg",            800, 600, 800, 600, 1, false, Store::kFile, 0, 0},
    {"graphics/butterflyreveal.jpg",        792, 101,  99, 101, 8, false, Store::kFile, 0, 0},
    {"graphics/bonus-powerbet5.jpg",        594, 101,  99, 101, 6, false, Store::kFile, 0, 0},
    {"graphics/bonus-powerbet10.jpg",       594, 101,  99, 101, 6, false, Store::kFile, 0, 0},
    {"graphics/bonus-powerbet20.jpg",       594, 101,  99, 101, 6, false, Store::kFile, 0, 0},
    {"graphics/bonus-windoubled.jpg",       594, 101,  99, 101, 6, false, Store::kFile, 0, 0},
    {"graphics/bonus-coconutfeature.jpg",   594, 101,  99, 101, 6, false, Store::kFile, 0, 0},
    {"graphics/bonus-jplay.jpg",            594, 101,  99, 101, 6, false, Store::kFile, 0, 0},
    {"graphics/bonus-games7.jpg",           594, 101,  99, 101, 6, false, Store::kFile, 0, 0},
    {"graphics/bonus-games17.jpg",          594, 101,  99, 101, 6, false, Store::kFile, 0, 0},
    {"graphics/bonus-games70.jpg",          594, 101,  99, 101, 6, false, Store::kFile, 0, 0},
    {"graphics/bonus-wildreels.jpg",        594, 101,  99, 101, 6, false, Store::kFile, 0, 0},
    {"graphics/bonus-multiplier.jpg",       594, 101,  99, 101, 6, false, Store::kFile, 0, 0},
    // The coconut bonus.
    {"graphics/coconutfeaturebg.jpg",       800, 600, 800, 600, 1, false, Store::kFile, 0, 0},
    {"graphics/climbbuttons.jpg",           720,  90, 720,  90, 1, false, Store::kFile, 0, 0},
    {"graphics/monkeyclimbs.png",           720, 135, 120, 135, 6, true,  Store::kFile, 0, 0},
    {"graphics/coconuts.png",               180,  45,  45,  45, 4, true,  Store::kFile, 0, 0},
    {"graphics/arrow.png",                  360,  60,  60,  60, 6, true,  Store::kFile, 0, 0},
    {"graphics/cfhelp.jpg",                 450, 500, 450, 500, 1, false, Store::kFile, 0, 0},
    {"graphics/coconutspinsdialog.jpg",     500, 450, 500, 450, 1, false, Store::kFile, 0, 0},
    {"graphics/coconutspincount.jpg",      1024, 150, 128, 150, 8, false, Store::kFile, 0, 0},
    {"graphics/coconutsecond.jpg",          500, 450, 500, 450, 1, false, Store::kFile, 0, 0},
    {"graphics/coconutthird.jpg",           500, 450, 500, 450, 1, false, Store::kFile, 0, 0},
    // The jackpot chase.
    {"graphics/jackpotstart.jpg",           500, 450, 500, 450, 1, false, Store::kFile, 0, 0},
    {"graphics/jackpotbg.jpg",              800, 600, 800, 600, 1, false, Store::kFile, 0, 0},
    {"graphics/walkingshadow.png",          720,  90,  90,  90, 8, true,  Store::kFile, 0, 0},
    {"graphics/winshadow.png",              540,  90,  90,  90, 6, true,  Store::kFile, 0, 0},
    {"graphics/crate.jpg",                  200,  60,  50,  60, 4, false, Store::kFile, 0, 0},
    {"graphics/boulder.png",                560,  70,  70,  70, 8, true,  Store::kFile, 0, 0},
    {"graphics/sandstorm.png",               64,  64,  64,  64, 1, true,  Store::kFile, 0, 0},
    {"graphics/jackpothelp.jpg",            450, 500, 450, 500, 1, false, Store::kFile, 0, 0},
    {"graphics/jackpotbonuses.png",         500,  90, 125,  90, 4, true,  Store::kFile, 0, 0},
    {"graphics/jackpotlosttime.png",        540, 480, 540, 480, 1, true,  Store::kFile, 0, 0},
    {"graphics/jackpotlostkilled.png",      540, 480, 540, 480, 1, true,  Store::kFile, 0, 0},
    {"graphics/jackpotwon.jpg",             500, 450, 500, 450, 1, false, Store::kFile, 0, 0},
    // Roulette.
    {"graphics/rtbacknew.jpg",        800,  600, 800, 600,  1, false, Store::kFile,  0, 0},
    {"graphics/rtwheelnew.png",       885, 3300, 295, 275, 36, true,  Store::kFile,  0, 825},
    {"graphics/rtnewredblack.png",    705,  222, 235, 222,  3, true,  Store::kFile,  0, 0},
    {"graphics/rtredblacknew.jpg",     78,   26,  26,  26,  3, false, Store::kAtlas, 2, 0},
    {"graphics/rchip.png",             30,   30,  30,  30,  1, true,  Store::kFile,  0, 0},
    {"graphics/rtselector.png",        36,   36,  36,  36,  1, true,  Store::kFile,  0, 0},
};
// clang-format on

// Frames of the control-strip sheet: 0 released, then one per pressed button.
constexpr int kButtonStripTop = 510;
constexpr int kButtonStripHeight = 90;

struct StripButton {
    char const* name;    // window name
    char const* label;   // text painted on the button
    Rect rect;           // design coordinates
    int pressFrame;
    char const* trail;   // mouse-over spark path
};

inline constexpr StripButton kStripButtons[] = {
    {"bet10", "0.08", {116, 513, 199, 538}, 7, "resources/bet10_old.path"},
    {"bet100", "0.80", {231, 513, 313, 538}, 8, "resources/bet100_old.path"},
    {"bet200", "1.60", {343, 513, 428, 538}, 9, "resources/bet200_old.path"},
    {"bet500", "4.00", {454, 513, 543, 538}, 10, "resources/bet500_old.path"},
    {"bet1000", "8.00", {568, 513, 659, 538}, 11, "resources/bet1000_old.path"},
    {"paytableButton", "PAYTABLE", {99, 547, 186, 575}, 1, "resources/paytable_old.path"},
    {"bankButton", "BANK", {220, 547, 308, 575}, 2, "resources/bank_old.path"},
    {"gambleButton", "GAMBLE", {339, 547, 431, 575}, 3, "resources/gamble_old.path"},
    {"rouletteButton", "ROULETTE", {457, 547, 552, 575}, 4, "resources/roulette_old.path"},
    {"autoplayButton", "AUTO", {575, 547, 675, 575}, 5, "resources/autoplay_old.path"},
    {"spinButton", "SPIN", {685, 525, 777, 566}, 6, "resources/spin_old.path"},
    {"quitButton", "EXIT", {19, 528, 84, 559}, 12, "resources/close_old.path"},
};
constexpr int kStripFrames = 13;

// The main menu's stone buttons, painted on the strip at (0, 412), with their spark trails.
constexpr Point kMenuButtonsAt{0, 412};
constexpr Rect kMenuWaterfall{179, 163, 299, 363};
struct MenuButton {
    char const* label;
    Rect stone;         // design coordinates, inside the part of its hit area no later button covers
    char const* trail;
};
// Back to front: the lower row first. The menu's invisible hit areas overlap, and the later buttons
// of its table take the clicks there (help over play, tutorials over options, high scores over
// options and quit), so each stone keeps out of the hit areas that lie over its own.
inline constexpr MenuButton kMenuButtons[] = {
    {"HELP", {136, 471, 300, 523}, "resources/help.path"},
    {"TUTORIALS", {349, 484, 508, 538}, "resources/tutorials.path"},
    {"QUIT", {549, 486, 700, 531}, "resources/quit.path"},
    {"PLAY", {164, 424, 328, 466}, "resources/play.path"},
    {"OPTIONS", {335, 424, 491, 466}, "resources/options.path"},
    {"HIGH SCORES", {499, 424, 654, 466}, "resources/highscores.path"},
};

// Buttons of the options and the shell dialogs: a sheet of a normal and a pressed frame.
struct DialogButton {
    char const* sheet;
    char const* label;
};
inline constexpr DialogButton kDialogButtons[] = {
    {"graphics/closeoptions.png", "CLOSE"},    {"graphics/bankmywins.png", "BANK MY WINS"},
    {"graphics/borrow100.png", "BORROW 100"},  {"graphics/resetbank.png", "RESET BANK"},
    {"graphics/quitgame.png", "QUIT GAME"},    {"graphics/quittomenu.png", "MAIN MENU"},
    {"graphics/continuegame.png", "CONTINUE"},
};
constexpr Rect kRulesClose{685, 531, 765, 561};
// The options panel: its groups of widgets and the two slider tracks, in the panel's coordinates.
inline constexpr Rect kOptionsGroups[] = {{10, 8, 292, 240}, {10, 246, 292, 376}, {302, 8, 590, 178}, {302, 195, 590, 330}};
inline constexpr Rect kOptionsSliders[] = {{63, 176, 245, 205}, {63, 212, 245, 241}};
constexpr Rect kOptionsTimer{300, 355, 549, 389};
constexpr Rect kHighScoresExit{298, 521, 489, 573};
constexpr Rect kNewHighScoreAmount{127, 265, 433, 402};
constexpr Rect kRulesTutorials{553, 531, 675, 561};
// The tutorial card's buttons, in the card's coordinates.
constexpr Rect kTutorialPrevious{50, 203, 144, 227};
constexpr Rect kTutorialNext{146, 203, 240, 227};
constexpr Rect kTutorialClose{241, 203, 329, 227};

// The bonus screens.
struct Prize {
    char const* sheet;
    char const* glyph;
    char const* line1;
    char const* line2;
};
inline constexpr Prize kButterflyPrizes[] = {
    {"graphics/bonus-powerbet5.jpg", "\xE2\x9A\xA1", "POWER", "BET x5"},
    {"graphics/bonus-powerbet10.jpg", "\xE2\x9A\xA1", "POWER", "BET x10"},
    {"graphics/bonus-powerbet20.jpg", "\xE2\x9A\xA1", "POWER", "BET x20"},
    {"graphics/bonus-windoubled.jpg", "\xF0\x9F\x92\xB0", "WIN", "DOUBLED"},
    {"graphics/bonus-coconutfeature.jpg", "\xF0\x9F\xA5\xA5", "COCONUT", "BONUS"},
    {"graphics/bonus-jplay.jpg", "\xF0\x9F\x8F\x94", "JACKPOT", "CHASE"},
    {"graphics/bonus-games7.jpg", "\xF0\x9F\x8D\x8C", "7 FREE", "GAMES"},
    {"graphics/bonus-games17.jpg", "\xF0\x9F\x8D\x8C", "17 FREE", "GAMES"},
    {"graphics/bonus-games70.jpg", "\xF0\x9F\x8D\x8C", "70 FREE", "GAMES"},
    {"graphics/bonus-wildreels.jpg", "\xF0\x9F\x90\x92", "WILD", "REELS"},
    {"graphics/bonus-multiplier.jpg", "\xE2\x9C\xA8", "WIN", "MULTIPLIER"},
};
constexpr Point kButterflyZoomPoint{135, 203};  // the bonus zooms out of this point
constexpr int kCardRowsY[3] = {153, 288, 423};
constexpr int kCardColumnsX[5] = {86, 219, 352, 485, 618};
constexpr Point kClimbButtonsAt{41, 508};
inline constexpr Rect kClimbButtons[3] = {{6, 26, 182, 72}, {273, 26, 449, 72}, {531, 26, 707, 72}};
constexpr int kCoconutTreeOffsets[3] = {0, 265, 513};
inline constexpr Point kCoconutPositions[8] = {{121, 86}, {118, 129}, {150, 125}, {142, 162},
                                               {83, 95},  {166, 96},  {79, 135},  {98, 162}};
constexpr int kMonkeyClimbX[3] = {100, 365, 620};
constexpr int kMonkeyRestY = 408;
constexpr int kMonkeyTopY = 207;
constexpr Rect kHelpCardClose{115, 391, 327, 458};
constexpr Rect kCoconutCountAt{204, 125, 332, 275};
constexpr Rect kJackpotAmount{585, 40, 723, 86};
constexpr Rect kJackpotTimer{60, 547, 158, 571};
constexpr Rect kJackpotWonAmount{119, 269, 379, 355};
constexpr int kBoulderRowsY[3] = {105, 249, 400};
// The monkey's steering pad, bottom right: up, down, left, right. The buttons over it have no art
// of their own, so the backdrop draws the keys under them.
enum class Steer { kUp, kDown, kLeft, kRight };
inline constexpr Rect kJackpotSteering[4] = {
    {702, 510, 741, 547}, {702, 551, 741, 588}, {663, 530, 702, 567}, {740, 530, 779, 567}};
constexpr int kCrateRowsY[2] = {185, 333};

// The read-outs along the top of the game screen.
struct Readout {
    char const* caption;
    Rect rect;
};
inline constexpr Readout kReadouts[] = {
    {"BET", {125, 57, 210, 79}},
    {"WIN", {240, 57, 395, 79}},
    {"CREDITS", {425, 57, 585, 79}},
};
constexpr Rect kPowerBetRect{105, 15, 139, 50};
constexpr Rect kJackpotRect{644, 44, 749, 87};
constexpr Rect kMultiplierRect{43, 89, 158, 127};
// The free-games label between the read-outs and the reel frame, whose top edge is at kReelArea.top - 7:
// the count in 24-pixel text, a tip in 20-pixel text, each ending above that edge.
constexpr Rect kFreeGamesCountRect{0, 88, 800, 138};
constexpr Rect kFreeGamesTipRect{0, 92, 800, 142};

// The reel set's window and the payline buttons at both edges.
constexpr Rect kReelArea{53, 122, 748, 506};
constexpr int kPaylineButtonWidth = 35;
constexpr int kPaylineButtonHeight = 25;
inline constexpr Point kPaylineButtons[26] = {
    {11, 312}, {11, 142}, {11, 482}, {11, 256}, {11, 369}, {11, 169}, {11, 199},
    {11, 454}, {11, 397}, {11, 425}, {11, 227}, {11, 340}, {11, 283},
    {751, 226}, {751, 454}, {751, 170}, {751, 199}, {751, 424}, {751, 339}, {751, 141},
    {751, 283}, {751, 368}, {751, 255}, {751, 397}, {751, 482}, {751, 312},
};
inline constexpr int kPaylineOfButton[26] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                             13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 0};

// Reel symbols: what each symbol shows, and its cell in the reel-items sheet (or its own sheet).
struct Symbol {
    char const* sheet;
    Point cell;            // top-left in the sheet; (0, 0) for a sheet of its own
    char const* glyph;     // UTF-8 emoji painted on the tile
    char const* caption;   // painted under the glyph of special symbols, or empty
};
inline constexpr Symbol kSymbols[13] = {
    {"graphics/reelitems.jpg", {0, 0}, "\xF0\x9F\x8D\x92", ""},        // cherries
    {"graphics/reelitems.jpg", {135, 0}, "\xF0\x9F\x8D\x8B", ""},      // lemon
    {"graphics/reelitems.jpg", {270, 0}, "\xF0\x9F\x8D\x8A", ""},      // tangerine
    {"graphics/reelitems.jpg", {0, 128}, "\xF0\x9F\x8D\x89", ""},      // watermelon
    {"graphics/reelitems.jpg", {135, 128}, "\xF0\x9F\x8D\x8D", ""},    // pineapple
    {"graphics/scatter.jpg", {0, 0}, "\xF0\x9F\x8D\x8C", "SCATTER"},   // bananas
    {"graphics/reelitems.jpg", {270, 128}, "\xF0\x9F\xA5\xA5", ""},    // coconut
    {"graphics/reelitems.jpg", {0, 256}, "\xF0\x9F\xA6\x9C", ""},      // parrot
    {"graphics/wildcard.jpg", {0, 0}, "\xF0\x9F\x90\xB5", "WILD"},     // monkey
    {"graphics/reelitems.jpg", {135, 256}, "\xF0\x9F\x90\xB8", ""},    // frog
    {"graphics/reelitems.jpg", {270, 256}, "\xF0\x9F\x90\xAF", ""},    // tiger
    {"graphics/reelitems.jpg", {0, 384}, "\xF0\x9F\xA6\x8D", ""},      // gorilla
    {"graphics/butterfly.jpg", {0, 0}, "\xF0\x9F\xA6\x8B", "BONUS"},   // butterfly
};
constexpr Point kFlasherCell{135, 384};
inline constexpr char kFeatureWildGlyph[] = "\xF0\x9F\x90\x92";  // whole-reel monkey

// The paytable: where the game places the symbols (90 x 86) and where their texts go. The game
// draws only the animated ones; the paytable picture carries the others in their places.
struct PaytableEntry {
    int symbol;
    Point at;
    bool animated;
};
constexpr int kPaytableSymbolWidth = 90;
constexpr int kPaytableSymbolHeight = 86;
inline constexpr PaytableEntry kPaytableEntries[] = {
    {0, {560, 480}, false}, {2, {560, 365}, false}, {4, {560, 250}, false},
    {7, {50, 250}, false},  {9, {50, 365}, false},  {10, {70, 480}, false},
    {8, {49, 121}, true},   {5, {306, 120}, true},  {12, {564, 120}, true},
};
constexpr Rect kPaytableExit{325, 543, 475, 583};
// How many bananas or butterflies anywhere on the reels start their feature, as the paytable tells.
constexpr int kSpecialsToStart = 3;
constexpr int kSpecialsToStartOnFourRows = 4;

// Double-up.
constexpr Rect kGambleRed{99, 214, 269, 303};
constexpr Rect kGambleBlack{549, 214, 719, 303};
constexpr Rect kGambleHearts{87, 308, 172, 393};
constexpr Rect kGambleDiamonds{191, 308, 276, 393};
constexpr Rect kGambleClubs{536, 308, 621, 393};
constexpr Rect kGambleSpades{639, 308, 724, 393};
constexpr Rect kGambleExit{657, 512, 773, 572};
constexpr Rect kGambleCard{310, 135, 498, 408};
constexpr Rect kGambleFirstHistoryCell{165, 532, 197, 564};
constexpr int kGambleHistoryCells = 14;
constexpr Point kGambleColourText{27, 88};
constexpr Point kGambleSuitText{632, 88};

// Roulette. Bet codes: 1 red, 2 black, 3 odd, 4 even, 5-7 columns, 8-10 dozens, 11 1-18, 12 19-36,
// 13 "0", 14 "00", 15-50 the numbers 1-36.
constexpr int kRouletteMaskWidth = 512;
constexpr int kRouletteMaskHeight = 384;
constexpr int kRouletteScreenWidth = 800;
constexpr int kRouletteScreenHeight = 600;
inline constexpr Point kRouletteCenters[51] = {
    {0, 0},     {507, 401}, {564, 401}, {622, 401}, {450, 401}, {717, 328}, {717, 283},
    {717, 241}, {422, 365}, {536, 365}, {648, 365}, {394, 400}, {676, 400}, {351, 316},
    {351, 252},
    // 1 to 36
    {381, 328}, {381, 285}, {381, 242}, {410, 328}, {410, 285}, {410, 242}, {437, 328},
    {437, 285}, {437, 242}, {465, 328}, {465, 285}, {465, 242}, {493, 328}, {493, 285},
    {493, 242}, {521, 328}, {521, 285}, {521, 242}, {549, 328}, {549, 285}, {549, 242},
    {577, 328}, {577, 285}, {577, 242}, {606, 328}, {606, 285}, {606, 242}, {633, 328},
    {633, 285}, {633, 242}, {661, 328}, {661, 285}, {661, 242}, {690, 328}, {690, 285},
    {690, 242},
};
// The printed table: 12 number columns between these 13 edges, 3 number rows between 4 edges.
inline constexpr int kTableColumnEdges[13] = {367, 395, 423, 451, 479, 507, 535,
                                              563, 591, 619, 647, 675, 704};
inline constexpr int kTableRowEdges[4] = {220, 263, 306, 349};
constexpr int kTableZeroLeft = 331;
constexpr int kTableColumnBetRight = 734;
constexpr int kTableDozenBottom = 383;
constexpr int kTableOutsideBottom = 419;
constexpr Point kRouletteWheelCentre{150, 338};
constexpr Point kRouletteWheelSize{295, 275};
constexpr Point kRouletteResultsRow{175, 546};
constexpr Point kRouletteChoicesRow{175, 572};
constexpr Point kRouletteStake{450, 55};
constexpr Rect kRouletteClose{692, 552, 782, 584};
// The American wheel, clockwise from 0.
inline constexpr int kWheelPockets[38] = {0,  28, 9,  26, 30, 11, 7,  20, 32, 17, 5,  22, 34,
                                          15, 3,  24, 36, 13, 1,  -1, 27, 10, 25, 29, 12, 8,
                                          19, 31, 18, 6,  21, 33, 16, 4,  23, 35, 14, 2};  // -1 is "00"
constexpr bool IsRedNumber(int n)
{
    constexpr int kRed[18] = {1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36};
    for (int r : kRed)
        if (r == n)
            return true;
    return false;
}

// The bet under a design-coordinate point of the roulette table; 0 for none.
constexpr int RouletteBetAt(int x, int y)
{
    const int top = kTableRowEdges[0];
    const int gridBottom = kTableRowEdges[3];
    const int gridLeft = kTableColumnEdges[0];
    const int gridRight = kTableColumnEdges[12];
    if (y >= top && y < gridBottom) {
        const int row = y < kTableRowEdges[1] ? 0 : y < kTableRowEdges[2] ? 1 : 2;  // 0 is the top
        if (x >= kTableZeroLeft && x < gridLeft)
            return y < (top + gridBottom) / 2 ? 14 : 13;
        if (x >= gridRight && x < kTableColumnBetRight)
            return 7 - row;
        for (int c = 0; c < 12; ++c)
            if (x >= kTableColumnEdges[c] && x < kTableColumnEdges[c + 1])
                return 14 + 3 * c + (3 - row);
        return 0;
    }
    if (x < gridLeft || x >= gridRight)
        return 0;
    if (y >= gridBottom && y < kTableDozenBottom)
        return x < kTableColumnEdges[4] ? 8 : x < kTableColumnEdges[8] ? 9 : 10;
    if (y >= kTableDozenBottom && y < kTableOutsideBottom) {
        constexpr int kOutside[6] = {11, 4, 1, 2, 3, 12};
        for (int i = 0; i < 6; ++i)
            if (x < kTableColumnEdges[2 * i + 2])
                return kOutside[i];
    }
    return 0;
}

// Bitmap fonts: the file, the outline font it is drawn from and the native size.
struct Font {
    char const* name;
    char const* face;  // file in the DejaVu folder
    int size;
    bool outline;
};
inline constexpr Font kFonts[] = {
    {"fonts/arial_big.fnt", "DejaVuSans-Bold.ttf", 72, true},
    {"fonts/arial_med.fnt", "DejaVuSans-Bold.ttf", 36, true},
    {"fonts/arial_small.fnt", "DejaVuSans-Bold.ttf", 20, false},
    {"fonts/verdana_big.fnt", "DejaVuSans.ttf", 48, true},
    {"fonts/verdana_med.fnt", "DejaVuSans.ttf", 32, true},
    {"fonts/verdana_small.fnt", "DejaVuSans.ttf", 18, false},
    {"fonts/options.fnt", "DejaVuSansCondensed.ttf", 22, false},
};

// Path shapes: spark trails round the control-strip buttons (in strip coordinates, the follower
// standing at (0, 510)), round the buttons of the menu, the paytable, the options and the shell
// dialogs (in the coordinates of the window the trail is adopted into), and the walking monkey's
// round of the reels.
struct PathShape {
    char const* name;
    Rect around;   // the rectangle the path runs round, in its window's coordinates
    bool strip;    // points relative to the control strip
    int corners;   // points per rounded corner
};
inline constexpr PathShape kPathShapes[] = {
    {"resources/bet10_old.path", {116, 513, 199, 538}, true, 4},
    {"resources/bet100_old.path", {231, 513, 313, 538}, true, 4},
    {"resources/bet200_old.path", {343, 513, 428, 538}, true, 4},
    {"resources/bet500_old.path", {454, 513, 543, 538}, true, 4},
    {"resources/bet1000_old.path", {568, 513, 659, 538}, true, 4},
    {"resources/paytable_old.path", {99, 547, 186, 575}, true, 4},
    {"resources/bank_old.path", {220, 547, 308, 575}, true, 4},
    {"resources/gamble_old.path", {339, 547, 431, 575}, true, 4},
    {"resources/roulette_old.path", {457, 547, 552, 575}, true, 4},
    {"resources/autoplay_old.path", {575, 547, 675, 575}, true, 4},
    {"resources/spin_old.path", {685, 525, 777, 566}, true, 5},
    {"resources/close_old.path", {19, 528, 84, 559}, true, 4},
    {"resources/exitpaytable.path", {325, 543, 475, 583}, false, 4},
    {"resources/closeoptions.path", {380, 397, 589, 447}, false, 4},
    {"resources/bankmywins.path", {343, 30, 552, 80}, false, 4},
    {"resources/borrow100.path", {343, 75, 552, 125}, false, 4},
    {"resources/resetbank.path", {343, 120, 552, 170}, false, 4},
    {"resources/quitmenu_quitgame.path", {59, 238, 293, 302}, false, 5},
    {"resources/quitmenu_mainmenu.path", {59, 121, 293, 185}, false, 5},
    {"resources/quitmenu_continuegame.path", {56, 54, 298, 118}, false, 5},
    {"resources/exitrules.path", {685, 531, 765, 561}, false, 4},
    {"resources/showtutorials.path", {553, 531, 675, 561}, false, 4},
    {"resources/exithighscores.path", {298, 521, 489, 573}, false, 5},
    {"resources/pickmonkey1.path", {47, 534, 223, 580}, false, 5},
    {"resources/pickmonkey2.path", {314, 534, 490, 580}, false, 5},
    {"resources/pickmonkey3.path", {572, 534, 748, 580}, false, 5},
    {"resources/exitcoconuthelp.path", {115, 391, 327, 458}, false, 5},
    {"resources/help.path", kMenuButtons[0].stone, false, 5},
    {"resources/tutorials.path", kMenuButtons[1].stone, false, 5},
    {"resources/quit.path", kMenuButtons[2].stone, false, 5},
    {"resources/play.path", kMenuButtons[3].stone, false, 5},
    {"resources/options.path", kMenuButtons[4].stone, false, 5},
    {"resources/highscores.path", kMenuButtons[5].stone, false, 5},
    // The monkey's feet: eight straight walks round the reels, one stop after each. Along the top it
    // walks on the top row, 65 pixels below the frame, so it never stands on the read-outs above it.
    {"resources/monkeywalksquare.path", {60, 192, 742, 506}, false, 0},
    {"resources/monkeywalkrounded.path", {60, 192, 742, 506}, false, 1},
};

// Sounds and music.
inline constexpr char const* kSounds[] = {
    "sounds/buttonpress.ogg",  "sounds/reelsland.ogg",     "sounds/reelwhirl.ogg",
    "sounds/bell.ogg",         "sounds/s1.ogg",            "sounds/s2.ogg",
    "sounds/s3.ogg",           "sounds/s4.ogg",            "sounds/s5.ogg",
    "sounds/doubleupwon.ogg",  "sounds/doubleuplost.ogg",  "sounds/chip15.ogg",
    "sounds/card_shuffle01.ogg", "sounds/roulettestart.ogg", "sounds/rouletteend.ogg",
    // The menu, the bank and the bonuses.
    "sounds/borrowcash.ogg",   "sounds/chatter.ogg",       "sounds/coconuthit.ogg",
    "sounds/cocopop.ogg",      "sounds/fireworks_start.ogg", "sounds/fireworks_end.ogg",
    "sounds/jackpot-boulder-flying.ogg", "sounds/jackpot-boulder-lands.ogg", "sounds/jchime.ogg",
    "sounds/jwon.ogg",         "sounds/mwon.ogg",          "sounds/qwoosh.ogg",
    "sounds/rock.ogg",
};
// Effects played looping: their ends meet without a fade.
inline constexpr char const* kLoopingSounds[] = {
    "sounds/roulettestart.ogg", "sounds/chatter.ogg", "sounds/rock.ogg",
};
inline constexpr char const* kMusic[] = {
    "music/menumusic.ogg", "music/song1.ogg", "music/song2.ogg",
    "music/song3.ogg",     "music/song4.ogg", "music/featuremusic.ogg",
};
constexpr double kMusicMinSeconds = 20.0;
constexpr double kMusicMaxSeconds = 40.0;

// Spoken roulette results, "sounds/voice/%d.ogg" by result code: 0, 00, 1 to 20, then thirty;
// 21-29 and 31-36 are said as twenty or thirty followed by the unit.
struct Voice {
    int code;
    char const* words;
};
inline constexpr Voice kVoices[] = {
    {13, "zero"},      {14, "double zero"}, {15, "one"},      {16, "two"},     {17, "three"},
    {18, "four"},      {19, "five"},        {20, "six"},      {21, "seven"},   {22, "eight"},
    {23, "nine"},      {24, "ten"},         {25, "eleven"},   {26, "twelve"},  {27, "thirteen"},
    {28, "fourteen"},  {29, "fifteen"},     {30, "sixteen"},  {31, "seventeen"},
    {32, "eighteen"},  {33, "nineteen"},    {34, "twenty"},   {44, "thirty"},
};

// The text and data files.
inline constexpr char const* kDataFiles[] = {
    "atlas.xml", "settings.xml", "strings.xml", "credits.xml", "graphics/cursor.xml",
    "resources/roulettemask",  // the game asks for "resources/RouletteMask"; names match without case
};
constexpr Point kCursorHotSpot{6, 3};

}  // namespace manifest
