// The tutorial's page layouts: where the card goes, what is darkened, when the buttons come back.
#pragma once

constexpr unsigned kTutorialPages = 23;
constexpr unsigned kTutorialMostMasks = 3;

struct TutorialMask {
    int x, y;
    unsigned width, height;
};

struct TutorialLayout {
    bool glides;  // false: the card stays where it is and no highlight is laid
    int cardX, cardY;
    unsigned maskCount;
    TutorialMask masks[kTutorialMostMasks];
    int buttonsDelayMs;  // 0: the page brings the buttons back itself, or closes the tutorial
};

// Pages are 1 to kTutorialPages; others give page 1's layout.
TutorialLayout const& TutorialPageLayout(unsigned page);

// Next stays on the last page, previous on the first.
unsigned NextTutorialPage(unsigned page);
unsigned PrevTutorialPage(unsigned page);
