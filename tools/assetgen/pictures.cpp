// The picture jobs: one per manifest picture.
#include "pictures.h"

#include <functional>
#include <iterator>
#include <string>

#include "game/assetmanifest.h"
#include "jobs.h"

// Queues the work of painting pictures without painting any itself. Each job is a closure that,
// when run, calls one painter and hands the canvas to TOutput::Picture under the sheet's name. Two
// manifest tables supply the butterfly prizes and dialog buttons by index, and a local table pairs
// the remaining names with their painters. The closures own copies of what they need, because the
// local table and the loop counters are gone by the time a job runs after this function returns.
void AddPictureJobs(std::vector<TJob>& jobs)
{
    // Pairs a sheet name with a callable that takes no arguments. Painters without parameters
    // stand as they are, while those that serve several sheets are wrapped in a lambda that fixes
    // the argument, so PaintCardTurn(3) fills the clubs sheet and PaintSpecialSymbol(8) the
    // wildcard. The preview looks pictures up by the same strings, so a name changed here must be
    // changed there too.
    const std::pair<char const*, std::function<TCanvas()>> painters[] = {
        {"graphics/rtwheelnew.png", PaintWheelSheet},
        {"graphics/turn_hearts.jpg", [] { return PaintCardTurn(1); }},
        {"graphics/turn_diamonds.jpg", [] { return PaintCardTurn(2); }},
        {"graphics/turn_clubs.jpg", [] { return PaintCardTurn(3); }},
        {"graphics/turn_spades.jpg", [] { return PaintCardTurn(4); }},
        {"graphics/menuscreen.jpg", PaintMenuScreen},
        {"graphics/waterfall.jpg", PaintWaterfall},
        {"graphics/butterfly.png", PaintButterflies},
        {"graphics/menutrees.png", PaintMenuTrees},
        {"graphics/menuframe.png", PaintMenuFrame},
        {"graphics/menulogo.png", PaintMenuLogo},
        {"graphics/menubuttons.png", PaintMenuButtons},
        {"graphics/options.png", PaintOptionsBackground},
        {"graphics/optionscheckbox.png", PaintCheckBox},
        {"graphics/optionsslider.png", PaintSliderKnob},
        {"graphics/optionsuparrow.png", [] { return PaintArrow(true); }},
        {"graphics/optionsdownarrow.png", [] { return PaintArrow(false); }},
        {"graphics/quitscreen.png", PaintQuitScreen},
        {"graphics/howtoplay.jpg", PaintRules},
        {"graphics/dialog.png", PaintDialog},
        {"graphics/hsback.jpg", PaintHighScores},
        {"graphics/goodlians.png", PaintNewHighScore},
        {"graphics/highscoremonkey.png", PaintHighScoreMonkey},
        {"graphics/tutorial_dialog.png", PaintTutorialCard},
        {"graphics/mask.png", PaintMask},
        {"graphics/butterflybg.jpg", PaintButterflyBackdrop},
        {"graphics/butterflyreveal.jpg", PaintButterflyCards},
        {"graphics/coconutfeaturebg.jpg", PaintCoconutBackdrop},
        {"graphics/climbbuttons.jpg", PaintClimbButtons},
        {"graphics/monkeyclimbs.png", PaintMonkeyClimbs},
        {"graphics/coconuts.png", PaintCoconuts},
        {"graphics/arrow.png", PaintMonkeyArrow},
        {"graphics/cfhelp.jpg", PaintCoconutHelp},
        {"graphics/coconutspinsdialog.jpg", [] { return PaintCoconutResult(1); }},
        {"graphics/coconutsecond.jpg", [] { return PaintCoconutResult(2); }},
        {"graphics/coconutthird.jpg", [] { return PaintCoconutResult(3); }},
        {"graphics/coconutspincount.jpg", PaintCoconutCount},
        {"graphics/jackpotstart.jpg", PaintJackpotStart},
        {"graphics/jackpotbg.jpg", PaintJackpotBackdrop},
        {"graphics/walkingshadow.png", [] { return PaintJackpotMonkey(false); }},
        {"graphics/winshadow.png", [] { return PaintJackpotMonkey(true); }},
        {"graphics/crate.jpg", PaintCrates},
        {"graphics/boulder.png", PaintBoulders},
        {"graphics/sandstorm.png", PaintSandstorm},
        {"graphics/jackpothelp.jpg", PaintJackpotHelp},
        {"graphics/jackpotbonuses.png", PaintCratePrizes},
        {"graphics/jackpotlosttime.png", [] { return PaintJackpotLost(false); }},
        {"graphics/jackpotlostkilled.png", [] { return PaintJackpotLost(true); }},
        {"graphics/jackpotwon.jpg", PaintJackpotWon},
        {"graphics/gamebg.jpg", [] { return PaintGameBackdrop(false); }},
        {"graphics/gamebg-feature.jpg", [] { return PaintGameBackdrop(true); }},
        {"graphics/buttons.jpg", PaintButtonStrip},
        {"graphics/loadingscreen.jpg", PaintLoadingScreen},
        {"graphics/logoscreen.jpg", PaintLogoScreen},
        {"graphics/paytable.jpg", PaintPaytable},
        {"graphics/rtbacknew.jpg", PaintRouletteTable},
        {"graphics/gamblebg.jpg", PaintGambleBackdrop},
        {"graphics/reelitems.jpg", PaintReelItems},
        {"graphics/scatter.jpg", [] { return PaintSpecialSymbol(5); }},
        {"graphics/wildcard.jpg", [] { return PaintSpecialSymbol(8); }},
        {"graphics/butterfly.jpg", [] { return PaintSpecialSymbol(12); }},
        {"graphics/featurewildcard.jpg", PaintFeatureWild},
        {"graphics/junglefeaturewon.jpg", PaintFeatureWon},
        {"graphics/fullbar.jpg", PaintLoadingBar},
        {"graphics/bg-powerbets.jpg", PaintPowerBets},
        {"graphics/reelmask.png", PaintReelMask},
        {"graphics/multiplierback.png", PaintMultipliers},
        {"graphics/monkeystart.png", [] { return PaintMonkey(0); }},
        {"graphics/monkeywalk.png", [] { return PaintMonkey(1); }},
        {"graphics/monkeystop.png", [] { return PaintMonkey(2); }},
        {"graphics/particle.png", [] { return PaintParticle(0); }},
        {"graphics/star.png", [] { return PaintParticle(1); }},
        {"graphics/image15.png", [] { return PaintParticle(2); }},
        {"graphics/star3.png", [] { return PaintParticle(3); }},
        {"graphics/cursor.png", PaintCursor},
        {"graphics/drb.jpg", PaintHistoryCards},
        {"graphics/card_small.png", PaintEmptyCell},
        {"graphics/rtnewredblack.png", PaintResultBackgrounds},
        {"graphics/rtredblacknew.jpg", PaintHistoryBackgrounds},
        {"graphics/rchip.png", PaintChip},
        {"graphics/rtselector.png", PaintSelector},
    };
    // The sheet name comes from the manifest entry and the drawing from the same index, which
    // keeps the two in step: job 3 paints prize 3 under kButterflyPrizes[3].sheet. The index is
    // captured by value, since a reference would dangle once the loop ends. A new manifest entry
    // gets its job through std::size, but PaintButterflyPrize must then accept the larger index.
    for (int i = 0; i < static_cast<int>(std::size(manifest::kButterflyPrizes)); ++i)
        jobs.push_back([i](TOutput& out) { out.Picture(manifest::kButterflyPrizes[i].sheet, PaintButterflyPrize(i)); });
    // Works like the prizes above: the table's length sets the number of jobs, and
    // PaintDialogButton has to handle every index below it.
    for (int i = 0; i < static_cast<int>(std::size(manifest::kDialogButtons)); ++i)
        jobs.push_back([i](TOutput& out) { out.Picture(manifest::kDialogButtons[i].sheet, PaintDialogButton(i)); });
    // The name is turned into an owned string and the std::function is copied into the job, so
    // nothing refers back to the painters array, which is destroyed on return. The painter runs
    // inside the job, on whichever thread executes it, so a slow picture costs nothing while the
    // list is being built.
    for (auto const& [name, paint] : painters)
        jobs.push_back([name = std::string(name), paint](TOutput& out) { out.Picture(name, paint()); });
}
