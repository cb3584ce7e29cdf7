// The tutorial's page layouts; the masks leave gaps over the flat five-reel layout's reels and rows.
#include "game/tutorialpages.h"

namespace {

// Holds one constant layout for each tutorial page and keeps page steps within 1 to 23. Entry n -
// 1 belongs to page n. Masks over the reels follow cells of 139 by 128 from (53, 122): on page 15
// the right mask starts at 53 + 4 * 139 = 609, the left edge of reel 4.
const TutorialLayout kLayouts[kTutorialPages] = {
    {false, 0, 0, 0, {}, 100},
    {true, 0, 342, 1, {{0, 510, 675, 90}}, 1500},
    {true, 100, 100, 3, {{0, 0, 800, 135}, {60, 135, 680, 380}, {0, 510, 800, 90}}, 1500},
    {true, 0, 342, 1, {{53, 250, 695, 256}}, 1500},
    {true, 100, 250, 3, {{0, 510, 100, 90}, {100, 550, 580, 50}, {680, 510, 120, 90}}, 1500},
    {true, 0, 342, 0, {}, 1500},
    {true, 380, 150, 3, {{53, 122, 695, 128}, {331, 250, 417, 128}, {53, 378, 695, 128}}, 1500},
    {true, 0, 342, 2, {{331, 122, 278, 128}, {53, 250, 695, 256}}, 1500},
    {true, 0, 342, 0, {}, 2000},
    {true, 0, 342, 0, {}, 1500},
    {true, 0, 342, 0, {}, 1500},
    {true, 0, 342, 0, {}, 1500},
    {true, 0, 342, 0, {}, 5000},
    {true, 0, 342, 3, {{331, 122, 417, 128}, {53, 250, 417, 128}, {53, 378, 695, 128}}, 1000},
    {true, 0, 342, 2, {{53, 122, 139, 384}, {609, 122, 139, 384}}, 1000},
    {true, 200, 200, 3, {{0, 510, 330, 90}, {444, 510, 356, 90}, {330, 510, 114, 35}}, 1000},
    {true, 4, 285, 0, {}, 1000},
    {true, 424, 75, 0, {}, 1000},
    {true, 200, 200, 3, {{0, 510, 450, 90}, {564, 510, 236, 90}, {450, 510, 114, 35}}, 1000},
    {true, 0, 342, 0, {}, 1000},
    {true, 300, 150, 0, {}, 1000},
    {false, 0, 0, 0, {}, 0},
    {false, 0, 0, 0, {}, 0},
};

}  // namespace

TutorialLayout const& TutorialPageLayout(unsigned page)
{
    // Page 0 or 24 falls back to entry 0, so the index stays inside the table for any unsigned
    // value.
    return kLayouts[page >= 1 && page <= kTutorialPages ? page - 1 : 0];
}

unsigned NextTutorialPage(unsigned page)
{
    // Page 23 gives 23 again, which ActivateTutorial takes as the signal to close the card.
    return page < kTutorialPages ? page + 1 : kTutorialPages;
}

unsigned PrevTutorialPage(unsigned page)
{
    return page > 1 ? page - 1 : 1;
}
