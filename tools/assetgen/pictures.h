// The painters of the manifest's pictures.
#pragma once

#include "canvas.h"

// Declares the painters that AddPictureJobs binds to sheet names. Each one returns a finished
// canvas by value and takes no canvas from the caller, so a call needs no earlier painter's result
// passed in. Parameters only choose between variants of a picture.
TCanvas PaintMenuScreen();
TCanvas PaintWaterfall();
TCanvas PaintButterflies();
TCanvas PaintMenuTrees();
TCanvas PaintMenuFrame();
TCanvas PaintMenuLogo();
TCanvas PaintMenuButtons();

TCanvas PaintOptionsBackground();
TCanvas PaintCheckBox();
TCanvas PaintSliderKnob();
// The index is a position in manifest::kDialogButtons and must be below its size.
TCanvas PaintDialogButton(int index);
TCanvas PaintArrow(bool up);
TCanvas PaintQuitScreen();
TCanvas PaintRules();
TCanvas PaintDialog();
TCanvas PaintHighScores();
TCanvas PaintNewHighScore();
TCanvas PaintHighScoreMonkey();
TCanvas PaintTutorialCard();
TCanvas PaintMask();

TCanvas PaintButterflyBackdrop();
TCanvas PaintButterflyCards();
// The index is a position in manifest::kButterflyPrizes.
TCanvas PaintButterflyPrize(int index);
TCanvas PaintCoconutBackdrop();
TCanvas PaintClimbButtons();
TCanvas PaintMonkeyClimbs();
TCanvas PaintCoconuts();
TCanvas PaintMonkeyArrow();
TCanvas PaintCoconutHelp();
// Place runs from 1 to 3, one result sheet for each.
TCanvas PaintCoconutResult(int place);
TCanvas PaintCoconutCount();
TCanvas PaintJackpotStart();
TCanvas PaintJackpotBackdrop();
// False fills the walkingshadow sheet and true the winshadow sheet.
TCanvas PaintJackpotMonkey(bool won);
TCanvas PaintCrates();
TCanvas PaintBoulders();
TCanvas PaintSandstorm();
TCanvas PaintJackpotHelp();
TCanvas PaintCratePrizes();
TCanvas PaintJackpotLost(bool killed);
TCanvas PaintJackpotWon();

TCanvas PaintLoadingScreen();
TCanvas PaintLoadingBar();
TCanvas PaintLogoScreen();
TCanvas PaintGameBackdrop(bool feature);
TCanvas PaintButtonStrip();
TCanvas PaintPowerBets();
TCanvas PaintPaytable();
TCanvas PaintFeatureWon();
TCanvas PaintMultipliers();

// A symbol's cell at rest, as the reels show it.
TCanvas PaintSymbolFace(int symbol);
TCanvas PaintReelItems();
// Called with 5, 8 and 12, for the scatter, wildcard and butterfly sheets.
TCanvas PaintSpecialSymbol(int symbol);
TCanvas PaintFeatureWild();
TCanvas PaintReelMask();
TCanvas PaintMonkey(int sheet);  // 0 start, 1 walk, 2 stop
TCanvas PaintParticle(int kind); // 0 particle, 1 star, 2 sparks, 3 bright star
TCanvas PaintCursor();

TCanvas PaintGambleBackdrop();
// Suits are numbered from 1, as in PaintSuit.
TCanvas PaintCardTurn(int suit);
TCanvas PaintHistoryCards();
TCanvas PaintEmptyCell();

TCanvas PaintRouletteTable();
TCanvas PaintWheelSheet();
TCanvas PaintResultBackgrounds();
TCanvas PaintHistoryBackgrounds();
TCanvas PaintChip();
TCanvas PaintSelector();
